/*
 * Tests JsonSiteEngine, which turns an item address into a source and item, builds item URLs from
 * them and reads fields out of page text using site definitions given as JSON. One shared engine,
 * with its built-in sites plus the rich test site added in initTestCase, serves the address, item
 * URL, field and unknown-source tests, so initTestCase must succeed before they mean anything. The
 * other tests build their own engines: one per broken site file, one from engineWith for the
 * document ways, one that reads a user folder named through XDG_DATA_HOME, and one wired to a live
 * DemoAuctionHouse. That last one fetches every lot over HTTP and compares each field with the
 * house's own state.
 */
#include "DemoAuctionHouse.h"
#include "HttpPageFetcher.h"
#include "JsonSiteEngine.h"
#include "TestSites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty byte array when the file cannot be opened, so initTestCase fails on the rejected
// site rather than on a missing file.
QByteArray richSite() {
    QFile file(QStringLiteral(GAVELRY_TEST_DATA "/sites/rich.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJsonSiteEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void addresses_data();
    void addresses();
    void itemUrlIsPercentEncoded();
    void fields_data();
    void fields();
    void unknownSourceGivesEmptyResults();
    void brokenSiteFiles_data();
    void brokenSiteFiles();
    void documentWays_data();
    void documentWays();
    void patternSitesParseNoDocument();
    void userFolderAddsAndReplaces();
    void demoHouseRoundTrip();

private:
    // Already holds the demo and the catch-all web sites, as the address rows expect without
    // adding them; rich joins in initTestCase.
    JsonSiteEngine m_engine{true, {}};
};

void TestJsonSiteEngine::initTestCase() {
    // Every rich row in addresses and fields depends on this site, so a rejected file stops the
    // whole case here.
    QVERIFY(m_engine.addSite(richSite(), QStringLiteral("rich")));
}

// An empty source means the text is not an item address at all, and "web" is the catch-all that
// claims any other http address. The demo rows show that a query, a fragment or a trailing slash
// after the lot number is dropped from the item.
void TestJsonSiteEngine::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("item");
    QTest::newRow("demo lot") << "http://127.0.0.1:8642/lot/1001"
                              << "demo"
                              << "1001";
    QTest::newRow("demo lot with query") << "http://127.0.0.1:8642/lot/1008?ref=index"
                                         << "demo"
                                         << "1008";
    QTest::newRow("demo lot with fragment") << "http://127.0.0.1:8642/lot/1008#bids"
                                            << "demo"
                                            << "1008";
    QTest::newRow("demo lot with trailing path") << "http://127.0.0.1:8642/lot/1008/"
                                                 << "demo"
                                                 << "1008";
    QTest::newRow("demo index") << "http://127.0.0.1:8642/"
                                << "web"
                                << "";
    // A different port, a non-numeric lot or a demo address buried in another address's query all
    // fall to web, so the demo pattern must match the whole address from its start.
    QTest::newRow("demo other port") << "http://127.0.0.1:8643/lot/1001"
                                     << "web"
                                     << "";
    QTest::newRow("demo lot not a number") << "http://127.0.0.1:8642/lot/abc"
                                           << "web"
                                           << "";
    QTest::newRow("demo inside another address")
        << "http://evil.example/?u=http://127.0.0.1:8642/lot/1"
        << "web"
        << "";
    // Rich accepts both http and https and an optional www host prefix, and keeps letters, digits,
    // dash and underscore in the item.
    QTest::newRow("rich item") << "https://www.rich.example/item/AB-12"
                               << "rich"
                               << "AB-12";
    QTest::newRow("rich lot with query") << "http://rich.example/lot/x_1?s=2"
                                         << "rich"
                                         << "x_1";
    QTest::newRow("rich search") << "https://rich.example/search?q=lamp"
                                 << "web"
                                 << "";
    // Neither an empty string nor a bare word is an address, so not even the web site claims it
    // and IsItemUrl is false.
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("not an address") << "lantern"
                                    << ""
                                    << "";
}

// IsItemUrl must agree with SOURCE being non-empty, so the two calls cannot disagree about whether
// an address is an item.
void TestJsonSiteEngine::addresses() {
    QFETCH(QString, address);
    QFETCH(QString, source);
    QCOMPARE(m_engine.IsItemUrl(address), !source.isEmpty());
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("SOURCE")), source);
    // The schema.org site claims what no other site claims, the whole address its item.
    QFETCH(QString, item);
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("ITEM")),
             source == QStringLiteral("web") ? address : item);
    // A URL field name the engine does not know yields an empty string rather than a failure.
    QCOMPARE(m_engine.GetUrlField(address, QStringLiteral("OTHER")), QString());
}

