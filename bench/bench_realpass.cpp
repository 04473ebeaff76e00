// One update pass over N eBay items whose pages a local server answers (bench_pageserver
// with a saved raw eBay page), read with the built-in eBay site file. Prints the pass time,
// its ratio to the six-connection limit and the CPU time per item.
#include "HttpPageFetcher.h"
#include "JsonSiteEngine.h"
#include "PassRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// The built-in eBay site, its addresses moved to the local server (the engine has registered
// the built-in sites by the time this is read).
QByteArray localEbay(quint16 port) {
    QFile file(QStringLiteral(":/sites/ebay.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject site = QJsonDocument::fromJson(file.readAll()).object();
    site.insert(QStringLiteral("address"),
                QStringLiteral("^http://127\\.0\\.0\\.1:%1/itm/(?<item>[0-9]+)$").arg(port));
    site.insert(QStringLiteral("itemUrl"),
                QStringLiteral("http://127.0.0.1:%1/itm/{item}").arg(port));
    return QJsonDocument(site).toJson();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_realpass PORT ITEMS DELAY_MS\n");
        return 2;
    }
    const auto port = static_cast<quint16>(args.at(1).toUInt());
    const int items = args.at(2).toInt();
    const int delayMs = args.at(3).toInt();

    PassRig rig(localEbay(port), true);
    rig.addItems(QStringLiteral("ebay"), items,
                 [](int i) { return QString::number(100000000 + i); });
    ItemUpdater* updater = rig.updater;
    AuctionDummy& app = *rig.app;
    // Qt Network loads its plugins on first use: a warm-up fetch keeps that out of the figures.
    HttpPageFetcher().FetchPage(QStringLiteral("http://127.0.0.1:%1/").arg(port));

    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    updater->UpdateTimer_Timer();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuPerItemMs = (cpuSeconds() - cpuBefore) * 1000 / items;
    int read = 0;
    for (int i = 1; i <= items; ++i)
        read += app.m_objAuctions()->Item(i)->HighBid().isEmpty() ? 0 : 1;
    const double limit =
        (items + HttpPageFetcher::kPerHost - 1) / HttpPageFetcher::kPerHost * delayMs / 1000.0;
    std::printf("gavelry  pass %.3f s  ratio to the six-connection limit (%.2f s) %.2f  "
                "CPU %.2f ms per item  (%d of %d read, high bid %s)\n",
                seconds, limit, seconds / limit, cpuPerItemMs, read, items,
                qPrintable(app.m_objAuctions()->Item(1)->HighBid()));
    return 0;
}
