/*
 * Checks the built-in sites ebay, auctionzip, yahoojp and web against saved pages and a table of
 * addresses, all through one shared engine built with its built-in sites. Saved real pages come
 * from a shared fixtures folder, and their rows are added only when that folder exists, while the
 * hand-made pages in the test data always run. Each page row checks five fields, a second table
 * checks CURRENCY and ENDS, and the address rows check SOURCE and ITEM the same way as the demo
 * tests do.
 */
#include "JsonSiteEngine.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Saved real pages are read in place from the shared fixtures; hand-made ones are ours.
const QString kSharedSites = QStringLiteral(GAVELRY_SHARED_FIXTURES "/sites/");
const QString kOwnSites = QStringLiteral(GAVELRY_TEST_DATA "/sites/");

// An unreadable file gives an empty string, which the tests reject before reading any field.
QString page(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestRealSites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pages_data();
    void pages();
    void currencyAndClosingMoment_data();
    void currencyAndClosingMoment();
    void addresses_data();
    void addresses();
    void itemPageAddresses();

private:
    JsonSiteEngine m_engine{true, {}};
};

// Only logs the skip; the rows themselves are left out in each _data function, so the case still
// passes without the folder.
void TestRealSites::initTestCase() {
    if (!QDir(kSharedSites).exists())
        qInfo("saved real pages skipped: %s not found", qPrintable(QDir::cleanPath(kSharedSites)));
}

void TestRealSites::pages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("highBid");
    QTest::addColumn<QString>("highBidder");
    if (QDir(kSharedSites).exists()) {
        // HIGHBID is in cents, so this row expects an amount of 34.00. Only the yahoojp rows
        // expect a bidder.
        QTest::newRow("eBay, running, saved from a browser")
            << kSharedSites + u"ebay-running-5bids.html"_s << "ebay"
            << "Sony WH-1000XM5 Wireless Noise Canceling Headphones - Black"
            << "Yes"
            << "Friday, 06:56 PM"
            << "3400"
            << "";
        QTest::newRow("eBay, Buy It Now, as served")
            << kSharedSites + u"ebay-buynow-raw-full.html"_s << "ebay"
            << "NVIDIA GeForce RTX 5090 FE Founders Edition"
            << "Yes"
            << ""
            << "350000"
            << "";
        // "99" means 99 cents, a high bid below one unit.
        QTest::newRow("eBay, ended, 2016 layout as served")
            << kSharedSites + u"ebay-auction-ended-2016-raw.html"_s << "ebay"
            << "Printed Page Source of This Listing"
            << "No"
            << "Mar 01, 2016 22:52:55 PST"
            << "99"
            << "";
        QTest::newRow("AuctionZip, running, trimmed page")
            << kSharedSites + u"auctionzip-running-trimmed.html"_s << "auctionzip"
            << "Lego Storage Filled with Lego Sets and Instruction Books"
            << "Yes"
            << "August 1, 2026 12:00 PM EDT"
            << "1700"
            << "";
        QTest::newRow("AuctionZip, running, full page")
            << kSharedSites + u"auctionzip-running-full.html"_s << "auctionzip"
            << "unopened lego creator"
            << "Yes"
            << "August 9, 2026 8:00 AM EDT"
            << "400"
            << "";
        QTest::newRow("Yahoo! Auctions, running, page model")
            << kSharedSites + u"yahoojp-running-nextdata.html"_s << "yahoojp"
            << "SONY WH-1000XM5 ブラック ヘッドホン ソニー"
            << "Yes"
            << "11月21日（土）21時32分"
            << "75000"
            << "入札者A";
        QTest::newRow("Yahoo! Auctions, ended, older markup")
            << kSharedSites + u"yahoojp-ended-2021-trimmed.html"_s << "yahoojp"
            << "安心な整備済品！ 性能、構造上新品同様に使える！ルンバ iRo..."
            << "No"
            << "2021.08.28（土）23:29"
            << "3484000"
            << "9*7*d***";
        // Pages of sites with no site file of their own are read through the catch-all web source
        // from structured data alone.
        QTest::newRow("schema.org Product in JSON-LD")
            << kSharedSites + u"yahoo-fleamarket-schemaorg-product.html"_s << "web"
            << "三菱鉛筆 クルトガダイブ トワイライトオレンジ シャープペンシル"
            << "Yes"
            << ""
            << "1424000"
            << "";
        QTest::newRow("OpenGraph meta tags only")
            << kSharedSites + u"mercari-opengraph-price.html"_s << "web"
            << "美品✨ライカレンズ搭載 Panasonic LUMIX DMC-FX77 ピンク by メルカリ"
            << "Yes"
            << ""
            << "1488000"
            << "";
    }
    QTest::newRow("eBay, ended (hand-made)") << kOwnSites + u"ebay-ended-handmade.html"_s << "ebay"
                                             << "Vintage brass ship's lantern"
                                             << "No"
                                             << "Oct 09, 2026 06:56:05 PM PDT"
                                             << "15250"
                                             << "";
    QTest::newRow("eBay, JSON-LD and OpenGraph only (hand-made)")
        << kOwnSites + u"ebay-structured-only-handmade.html"_s << "ebay"
        << "Alte Messinglampe, Schiffslaterne"
        << "Yes"
        << ""
        << "4710"
        << "";
    // The page's embedded model says the listing ended, so CURRENT is "No" even though DATE still
    // shows the time left.
    QTest::newRow("eBay, raw markup, page model says ended (hand-made)")
        << kOwnSites + u"ebay-raw-markup-handmade.html"_s << "ebay"
        << "Ship's lantern & hook"
        << "No"
        << "Ends in 2d 4h"
        << "120450"
        << "";
    QTest::newRow("AuctionZip, closed (hand-made)")
        << kOwnSites + u"auctionzip-closed-handmade.html"_s << "auctionzip"
        << "Lego Storage Filled with Lego Sets & Instruction Books"
        << "No"
        << "August 1, 2026 12:00 PM EDT"
        << "102500"
        << "";
    QTest::newRow("schema.org, sold out (hand-made)")
        << kOwnSites + u"schemaorg-soldout-handmade.html"_s << "web"
        << "Brass lantern"
        << "No"
        << ""
        << "4500"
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