// The item is substituted into the site's item URL template.
void TestJsonSiteEngine::itemUrlIsPercentEncoded() {
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("demo"), QStringLiteral("1001")),
             QStringLiteral("http://127.0.0.1:8642/lot/1001"));
    // Encoding the slash and the question mark keeps the item a single path segment, so "a
    // b/../c?d" becomes "a%20b%2F..%2Fc%3Fd" and cannot climb the path or start a query.
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("rich"), QStringLiteral("a b/../c?d")),
             QStringLiteral("https://rich.example/item/a%20b%2F..%2Fc%3Fd"));
}

// Each row reads one field from the rich site. The full page carries markup for every field, with
// an upper-case H1 tag, a line break and a no-break space inside the date, and a grouped price.
void TestJsonSiteEngine::fields_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    const QString full = QStringLiteral(
        "<H1 ID=\"t\">Oak <b>writing</b> desk &amp; chair</H1>\n<div class=\"status\">Ended</div>"
        "<span class=\"end\">Dec 24,\n 2026 18:00&nbsp;PST</span><span class=\"price\">US $1,234.50"
        "</span><a class=\"bidder\" href=\"/u/1\">h***r</a>");
    // Nested tags are stripped and &amp; is decoded, while the spaces around the inner tags
    // survive.
    QTest::newRow("description, nested tags and entity") << full << "DESCRIPTION"
                                                         << "Oak writing desk & chair";
    // The status text "Ended" is mapped to "No", and in the next row "Live" reaches "Yes" through
    // the rich site's catch-all map entry.
    QTest::newRow("map to No") << full << "CURRENT"
                               << "No";
    QTest::newRow("map star to Yes") << "<div class=\"status\">Live</div>"
                                     << "CURRENT"
                                     << "Yes";
    // The newline and &nbsp; inside the end date collapse into single spaces.
    QTest::newRow("date collapsed") << full << "DATE"
                                    << "Dec 24, 2026 18:00 PST";
    // "US $1,234.50" is 1234.50 dollars, that is 123450 cents, the unit all HIGHBID values use.
    QTest::newRow("money") << full << "HIGHBID"
                           << "123450";
    QTest::newRow("bidder") << full << "HIGHBIDDER"
                            << "h***r";
    QTest::newRow("missing field") << "<html></html>"
                                   << "HIGHBIDDER"
                                   << "";
    // A field the site does not define reads as empty.
    QTest::newRow("unknown field name") << full << "SELLER"
                                        << "";
    // With no markup match, the rich site falls back to the JSON-LD name.
    QTest::newRow("json-ld fallback")
        << R"(<script type="application/ld+json">{"name":"Lamp","offers":{"price":"47.10"}}</script>)"
        << "DESCRIPTION"
        << "Lamp";
    // A JSON number price of 12.5 becomes 1250 cents just as a string price would.
    QTest::newRow("json-ld money")
        << R"(<script type="application/ld+json">{"offers":{"price":12.5}}</script>)"
        << "HIGHBID"
        << "1250";
    // The page-name suffix " | Rich" is cut from the og:title content.
    QTest::newRow("meta fallback with suffix removed")
        << R"(<meta property="og:title" content="Brass lantern | Rich">)"
        << "DESCRIPTION"
        << "Brass lantern";
    // An h1 holding only white space counts as not found, so the next way, the meta tag, supplies
    // "M".
    QTest::newRow("empty markup falls through")
        << R"(<h1 id="t"> </h1><meta property="og:title" content="M">)"
        << "DESCRIPTION"
        << "M";
    // Price text without digits gives an empty value, not "0".
    QTest::newRow("price without amount") << "<span class=\"price\">Make an offer</span>"
                                          << "HIGHBID"
                                          << "";
    QTest::newRow("empty page") << ""
                                << "DESCRIPTION"
                                << "";
    // Unpaired surrogates U+D800 and U+DC00 each become U+FFFD, so the returned text is valid
    // UTF-16.
    QTest::newRow("lone surrogates replaced")
        << QStringLiteral("<h1 id=\"t\">a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) +
               QStringLiteral("</h1>")
        << "DESCRIPTION"
        << "a\uFFFDb\uFFFD";
}

