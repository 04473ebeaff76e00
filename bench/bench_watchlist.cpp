// Saves and loads a 100,000-item watch list and prints the times and the peak memory of each.
// The load runs in a second process of this program so that its peak memory is its own.
#include "WatchListFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kItems = 100000;

// ru_maxrss is in kilobytes as Linux reports it, so dividing by 1024 gives megabytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Reserves room for every item, then fills in fields that vary with the index: every seventh item
// is closed and every third does not hold the highest bid.
AuctionCollection makeList(int count) {
    AuctionCollection items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(QStringLiteral("demo"));
        item->setItemId(QString::number(100000 + i));
        item->setDescription(QStringLiteral("Brass \"ship's\" lantern, lot %1").arg(i));
        item->setMyBid(QString::number(2500 + i));
        item->setHighBid(QString::number(2250 + i));
        item->setHighBidder(QStringLiteral("harbormaster"));
        item->setClosingDate(QStringLiteral("07/04/99 21:30 PDT"));
        item->setClosed(i % 7 == 0);
        item->setHighestBid(i % 3 != 0);
        items.Add(std::move(item));
    }
    return items;
}

// Only the save is timed. The peak memory printed also covers the list built in memory before it.
int measureSave(const QString& path) {
    const AuctionCollection items = makeList(kItems);
    QElapsedTimer timer;
    timer.start();
    if (!WatchListFile::SaveAuctions(path, WatchSettings{}, items))
        return 1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("watch list of %d items, file %.1f MB\n", kItems, QFile(path).size() / 1e6);
    std::printf("save: %.3f s, peak memory %.1f MB (list built in memory included)\n", seconds,
                peakMegabytes());
    return 0;
}

// Runs in the child process, so the printed peak belongs to the load alone.
int measureLoad(const QString& path) {
    WatchSettings settings;
    AuctionCollection loaded;
    QElapsedTimer timer;
    timer.start();
    const auto result = WatchListFile::LoadAuctions(path, settings, loaded);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // A partial load or a wrong item count returns 1 without printing any figures.
    if (result != WatchListFile::LoadResult::Complete || loaded.Count() != kItems)
        return 1;
    std::printf("load: %.3f s, peak memory %.1f MB\n", seconds, peakMegabytes());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The child's mode: it measures only the load of the file the parent saved.
    if (argc == 3 && QByteArray(argv[1]) == "--load")
        return measureLoad(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    if (measureSave(path) != 0)
        return 1;
    // Flushes so the save lines come out before the child's lines, since the child writes to the
    // same stdout.
    std::fflush(stdout);
    QProcess load;
    load.setProcessChannelMode(QProcess::ForwardedChannels);
    load.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), path});
    load.waitForFinished(-1);
    // The program's exit status is the child's, so a failed load makes the run fail.
    return load.exitCode();
}
