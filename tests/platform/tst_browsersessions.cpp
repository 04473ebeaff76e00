#include "BrowserProfiles.h"
#include "ChromiumSessions.h"
#include "FirefoxSessions.h"
#include "OpenBrowserWindows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace BrowserProfiles;

class TestBrowserSessions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mozLz4RoundTripAndDamage();
    void firefoxSelectedTabsInWindowOrder();
    void chromiumSelectedTabsInWindowOrder();
    void chromiumDamagedLogKeepsWhatWasRead();
    void allBrowsersInOrder();
    void noBrowserAndCorruptFiles();
    void newestSessionByTheTimeInItsName_data();
    void newestSessionByTheTimeInItsName();
    void sessionFilesThatAreNotFiles();
};

void TestBrowserSessions::mozLz4RoundTripAndDamage() {
    const QByteArray json = firefoxSession({{{"https://a.example/1"}, 1}});
    const QByteArray file = MozLz4::compress(json);
    QVERIFY(file.startsWith(QByteArray("mozLz40\0", 8)));
    QCOMPARE(MozLz4::decompress(file), json);
    QVERIFY(!MozLz4::decompress(file.left(10)));
    QVERIFY(!MozLz4::decompress("plain json"));
    QVERIFY(!MozLz4::decompress(file.left(file.size() - 5)));
    QByteArray huge = file;
    huge[11] = char(0x7F); // claims two gigabytes
    QVERIFY(!MozLz4::decompress(huge));
}

void TestBrowserSessions::firefoxSelectedTabsInWindowOrder() {
    QTemporaryDir home;
    writeFirefox(home.path(), "b.second",
                 firefoxSession({{{"https://b.example/x", "https://b.example/y"}, 2}}));
    writeFirefox(
        home.path(), "a.default",
        firefoxSession({{{"https://a.example/1", "https://a.example/2", "https://a.example/3"}, 3},
                        {{"https://a.example/4"}, 1},
                        {{}, 1}}));
    QCOMPARE(FirefoxSessions::windowAddresses(home.path()),
             QStringList({"https://a.example/3", "https://a.example/4", "https://b.example/y"}));
}

void TestBrowserSessions::chromiumSelectedTabsInWindowOrder() {
    Snss log;
    log.tabWindow(1, 10);
    log.tabIndex(10, 0);
    log.navigation(10, 0, "https://c.example/one");
    log.tabWindow(1, 11);
    log.tabIndex(11, 1);
    log.navigation(11, 0, "https://c.example/two-old");
    log.navigation(11, 1, "https://c.example/two");
    log.selectedNavigation(11, 1);
    log.tabWindow(2, 20);
    log.tabIndex(20, 0);
    log.navigation(20, 0, "https://c.example/three");
    log.selectedTab(1, 1);
    log.selectedTab(2, 0);
    QCOMPARE(ChromiumSessions::addressesFromSnss(log.bytes()),
             QStringList({"https://c.example/two", "https://c.example/three"}));
    log.tabClosed(20);
    QCOMPARE(ChromiumSessions::addressesFromSnss(log.bytes()),
             QStringList({"https://c.example/two"}));
}

void TestBrowserSessions::chromiumDamagedLogKeepsWhatWasRead() {
    Snss log;
    log.tabWindow(1, 10);
    log.navigation(10, 0, "https://c.example/kept");
    log.selectedTab(1, 0);
    const QByteArray whole = log.bytes();
    log.navigation(10, 1, "https://c.example/cut-off");
    const QByteArray cut = log.bytes().left(log.bytes().size() - 7);
    QCOMPARE(ChromiumSessions::addressesFromSnss(cut), QStringList({"https://c.example/kept"}));
    QCOMPARE(ChromiumSessions::addressesFromSnss(whole.left(4)), QStringList());
    QCOMPARE(ChromiumSessions::addressesFromSnss("NOPE0000"), QStringList());
}

void TestBrowserSessions::allBrowsersInOrder() {
    QTemporaryDir home;
    writeFirefox(home.path(), "p.default", firefoxSession({{{"https://f.example/1"}, 1}}));
    Snss log;
    log.tabWindow(5, 50);
    log.navigation(50, 0, "https://c.example/1");
    log.selectedTab(5, 0);
    const QString sessions = home.path() + "/.config/chromium/Default/Sessions/";
    writeFile(sessions + "Session_13300000000000000", "SNSS junk");
    writeFile(sessions + "Session_13300000000000001", log.bytes());
    // The current session file is the newest one.
    QFile older(sessions + "Session_13300000000000000");
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addDays(-1),
                              QFileDevice::FileModificationTime));
    writeFile(home.path() + "/.config/google-chrome/Profile 1/Current Session", log.bytes());
    QCOMPARE(OpenBrowserWindows::addresses(home.path()),
             QStringList({"https://f.example/1", "https://c.example/1", "https://c.example/1"}));
}

void TestBrowserSessions::noBrowserAndCorruptFiles() {
    QTemporaryDir home;
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
    writeFile(home.path() + "/.mozilla/firefox/x.default/sessionstore-backups/recovery.jsonlz4",
              "garbage");
    writeFirefox(home.path(), "y.default", "{not json");
    writeFile(home.path() + "/.config/vivaldi/Default/Sessions/Session_1", QByteArray(3, 'S'));
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
    QCOMPARE(OpenBrowserWindows::addresses(home.path() + "/missing"), QStringList());
}

void TestBrowserSessions::newestSessionByTheTimeInItsName_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("newest");
    QTest::newRow("one") << QStringList{"Session_13300000000000000"} << "Session_13300000000000000";
    QTest::newRow("later time, listed first")
        << QStringList{"Session_13300000000000009", "Session_13300000000000001"}
        << "Session_13300000000000009";
    QTest::newRow("more digits is later")
        << QStringList{"Session_9999999999999999", "Session_13300000000000000"}
        << "Session_13300000000000000";
    QTest::newRow("a name without a time loses")
        << QStringList{"Session_backup", "Session_13300000000000000"}
        << "Session_13300000000000000";
}

void TestBrowserSessions::newestSessionByTheTimeInItsName() {
    QFETCH(QStringList, names);
    QTEST(ChromiumSessions::newestSession(names), "newest");
}

// A FIFO would block the add dialog forever and a device would be read without end.
void TestBrowserSessions::sessionFilesThatAreNotFiles() {
    QTemporaryDir home;
    const QString chromium = home.path() + "/.config/chromium/Default/";
    QVERIFY(QDir().mkpath(chromium));
    QCOMPARE(mkfifo(QFile::encodeName(chromium + "Current Session").constData(), 0600), 0);
    const QString firefox = home.path() + "/.mozilla/firefox/z.default/sessionstore-backups/";
    QVERIFY(QDir().mkpath(firefox));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), firefox + "recovery.jsonlz4"));
    const QString brave = home.path() + "/.config/BraveSoftware/Brave-Browser/Default/Sessions/";
    QVERIFY(QDir().mkpath(brave));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), brave + "Session_13300000000000000"));
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestBrowserSessions)
#include "tst_browsersessions.moc"
