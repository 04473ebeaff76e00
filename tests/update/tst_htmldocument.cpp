/*
 * Tests the page-reading pieces the update code uses. CssSelector turns a selector into an XPath
 * string, and XPathQuery compiles it. HtmlDocument parses lenient markup and returns the first
 * non-empty text a query selects, and JsonPath pulls one value out of JSON text. Failures come
 * back as an empty result plus a fault string that must quote the input. Each data table lists
 * inputs with their exact expected outputs, so any change in translation or text extraction shows
 * up as a mismatched row.
 */
#include "CssSelector.h"
#include "HtmlDocument.h"
#include "JsonPath.h"
#include "XPathQuery.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHtmlDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectorsToXPath_data();
    void selectorsToXPath();
    void unsupportedSelectors_data();
    void unsupportedSelectors();
    void badXPath();
    void markupAsServed_data();
    void markupAsServed();
    void jsonPaths_data();
    void jsonPaths();
};

void TestHtmlDocument::selectorsToXPath_data() {
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("xpath");
    // The space-padded compare against normalize-space(@class) matches the class as a whole word.
    // For example .x never matches class x-price-primary, which contains() alone would accept.
    const QString cls = QStringLiteral(
        "[contains(@class, '%1') and contains(concat(' ', normalize-space(@class), ' '), ' %1 ')]");
    QTest::newRow("type") << "h1"
                          << "//h1";
    // Type names are lowered, so H1 gives //h1.
    QTest::newRow("type in capitals") << "H1"
                                      << "//h1";
    QTest::newRow("universal") << "*"
                               << "//*";
    QTest::newRow("id, from the index of ids") << "#bb_tlft"
                                               << "id('bb_tlft')";
    // A type and classes following a leading id become predicates on the id() result.
    QTest::newRow("id with type and class")
        << "span#t.x" << u"id('t')[self::span]"_s + cls.arg(u"x"_s);
    QTest::newRow("id further down a path") << "div #t"
                                            << "//div//*[@id='t']";
    QTest::newRow("type and class")
        << "div.x-price-primary" << u"//div"_s + cls.arg(u"x-price-primary"_s);
    QTest::newRow("two classes") << ".a.b" << u"//*"_s + cls.arg(u"a"_s) + cls.arg(u"b"_s);
    QTest::newRow("attribute present") << "[data-testid]"
                                       << "//*[@data-testid]";
    // Values are quoted with apostrophes unless they contain one, and then with double quotes, as
    // the rows below with both kinds show.
    QTest::newRow("attribute equals, quoted") << "meta[property=\"og:title\"]"
                                              << "//meta[@property='og:title']";
    QTest::newRow("attribute equals, bare word") << "script[type=x]"
                                                 << "//script[@type='x']";
    QTest::newRow("attribute word") << "[rel~=next]"
                                    << "//*[contains(@rel, 'next') and contains(concat(' ', "
                                       "normalize-space(@rel), ' '), ' next ')]";
    QTest::newRow("attribute prefix") << "[href^='https:']"
                                      << "//*[starts-with(@href, 'https:')]";
    // XPath 1.0 has no ends-with, so a suffix test compares the last string-length('.jpg')
    // characters of the attribute.
    QTest::newRow("attribute suffix")
        << "[src$=\".jpg\"]"
        << "//*[substring(@src, string-length(@src) - string-length('.jpg') + 1) = '.jpg']";
    QTest::newRow("attribute contains") << "[class*=price]"
                                        << "//*[contains(@class, 'price')]";
    QTest::newRow("value with an apostrophe") << "[title=\"ship's\"]"
                                              << "//*[@title=\"ship's\"]";
    QTest::newRow("value with both quotes") << "[title='a\"b']"
                                            << "//*[@title='a\"b']";
    QTest::newRow("descendant") << "h1 span"
                                << "//h1//span";
    // > becomes / and a space becomes //, with extra spaces around > ignored. A selector list
    // joins its paths with |.
    QTest::newRow("child, spaced or not") << "ul>li  >  a"
                                          << "//ul/li/a";
    QTest::newRow("list") << "#a, ul > li, .b" << u"id('a') | //ul/li | //*"_s + cls.arg(u"b"_s);
    QTest::newRow("id and first child") << "#menu > li:first-child"
                                        << "id('menu')/li[not(preceding-sibling::*)]";
    // :first-child means no preceding sibling element, and :nth-child(3) means exactly two before
    // it.
    QTest::newRow("first child") << "li:first-child"
                                 << "//li[not(preceding-sibling::*)]";
    QTest::newRow("nth child") << "td:nth-child(3)"
                               << "//td[count(preceding-sibling::*) = 2]";
    QTest::newRow("leading and trailing spaces") << "  h1  "
                                                 << "//h1";
}

