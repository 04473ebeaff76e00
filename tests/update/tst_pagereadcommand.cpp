/*
 * Tests PageReadCommand, which reads one item address or saved page with the engine's sites and
 * reports what each field gave. The output starts with a "source<TAB>name" line, followed by one
 * "FIELD<TAB>value<TAB>way" line per field, where an empty value and "-" stand for a field nothing
 * found. Failures write a message to the error stream and return a status: NotFetched when the
 * page could not be fetched, 2 for a refused target or site, and 1 when the page was read but held
 * no description. readPage wires an engine, a real HttpPageFetcher and string-backed streams into
 * one run.
 */
#include "HttpPageFetcher.h"
#include "HttpServer.h"
#include "JsonSiteEngine.h"
#include "PageReadCommand.h"
#include "TestSites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// status stays -1 unless run returns, so a missing assignment cannot pass for a real status.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run readPage(JsonSiteEngine& engine, const QString& target, const QString& site = {}) {
    Run run;
    HttpPageFetcher fetcher;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // A saved page has no address to pick its site from, so the site argument is what names one,
    // either as a source or as a path to a site file.
    run.status = PageReadCommand(engine, fetcher, out, err).run(target, site);
    // QTextStream buffers, so both streams are flushed before their strings are returned.
    out.flush();
    err.flush();
    return run;
}

// Returns the full path to pass as a target or site, or an empty string when the file cannot be
// created.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

} // namespace

class TestPageReadCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnAddressAsThePassWould();
    void readsASavedPageWithANamedSite();
    void siteFileReplacesTheBuiltInOne();
    void refusals_data();
    void refusals();
    void unreachablePage();
};

void TestPageReadCommand::readsAnAddressAsThePassWould() {
    HttpServer server;
    QVERIFY(server.listen());
    // Every path under /lot/ gets the same page, so any lot number in the address reads this one
    // lot.
    server.route("/lot/", [](const HttpServer::Request&) {
        HttpServer::Response response;
        response.body = lotPage("Brass lantern", "Open", "$1,234.50", "h***r");
        return response;
    });
    auto engine = engineWith({demoSiteJson(server.port())});
    const Run run =
        readPage(*engine, QStringLiteral("http://127.0.0.1:%1/lot/7?ref=x").arg(server.port()));
    QCOMPARE(run.status, int(PageReadCommand::Read));
    // value() returns an empty string past the end, so missing lines fail the comparisons instead
    // of crashing.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("demo\tDemo house under test"));
    QCOMPARE(lines.value(1), QStringLiteral("DESCRIPTION\tBrass lantern\tpattern <h1 "
                                            "class=\"lot-title\">(.*?)</h1>"));
    QVERIFY(lines.value(4).startsWith(QStringLiteral("HIGHBID\t123450\tpattern ")));
    QCOMPARE(lines.value(6),
             QStringLiteral("CURRENCY\tUSD\tpattern <span class=\"bid\">(.*?)</span>"));
    // One header line plus seven fields: DESCRIPTION, CURRENT, DATE, HIGHBID, HIGHBIDDER, CURRENCY
    // and ENDS.
    QCOMPARE(lines.size(), 8);
    QVERIFY(run.err.isEmpty());
}

void TestPageReadCommand::readsASavedPageWithANamedSite() {
    JsonSiteEngine engine(true, {});
    const Run run =
        readPage(engine, QStringLiteral(GAVELRY_TEST_DATA "/sites/ebay-raw-markup-handmade.html"),
                 QStringLiteral("ebay"));
    QCOMPARE(run.status, int(PageReadCommand::Read));
    // Field, value, and the kind of way that found it (the rest is the site file's text).
    QStringList lines;
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts))
        lines << line.section(u'\t', 0, 1) + u'\t' + line.section(u'\t', 2).section(u' ', 0, 0);
    QCOMPARE(lines, QStringList({u"ebay\teBay\t"_s, u"DESCRIPTION\tShip's lantern & hook\tcss"_s,
                                 u"CURRENT\tNo\tpattern"_s, u"DATE\tEnds in 2d 4h\tcss"_s,
                                 u"HIGHBID\t120450\tcss"_s, u"HIGHBIDDER\t\t-"_s,
                                 u"CURRENCY\tGBP\tcss"_s, u"ENDS\t\t-"_s}));
}

