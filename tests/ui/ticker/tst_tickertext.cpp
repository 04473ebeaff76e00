#include "AuctionCollection.h"
#include "TickerText.h"

#include <QTest>

using Items = QList<QStringList>; // description, high bid, high bidder

class TestTickerText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refresh_data();
    void refresh();
};

void TestTickerText::refresh_data() {
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("no items") << Items{} << ""
                              << "";
    QTest::newRow("equal lengths, no padding, no gap")
        << Items{{"Brass ship's lantern from 1880s", "950", "harbormaster"}}
        << "Brass ship's lantern from 1880s"
        << "Currently $9.50 by harbormaster";
    QTest::newRow("description centred, 10 spaces each side")
        << Items{{"Oak desk", "12000", "rolltop"}} << "          Oak desk"
        << "Currently $120.00 by rolltop";
    QTest::newRow("odd difference: the extra space after the shorter part")
        << Items{{"Lamps", "5", "x"}, {"Desk", "5", "x"}}
        << "       Lamps                          Desk"
        << "Currently $0.05 by x          Currently $0.05 by x";
    QTest::newRow("price shorter than the description")
        << Items{{"A very long description of a lot", "1", "b"}, {"B", "1", "b"}}
        << "A very long description of a lot                   B"
        << "      Currently $0.01 by b                Currently $0.01 by b";
    QTest::newRow("empty high bid leaves two spaces")
        << Items{{"Currently  by nobody", "", "nobody"}} << "Currently  by nobody"
        << "Currently  by nobody";
    QTest::newRow("closed items and leading spaces stay")
        << Items{{"  Teak sideboard", "120000", "quayside"}, {"Pocket watch", "7", "d***k"}}
        << "         Teak sideboard                       Pocket watch"
        << "Currently $1200.00 by quayside          Currently $0.07 by d***k";
    const QString huge(1000000, u'x');
    const QString cut = QString(200, u'x') + QChar(0x2026);
    QTest::newRow("a description of a million characters gives 200 and an ellipsis")
        << Items{{huge, "5", "x"}} << cut
        << QString(90, u' ') + QStringLiteral("Currently $0.05 by x");
    QTest::newRow("so does a bidder")
        << Items{{"Lamp", "5", huge}} << QString(108, u' ') + QStringLiteral("Lamp")
        << QStringLiteral("Currently $0.05 by ") + cut;
    const QString emoji = QString(199, u'x') + QStringLiteral("\U0001F600tail");
    QTest::newRow("a cut never splits a character")
        << Items{{emoji, "5", "x"}} << QString(199, u'x') + QChar(0x2026)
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
    QCOMPARE(text.text(), text.strLine1 + QStringLiteral("\r\n") + text.strLine2);
}

QTEST_APPLESS_MAIN(TestTickerText)
#include "tst_tickertext.moc"
