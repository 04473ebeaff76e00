// A ticker strip scrolling 200 items for ten seconds: prints the share of one core it used.
// Run it on the platform the user has (xcb under X) or with QT_QPA_PLATFORM=offscreen.
#include "AuctionCollection.h"
#include "Marquee.h"
#include "TickerText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

// Scheduler-precise CPU time of the whole process, all threads.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    AuctionCollection items;
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_shared<AuctionItem>();
        item->setDescription(QStringLiteral("Brass \"ship's\" lantern, lot %1").arg(i));
        item->setHighBid(QString::number(125000 + i * 37));
        item->setHighBidder(QStringLiteral("h***r"));
        items.Add(item);
    }
    TickerText text;
    text.RefreshTicker(items);
    Marquee marquee;
    marquee.setWindowFlags(Qt::Tool);
    marquee.setGeometry(20, 600, 984, 36);
    marquee.setText(text.text());
    marquee.setNextDisplayString(text.text());
    QObject::connect(&marquee, &Marquee::FinishedDisplay, &marquee,
                     [&] { marquee.setNextDisplayString(text.text()); });
    marquee.show();

    // Settle first: showing the window and laying out the text are not the steady state.
    double cpuStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {
        cpuStart = cpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const double share = (cpuSeconds() - cpuStart) / (wall.nsecsElapsed() / 1e9);
            std::printf("ticker scrolling 200 items (%lld characters a line) on %s for %d s: "
                        "%.2f %% of one core\n",
                        static_cast<long long>(text.strLine1.size()),
                        qPrintable(QGuiApplication::platformName()), seconds, share * 100);
            QCoreApplication::quit();
        });
    });
    return application.exec();
}
