/*
 * Tests the application object's life from the outside. The first window loads it, and loaded
 * windows add to a reference count. The last release or ExitProgram unloads the windows, writes
 * Auctions.dat and emits programEnded once. A Fixture runs each test in its own temporary working
 * directory. Its fake windows log their loads and releases and can be made to fail, and a scripted
 * prompter records every message instead of showing it. Save failures are forced by putting a
 * folder where the list file or the fallback folder should be.
 */
#include "AppError.h"
#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "ScriptedPrompter.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An application object in a temporary working directory, with the two fake windows.
struct Fixture {
    // Declared first so it is destroyed last, after app and after the destructor has moved the
    // working directory back out of it.
    QTemporaryDir dir;
    // Read while the fixture is built, before the constructor body moves into dir, so the
    // destructor can restore it.
    QString previousDir = QDir::currentPath();
    // Declared before app so it outlives the object that is given a pointer to it.
    ScriptedPrompter prompter;
    // Filled by the fake windows with entries such as "main loaded" and "ticker released", so
    // tests can check the order of loads and releases.
    QStringList log;
    // The window factories read these each time they make a window, so setting one after
    // construction affects only windows made later.
    bool failMain = false;
    bool failTicker = false;
    std::unique_ptr<AuctionDummy> app;

    // An empty fallbackFolder puts the fallback under state in the temporary directory; a test may
    // pass a path that cannot be created.
    explicit Fixture(const QString& fallbackFolder = {}) {
        QDir::setCurrent(dir.path());
        AppServices services;
        services.fallbackFolder =
            fallbackFolder.isEmpty() ? dir.filePath(QStringLiteral("state")) : fallbackFolder;
        // A fixed screen from which the expected default top and width are derived: 11520 - 1200
        // and 15360 - 600.
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [] { return std::make_unique<FakeSiteEngine>(); };
        services.prompter = &prompter;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory([this] {
            auto* window = new FakeMainWindow(*app, log);
            window->failLoad = failMain;
            return window;
        });
        app->windows().setTickerFactory([this] {
            auto* window = new FakeTickerWindow(*app, log);
            window->failLoad = failTicker;
            return window;
        });
    }
    ~Fixture() { QDir::setCurrent(previousDir); }

    // The application reads and writes the list here because the constructor made this directory
    // the current one.
    bool fileExists() const { return QFile::exists(dir.filePath(QStringLiteral("Auctions.dat"))); }
    // Both windows loaded, as the main window's load leaves them; visibility as given.
    void start(bool mainShown, bool tickerShown) {
        // Asking for each window loads it if it is not loaded; the casts below rely on the
        // factories having made the fake types.
        app->windows().mainWindow();
        app->windows().tickerWindow();
        static_cast<FakeMainWindow*>(app->windows().existingMain())->visible = mainShown;
        static_cast<FakeTickerWindow*>(app->windows().existingTicker())->visible = tickerShown;
    }
};

} // namespace

// Each slot makes its own application object, so nothing carries from one test to the next.
class TestAuctionDummy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstWindowLoadsTheObjectWithDefaults();
    void readsAndWritesTheWorkingDirectory();
    void exitWithBothWindowsShown();
    void exitWithTickerHidden();
    void closingMainWithTickerShownKeepsRunning();
    void releaseAtZeroUnloads();
    void secondExitChangesNothing();
    void missingEngineFailsTheLoad();
    void timerRunsWhileLoaded();
    void failedLoadIsUndoneAndTheEndStillSaves_data();
    void failedLoadIsUndoneAndTheEndStillSaves();
    void failedFirstLoadCountsNothing();
    void failedUnloadStillReleases();
    void failedSaveGoesToTheFallbackFolder();
    void failedFallbackLosesTheListAndSaysSo();
    void unreadableListIsLeftAloneAndSavedElsewhere();
};

