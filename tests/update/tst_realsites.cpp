#include "JsonSiteEngine.h"

#include <QFile>
#include <QTest>

namespace {

QString page(const QString& name) {
    QFile file(QStringLiteral(GAVELRY_TEST_DATA "/sites/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestRealSites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data();
    void pages();
    void addresses_data();
    void addresses();
    void itemPageAddresses();

private:
    JsonSiteEngine m_engine{true, {}};
};

void TestRealSites::pages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("highBid");
    QTest::addColumn<QString>("highBidder");
    QTest::newRow("eBay, running, saved page")
        << "ebay-running-5bids.html"
        << "ebay"
        << "Sony WH-1000XM5 Wireless Noise Canceling Headphones - Black"
        << "Yes"
        << "Friday, 06:56 PM"
        << "3400"
        << "";
    QTest::newRow("eBay, ended (hand-made)") << "ebay-ended-handmade.html"
                                             << "ebay"
                                             << "Vintage brass ship's lantern"
                                             << "No"
                                             << "Oct 09, 2026 06:56:05 PM PDT"
                                             << "15250"
                                             << "";
    QTest::newRow("eBay, JSON-LD and OpenGraph only (hand-made)")
        << "ebay-structured-only-handmade.html"
        << "ebay"
        << "Alte Messinglampe, Schiffslaterne"
        << "Yes"
        << ""
        << "4710"
        << "";
    QTest::newRow("AuctionZip, running, trimmed page")
        << "auctionzip-running-trimmed.html"
        << "auctionzip"
        << "Lego Storage Filled with Lego Sets and Instruction Books"
        << "Yes"
        << "August 1, 2026 12:00 PM EDT"
        << "1700"
        << "";
    QTest::newRow("AuctionZip, running, full page") << "auctionzip-running-full.html"
                                                    << "auctionzip"
                                                    << "unopened lego creator"
                                                    << "Yes"
                                                    << "August 9, 2026 8:00 AM EDT"
                                                    << "400"
                                                    << "";
    QTest::newRow("AuctionZip, closed (hand-made)")
        << "auctionzip-closed-handmade.html"
        << "auctionzip"
        << "Lego Storage Filled with Lego Sets & Instruction Books"
        << "No"
        << "August 1, 2026 12:00 PM EDT"
        << "102500"
        << "";
}

void TestRealSites::pages() {
    QFETCH(QString, file);
    QFETCH(QString, source);
    const QString text = page(file);
    QVERIFY(!text.isEmpty());
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("DESCRIPTION")), "description");
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("CURRENT")), "current");
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("DATE")), "date");
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("HIGHBID")), "highBid");
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("HIGHBIDDER")), "highBidder");
}

void TestRealSites::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("item");
    QTest::newRow("ebay.com item") << "https://www.ebay.com/itm/128111572847"
                                   << "ebay"
                                   << "128111572847";
    QTest::newRow("with slug") << "https://www.ebay.com/itm/Sony-WH-1000XM5-Black/128111572847"
                               << "ebay"
                               << "128111572847";
    QTest::newRow("with query")
        << "https://www.ebay.co.uk/itm/128111572847?hash=item1dd3&_trkparms=x%3D1"
        << "ebay"
        << "128111572847";
    QTest::newRow("with fragment") << "https://www.ebay.de/itm/128111572847#desc"
                                   << "ebay"
                                   << "128111572847";
    QTest::newRow("plain http, no www") << "http://ebay.fr/itm/128111572847"
                                        << "ebay"
                                        << "128111572847";
    QTest::newRow("Australia") << "https://www.ebay.com.au/itm/128111572847"
                               << "ebay"
                               << "128111572847";
    for (const char* tld : {"it", "es", "ca", "at", "ch", "nl", "ie", "pl"})
        QTest::addRow("%s", tld)
            << QStringLiteral("https://www.ebay.%1/itm/12345678901").arg(QString::fromLatin1(tld))
            << "ebay"
            << "12345678901";
    QTest::newRow("Belgium, French") << "https://befr.ebay.be/itm/12345678901"
                                     << "ebay"
                                     << "12345678901";
    QTest::newRow("Belgium, Dutch") << "https://benl.ebay.be/itm/12345678901"
                                    << "ebay"
                                    << "12345678901";
    QTest::newRow("legacy ViewItem")
        << "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=1234567890"
        << "ebay"
        << "1234567890";
    QTest::newRow("legacy ViewItem, more parameters")
        << "http://cgi.ebay.co.uk/ws/eBayISAPI.dll?ViewItem&category=1&item=1234567890&rd=1"
        << "ebay"
        << "1234567890";
    QTest::newRow("legacy slug") << "http://cgi.ebay.com/Brass-lantern/1234567890"
                                 << "ebay"
                                 << "1234567890";
    QTest::newRow("search page") << "https://www.ebay.com/sch/i.html?_nkw=lantern"
                                 << ""
                                 << "";
    QTest::newRow("user profile") << "https://www.ebay.com/usr/123456789"
                                  << ""
                                  << "";
    QTest::newRow("store") << "https://www.ebay.com/str/lanterns"
                           << ""
                           << "";
    QTest::newRow("slug form off the cgi host") << "https://www.ebay.com/Brass-lantern/1234567890"
                                                << ""
                                                << "";
    QTest::newRow("other country") << "https://www.ebay.se/itm/128111572847"
                                   << ""
                                   << "";
    QTest::newRow("look-alike host") << "https://www.ebay.com.evil.example/itm/128111572847"
                                     << ""
                                     << "";
    QTest::newRow("item without number") << "https://www.ebay.com/itm/lantern"
                                         << ""
                                         << "";
    QTest::newRow("AuctionZip lot")
        << "https://www.auctionzip.com/auction-lot/"
           "lego-storage-filled-with-lego-sets-and-instructio_9295BB0625"
        << "auctionzip"
        << "lego-storage-filled-with-lego-sets-and-instructio_9295BB0625";
    QTest::newRow("AuctionZip lot with query")
        << "https://auctionzip.com/auction-lot/unopened-lego-creator_5596a08a47?utm=1"
        << "auctionzip"
        << "unopened-lego-creator_5596a08a47";
    QTest::newRow("AuctionZip catalog")
        << "https://www.auctionzip.com/auction-catalog/antiques-collectibles_AO78ZIJK0S"
        << ""
        << "";
    QTest::newRow("AuctionZip lot without reference")
        << "https://www.auctionzip.com/auction-lot/lego"
        << ""
        << "";
}

void TestRealSites::addresses() {
    QFETCH(QString, address);
    QFETCH(QString, source);
    QCOMPARE(m_engine.IsItemUrl(address), !source.isEmpty());
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("SOURCE")), source);
    QTEST(m_engine.GetUrlField(address, QStringLiteral("ITEM")), "item");
}

void TestRealSites::itemPageAddresses() {
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("ebay"), QStringLiteral("128111572847")),
             QStringLiteral("https://www.ebay.com/itm/128111572847"));
    QCOMPARE(
        m_engine.GetItemUrl(QStringLiteral("auctionzip"),
                            QStringLiteral("unopened-lego-creator_5596a08a47")),
        QStringLiteral("https://www.auctionzip.com/auction-lot/unopened-lego-creator_5596a08a47"));
}

QTEST_APPLESS_MAIN(TestRealSites)
#include "tst_realsites.moc"