void TestJsonSiteEngine::fields() {
    QFETCH(QString, page);
    QFETCH(QString, field);
    QTEST(m_engine.GetPageField(page, QStringLiteral("rich"), field), "value");
}

// An unknown source yields empty results from both calls rather than falling back to some other
// site.
void TestJsonSiteEngine::unknownSourceGivesEmptyResults() {
    QCOMPARE(m_engine.GetItemUrl(QStringLiteral("nowhere"), QStringLiteral("1")), QString());
    QCOMPARE(m_engine.GetPageField(QStringLiteral("<h1 id=\"t\">x</h1>"), QStringLiteral("nowhere"),
                                   QStringLiteral("DESCRIPTION")),
             QString());
}

namespace {

// Builds a site that is valid except for its DESCRIPTION way, so any rejection comes from that way
// alone.
QByteArray siteWithDescription(const QByteArray& way) {
    return R"({"source":"s","address":"^x(?<item>1)$","itemUrl":"u","fields":{"DESCRIPTION":)" +
           way + "}}";
}

} // namespace

// Every row must be rejected by addSite. The faults are truncated JSON, a missing source or
// itemUrl, an address expression that does not compile or lacks the item group, a field pattern
// without a capture group, a field with options but no way, and a field that is not an object.
void TestJsonSiteEngine::brokenSiteFiles_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{ \"source\": ");
    QTest::newRow("no source") << QByteArray(R"({"address":"^x(?<item>1)$","itemUrl":"u"})");
    QTest::newRow("no item url") << QByteArray(R"({"source":"s","address":"^x(?<item>1)$"})");
    QTest::newRow("bad address expression")
        << QByteArray(R"({"source":"s","address":"(?<item>[","itemUrl":"u"})");
    QTest::newRow("address without item group")
        << QByteArray(R"({"source":"s","address":"^x(1)$","itemUrl":"u"})");
    QTest::newRow("field pattern without group") << QByteArray(
        R"({"source":"s","address":"^x(?<item>1)$","itemUrl":"u","fields":{"DATE":{"pattern":"x"}}})");
    QTest::newRow("field without a way") << QByteArray(
        R"({"source":"s","address":"^x(?<item>1)$","itemUrl":"u","fields":{"DATE":{"money":true}}})");
    QTest::newRow("field not an object") << QByteArray(
        R"({"source":"s","address":"^x(?<item>1)$","itemUrl":"u","fields":{"DATE":"x"}})");
    // A CSS sibling combinator is rejected.
    QTest::newRow("unsupported selector") << siteWithDescription(R"({"css":"h1 + p"})");
    QTest::newRow("bad XPath") << siteWithDescription(R"({"xpath":"//h1["})");
    QTest::newRow("css and xpath in one way")
        << siteWithDescription(R"({"css":"h1","xpath":"//h1"})");
    // attr and json need a css or xpath selector, and meta does not count as one.
    QTest::newRow("attr without a selector") << siteWithDescription(R"({"meta":"x","attr":"y"})");
    QTest::newRow("json without a selector") << siteWithDescription(R"({"meta":"x","json":"a"})");
}

// Fields come from a parsed document, not from patterns. The way column is the way findPageField
// reports, and it is empty when nothing matched. The page mixes unquoted attributes, an upper-case
// META tag, unclosed p elements and two JSON-LD blocks of different types.
void TestJsonSiteEngine::documentWays_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("way");
    const QString page = QStringLiteral(
        "<html><head><META PROPERTY=og:title CONTENT='Lamp | Shop'>"
        "<script type=application/ld+json>{\"@type\":\"WebSite\",\"name\":\"Shop\"}</script>"
        "<script type=application/ld+json>{\"@type\":\"Product\",\"name\":\"Brass &amp; lamp\"}"
        "</script></head><body><h1 class='title main'><span class=bold>Brass  lamp</span> "
        "<span>-</span></h1><time class=closes datetime=2026-12-24T18:00:00Z>24 Dec</time>"
        "<p class=price>EUR&nbsp;47,10<p class=next>x<script id=__NEXT_DATA__ "
        "type=application/json>{\"props\":{\"bids\":[{\"by\":\"h***r\"}],\"open\":true}}"
        "</script></body></html>");
    // h1.title matches although the element has two classes, and the double space inside the span
    // collapses to one.
    QTest::newRow("css, text collapsed") << page << "DESCRIPTION"
                                         << "Brass lamp"
                                         << "css h1.title .bold";
    // The attr option reads datetime instead of the text "24 Dec", yet the reported way names only
    // the selector.
    QTest::newRow("css, attribute") << page << "DATE"
                                    << "2026-12-24T18:00:00Z"
                                    << "css time.closes";
    // "EUR&nbsp;47,10" gives 4710 cents, and the next unclosed p ends p.price so its "x" is not
    // read.
    QTest::newRow("css, money") << page << "HIGHBID"
                                << "4710"
                                << "css p.price";
    QTest::newRow("json in a script") << page << "HIGHBIDDER"
                                      << "h***r"
                                      << "css script#__NEXT_DATA__ json props.bids[0].by";
    // The page has no h2, so the first CURRENT way finds nothing and the JSON boolean true is
    // mapped to "Yes" by the second way.
    QTest::newRow("json boolean mapped") << page << "CURRENT"
                                         << "Yes"
                                         << "css #__NEXT_DATA__ json props.open";
    const QString bare = QStringLiteral(
        "<meta property=og:title content='Lamp | Shop'>"
        "<script type=application/ld+json>{\"@type\":\"WebSite\",\"name\":\"Shop\"}</script>"
        "<script type=application/ld+json>{\"@type\":\"Product\",\"name\":\"Brass lamp\"}"
        "</script><h2>Brass lamp sold</h2>");
    // The Product type filter skips the WebSite block whose name is "Shop", and the missing
    // h1.title sends DESCRIPTION to this second way.
    QTest::newRow("unquoted JSON-LD of a given type") << bare << "DESCRIPTION"
                                                      << "Brass lamp"
                                                      << "jsonld name";
    // The XPath is CURRENT's first way, and its "*" map turns any text it finds into "No" before
    // the JSON way is tried.
    QTest::newRow("xpath") << bare << "CURRENT"
                           << "No"
                           << "xpath //h2[contains(., 'sold')]";
    QTest::newRow("nothing found") << bare << "HIGHBID"
                                   << ""
                                   << "";
}

void TestJsonSiteEngine::documentWays() {
    QFETCH(QString, page);
    QFETCH(QString, field);
    // An array lists ways tried in order until one finds non-empty text, while a single object is
    // the only way for its field.
    const QByteArray site = R"({"source":"doc","address":"^doc:(?<item>[0-9]+)$","itemUrl":"u",
      "fields":{
        "DESCRIPTION":[{"css":"h1.title .bold"},{"jsonld":"name","type":"Product"}],
        "CURRENT":[{"xpath":"//h2[contains(., 'sold')]","map":{"*":"No"}},
                   {"css":"#__NEXT_DATA__","json":"props.open","map":{"true":"Yes","*":"No"}}],
        "DATE":{"css":"time.closes","attr":"datetime"},
        "HIGHBID":{"css":"p.price","money":true},
        "HIGHBIDDER":{"css":"script#__NEXT_DATA__","json":"props.bids[0].by"}}})";
    // engineWith builds an engine that holds this one site under source "doc".
    const auto engine = engineWith({site});
    const SiteDefinition::Found found = engine->findPageField(page, QStringLiteral("doc"), field);
    QTEST(found.text, "value");
    QTEST(found.way, "way");
}