namespace {

// Lists only files, so a folder inside the given folder is not counted.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

// An item with a description to search saved files for; HighestBid is set because reading it unset
// raises a type mismatch.
std::shared_ptr<AuctionItem> lamp() {
    auto item = std::make_shared<AuctionItem>();
    item->setDescription(QStringLiteral("Brass lamp"));
    item->setHighestBid(true);
    return item;
}

} // namespace

// A folder named Auctions.dat makes the normal save fail. The list must then go to exactly one
// file in the fallback folder, named from Auctions-20 on, with one saveProblem signal and one
// message that names the file.
void TestAuctionDummy::failedSaveGoesToTheFallbackFolder() {
    Fixture f;
    f.start(true, false);
    f.app->m_objAuctions()->Add(lamp());
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Auctions.dat"))); // cannot be replaced
    QSignalSpy problems(f.app.get(), &AuctionDummy::saveProblem);
    f.app->ExitProgram();
    const QString state = f.dir.filePath(QStringLiteral("state"));
    const QStringList kept = filesIn(state);
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().startsWith(QStringLiteral("Auctions-20")));
    QFile file(state + u'/' + kept.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Brass lamp"));
    QCOMPARE(problems.count(), 1);
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.shown.first().text.contains(kept.first()));
    QVERIFY(!f.app->listLost());
}

void TestAuctionDummy::failedFallbackLosesTheListAndSaysSo() {
    QTemporaryDir other;
    // The fallback folder would have to be made inside this plain file, so it cannot be created
    // and both places to save fail.
    QFile blocker(other.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    Fixture f(other.filePath(QStringLiteral("file/state"))); // a folder under a file
    f.start(true, false);
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Auctions.dat")));
    f.app->ExitProgram();
    // With neither the list file nor the fallback writable, listLost is set and the single message
    // says the list was lost.
    QVERIFY(f.app->listLost());
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.shown.first().text.contains(QStringLiteral("lost")));
}

// The list file is unreadable from the start, so the session saves to the fallback folder and
// never replaces the folder named Auctions.dat.
void TestAuctionDummy::unreadableListIsLeftAloneAndSavedElsewhere() {
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Auctions.dat")));
    f.start(true, false);
    QCOMPARE(f.prompter.shown.size(), 1); // told at start
    QVERIFY(f.prompter.shown.first().text.contains(QStringLiteral("could not be read")));
    f.app->m_objAuctions()->Add(lamp());
    QVERIFY(f.app->saveList()); // a change goes to the session's file at once
    f.app->ExitProgram();
    QVERIFY(QFileInfo(f.dir.filePath(QStringLiteral("Auctions.dat"))).isDir());
    // After both saveList and ExitProgram, state holds a single file: the session keeps writing to
    // one fallback file rather than making a new one per save.
    QCOMPARE(filesIn(f.dir.filePath(QStringLiteral("state"))).size(), 1);
    QCOMPARE(f.prompter.shown.size(), 1); // nothing more to tell at the end
}

// With no Auctions.dat present, loading uses defaults: top 11520 - 1200 = 10320 and width 15360 -
// 600 = 14760 come from the fixture's screen.
void TestAuctionDummy::firstWindowLoadsTheObjectWithDefaults() {
    Fixture f;
    QVERIFY(!f.app->m_bLoaded());
    f.app->windows().mainWindow();
    QVERIFY(f.app->m_bLoaded());
    QVERIFY(f.app->m_bGavelryFormLoaded());
    QCOMPARE(f.app->refCount(), 1);
    QCOMPARE(f.app->m_objAuctions()->Count(), 0);
    QVERIFY(f.app->m_objEngine());
    QCOMPARE(f.app->m_nLeft(), 300);
    QCOMPARE(f.app->m_nTop(), 11520 - 1200);
    QCOMPARE(f.app->m_nWidth(), 15360 - 600);
    QCOMPARE(f.app->m_nHeight(), 900);
    QVERIFY(f.app->m_bUpdateEnabled());
    QCOMPARE(f.app->m_nUpdateRateIndex(), 2);
    QVERIFY(!f.app->m_bTickerEnabled());
    QVERIFY(f.app->m_bTickerBordered());
    QVERIFY(!f.app->m_bTickerTopMost());
    QVERIFY(f.prompter.shown.isEmpty());
}