void TestHtmlDocument::selectorsToXPath() {
    QFETCH(QString, css);
    QString fault;
    const auto xpath = CssSelector::toXPath(css, fault);
    QVERIFY2(xpath, qPrintable(fault));
    QTEST(*xpath, "xpath");
    // Every translation must also compile, so it has to be valid XPath and not only the expected
    // string.
    QVERIFY2(XPathQuery::compile(*xpath, fault), qPrintable(fault));
}

void TestHtmlDocument::unsupportedSelectors_data() {
    QTest::addColumn<QString>("css");
    // Each of these must give no XPath. This includes nth-child indexes below 1, formulas and
    // combinators or classes with nothing after them.
    QTest::newRow("empty") << "";
    QTest::newRow("sibling combinator") << "h1 + p";
    QTest::newRow("general sibling") << "h1 ~ p";
    QTest::newRow("other pseudo-class") << "a:hover";
    QTest::newRow("pseudo-element") << "p::before";
    QTest::newRow("nth-child formula") << "li:nth-child(2n+1)";
    QTest::newRow("nth-child zero") << "li:nth-child(0)";
    QTest::newRow("unclosed attribute") << "[href";
    QTest::newRow("unclosed quote") << "[title='x]";
    QTest::newRow("dash-match operator") << "[lang|=en]";
    QTest::newRow("empty list entry") << "h1,";
    QTest::newRow("dangling child combinator") << "h1 >";
    QTest::newRow("class without a name") << "div.";
}

void TestHtmlDocument::unsupportedSelectors() {
    QFETCH(QString, css);
    QString fault;
    QVERIFY(!CssSelector::toXPath(css, fault));
    // The fault must hold the whole selector in double quotes, so the empty selector's fault has
    // to contain "".
    QVERIFY2(fault.contains(QStringLiteral("\"%1\"").arg(css)), qPrintable(fault));
}

void TestHtmlDocument::badXPath() {
    QString fault;
    QVERIFY(!XPathQuery::compile(QStringLiteral("//div[@class="), fault));
    QVERIFY2(fault.contains(QStringLiteral("//div[@class=")), qPrintable(fault));
}

void TestHtmlDocument::markupAsServed_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("xpath");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    // The same price div is written five ways, and each must yield the same text and, read by
    // attribute, the value 1.
    const QString variants[] = {
        QStringLiteral("<div class=\"price main\" data-x=\"1\">EUR 3,500.00</div>"),
        QStringLiteral("<div class='price main' data-x='1'>EUR 3,500.00</div>"),
        QStringLiteral("<div class=price data-x=1>EUR 3,500.00</div>"),
        QStringLiteral("<DIV CLASS=price DATA-X=1>EUR 3,500.00</DIV>"),
        QStringLiteral("<p>Open <div class=price data-x=1>EUR <b>3,500.00</div>"),
    };
    const char* names[] = {"double quotes", "single quotes", "no quotes", "capitals",
                           "unclosed tags"};
    // White space stands as in the page; the site engine collapses it.
    const char* texts[] = {"EUR 3,500.00", "EUR 3,500.00", "EUR 3,500.00", "EUR 3,500.00",
                           "EUR  3,500.00 "};
    // Each variant gives two rows. The attribute row names DATA-X in capitals even for lowercase
    // markup, so attribute lookup ignores case.
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("%s", names[i]) << variants[i] << "//div[@data-x='1']"
                                      << "" << texts[i];
        QTest::addRow("%s, attribute", names[i]) << variants[i] << "//div[@data-x]"
                                                 << "DATA-X"
                                                 << "1";
    }
    // Named and numeric entities are decoded, with &nbsp; becoming U+00A0 rather than a plain
    // space.
    QTest::newRow("entities decoded") << "<h1>Ship&#39;s &amp; hook&nbsp;lamp &euro;</h1>"
                                      << "//h1"
                                      << "" << QStringLiteral("Ship's & hook\u00A0lamp \u20AC");
    // Each tag inside the h1 becomes one space and the comment vanishes. Span, Lamp, /span, span,
    // -, /span, x, br, y therefore give " Lamp  - x y".
    QTest::newRow("tags read as spaces, comments dropped")
        << "<h1><!--F#1--><span>Lamp</span><span>-</span>x<br>y</h1>"
        << "//h1"
        << ""
        << " Lamp  - x y";
    // The first i holds only a space and is passed over, so whitespace-only text counts as empty.
    QTest::newRow("first non-empty match wins") << "<i class=a> </i><i class=a>second</i>"
                                                << "//i"
                                                << ""
                                                << "second";
    // A text() step selects only the h1's own text node, not the span's.
    QTest::newRow("text nodes only") << "<h1><span>hidden</span>Shown</h1>"
                                     << "//h1/text()"
                                     << ""
                                     << "Shown";
    QTest::newRow("attribute node selected") << "<time datetime=2026-12-24>Xmas</time>"
                                             << "//time/@datetime"
                                             << ""
                                             << "2026-12-24";
    // Results that are not nodes come back as strings: concat gives ax and count gives 2.
    QTest::newRow("string result") << "<b>x</b>"
                                   << "concat('a', //b)"
                                   << ""
                                   << "ax";
    QTest::newRow("number result") << "<b>x</b><b>y</b>"
                                   << "count(//b)"
                                   << ""
                                   << "2";
    // Script content is kept raw, so the <b> inside its JSON string is not read as a tag.
    QTest::newRow("script text kept whole")
        << "<script id=d type=application/json>{\"a\":\"<b>\"}</script>"
        << "//script"
        << ""
        << "{\"a\":\"<b>\"}";
    QTest::newRow("nothing selected") << "<p>x</p>"
                                      << "//h1"
                                      << ""
                                      << "";
    // Text with no markup still gets a body, whose text comes back with one space on each side.
    QTest::newRow("not markup at all") << "just text"
                                       << "//body"
                                       << ""
                                       << " just text ";
    QTest::newRow("empty page") << ""
                                << "//body"
                                << ""
                                << "";
    // The page arrives as text that is already decoded, so its meta charset changes nothing.
    QTest::newRow("page's own charset ignored")
        << QStringLiteral("<meta charset=iso-8859-1><h1>K\u00F6ln \u65E5</h1>") << "//h1"
        << "" << QStringLiteral("K\u00F6ln \u65E5");
}

