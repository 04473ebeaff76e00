#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class AuctionItem;
class SiteEngine;

// What an item's page tells of it, read through the site engine. A page that gives no
// description is not an item page: nothing else is read from it.
struct PageFields {
    QString description;
    bool closed = false;
    QString closingDate;
    QString highBid;
    QString highBidder;
    QString currency;
    QDateTime ends;

    static std::optional<PageFields> read(const SiteEngine& engine, const QString& page,
                                          const QString& source);
    // Stores every field in the item; its HighestBid is the caller's to work out.
    void storeIn(AuctionItem& item) const;
};
