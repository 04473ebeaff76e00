/*
 * Checks that UnixSignalWatcher reports raised signals through its received signal, in raising
 * order.
 */
#include "UnixSignalWatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

class TestUnixSignalWatcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalArrivesOnTheEventLoop();
};

void TestUnixSignalWatcher::signalArrivesOnTheEventLoop() {
    UnixSignalWatcher watcher({SIGUSR1, SIGUSR2});
    QSignalSpy spy(&watcher, &UnixSignalWatcher::received);
    std::raise(SIGUSR1);
    std::raise(SIGUSR2);
    // QTRY_COMPARE keeps the event loop running until both reports arrive or the wait times out.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), SIGUSR1);
    QCOMPARE(spy.at(1).at(0).toInt(), SIGUSR2);
}

QTEST_GUILESS_MAIN(TestUnixSignalWatcher)
#include "tst_unixsignalwatcher.moc"
