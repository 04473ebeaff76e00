/*
 * Tests finding the addresses of open browser tabs in session files under a test home folder. It
 * covers the mozLz4 container, selected tabs in Firefox session JSON, replaying a Chromium-style
 * SNSS command log, the combined result for all browsers, and refusing damaged files and
 * non-regular files. Every session file is built in the test with the BrowserProfiles helpers
 * instead of being stored as a fixture.
 */
#include "BrowserProfiles.h"
#include "ChromiumSessions.h"
#include "FirefoxSessions.h"
#include "OpenBrowserWindows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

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
    const QByteArray json = firefoxSession({{{u"https://a.example/1"_s}, 1}});
    const QByteArray file = MozLz4::compress(json);
    // A compressed file starts with the eight-byte magic "mozLz40" plus a NUL byte.
    QVERIFY(file.startsWith(QByteArray("mozLz40\0", 8)));
    QCOMPARE(MozLz4::decompress(file), json);
    // Too short, not compressed, or cut off at the end, each input must give a result that tests
    // false.
    QVERIFY(!MozLz4::decompress(file.left(10)));
    QVERIFY(!MozLz4::decompress("plain json"));
    QVERIFY(!MozLz4::decompress(file.left(file.size() - 5)));
    QByteArray huge = file;
    // Byte 11 is the top byte of the little-endian decompressed size after the magic, so 0x7F
    // makes the claimed size at least 0x7F000000.
    huge[11] = char(0x7F); // claims two gigabytes
    QVERIFY(!MozLz4::decompress(huge));
}

void TestBrowserSessions::firefoxSelectedTabsInWindowOrder() {
    QTemporaryDir home;
    writeFirefox(home.path(), u"b.second"_s,
                 firefoxSession({{{u"https://b.example/x"_s, u"https://b.example/y"_s}, 2}}));
    // The a.default profile is written after b.second, yet its tabs come first in the result.
    writeFirefox(
        home.path(), u"a.default"_s,
        firefoxSession(
            {{{u"https://a.example/1"_s, u"https://a.example/2"_s, u"https://a.example/3"_s}, 3},
             {{u"https://a.example/4"_s}, 1},
             {{}, 1}}));
    // Selected indexes are 1-based: window one picks a/3, window two a/4, the empty window adds
    // nothing, and b's window picks y.
    QCOMPARE(FirefoxSessions::windowAddresses(home.path()),
             QStringList(
                 {u"https://a.example/3"_s, u"https://a.example/4"_s, u"https://b.example/y"_s}));
}

void TestBrowserSessions::chromiumSelectedTabsInWindowOrder() {
    Snss log;
    log.tabWindow(1, 10);
    log.tabIndex(10, 0);
    log.navigation(10, 0, "https://c.example/one");
    log.tabWindow(1, 11);
    log.tabIndex(11, 1);
    log.navigation(11, 0, "https://c.example/two-old");
    // Tab 11 has two navigations, and selectedNavigation below makes the second one, "two", its
    // current address.
    log.navigation(11, 1, "https://c.example/two");
    log.selectedNavigation(11, 1);
    log.tabWindow(2, 20);
    log.tabIndex(20, 0);
    log.navigation(20, 0, "https://c.example/three");
    // Window 1 selects the tab at index 1, which is tab 11, so tab 10's "one" is never reported.
    log.selectedTab(1, 1);
    log.selectedTab(2, 0);
    QCOMPARE(ChromiumSessions::addressesFromSnss(log.bytes()),
             QStringList({u"https://c.example/two"_s, u"https://c.example/three"_s}));
    // Closing window 2's only tab removes "three" from the result.
    log.tabClosed(20);
    QCOMPARE(ChromiumSessions::addressesFromSnss(log.bytes()),
             QStringList({u"https://c.example/two"_s}));
}

void TestBrowserSessions::chromiumDamagedLogKeepsWhatWasRead() {
    Snss log;
    log.tabWindow(1, 10);
    log.navigation(10, 0, "https://c.example/kept");
    log.selectedTab(1, 0);
    const QByteArray whole = log.bytes();
    log.navigation(10, 1, "https://c.example/cut-off");
    // Cutting seven bytes leaves the last command incomplete; the commands before it still count.
    const QByteArray cut = log.bytes().left(log.bytes().size() - 7);
    QCOMPARE(ChromiumSessions::addressesFromSnss(cut), QStringList({u"https://c.example/kept"_s}));
    // Only the four magic bytes, or a wrong magic, yields an empty list.
    QCOMPARE(ChromiumSessions::addressesFromSnss(whole.left(4)), QStringList());
    QCOMPARE(ChromiumSessions::addressesFromSnss("NOPE0000"), QStringList());
}

