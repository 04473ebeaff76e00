// Start-up to the main window shown with a very large watch list and the ticker disabled:
// 1,000,000 items, then one item whose description is 200 MB. The list is written by a child
// process, so the figures (time and peak memory) are the start-up's own. Run it with
// QT_QPA_PLATFORM=offscreen or on the platform the user has.
#include "StartRig.h"
#include "WatchListFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

int writeList(const QString& path, int count, qsizetype descriptionLength) {
    WatchSettings settings;
    settings.m_bTickerEnabled = false;
    AuctionCollection items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(QStringLiteral("demo"));
        item->setItemId(QString::number(1001 + i));
        item->setDescription(descriptionLength > 0
                                 ? QString(descriptionLength, u'x')
                                 : QStringLiteral("Brass \"ship's\" lantern, lot %1").arg(i));
        item->setMyBid(i % 3 ? QStringLiteral("2500") : QString());
        item->setHighBid(QString::number(2250 + i));
        item->setHighBidder(QStringLiteral("h***r"));
        item->setClosingDate(QStringLiteral("Dec 24, 2026 18:00"));
        item->setHighestBid(i % 5 != 0);
        items.Add(item);
    }
    return WatchListFile::SaveAuctions(path, settings, items) ? 0 : 1;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], "--write") == 0) {
        QCoreApplication application(argc, argv);
        return writeList(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), atoll(argv[4]));
    }
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("items");
    const bool oneLong = what == QStringLiteral("description");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--write"), path,
                  oneLong ? QStringLiteral("1") : QStringLiteral("1000000"),
                  oneLong ? QString::number(200 * 1000 * 1000) : QStringLiteral("0")});
    if (!writer.waitForFinished(-1) || writer.exitCode() != 0) {
        std::fprintf(stderr, "the list could not be written\n");
        return 1;
    }
    sinceStart.restart();

    StartRig rig(path);
    QElapsedTimer phase;
    phase.start();
    rig.app->Load(); // what the main window's load would do first: read the list
    const double reading = phase.nsecsElapsed() / 1e9;
    rig.start();
    std::printf("start-up to the main window shown, %s, ticker disabled (%s): %.2f s (reading "
                "the list %.2f s), peak %.0f MB\n",
                oneLong ? "one 200 MB description" : "1,000,000 items",
                qPrintable(QGuiApplication::platformName()), sinceStart.nsecsElapsed() / 1e9,
                reading, peakMegabytes());
    rig.app->discardOnUnload();
    return 0;
}