void TestHtmlDocument::markupAsServed() {
    QFETCH(QString, page);
    QFETCH(QString, xpath);
    QFETCH(QString, attribute);
    QString fault;
    const auto query = XPathQuery::compile(xpath, fault);
    QVERIFY2(query, qPrintable(fault));
    // first() takes the query's first non-empty match and returns the named attribute's value when
    // one is given, otherwise its text. It returns an empty string when nothing matches.
    const HtmlDocument document(page);
    QTEST(document.first(*query, attribute), "text");
}

void TestHtmlDocument::jsonPaths_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    const QString model = QStringLiteral(
        R"({"item":{"title":"Lamp","price":750,"rate":0.5,"live":true,"bids":[{"by":"a"},{"by":"b"}],)"
        R"("grid":[[1,2],[3,4]],"offers":[{"x":1},{"price":"9.99"}]}})");
    QTest::newRow("string") << model << "item.title"
                            << "Lamp";
    // Integral numbers print without decimals and others with two, so 750 stays 750 and 0.5
    // becomes 0.50.
    QTest::newRow("whole number without decimals") << model << "item.price"
                                                   << "750";
    QTest::newRow("fraction with two decimals") << model << "item.rate"
                                                << "0.50";
    QTest::newRow("boolean") << model << "item.live"
                             << "true";
    QTest::newRow("index") << model << "item.bids[1].by"
                           << "b";
    QTest::newRow("index out of range") << model << "item.bids[5].by"
                                        << "";
    QTest::newRow("nested indexes") << model << "item.grid[1][0]"
                                    << "3";
    // Without an index, a list is searched for the first element holding the key, so offers[0] is
    // skipped for offers[1].
    QTest::newRow("list searched without index") << model << "item.offers.price"
                                                 << "9.99";
    // Only scalars are values. An object, a missing key, an index out of range and unparseable
    // text all give an empty string.
    QTest::newRow("object is not a value") << model << "item"
                                           << "";
    QTest::newRow("missing key") << model << "item.seller.name"
                                 << "";
    // A path may start with an index when the top level is a list.
    QTest::newRow("top-level list") << R"([{"a":1},{"b":2}])"
                                    << "[1].b"
                                    << "2";
    QTest::newRow("not JSON") << "{\"a\":"
                              << "a"
                              << "";
}

void TestHtmlDocument::jsonPaths() {
    QFETCH(QString, json);
    QFETCH(QString, path);
    QTEST(JsonPath::findInText(json, path), "value");
}

QTEST_APPLESS_MAIN(TestHtmlDocument)
#include "tst_htmldocument.moc"
