/*
 * Tests the auction record and the collection that holds it: a new record's empty fields, an unset
 * HighestBid that raises a type mismatch, and one-based indexing with shared records.
 */
#include "AppError.h"
#include "AuctionCollection.h"

#include <QTest>

class TestAuctionItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordIsEmpty();
    void highestBidMustBeSetBeforeReading();
    void collectionCountsFromOneAndSharesRecords();
};

void TestAuctionItem::newRecordIsEmpty() {
    const AuctionItem item;
    QVERIFY(!item.Closed());
    for (const QString& text :
         {item.ClosingDate(), item.ItemId(), item.Source(), item.Description(), item.MyBid(),
          item.HighBidder(), item.HighBid()})
        QVERIFY(text.isEmpty());
}

void TestAuctionItem::highestBidMustBeSetBeforeReading() {
    AuctionItem item;
    try {
        static_cast<void>(item.HighestBid());
        QFAIL("reading an unset HighestBid must fail");
    } catch (const AppError& error) {
        QCOMPARE(error.number(), AppError::TypeMismatch);
    }
    item.setHighestBid(true);
    QVERIFY(item.HighestBid());
    item.setHighestBid(false);
    QVERIFY(!item.HighestBid());
}

// Items are numbered from 1. After item 2 of 3 is removed, c moves to index 2, and index 0 or 3 is
// out of range and throws.
void TestAuctionItem::collectionCountsFromOneAndSharesRecords() {
    AuctionCollection list;
    for (const char* id : {"a", "b", "c"}) {
        auto item = std::make_shared<AuctionItem>();
        item->setItemId(QString::fromLatin1(id));
        list.Add(item);
    }
    // Item gives the stored record itself, so a change made through one call shows in the next.
    list.Item(2)->setDescription(QStringLiteral("shared"));
    QCOMPARE(list.Item(2)->Description(), QStringLiteral("shared"));
    list.Remove(2);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Item(2)->ItemId(), QStringLiteral("c"));
    QVERIFY_THROWS_EXCEPTION(AppError, list.Item(0));
    QVERIFY_THROWS_EXCEPTION(AppError, list.Item(3));
}

QTEST_APPLESS_MAIN(TestAuctionItem)
#include "tst_auctionitem.moc"