void TestBrowserSessions::allBrowsersInOrder() {
    QTemporaryDir home;
    writeFirefox(home.path(), u"p.default"_s, firefoxSession({{{u"https://f.example/1"_s}, 1}}));
    Snss log;
    log.tabWindow(5, 50);
    log.navigation(50, 0, "https://c.example/1");
    log.selectedTab(5, 0);
    const QString sessions = home.path() + u"/.config/chromium/Default/Sessions/"_s;
    // The older session file holds junk and its time is set back a day, so only the newer file's
    // log must be read.
    writeFile(sessions + u"Session_13300000000000000"_s, "SNSS junk");
    writeFile(sessions + u"Session_13300000000000001"_s, log.bytes());
    // The current session file is the newest one.
    QFile older(sessions + u"Session_13300000000000000"_s);
    QVERIFY(older.open(QIODevice::ReadWrite));
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addDays(-1),
                              QFileDevice::FileModificationTime));
    writeFile(home.path() + u"/.config/google-chrome/Profile 1/Current Session"_s, log.bytes());
    // Firefox's address comes first, followed by one address from each of the two Chromium-family
    // profiles.
    QCOMPARE(OpenBrowserWindows::addresses(home.path()),
             QStringList(
                 {u"https://f.example/1"_s, u"https://c.example/1"_s, u"https://c.example/1"_s}));
}

void TestBrowserSessions::noBrowserAndCorruptFiles() {
    QTemporaryDir home;
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
    writeFile(home.path() + u"/.mozilla/firefox/x.default/sessionstore-backups/recovery.jsonlz4"_s,
              "garbage");
    writeFirefox(home.path(), u"y.default"_s, "{not json");
    // Each file here is damaged: compressed garbage, text that is not JSON, and a three-byte
    // session log. Together they must yield nothing, as must a home that does not exist.
    writeFile(home.path() + u"/.config/vivaldi/Default/Sessions/Session_1"_s, QByteArray(3, 'S'));
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
    QCOMPARE(OpenBrowserWindows::addresses(home.path() + u"/missing"_s), QStringList());
}

void TestBrowserSessions::newestSessionByTheTimeInItsName_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("newest");
    QTest::newRow("one") << QStringList{u"Session_13300000000000000"_s}
                         << u"Session_13300000000000000"_s;
    // The number in the name is compared as a number, so more digits is later and a name without
    // digits loses.
    QTest::newRow("later time, listed first")
        << QStringList{u"Session_13300000000000009"_s, u"Session_13300000000000001"_s}
        << "Session_13300000000000009";
    QTest::newRow("more digits is later")
        << QStringList{u"Session_9999999999999999"_s, u"Session_13300000000000000"_s}
        << "Session_13300000000000000";
    QTest::newRow("a name without a time loses")
        << QStringList{u"Session_backup"_s, u"Session_13300000000000000"_s}
        << "Session_13300000000000000";
}

void TestBrowserSessions::newestSessionByTheTimeInItsName() {
    QFETCH(QStringList, names);
    QTEST(ChromiumSessions::newestSession(names), "newest");
}

// A FIFO would block the add dialog forever and a device would be read without end.
void TestBrowserSessions::sessionFilesThatAreNotFiles() {
    QTemporaryDir home;
    const QString chromium = home.path() + u"/.config/chromium/Default/"_s;
    QVERIFY(QDir().mkpath(chromium));
    // Chromium's Current Session is a FIFO, while Firefox's and Brave's session files are links to
    // /dev/zero; all must be skipped and give an empty list.
    QCOMPARE(mkfifo(QFile::encodeName(chromium + u"Current Session"_s).constData(), 0600), 0);
    const QString firefox = home.path() + u"/.mozilla/firefox/z.default/sessionstore-backups/"_s;
    QVERIFY(QDir().mkpath(firefox));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), firefox + u"recovery.jsonlz4"_s));
    const QString brave = home.path() + u"/.config/BraveSoftware/Brave-Browser/Default/Sessions/"_s;
    QVERIFY(QDir().mkpath(brave));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), brave + u"Session_13300000000000000"_s));
    QCOMPARE(OpenBrowserWindows::addresses(home.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestBrowserSessions)
#include "tst_browsersessions.moc"