// The relative name resolves in the fixture's temporary directory; each line is Key="value" ended
// by CRLF.
void TestAuctionDummy::readsAndWritesTheWorkingDirectory() {
    Fixture f;
    QFile file(QStringLiteral("Auctions.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "Version=\"1.0\"\r\nUpdate Enabled=\"False\"\r\nUpdate Rate=\"3\"\r\nItems=\"0\"\r\n");
    file.close();
    f.app->windows().mainWindow();
    QVERIFY(!f.app->m_bUpdateEnabled());
    QCOMPARE(f.app->m_nUpdateRateIndex(), 3);
    f.app->ExitProgram();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The list is read as version 1.0 but written back as 1.2, and the Update Enabled value that
    // was read is kept.
    QVERIFY(file.readAll().startsWith("Version=\"1.2\"\r\nUpdate Enabled=\"False\"\r\n"));
}

void TestAuctionDummy::exitWithBothWindowsShown() {
    Fixture f;
    f.start(true, true);
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    f.app->ExitProgram();
    QCOMPARE(f.log, QStringList({u"main loaded"_s, u"ticker loaded"_s, u"main released"_s,
                                 u"ticker released"_s}));
    QCOMPARE(f.app->refCount(), 0);
    QVERIFY(!f.app->m_bLoaded());
    QCOMPARE(ended.count(), 1);
    // The ticker stored its geometry before the last Release, so the file holds it.
    QFile file(QStringLiteral("Auctions.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("Ticker Left=\"111\"\r\nTicker Top=\"222\"\r\nTicker Width=\"444\"\r\n"
                           "Ticker Height=\"333\""));
}

void TestAuctionDummy::exitWithTickerHidden() {
    Fixture f;
    f.start(true, false);
    f.app->ExitProgram();
    // Unloading the main window took the hidden ticker with it, before the main window's Release.
    QCOMPARE(f.log, QStringList({u"main loaded"_s, u"ticker loaded"_s, u"ticker released"_s,
                                 u"main released"_s}));
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    QVERIFY(f.fileExists());
}

// A shown ticker keeps the program alive once the main window goes. The count stays at 1 and
// nothing is saved until the ticker's unload ends the program.
void TestAuctionDummy::closingMainWithTickerShownKeepsRunning() {
    Fixture f;
    f.start(true, true);
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    f.app->windows().unloadMain();
    QCOMPARE(f.app->refCount(), 1);
    QVERIFY(f.app->m_bLoaded());
    QVERIFY(!f.fileExists());
    QCOMPARE(ended.count(), 0);
    f.app->windows().unloadTicker();
    QVERIFY(f.fileExists());
    QCOMPARE(ended.count(), 1);
}

// Load without any window leaves the count at 0, so one Release takes it to -1, which unloads the
// object and writes the file.
void TestAuctionDummy::releaseAtZeroUnloads() {
    Fixture f;
    f.app->Load();
    QCOMPARE(f.app->refCount(), 0);
    f.app->Release();
    QCOMPARE(f.app->refCount(), -1);
    QVERIFY(!f.app->m_bLoaded());
    QVERIFY(f.fileExists());
    // The file is written once: a further Release does not write it again.
    QVERIFY(QFile::remove(QStringLiteral("Auctions.dat")));
    f.app->Release();
    QVERIFY(!f.fileExists());
}

// Once the program has ended, a second ExitProgram neither emits programEnded again nor rewrites
// the removed file.
void TestAuctionDummy::secondExitChangesNothing() {
    Fixture f;
    f.start(true, true);
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    f.app->ExitProgram();
    QVERIFY(QFile::remove(QStringLiteral("Auctions.dat")));
    f.app->ExitProgram();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!f.fileExists());
}

