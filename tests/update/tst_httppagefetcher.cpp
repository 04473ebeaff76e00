/*
 * Tests HttpPageFetcher::FetchPage against an in-process HttpServer whose routes are all
 * registered once in initTestCase. The routes serve fixed bodies, a redirect, a stall, a slow
 * trickle and an echo. The data-driven test checks several things: pages with error statuses still
 * return the server's body, redirects are followed, the charset comes from Content-Type, meta or
 * http-equiv with UTF-8 as the fallback, and non-HTTP or malformed addresses give empty text. The
 * other tests show that refused connections, stalls, the whole-page deadline and oversize bodies
 * all give empty text, and that the fetcher can still be used afterwards.
 */
#include "HttpPageFetcher.h"
#include "HttpServer.h"
#include "TestSites.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Builds a handler that answers every request with the same status, content type and body. The
// lambda captures by value, so each route keeps its own copy after body returns. The defaults are
// a 200 UTF-8 HTML page.
HttpServer::Handler body(QByteArray content, QByteArray contentType = "text/html; charset=utf-8",
                         int status = 200) {
    return [=](const HttpServer::Request&) {
        HttpServer::Response response;
        response.status = status;
        response.contentType = contentType;
        response.body = content;
        return response;
    };
}

} // namespace

class TestHttpPageFetcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fetches_data();
    void fetches();
    void refusedConnectionGivesEmptyText();
    void stalledServerTimesOut();
    void tricklingServerMeetsTheDeadline();
    void oversizeBodyGivesEmptyText();
    void requestCarriesAgentAndLanguage();

private:
    // Joins the server's base address with a path, so it only gives a usable address once listen
    // has succeeded in initTestCase.
    QString url(const char* path) const { return QString::fromLatin1(m_server.baseUrl() + path); }
    HttpServer m_server;
    // Written by the /echo handler on each request it serves, so requestCarriesAgentAndLanguage
    // can inspect the headers the fetcher actually sent.
    HttpServer::Request m_lastRequest;
};

void TestHttpPageFetcher::initTestCase() {
    QVERIFY(m_server.listen());
    m_server.route("/page", body("<h1>Lantern</h1>"));
    m_server.route("/missing", body("<h1>Sorry, no such lot</h1>", "text/html", 404));
    m_server.route("/broken", body("<p>down for maintenance</p>", "text/html", 503));
    // Answers 302 with a Location pointing at /page and no body, so the expected /page text can
    // only appear if the fetcher follows the redirect.
    m_server.route("/moved", [this](const HttpServer::Request&) {
        HttpServer::Response response;
        response.status = 302;
        response.headers.append({"Location", m_server.baseUrl() + "/page"});
        return response;
    });
    // These bodies are raw bytes; the expected strings in fetches_data show what each must become
    // once the charset from the header, the meta tag or the UTF-8 fallback is applied.
    m_server.route("/latin1", body("caf\xe9 \x80", "text/html; charset=windows-1252"));
    m_server.route("/meta", body("<meta charset=\"iso-8859-1\"><p>caf\xe9</p>", "text/html"));
    m_server.route("/http-equiv", body("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                       "charset=windows-1252\">\x93q\x94",
                                       "text/html"));
    m_server.route("/utf8-default", body("caf\xc3\xa9", "text/html"));
    m_server.route("/unknown-charset", body("caf\xc3\xa9", "text/html; charset=x-no-such"));
    // 5000 bytes sits between the 4000 and 6000 byte caps used in oversizeBodyGivesEmptyText.
    m_server.route("/big", body(QByteArray(5000, 'x')));
    // Never answers, so only the fetcher's stall timeout can end the request.
    m_server.route("/stall", [](const HttpServer::Request&) {
        HttpServer::Response response;
        response.stall = true;
        return response;
    });
    // At one byte every 50 ms, 200 bytes take about 10 s: each gap stays under a 300 ms stall
    // timeout, but the total runs far past a 600 ms whole-page deadline.
    m_server.route("/trickle", [](const HttpServer::Request&) {
        HttpServer::Response response;
        response.body = QByteArray(200, 'x');
        response.trickleMs = 50;
        return response;
    });
    m_server.route("/echo", [this](const HttpServer::Request& request) {
        m_lastRequest = request;
        // Reuses body() for the reply, so /echo answers a plain 200 "ok" after recording the
        // request.
        return body("ok")(request);
    });
}

