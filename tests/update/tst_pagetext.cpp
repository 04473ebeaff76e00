/*
 * Tests the text helpers the site ways rely on, called straight with no engine.
 * FieldCleaner::clean turns markup into one line of text, PriceReader::toCents turns a price into
 * a whole number of cents, and PageMetadata reads JSON-LD values and meta tag contents out of raw
 * page text.
 */
#include "FieldCleaner.h"
#include "PageMetadata.h"
#include "PriceReader.h"

#include <QTest>

class TestPageText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clean_data();
    void clean();
    void priceToCents_data();
    void priceToCents();
    void jsonLd_data();
    void jsonLd();
    void meta_data();
    void meta();
};

void TestPageText::clean_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Oak desk"
                           << "Oak desk";
    QTest::newRow("nested tags") << "<b>Oak <i>writing</i></b> desk"
                                 << "Oak writing desk";
    QTest::newRow("named entities") << "Tom &amp; Jerry &quot;mint&quot; &lt;b&gt;"
                                    << "Tom & Jerry \"mint\" <b>";
    QTest::newRow("numeric entities") << "caf&#233; &#x20AC;5 &#8212;"
                                      << "café €5 —";
    // Only known entities are decoded, so "&bogus;" and a bare ampersand are left as written.
    QTest::newRow("unknown entity stays") << "R&D &bogus; & co"
                                          << "R&D &bogus; & co";
    QTest::newRow("white space collapsed") << "\n  two\t\tlines\r\n here  "
                                           << "two lines here";
    QTest::newRow("no-break spaces") << "a&nbsp;&nbsp;b"
                                     << "a b";
    // A removed comment leaves a space behind, so "a" and "b" do not merge.
    QTest::newRow("comments removed") << "a<!-- <b>hidden</b> -->b"
                                      << "a b";
    // A less-than sign that does not start a tag is kept as text.
    QTest::newRow("less-than that is no tag") << "1 < 2 and 3<4"
                                              << "1 < 2 and 3<4";
    // An unterminated tag is dropped up to the end, and the trailing space is trimmed.
    QTest::newRow("unterminated tag") << "title <span class="
                                      << "title";
    // A character reference to a surrogate becomes U+FFFD rather than an unpaired code unit.
    QTest::newRow("entity for a surrogate") << "&#xD800;x"
                                            << "\uFFFDx";
}

void TestPageText::clean() {
    QFETCH(QString, markup);
    QTEST(FieldCleaner::clean(markup), "text");
}

// The last separator is read as a decimal point when one or two digits follow it and as a group
// separator when three follow. So "1.234,50" gives 123450, "12.5" gives 1250, and "1,234" is 1234
// whole units, that is 123400 cents.
void TestPageText::priceToCents_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cents");
    QTest::newRow("US dollars with group") << "US $1,234.50"
                                           << "123450";
    QTest::newRow("euro decimal comma") << "1.234,50 EUR"
                                        << "123450";
    QTest::newRow("whole dollars") << "$12"
                                   << "1200";
    QTest::newRow("currency first, comma") << "EUR 47,10"
                                           << "4710";
    QTest::newRow("pound") << "£1,234.56"
                           << "123456";
    QTest::newRow("space groups") << "1 234,50 €"
                                  << "123450";
    // No-break spaces group the digits too, so the amount is 1234567 units, or 123456700 cents,
    // and the yen sign changes nothing.
    QTest::newRow("no-break space groups") << "1\u00A0234\u00A0567 ¥"
                                           << "123456700";
    QTest::newRow("swiss apostrophe") << "CHF 1'234.50"
                                      << "123450";
    QTest::newRow("one decimal digit") << "12.5"
                                       << "1250";
    QTest::newRow("group only, comma") << "1,234"
                                       << "123400";
    QTest::newRow("group only, point") << "1.234 EUR"
                                       << "123400";
    QTest::newRow("several groups") << "1,234,567"
                                    << "123456700";
    QTest::newRow("zero") << "$0.00"
                          << "0";
    // Only the first amount counts, so the bid count in parentheses is ignored.
    QTest::newRow("first amount wins") << "$5.00 (2 bids)"
                                       << "500";
    QTest::newRow("no amount") << "No bids yet"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    // A run of 40 nines gives an empty result rather than an overflowed number.
    QTest::newRow("absurdly long") << QString(40, u'9') << "";
}

void TestPageText::priceToCents() {
    QFETCH(QString, text);
    QTEST(PriceReader::toCents(text), "cents");
}

// The path is a dotted list of keys. Each ld+json block is tried in turn, in any letter case, with
// a top-level array or @graph searched and an offers array looked into. String values come back as
// stored, without entity decoding, while numbers get two decimals, so 12.5 reads "12.50".
void TestPageText::jsonLd_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    const QString product = QStringLiteral(
        R"(<script type="application/ld+json">{"@type":"Product","name":"Lamp &amp; shade",)"
        R"("offers":{"price":"47.10","priceCurrency":"EUR"}}</script>)");
    QTest::newRow("name") << product << "name"
                          << "Lamp &amp; shade";
    QTest::newRow("nested") << product << "offers.price"
                            << "47.10";
    QTest::newRow("missing") << product << "offers.seller"
                             << "";
    QTest::newRow("number value")
        << R"(<script type='application/ld+json'>{"offers":[{"price":12.5}]}</script>)"
        << "offers.price"
        << "12.50";
    QTest::newRow("second block")
        << R"(<script type="application/ld+json">{"@type":"BreadcrumbList"}</script>)"
           R"(<SCRIPT TYPE="application/ld+json">[{"name":"Desk"}]</SCRIPT>)"
        << "name"
        << "Desk";
    QTest::newRow("graph")
        << R"(<script type="application/ld+json">{"@graph":[{"a":1},{"name":"G"}]}</script>)"
        << "name"
        << "G";
    // A block that is not valid JSON gives an empty value.
    QTest::newRow("broken JSON") << R"(<script type="application/ld+json">{"name":</script>)"
                                 << "name"
                                 << "";
}

void TestPageText::jsonLd() {
    QFETCH(QString, page);
    QFETCH(QString, path);
    QTEST(PageMetadata::jsonLd(page, path), "value");
}

// The name is matched against either a property or a name attribute, in any attribute order.
// Unlike jsonLd, the content has its entities decoded, and no title suffix is cut.
void TestPageText::meta_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("property") << R"(<meta property="og:title" content="Oak &amp; Ash | Site">)"
                              << "og:title"
                              << "Oak & Ash | Site";
    QTest::newRow("content first") << R"(<meta content='Desk' name="title"/>)"
                                   << "title"
                                   << "Desk";
    QTest::newRow("other meta first") << R"(<meta name="a" content="x"><meta name="b" content="y">)"
                                      << "b"
                                      << "y";
    QTest::newRow("missing") << R"(<meta name="a" content="x">)"
                             << "b"
                             << "";
}

void TestPageText::meta() {
    QFETCH(QString, page);
    QFETCH(QString, name);
    QTEST(PageMetadata::meta(page, name), "value");
}

QTEST_APPLESS_MAIN(TestPageText)
#include "tst_pagetext.moc"
