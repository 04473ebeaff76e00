// Gavelry: watches online-auction items and raises a bid alert the moment another bidder beats
// the monitored bid.
#include "AuctionDummy.h"
#include "AuctionTicker.h"
#include "DesktopBrowserLauncher.h"
#include "GavelryForm.h"
#include "HttpPageFetcher.h"
#include "InstanceLock.h"
#include "ItemUpdater.h"
#include "JsonSiteEngine.h"
#include "MessageBoxPrompter.h"
#include "Pictures.h"
#include "SystemClock.h"
#include "TrayIcon.h"
#include "Twips.h"
#include "UnixSignalWatcher.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <csignal>

namespace {

AppServices realServices(Prompter& prompter, Clock& clock) {
    AppServices services;
    services.screenSizeTwips = &Twips::primaryScreenSize;
    services.createEngine = [] { return std::make_unique<JsonSiteEngine>(); };
    services.createFetcher = [] { return std::make_unique<HttpPageFetcher>(); };
    services.createUpdateCycle = [](AuctionDummy& app) {
        return std::make_unique<ItemUpdater>(app);
    };
    services.prompter = &prompter;
    services.clock = &clock;
    return services;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gavelry"));
    QApplication::setApplicationVersion(QStringLiteral(GAVELRY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.norvane.Gavelry"));
    QApplication::setWindowIcon(Pictures::applicationIcon());
    // The program ends when its application object unloads, not when a window closes: the
    // ticker may stay on its own.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxPrompter prompter;
    // Two copies on one list would each save it at exit, the last wiping the other's changes.
    InstanceLock lock(QDir::current().absoluteFilePath(QStringLiteral("Auctions.dat")));
    if (!lock.tryLock()) {
        static_cast<Prompter&>(prompter).MsgBox(
            QStringLiteral("Gavelry is already running with the watch list in this folder."));
        return 1;
    }
    SystemClock clock;
    DesktopBrowserLauncher launcher;
    AuctionDummy app(realServices(prompter, clock));
    app.windows().setMainFactory(
        [&] { return new GavelryForm(app, launcher, QStringLiteral(GAVELRY_HOME_PAGE)); });
    app.windows().setTickerFactory([&] { return new AuctionTicker(app); });
    QObject::connect(&app, &AuctionDummy::programEnded, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // A shutdown request takes the same path as Quit, so the watch list is saved.
    UnixSignalWatcher shutdownSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&shutdownSignals, &UnixSignalWatcher::received, &app,
                     [&app] { app.ExitProgram(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &app,
                     [&app](QSessionManager&) { app.ExitProgram(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        if (app.m_bLoaded())
            app.ExitProgram();
    });

    // A failed start has been reported; no window unloads, so the file is not written.
    if (!GavelryForm::StartProgram(app, prompter))
        return 1;
    std::unique_ptr<TrayIcon> tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = std::make_unique<TrayIcon>(app);
        tray->icon().show();
    }
    return application.exec();
}
