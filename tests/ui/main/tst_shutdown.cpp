/*
 * Assembles the program as main() does, with real message boxes, the item updater, the shutdown
 * controller, the window coordinator, the tray icon and a watcher for SIGTERM, SIGINT and SIGHUP,
 * over a fake site whose every page shows the user outbid. Each test arms whenADialogIsUp() to
 * send a shutdown request from inside a modal dialog's loop. It then opens that dialog from a form
 * button or an update pass, or lets ShutdownController::start() open one. The checks cover how the
 * program ended and what the settings file holds afterwards.
 */
#include "AppError.h"
#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "GavelryForm.h"
#include "ItemGrid.h"
#include "ItemUpdater.h"
#include "MessageBoxPrompter.h"
#include "PageFetcher.h"
#include "RecordingLauncher.h"
#include "ShutdownController.h"
#include "TrayIcon.h"
#include "UnixSignalWatcher.h"
#include "WindowCoordinator.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {

// Every page says another bidder leads with $10.00.
class OutbidFetcher : public PageFetcher {
public:
    QString FetchPage(const QString&) override {
        return QStringLiteral("DESCRIPTION=Brass lantern\nCURRENT=Yes\nDATE=soon\nHIGHBID=1000\n"
                              "HIGHBIDDER=h***r");
    }
};

// A full settings file with updating on at rate 2 and the ticker off, followed by the given item
// lines.
QByteArray watchList(const QByteArray& items) {
    return "Version=\"1.2\"\r\nUpdate Enabled=\"True\"\r\nUpdate Rate=\"2\"\r\n"
           "Ticker Enabled=\"False\"\r\nTicker Bordered=\"False\"\r\nTicker Topmost=\"False\"\r\n"
           "Ticker Left=\"300\"\r\nTicker Top=\"10320\"\r\nTicker Width=\"14760\"\r\n"
           "Ticker Height=\"900\"\r\n" +
           items;
}

// The lines for one item with the given id, marked as holding the highest bid and still open, with
// a bid of 500 against a high bid of 400.
QByteArray item(const QByteArray& id) {
    return "Source=\"demo\"\r\nItem Id=\"" + id + "\"\r\nDescription=\"Lamp " + id +
           "\"\r\nMy Bid=\"500\"\r\nHigh Bid=\"400\"\r\nHigh Bidder=\"me\"\r\nClosing "
           "Date=\"soon\"\r\nClosed=\"False\"\r\nHighest Bid=\"True\"\r\n";
}

// The program as main() puts it together, with the real message boxes, over a fake site.
struct Program {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    MessageBoxPrompter prompter;
    RecordingLauncher launcher;
    QStringList log;
    bool engineFails = false;
    std::unique_ptr<AuctionDummy> app;
    std::unique_ptr<ShutdownController> shutdown;
    std::unique_ptr<WindowCoordinator> windows;
    std::unique_ptr<TrayIcon> tray;
    UnixSignalWatcher signalWatcher{SIGTERM, SIGINT, SIGHUP};

    void write(const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray contents() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Connects the signal watcher to the shutdown controller before the window coordinator and
    // tray are made. Ticker windows here always load.
    void create() {
        AppServices services;
        services.fileName = path;
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [this]() -> std::unique_ptr<SiteEngine> {
            if (engineFails)
                throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
            return std::make_unique<FakeSiteEngine>();
        };
        services.createFetcher = [] { return std::make_unique<OutbidFetcher>(); };
        services.createUpdateCycle = [](AuctionDummy& owner) {
            return std::make_unique<ItemUpdater>(owner);
        };
        services.prompter = &prompter;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory([this] {
            return new GavelryForm(*app, launcher, QStringLiteral("https://x.example"));
        });
        app->windows().setTickerFactory([this] { return new FakeTickerWindow(*app, log); });
        shutdown = std::make_unique<ShutdownController>(*app, prompter);
        QObject::connect(&signalWatcher, &UnixSignalWatcher::received, shutdown.get(),
                         &ShutdownController::request);
        windows = std::make_unique<WindowCoordinator>(*app, prompter);
        tray = std::make_unique<TrayIcon>(*app, *windows);
    }

    GavelryForm& form() { return static_cast<GavelryForm&>(app->windows().mainWindow()); }
    void click(const char* button) {
        form().findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
};

// Sends the request once a modal dialog is up, from inside its loop.
void whenADialogIsUp(const std::function<void()>& send) {
    // Polls every 5 ms with no parent. Once a modal widget is active, it stops, schedules its own
    // deletion and calls send from within that dialog's event loop, so the request meets the open
    // dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, send] {
        if (!QApplication::activeModalWidget())
            return;
        poll->stop();
        poll->deleteLater();
        send();
    });
    poll->start(5);
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestWhileADialogIsOpen_data();
    void requestWhileADialogIsOpen();
    void requestWhileStartingKeepsTheDamagedFile_data();
    void requestWhileStartingKeepsTheDamagedFile();
    void requestDuringAFailedStart();
};

