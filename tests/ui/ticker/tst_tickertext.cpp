/*
 * Checks how TickerText turns a list of items into the ticker's two lines, and how TickerCaption
 * formats a time. Line one holds each description and line two holds "Currently $bid by bidder",
 * with the bid read in cents. For each item the shorter part is centred against the longer, and
 * items are joined by ten spaces. The text is the two lines joined by CRLF, and each line ends at
 * its last visible character.
 */
#include "AuctionCollection.h"
#include "TickerCaption.h"
#include "TickerText.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

using Items = QList<QStringList>; // description, high bid, high bidder

class TestTickerText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refresh_data();
    void refresh();
    void tickerTime_data();
    void tickerTime();
};

void TestTickerText::refresh_data() {
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    // No items give two empty lines, and the text is then just the CRLF.
    QTest::newRow("no items") << Items{} << ""
                              << "";
    QTest::newRow("equal lengths, no padding, no gap")
        << Items{{u"Brass ship's lantern from 1880s"_s, u"950"_s, u"harbormaster"_s}}
        << "Brass ship's lantern from 1880s"
        << "Currently $9.50 by harbormaster";
    QTest::newRow("description centred, 10 spaces each side")
        << Items{{u"Oak desk"_s, u"12000"_s, u"rolltop"_s}} << u"          Oak desk"_s
        << "Currently $120.00 by rolltop";
    // Lamps (5 characters) against a 20-character price line leaves 15 spaces, split 7 before and
    // 8 after. Adding the 10-space gap and the 8 spaces before Desk puts 26 spaces between the two
    // words.
    QTest::newRow("odd difference: the extra space after the shorter part")
        << Items{{u"Lamps"_s, u"5"_s, u"x"_s}, {u"Desk"_s, u"5"_s, u"x"_s}}
        << "       Lamps                          Desk"
        << "Currently $0.05 by x          Currently $0.05 by x";
    QTest::newRow("price shorter than the description")
        << Items{{u"A very long description of a lot"_s, u"1"_s, u"b"_s}, {u"B"_s, u"1"_s, u"b"_s}}
        << "A very long description of a lot                   B"
        << "      Currently $0.01 by b                Currently $0.01 by b";
    // The description here is exactly as long as the price line, so neither part is padded.
    QTest::newRow("empty high bid leaves two spaces")
        << Items{{u"Currently  by nobody"_s, u""_s, u"nobody"_s}} << u"Currently  by nobody"_s
        << "Currently  by nobody";
    // Leading spaces count toward a description's length. Its 16 characters against a 30-character
    // price line add 7 in front, 9 spaces in all.
    QTest::newRow("closed items and leading spaces stay")
        << Items{{u"  Teak sideboard"_s, u"120000"_s, u"quayside"_s},
                 {u"Pocket watch"_s, u"7"_s, u"d***k"_s}}
        << "         Teak sideboard                       Pocket watch"
        << "Currently $1200.00 by quayside          Currently $0.07 by d***k";
    // Any part over 200 characters becomes its first 200 and an ellipsis, 201 in all. Centring
    // uses that cut length: 201 - 20 = 181, giving 90 spaces before the price line.
    const QString huge(1000000, u'x');
    const QString cut = QString(200, u'x') + QChar(0x2026);
    QTest::newRow("a description of a million characters gives 200 and an ellipsis")
        << Items{{huge, u"5"_s, u"x"_s}} << cut
        << QString(90, u' ') + QStringLiteral("Currently $0.05 by x");
    QTest::newRow("so does a bidder")
        << Items{{u"Lamp"_s, u"5"_s, huge}} << QString(108, u' ') + QStringLiteral("Lamp")
        << QStringLiteral("Currently $0.05 by ") + cut;
    // The emoji takes two UTF-16 units starting at index 199, so a cut at 200 would split it. It
    // is dropped whole instead, leaving 199 characters and the ellipsis; 200 - 20 = 180 then gives
    // 90 spaces.
    const QString emoji = QString(199, u'x') + QStringLiteral("\U0001F600tail");
    QTest::newRow("a cut never splits a character")
        << Items{{emoji, u"5"_s, u"x"_s}} << QString(199, u'x') + QChar(0x2026)
        << QString(90, u' ') + QStringLiteral("Currently $0.05 by x");
}

void TestTickerText::refresh() {
    QFETCH(Items, items);
    AuctionCollection auctions;
    for (const QStringList& fields : items) {
        auto item = std::make_shared<AuctionItem>();
        item->setDescription(fields[0]);
        item->setHighBid(fields[1]);
        item->setHighBidder(fields[2]);
        auctions.Add(item);
    }
    TickerText text;
    text.RefreshTicker(auctions);
    QTEST(text.strLine1, "line1");
    QTEST(text.strLine2, "line2");
    // text() is always the two lines joined by CRLF, whatever the rows hold.
    QCOMPARE(text.text(), text.strLine1 + QStringLiteral("\r\n") + text.strLine2);
}

void TestTickerText::tickerTime_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    // The clock is twelve-hour with a leading zero: 0:00 reads 12:00 AM and 12:30 reads PM.
    QTest::newRow("evening") << QTime(21, 5) << "09:05 PM";
    QTest::newRow("midnight") << QTime(0, 0) << "12:00 AM";
    QTest::newRow("noon") << QTime(12, 30) << "12:30 PM";
    QTest::newRow("morning") << QTime(9, 59) << "09:59 AM";
}

// The ticker's title after a pass: "hh:mm AMPM", with the locale's designators.
void TestTickerText::tickerTime() {
    // The AM and PM designators come from the default locale, so it is fixed before every row.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFETCH(QTime, time);
    QTEST(TickerCaption::tickerTime(time), "text");
}

QTEST_APPLESS_MAIN(TestTickerText)
#include "tst_tickertext.moc"
