// Start-up to the main window shown with a 1,000-item watch list, and RefreshGrid of 10,000
// items. Run it on the platform the user has (xcb under X) or with QT_QPA_PLATFORM=offscreen.
#include "StartRig.h"
#include "WatchListFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds count items whose fields vary with the index: when i % 3 is 0 the item has no bid of its
// own, when i % 7 is 0 it is closed, and when i % 5 is 0 it does not hold the highest bid. Item 0
// is all three at once.
void writeList(const QString& path, int count) {
    AuctionCollection items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(QStringLiteral("demo"));
        item->setItemId(QString::number(1001 + i));
        item->setDescription(QStringLiteral("Brass \"ship's\" lantern, lot %1").arg(i));
        item->setMyBid(i % 3 ? QStringLiteral("2500") : QString());
        item->setHighBid(QString::number(2250 + i));
        item->setHighBidder(QStringLiteral("h***r"));
        item->setClosingDate(QStringLiteral("Dec 24, 2026 18:00"));
        item->setClosed(i % 7 == 0);
        item->setHighestBid(i % 5 != 0);
        items.Add(item);
    }
    WatchListFile::SaveAuctions(path, WatchSettings{}, items);
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    // Writing the fixture is not part of the start-up.
    QElapsedTimer writing;
    writing.start();
    writeList(path, 1000);
    // This time is subtracted from the start-up figure, so the fixture does not count.
    // Constructing QApplication still counts.
    const qint64 listWrittenNs = writing.nsecsElapsed();

    StartRig rig(path);
    GavelryForm& form = rig.start();
    AuctionDummy& app = *rig.app;
    const double startup = (sinceStart.nsecsElapsed() - listWrittenNs) / 1e9;
    std::printf("start-up to the main window shown, 1,000 items (%s): %.3f s\n",
                qPrintable(QGuiApplication::platformName()), startup);

    // Adds copies of items 1 to 1000 in turn (the collection's Item is counted from 1), which
    // brings the list to 10,000 items for RefreshGrid.
    for (int i = 0; i < 9000; ++i) {
        auto item = std::make_shared<AuctionItem>(*app.m_objAuctions()->Item(1 + i % 1000));
        app.m_objAuctions()->Add(item);
    }
    double first = 0;
    double worst = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.RefreshGrid();
        // Handles the events the refresh posted, so the painting is inside the timed span.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        // Keeps only run 0's time as the first figure. The worst is the maximum over all five
        // runs.
        first = run == 0 ? ms : first;
        worst = qMax(worst, ms);
    }
    std::printf("RefreshGrid of %lld items, painted: first %.1f ms, worst of 5 %.1f ms\n",
                static_cast<long long>(app.m_objAuctions()->Count()), first, worst);
    return 0;
}