void TestHttpPageFetcher::fetches_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("a page") << url("/page") << "<h1>Lantern</h1>";
    QTest::newRow("404 page is still the server's page")
        << url("/missing") << "<h1>Sorry, no such lot</h1>";
    QTest::newRow("503 page") << url("/broken") << "<p>down for maintenance</p>";
    // /nothing has no route; the expected text is the server's own not-found page, returned like
    // any other body.
    QTest::newRow("unknown path") << url("/nothing")
                                  << "<html><body><h1>Not found</h1></body></html>";
    QTest::newRow("redirect followed") << url("/moved") << "<h1>Lantern</h1>";
    QTest::newRow("charset from Content-Type") << url("/latin1") << "café €";
    QTest::newRow("charset from meta")
        << url("/meta") << "<meta charset=\"iso-8859-1\"><p>café</p>";
    QTest::newRow("charset from http-equiv")
        << url("/http-equiv")
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">“q”";
    QTest::newRow("UTF-8 by default") << url("/utf8-default") << "café";
    QTest::newRow("unknown charset read as UTF-8") << url("/unknown-charset") << "café";
    QTest::newRow("file address") << "file:///etc/hostname"
                                  << "";
    QTest::newRow("ftp address") << "ftp://127.0.0.1/x"
                                 << "";
    QTest::newRow("no address") << ""
                                << "";
    QTest::newRow("malformed address") << "http://"
                                       << "";
}

void TestHttpPageFetcher::fetches() {
    QFETCH(QString, address);
    HttpPageFetcher fetcher;
    // QTEST compares the fetched text with the current row's text column.
    QTEST(fetcher.FetchPage(address), "text");
}

void TestHttpPageFetcher::refusedConnectionGivesEmptyText() {
    HttpPageFetcher fetcher;
    // Nothing accepts connections on refusingPort(), so the fetch must end with a null QString
    // rather than hang or throw.
    QCOMPARE(fetcher.FetchPage(QStringLiteral("http://127.0.0.1:%1/page").arg(refusingPort())),
             QString());
}

void TestHttpPageFetcher::stalledServerTimesOut() {
    // A 300 ms stall timeout with a 16 MiB cap; the second fetch shows that a timed-out request
    // leaves the fetcher usable.
    HttpPageFetcher fetcher({300ms, 16 * 1024 * 1024});
    QCOMPARE(fetcher.FetchPage(url("/stall")), QString());
    // The fetcher is still usable afterwards.
    QCOMPARE(fetcher.FetchPage(url("/page")), QStringLiteral("<h1>Lantern</h1>"));
}

// One byte every 50 ms never stalls the transfer, but the whole page has a deadline.
void TestHttpPageFetcher::tricklingServerMeetsTheDeadline() {
    // The third value is the whole-page deadline; the failure text must mention "whole", which
    // tells this case apart from a stall.
    HttpPageFetcher fetcher({300ms, 16 * 1024 * 1024, 600ms});
    QCOMPARE(fetcher.FetchPage(url("/trickle")), QString());
    QVERIFY2(fetcher.lastOutcome().failure.contains(QStringLiteral("whole")),
             qPrintable(fetcher.lastOutcome().failure));
    QCOMPARE(fetcher.FetchPage(url("/page")), QStringLiteral("<h1>Lantern</h1>"));
}

void TestHttpPageFetcher::oversizeBodyGivesEmptyText() {
    // Caps of 4000 and 6000 bytes bracket the 5000-byte /big body: the smaller gives empty text
    // and the larger returns all 5000 characters.
    HttpPageFetcher small({60000ms, 4000});
    QCOMPARE(small.FetchPage(url("/big")), QString());
    HttpPageFetcher large({60000ms, 6000});
    QCOMPARE(large.FetchPage(url("/big")).size(), 5000);
}

void TestHttpPageFetcher::requestCarriesAgentAndLanguage() {
    HttpPageFetcher fetcher;
    QCOMPARE(fetcher.FetchPage(url("/echo")), QStringLiteral("ok"));
    // The request must carry a User-Agent with the product prefix and a non-empty Accept-Language,
    // and it must use GET.
    QVERIFY(m_lastRequest.headers.value("user-agent").startsWith("Gavelry/"));
    QVERIFY(!m_lastRequest.headers.value("accept-language").isEmpty());
    QCOMPARE(m_lastRequest.method, QByteArray("GET"));
}

QTEST_GUILESS_MAIN(TestHttpPageFetcher)
#include "tst_httppagefetcher.moc"
