/*
 * Builds the ticker's two text lines from an auction collection, one item at a time. For each item
 * RefreshTicker fills strPart1 and strPart2, and PadTickerParts widens the shorter one to the
 * longer one's width. PadTickerParts also adds the gap to each line that already holds text, and
 * only then are the parts appended, so each description sits above its own price text.
 */
#include "TickerText.h"

#include "AuctionCollection.h"
#include "Currency.h"
#include "Text.h"

const QString TickerText::kGap = QString(10, u' ');

namespace {

void removeTrailingSpaces(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
}

// Centres the shorter part against the longer one; an odd extra space goes after it.
void padTo(QString& part, qsizetype length) {
    const qsizetype difference = length - part.size();
    const QString half(difference / 2, u' ');
    // With a length of 20 and a 5-character part, the difference is 15: 7 spaces go before the
    // part, 7 after it and 1 more after that, giving 20.
    part = half + part + half + (difference % 2 ? QStringLiteral(" ") : QString());
}

} // namespace

void TickerText::RefreshTicker(const AuctionCollection& auctions) {
    strLine1.clear();
    strLine2.clear();
    const qsizetype count = auctions.Count();
    for (qsizetype i = 1; i <= count; ++i) {
        const auto item = auctions.Item(i);
        const QString amount = Currency::format(item->HighBid(), item->Currency());
        strPart1 = Text::capped(item->Description(), kMaxField);
        strPart2 = QStringLiteral("Currently ") + amount + QStringLiteral(" by ") +
                   Text::capped(item->HighBidder(), kMaxField);
        PadTickerParts();
        strLine1 += strPart1;
        strLine2 += strPart2;
    }
    removeTrailingSpaces(strLine1);
    removeTrailingSpaces(strLine2);
}

void TickerText::PadTickerParts() {
    const qsizetype a = strPart1.size();
    const qsizetype b = strPart2.size();
    if (a > b)
        padTo(strPart2, a);
    if (b > a)
        padTo(strPart1, b);
    if (!strLine1.isEmpty())
        strLine1 += kGap;
    if (!strLine2.isEmpty())
        strLine2 += kGap;
}

QString TickerText::text() const {
    return strLine1 + QStringLiteral("\r\n") + strLine2;
}
