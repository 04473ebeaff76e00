/*
 * Tests InstanceLock, which guards a list file with a lock: one holder per list path, taking over
 * the lock of a run that is no longer alive, and reporting a folder where no lock can be made.
 */
#include "InstanceLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneProgramPerList();
    void lockOfACrashedRunIsTakenOver();
    void unwritableFolderIsNotASecondCopy();
};

void TestInstanceLock::oneProgramPerList() {
    QTemporaryDir here;
    QTemporaryDir elsewhere;
    InstanceLock first(here.filePath(QStringLiteral("Auctions.dat")));
    // A second lock on the same list is refused while the first is held, a list elsewhere locks on
    // its own, and locking never creates the list file.
    QCOMPARE(first.tryLock(), InstanceLock::Result::Locked);
    InstanceLock second(here.filePath(QStringLiteral("Auctions.dat")));
    QCOMPARE(second.tryLock(), InstanceLock::Result::HeldByAnother);
    InstanceLock other(elsewhere.filePath(QStringLiteral("Auctions.dat")));
    QCOMPARE(other.tryLock(), InstanceLock::Result::Locked);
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
    QCOMPARE(lock.tryLock(), InstanceLock::Result::Locked);
}

// A folder the lock cannot be made in is not a second copy of the program.
void TestInstanceLock::unwritableFolderIsNotASecondCopy() {
    QTemporaryDir here;
    InstanceLock lock(here.filePath(QStringLiteral("gone/Auctions.dat")));
    // A missing folder gives CannotCreate with a reason, not HeldByAnother.
    QCOMPARE(lock.tryLock(), InstanceLock::Result::CannotCreate);
    QVERIFY(!lock.failure().isEmpty());
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