void TestRealSites::currencyAndClosingMoment_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("ends");
    if (QDir(kSharedSites).exists()) {
        // The currency of the shown price wins over the dollars in the page's JSON-LD.
        QTest::newRow("eBay, shown in euros, JSON-LD in dollars")
            << kSharedSites + u"ebay-buynow-raw-full.html"_s << "ebay"
            << "EUR"
            << "";
        QTest::newRow("eBay, US dollars") << kSharedSites + u"ebay-running-5bids.html"_s << "ebay"
                                          << "USD"
                                          << "";
        QTest::newRow("eBay 2016") << kSharedSites + u"ebay-auction-ended-2016-raw.html"_s << "ebay"
                                   << "USD"
                                   << "";
        // Only this page model gives ENDS, as an ISO moment with its +09:00 offset, and every
        // other row expects it empty.
        QTest::newRow("Yahoo! Auctions, page model")
            << kSharedSites + u"yahoojp-running-nextdata.html"_s << "yahoojp"
            << "JPY"
            << "2026-11-21T21:32:38+09:00";
        QTest::newRow("Yahoo! Auctions, older markup")
            << kSharedSites + u"yahoojp-ended-2021-trimmed.html"_s << "yahoojp"
            << "JPY"
            << "";
        QTest::newRow("schema.org Product")
            << kSharedSites + u"yahoo-fleamarket-schemaorg-product.html"_s << "web"
            << "JPY"
            << "";
        QTest::newRow("OpenGraph price")
            << kSharedSites + u"mercari-opengraph-price.html"_s << "web"
            << "JPY"
            << "";
    }
    QTest::newRow("eBay raw markup in pounds (hand-made)")
        << kOwnSites + u"ebay-raw-markup-handmade.html"_s << "ebay"
        << "GBP"
        << "";
}

void TestRealSites::currencyAndClosingMoment() {
    QFETCH(QString, file);
    QFETCH(QString, source);
    const QString text = page(file);
    QVERIFY(!text.isEmpty());
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("CURRENCY")), "currency");
    QTEST(m_engine.GetPageField(text, source, QStringLiteral("ENDS")), "ends");
}