// A site that reads with patterns only never pays for parsing the page.
void TestJsonSiteEngine::patternSitesParseNoDocument() {
    // fromJson fills fault when it returns no site, and QVERIFY2 prints that text.
    QString fault;
    const auto site = SiteDefinition::fromJson(richSite(), fault);
    QVERIFY2(site, qPrintable(fault));
    const ParsedPage page(QStringLiteral("<h1 id=\"t\">Lamp</h1><span class=\"price\">$5</span>"));
    QCOMPARE(site->field(page, QStringLiteral("DESCRIPTION")), QStringLiteral("Lamp"));
    // "$5" gives 500 cents through the pattern way alone.
    QCOMPARE(site->field(page, QStringLiteral("HIGHBID")), QStringLiteral("500"));
    // parsed() still false shows that neither field read made the page build its document.
    QVERIFY(!page.parsed());
}

void TestJsonSiteEngine::brokenSiteFiles() {
    QFETCH(QByteArray, json);
    // An engine built with false lists no sources at all, which makes the empty check below
    // meaningful.
    JsonSiteEngine engine(false, {});
    QVERIFY(!engine.addSite(json, QStringLiteral("broken.json")));
    QVERIFY(engine.sources().isEmpty());
    // "x1" matches the address pattern of most rows' site, so false here shows that nothing of a
    // rejected site stays registered.
    QVERIFY(!engine.IsItemUrl(QStringLiteral("x1")));
}

