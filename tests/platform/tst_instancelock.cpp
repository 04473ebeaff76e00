#include "InstanceLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneProgramPerList();
    void lockOfACrashedRunIsTakenOver();
};

void TestInstanceLock::oneProgramPerList() {
    QTemporaryDir here;
    QTemporaryDir elsewhere;
    InstanceLock first(here.filePath(QStringLiteral("Auctions.dat")));
    QVERIFY(first.tryLock());
    InstanceLock second(here.filePath(QStringLiteral("Auctions.dat")));
    QVERIFY(!second.tryLock());
    InstanceLock other(elsewhere.filePath(QStringLiteral("Auctions.dat")));
    QVERIFY(other.tryLock());
    QVERIFY(!QFile::exists(here.filePath(QStringLiteral("Auctions.dat"))));
}

void TestInstanceLock::lockOfACrashedRunIsTakenOver() {
    QTemporaryDir here;
    const QString list = here.filePath(QStringLiteral("Auctions.dat"));
    QFile stale(list + QStringLiteral(".lock"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // A process number that cannot be running, on this host, by this program.
    stale.write("2147483646\ntst_instancelock\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    InstanceLock lock(list);
    QVERIFY(lock.tryLock());
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
