#pragma once

#include <QString>

class AuctionCollection;

// Builds the ticker's two aligned lines: each item's description above its price text, the
// shorter of the two centred against the longer, ten spaces between items.
class TickerText {
public:
    static const QString kGap;
    // The most one description or bidder puts in the strip.
    static constexpr qsizetype kMaxField = 200;

    void RefreshTicker(const AuctionCollection& auctions);
    void PadTickerParts();
    // strLine1 + CR LF + strLine2.
    QString text() const;

    QString strPart1;
    QString strPart2;
    QString strLine1;
    QString strLine2;
};