// The eBay rows accept www and bare hosts, http and https, a slug before the number, a query, a
// fragment and the listed country domains. Each number must be all digits.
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
    // addRow names each row after its country domain.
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
    // The old ViewItem form takes the item from its item parameter wherever that parameter stands
    // in the query.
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
                                 << "web"
                                 << "";
    QTest::newRow("user profile") << "https://www.ebay.com/usr/123456789"
                                  << "web"
                                  << "";
    QTest::newRow("store") << "https://www.ebay.com/str/lanterns"
                           << "web"
                           << "";
    // The slug form counts only on the cgi host, so the same path on the www host falls to web.
    QTest::newRow("slug form off the cgi host") << "https://www.ebay.com/Brass-lantern/1234567890"
                                                << "web"
                                                << "";
    // Country domains not on the list fall to web.
    QTest::newRow("other country") << "https://www.ebay.se/itm/128111572847"
                                   << "web"
                                   << "";
    // A real eBay host name followed by more labels is a different host, so only the catch-all
    // claims it.
    QTest::newRow("look-alike host") << "https://www.ebay.com.evil.example/itm/128111572847"
                                     << "web"
                                     << "";
    QTest::newRow("item without number") << "https://www.ebay.com/itm/lantern"
                                         << "web"
                                         << "";
    QTest::newRow("eBay mobile") << "https://m.ebay.de/itm/128111572847?_mwBanner=1"
                                 << "ebay"
                                 << "128111572847";
    QTest::newRow("Yahoo! Auctions") << "https://auctions.yahoo.co.jp/jp/auction/f1252794818"
                                     << "yahoojp"
                                     << "f1252794818";
    QTest::newRow("Yahoo! Auctions, page host")
        << "https://page.auctions.yahoo.co.jp/jp/auction/e000000000?sc_i=1"
        << "yahoojp"
        << "e000000000";
    QTest::newRow("Yahoo! Auctions search") << "https://auctions.yahoo.co.jp/search/search?p=sony"
                                            << "web"
                                            << "";
    QTest::newRow("any shop page") << "https://jp.mercari.com/item/m73194523815"
                                   << "web"
                                   << "";
    // Without http or https, or without a host, not even web claims the address.
    QTest::newRow("not http") << "ftp://example.org/item/1"
                              << ""
                              << "";
    QTest::newRow("no host") << "https:///item/1"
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
        << "web"
        << "";
    // An AuctionZip lot needs the underscore and reference after its name.
    QTest::newRow("AuctionZip lot without reference")
        << "https://www.auctionzip.com/auction-lot/lego"
        << "web"
        << "";
}

void TestRealSites::addresses() {
    QFETCH(QString, address);
    QFETCH(QString, source);
    QCOMPARE(m_engine.IsItemUrl(address), !source.isEmpty());
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("SOURCE")), source);
    // The schema.org site claims what no other site claims, the whole address its item.
    QFETCH(QString, item);
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("ITEM")),
             source == QStringLiteral("web") ? address : item);
}

void TestRealSites::itemPageAddresses() {
    // web's item is the whole address, so its item URL returns that address unchanged with query
    // and fragment intact.
    const QString shop = QStringLiteral("https://shop.example/p/lamp?colour=red&size=2#top");
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("web"), shop), shop);
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("yahoojp"), QStringLiteral("f1252794818")),
             QStringLiteral("https://auctions.yahoo.co.jp/jp/auction/f1252794818"));
    // Any country domain in the address yields the same .com item URL, since only the number is
    // kept.
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("ebay"), QStringLiteral("128111572847")),
             QStringLiteral("https://www.ebay.com/itm/128111572847"));
    QCOMPARE(
        m_engine.GetItemUrl(QStringLiteral("auctionzip"),
                            QStringLiteral("unopened-lego-creator_5596a08a47")),
        QStringLiteral("https://www.auctionzip.com/auction-lot/unopened-lego-creator_5596a08a47"));
}

QTEST_APPLESS_MAIN(TestRealSites)
#include "tst_realsites.moc"
