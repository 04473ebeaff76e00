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