// No Fixture is used: only fileName is set, no engine factory is given, and Load must throw
// AppError and leave the object unloaded.
void TestAuctionDummy::missingEngineFailsTheLoad() {
    QTemporaryDir dir;
    AppServices services;
    services.fileName = dir.filePath(QStringLiteral("Auctions.dat"));
    AuctionDummy app(services);
    QVERIFY_THROWS_EXCEPTION(AppError, app.Load());
    QVERIFY(!app.m_bLoaded());
}

// The update timer exists only while the object is loaded; it ticks every 1000 ms and is gone
// after ExitProgram.
void TestAuctionDummy::timerRunsWhileLoaded() {
    Fixture f;
    f.app->windows().mainWindow();
    QVERIFY(f.app->UpdateTimer());
    QVERIFY(f.app->UpdateTimer()->isActive());
    QCOMPARE(f.app->UpdateTimer()->interval(), 1000);
    f.app->ExitProgram();
    QVERIFY(!f.app->UpdateTimer());
}

// Two ways of asking for the failing ticker: tickerWindow throws to its caller, while tryWindow
// catches the error and shows it.
void TestAuctionDummy::failedLoadIsUndoneAndTheEndStillSaves_data() {
    QTest::addColumn<bool>("fromHandler");
    QTest::newRow("asked by a load: the error goes to it") << false;
    QTest::newRow("asked by a handler: reported once") << true;
}

// The main window is shown alone; the ticker fails its load. Closing the main window must still
// end the program and write the list, as the count went back to what it was.
void TestAuctionDummy::failedLoadIsUndoneAndTheEndStillSaves() {
    QFETCH(bool, fromHandler);
    Fixture f;
    f.app->windows().mainWindow().Show();
    // Set after the main window exists, so only the ticker made next fails.
    f.failTicker = true;
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    if (fromHandler) {
        // tryWindow returns a false value and reports the failure through the prompter exactly
        // once, as run-time error 424.
        QVERIFY(!f.app->windows().tryWindow(WindowRegistry::Role::Ticker));
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text,
                 QStringLiteral("Run-time error '424':\n\nObject required"));
    } else {
        // tickerWindow throws to its caller instead and shows nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, f.app->windows().tickerWindow());
        QVERIFY(f.prompter.shown.isEmpty());
    }
    // Either way the failed ticker's count is taken back, leaving only the main window's 1.
    QCOMPARE(f.app->refCount(), 1);
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    QVERIFY(!f.app->windows().existingTicker());

    f.app->windows().unloadMain();
    QCOMPARE(f.app->refCount(), 0);
    QVERIFY(!f.app->m_bLoaded());
    QVERIFY(f.fileExists());
    QCOMPARE(ended.count(), 1);
}

// The application object was loaded for the window; the window is gone and counts nothing, and
// the next load of it succeeds as a first one would.
void TestAuctionDummy::failedFirstLoadCountsNothing() {
    Fixture f;
    f.failMain = true;
    QVERIFY_THROWS_EXCEPTION(AppError, f.app->windows().mainWindow());
    QCOMPARE(f.app->refCount(), 0);
    QVERIFY(!f.app->m_bGavelryFormLoaded());
    QVERIFY(!f.app->windows().existingMain());
    // Nothing is saved for the failed load, and the window can be made again straight away.
    QVERIFY(!f.fileExists());
    f.failMain = false;
    f.app->windows().mainWindow();
    QCOMPARE(f.app->refCount(), 1);
    QVERIFY(f.app->m_bGavelryFormLoaded());
}

// An error in a window's own unload is reported; the window still goes and the program ends.
void TestAuctionDummy::failedUnloadStillReleases() {
    Fixture f;
    f.start(true, false);
    static_cast<FakeMainWindow*>(f.app->windows().existingMain())->failUnload = true;
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    f.app->ExitProgram();
    // The unload error is shown once, yet the count still reaches 0 and the list is saved.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.app->refCount(), 0);
    QVERIFY(!f.app->windows().existingMain());
    QVERIFY(f.fileExists());
    QCOMPARE(ended.count(), 1);
}

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestAuctionDummy)
#include "tst_auctiondummy.moc"