// The user sites folder lies under XDG_DATA_HOME, which points at a temporary directory here. A
// broken file and a non-.json file are skipped, a file whose source is demo replaces the built-in
// demo, and a file with a new source is appended.
void TestJsonSiteEngine::userFolderAddsAndReplaces() {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString folder = JsonSiteEngine::userSitesFolder();
    QCOMPARE(folder, home.path() + QStringLiteral("/gavelry/sites"));
    QVERIFY(QDir().mkpath(folder));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("a-broken.json", "not json");
    // This file's name differs from the source it declares, so the replacement must key on the
    // source field, not the file name.
    write("demo-moved.json", demoSiteJson(9000));
    write("rich.json", richSite());
    write("ignored.txt", richSite());
    // Neither a FIFO nor a device is read as a site file.
    QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.json")).constData(), 0600), 0);
    // A link to an endless device would never finish reading if it were opened as a site file.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.json")));

    // The default engine reads the user folder when it is built, so every file must already be in
    // place.
    const JsonSiteEngine engine;
    // The replaced demo keeps its place among the built-ins, and rich, the only new source, comes
    // last.
    QCOMPARE(engine.sources(), QStringList({u"auctionzip"_s, u"demo"_s, u"ebay"_s, u"web"_s,
                                            u"yahoojp"_s, u"rich"_s}));
    QVERIFY(engine.IsItemUrl(QStringLiteral("http://127.0.0.1:9000/lot/5")));
    // Only the catch-all schema.org site still claims the demo house's old address.
    QCOMPARE(
        engine.GetUrlField(QStringLiteral("http://127.0.0.1:8642/lot/5"), QStringLiteral("SOURCE")),
        QStringLiteral("web"));
    // Restores the environment so that later engines do not read the temporary folder.
    qunsetenv("XDG_DATA_HOME");
}

// Walks every lot of a live demo house: address to source and item, item to URL, URL to fetched
// page, and page to fields compared with the house's state.
void TestJsonSiteEngine::demoHouseRoundTrip() {
    DemoAuctionHouse house;
    // Port 0 lets the system choose a free port, which demoSiteJson then builds into the site's
    // addresses.
    QVERIFY(house.listen(0));
    JsonSiteEngine engine(true, {});
    QVERIFY(engine.addSite(demoSiteJson(house.port()), QStringLiteral("test")));
    HttpPageFetcher fetcher;
    for (const DemoAuctionHouse::Lot& lot : house.lots()) {
        const QString address = QString::fromLatin1(house.baseUrl()) + QStringLiteral("/lot/") +
                                QString::number(lot.number);
        QVERIFY(engine.IsItemUrl(address));
        const QString source = engine.GetUrlField(address, QStringLiteral("SOURCE"));
        const QString url =
            engine.GetItemUrl(source, engine.GetUrlField(address, QStringLiteral("ITEM")));
        const QString page = fetcher.FetchPage(url);
        const DemoAuctionHouse::LotState state = house.stateOf(lot);
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("DESCRIPTION")), lot.title);
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("CURRENT")),
                 state.closed ? QStringLiteral("No") : QStringLiteral("Yes"));
        // The house keeps bids in cents, which is the unit HIGHBID reports.
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("HIGHBID")),
                 QString::number(state.highCents));
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("HIGHBIDDER")), state.bidder);
        QVERIFY(!engine.GetPageField(page, source, QStringLiteral("DATE")).isEmpty());
        // ENDS is the closing moment in UTC in ISO form, unlike the free-form DATE, which is only
        // required to be non-empty.
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("ENDS")),
                 state.closesAt.toUTC().toString(Qt::ISODate));
        QCOMPARE(engine.GetPageField(page, source, QStringLiteral("CURRENCY")),
                 QStringLiteral("USD"));
    }
    // A newcomer sees the last minutes of two auctions within a quarter of an hour.
    const auto closingSoon =
        std::count_if(house.lots().cbegin(), house.lots().cend(), [](const auto& lot) {
            // A positive count excludes lots already closed, and 15 * 60 is 900 seconds.
            return lot.closesAfterSeconds > 0 && lot.closesAfterSeconds < 15 * 60;
        });
    QCOMPARE(closingSoon, 2);
}

QTEST_GUILESS_MAIN(TestJsonSiteEngine)
#include "tst_jsonsiteengine.moc"
