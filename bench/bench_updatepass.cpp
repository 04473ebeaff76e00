// One update pass over 200 items against the demo auction house (a separate process) answering
// every page after 50 ms; then the same pass against a port that refuses every connection.
// Prints the pass time, its ratio to the six-connection limit, and the CPU time per item.
#include "PassRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <cstdio>

namespace {

// The demo house is told to serve this many lots, and runPass adds this many items.
constexpr int kItems = 200;
// The demo house waits this long before each answer. It is also the per-round time in the
// connection-limit estimate.
constexpr int kDelayMs = 50;

// Every PORT in the address pattern and in itemUrl becomes the given port. The raw string keeps
// the backslashes, so the JSON decodes "\\." to the regex "\.".
QByteArray siteFor(quint16 port) {
    QByteArray json =
        R"({"source":"demo","address":"^http://127\\.0\\.0\\.1:PORT/lot/(?<item>[0-9]+)$",
      "itemUrl":"http://127.0.0.1:PORT/lot/{item}","fields":{
      "DESCRIPTION":{"pattern":"<h1 class=\"lot-title\">(.*?)</h1>"},
      "CURRENT":{"pattern":"<span class=\"state\">(.*?)</span>","map":{"Closed":"No","*":"Yes"}},
      "DATE":{"pattern":"<time class=\"closes\"[^>]*>(.*?)</time>"},
      "HIGHBID":{"pattern":"<span class=\"bid\">(.*?)</span>","money":true},
      "HIGHBIDDER":{"pattern":"<span class=\"bidder\">(.*?)</span>"}}})";
    return json.replace("PORT", QByteArray::number(port));
}

struct PassFigures {
    double seconds = 0;
    double cpuPerItemMs = 0;
    int refreshed = 0;
};

// Each call builds a new PassRig over only this site (no built-in ones), so the two passes share
// no state. The item ids are 1001, 1008, … up to 2394.
PassFigures runPass(quint16 port) {
    PassRig rig(siteFor(port), false);
    rig.addItems(QStringLiteral("demo"), kItems,
                 [](int i) { return QString::number(1001 + i * 7); });
    ItemUpdater* updater = rig.updater;
    AuctionDummy& app = *rig.app;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    // Timing stops when this call returns.
    updater->UpdateTimer_Timer();
    PassFigures figures;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.cpuPerItemMs = (cpuSeconds() - cpuBefore) * 1000 / kItems;
    // addItems gives the items no description, so a non-empty one counts as a page that was read
    // and applied during the pass.
    for (int i = 1; i <= kItems; ++i)
        figures.refreshed += app.m_objAuctions()->Item(i)->Description().isEmpty() ? 0 : 1;
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QProcess house;
    // With port 0 the house reports its port on its first output line, which is read below.
    house.start(QStringLiteral(GAVELRY_DEMO_HOUSE),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--lots"),
                 QString::number(kItems), QStringLiteral("--delay-ms"), QString::number(kDelayMs)});
    // Waits up to 10 s for that first line.
    if (!house.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the demo auction house did not start\n");
        return 1;
    }
    const QString banner = QString::fromUtf8(house.readLine());
    // Takes the digits between ':' and '/' in the banner. If nothing matches, the empty capture
    // gives port 0.
    const quint16 port =
        QRegularExpression(QStringLiteral(":(\\d+)/")).match(banner).captured(1).toUShort();

    // Qt Network loads its plugins on first use: a warm-up fetch keeps that out of the figures.
    HttpPageFetcher().FetchPage(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    const PassFigures served = runPass(port);
    // Integer division rounds the count of rounds up. With six connections per host, (200 + 5) / 6
    // = 34 rounds × 50 ms = 1.70 s.
    const double limit =
        (kItems + HttpPageFetcher::kPerHost - 1) / HttpPageFetcher::kPerHost * kDelayMs / 1000.0;
    std::printf("pass over %d items, pages answered after %d ms: %.3f s (%d refreshed)\n", kItems,
                kDelayMs, served.seconds, served.refreshed);
    std::printf("  ratio to the six-connection limit (%.2f s): %.2f\n", limit,
                served.seconds / limit);
    std::printf("  CPU time per item: %.3f ms\n", served.cpuPerItemMs);
    // The house is stopped before the second pass, which needs a port where nothing answers.
    house.kill();
    house.waitForFinished();

    // Listening and then closing yields a free local port with no listener, so every connection to
    // it is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 refusing = closed.serverPort();
    closed.close();
    const PassFigures refused = runPass(refusing);
    std::printf("same pass, every connection refused: %.3f s, CPU time per item %.3f ms\n",
                refused.seconds, refused.cpuPerItemMs);
    return 0;
}