void TestPageReadCommand::siteFileReplacesTheBuiltInOne() {
    QTemporaryDir dir;
    // Its source is ebay, so this file stands in for the built-in eBay site for this run, as the
    // header name "Mine" shows.
    const QString site = write(dir, QStringLiteral("mine.json"), R"({"source":"ebay","name":"Mine",
      "address":"^https://mine\\.example/(?<item>[0-9]+)$","itemUrl":"https://mine.example/{item}",
      "fields":{"DESCRIPTION":{"css":"h2"}}})");
    const QString page = write(dir, QStringLiteral("page.html"), "<h2>Lamp</h2>");
    JsonSiteEngine engine(true, {});
    const Run run = readPage(engine, page, site);
    QCOMPARE(run.status, int(PageReadCommand::Read));
    QVERIFY(run.out.startsWith(QStringLiteral("ebay\tMine\nDESCRIPTION\tLamp\tcss h2\n")));
    // Fields the file does not define are still listed, each with an empty value and "-".
    QVERIFY(run.out.endsWith(QStringLiteral("HIGHBIDDER\t\t-\nCURRENCY\t\t-\nENDS\t\t-\n")));
}

// Status 2 rows are refusals and must name the reason on the error stream. The last row reads the
// page but finds no description, so it gets status 1, and its empty message matches any error
// text.
void TestPageReadCommand::refusals_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved page without a site") << "tmp/page.html"
                                               << "" << 2 << "needs --site";
    QTest::newRow("unknown site") << "tmp/page.html"
                                  << "nowhere" << 2 << "no site with that source";
    QTest::newRow("site file with errors")
        << "tmp/page.html"
        << "tmp/broken.json" << 2 << "unsupported selector \"h1 + p\"";
    QTest::newRow("site file that is a folder") << "tmp/page.html"
                                                << "tmp/folder" << 2 << "not a regular file";
    QTest::newRow("page that is a FIFO") << "tmp/fifo"
                                         << "ebay" << 2 << "not a regular file";
    QTest::newRow("page that is a device") << "/dev/zero"
                                           << "ebay" << 2 << "not a regular file";
    QTest::newRow("missing page") << "tmp/missing.html"
                                  << "ebay" << 2 << "no such file";
    QTest::newRow("address of another site")
        << "https://www.ebay.com/itm/128111572847"
        << "auctionzip" << 2 << "not an item address of auctionzip";
    QTest::newRow("no description in the page") << "tmp/page.html"
                                                << "ebay" << 1 << "";
}

void TestPageReadCommand::refusals() {
    QFETCH(QString, target);
    QFETCH(QString, site);
    // A fresh directory and fresh fixtures for each row keep the rows independent of each other.
    QTemporaryDir dir;
    write(dir, QStringLiteral("page.html"), "<p>not an item</p>");
    write(dir, QStringLiteral("broken.json"),
          R"({"source":"b","address":"^b(?<item>1)$","itemUrl":"u",
              "fields":{"DESCRIPTION":{"css":"h1 + p"}}})");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    // "tmp/" names a file of the test's own folder.
    const auto inDir = [&dir](const QString& name) {
        return name.startsWith(QStringLiteral("tmp/")) ? dir.filePath(name.mid(4)) : name;
    };
    JsonSiteEngine engine(true, {});
    const Run run = readPage(engine, inDir(target), inDir(site));
    QTEST(run.status, "status");
    QFETCH(QString, message);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestPageReadCommand::unreachablePage() {
    const quint16 port = refusingPort();
    auto engine = engineWith({demoSiteJson(port)});
    const Run run = readPage(*engine, QStringLiteral("http://127.0.0.1:%1/lot/1").arg(port));
    // A connection failure gives NotFetched rather than the refusal status 2.
    QCOMPARE(run.status, int(PageReadCommand::NotFetched));
    QVERIFY2(run.err.contains(QStringLiteral("refused")), qPrintable(run.err));
    // Nothing is written to out, not even the header line, when the page was never read.
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestPageReadCommand)
#include "tst_pagereadcommand.moc"