namespace {

void addWays() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"SIGTERM", "SIGINT", "SIGHUP", "session end", "tray Quit"})
        QTest::addRow("%s", way) << QString::fromLatin1(way);
}

// Turns a way's name into a callable. Signals are raised in-process for the watcher, session end
// calls the controller directly, and any other name triggers each tray menu action named Quit. The
// lambdas hold the program by reference, so it must outlive them.
std::function<void()> requestBy(Program& program, const QString& way) {
    if (way == QStringLiteral("SIGTERM"))
        return [] { std::raise(SIGTERM); };
    if (way == QStringLiteral("SIGINT"))
        return [] { std::raise(SIGINT); };
    if (way == QStringLiteral("SIGHUP"))
        return [] { std::raise(SIGHUP); };
    if (way == QStringLiteral("session end"))
        return [&program] { program.shutdown->request(); };
    return [&program] {
        for (QAction* action : program.tray->icon().contextMenu()->actions())
            if (action->text() == QStringLiteral("Quit"))
                action->trigger();
    };
}

} // namespace

// Every way against every dialog, 20 rows.
void TestShutdown::requestWhileADialogIsOpen_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("dialog");
    for (const char* dialog : {"Bid Alert", "remove question", "edit-bid input", "add-item dialog"})
        for (const char* way : {"SIGTERM", "SIGINT", "SIGHUP", "session end", "tray Quit"})
            QTest::addRow("%s during the %s", way, dialog)
                << QString::fromLatin1(way) << QString::fromLatin1(dialog);
}

// The list is written once, as it stood, and the program ends; the sanitizers see no window
// deleted under a dialog's loop.
void TestShutdown::requestWhileADialogIsOpen() {
    QFETCH(QString, way);
    QFETCH(QString, dialog);
    Program program;
    program.write(watchList("Items=\"2\"\r\n" + item("1") + item("2")));
    program.create();
    // The request is armed only after start() returns, so it meets the dialog opened below rather
    // than anything during start.
    QCOMPARE(program.shutdown->start(), ShutdownController::Start::Running);
    // Gives Remove and Edit a selected row to act on.
    program.form().grid().selectDataRow(1);
    QSignalSpy ended(program.app.get(), &AuctionDummy::programEnded);
    whenADialogIsUp(requestBy(program, way));

    // An update pass finds each item outbid, which this row counts on to raise the Bid Alert.
    if (dialog == QStringLiteral("Bid Alert"))
        program.app->updateCycle()->UpdateTimer_Timer(); // the first pass runs at once
    else if (dialog == QStringLiteral("remove question"))
        program.click("Remove");
    else if (dialog == QStringLiteral("edit-bid input"))
        program.click("Edit");
    else
        program.click("Add");

    // Waits, processing events, until the request has ended the program; the file must still hold
    // both items and their original bid.
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!program.app->m_bLoaded());
    const QByteArray saved = program.contents();
    QVERIFY2(saved.contains("Items=\"2\""), saved.constData());
    QVERIFY(saved.contains("My Bid=\"500\""));
    QTest::qWait(0); // the deferred deletions run here, under the sanitizers' eyes
}

void TestShutdown::requestWhileStartingKeepsTheDamagedFile_data() {
    addWays();
}

// The file declares three items but holds one and a cut-off second. The request is armed before
// start() because the dialog opens inside it; start must end, leave the file byte for byte and
// keep a .bak copy.
void TestShutdown::requestWhileStartingKeepsTheDamagedFile() {
    QFETCH(QString, way);
    Program program;
    const QByteArray damaged = watchList("Items=\"3\"\r\n" + item("1") + "Source=\"demo\"\r\nIt");
    program.write(damaged);
    program.create();
    whenADialogIsUp(requestBy(program, way));
    QCOMPARE(program.shutdown->start(), ShutdownController::Start::Ended);
    QVERIFY(!program.app->m_bLoaded());
    QCOMPARE(program.contents(), damaged);
    QVERIFY(QFile::exists(program.path + QStringLiteral(".bak")));
    QTest::qWait(0);
}

// A throwing engine makes start() show its error box. A SIGTERM raised there still leaves the
// result Failed, and no file is written.
void TestShutdown::requestDuringAFailedStart() {
    Program program;
    program.engineFails = true;
    program.create();
    whenADialogIsUp([] { std::raise(SIGTERM); });
    QCOMPARE(program.shutdown->start(), ShutdownController::Start::Failed);
    QVERIFY(!QFile::exists(program.path));
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
