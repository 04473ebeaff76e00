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
#include "PageReadCommand.h"
#include "Pictures.h"
#include "ShutdownController.h"
#include "SystemClock.h"
#include "TrayIcon.h"
#include "Twips.h"
#include "UnixSignalWatcher.h"
#include "WatchListFile.h"
#include "WatchListStore.h"
#include "WindowCoordinator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

AppServices realServices(Prompter& prompter, Clock& clock) {
    AppServices services;
    services.screenSizeTwips = &Twips::primaryScreenSize;
    services.desktopTwips = &Twips::virtualDesktop;
    services.createEngine = [] { return std::make_unique<JsonSiteEngine>(); };
    services.createFetcher = [] { return std::make_unique<HttpPageFetcher>(); };
    services.createUpdateCycle = [](AuctionDummy& app) {
        return std::make_unique<ItemUpdater>(app);
    };
    services.prompter = &prompter;
    services.clock = &clock;
    return services;
}

void describeProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("gavelry"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GAVELRY_VERSION));
}

// The command line is read before any window system is asked for, so that --help,
// --version and --read-page work without a display.
bool wantsCommandLineOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option :
             {"--read-page", "--site", "--help", "-h", "--help-all", "--version", "-v", "-?"})
            if (std::strcmp(argv[i], option) == 0 ||
                (std::strncmp(argv[i], option, std::strlen(option)) == 0 &&
                 argv[i][std::strlen(option)] == '='))
                return true;
    }
    return false;
}

int runCommandLine(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    describeProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Watches online-auction items and raises a bid alert the moment another "
                       "bidder beats your bid. Started without options, it opens its window "
                       "on the watch list Auctions.dat in the current folder."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption readPage(
        QStringLiteral("read-page"),
        QStringLiteral("Read one item page, print each field and the way that found it, and "
                       "exit. ADDRESS_OR_FILE is an item address, or a saved page read with "
                       "the site that --site names."),
        QStringLiteral("ADDRESS_OR_FILE"));
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("The site to read the page with: a site file, or the source of a "
                       "built-in or installed site."),
        QStringLiteral("FILE_OR_SOURCE"));
    parser.addOption(readPage);
    parser.addOption(site);
    parser.process(application);
    QTextStream err(stderr);
    if (!parser.isSet(readPage) || !parser.positionalArguments().isEmpty()) {
        err << "gavelry: "
            << (parser.isSet(readPage) ? "unexpected arguments" : "--site needs --read-page")
            << "; see gavelry --help\n";
        return PageReadCommand::BadArgument;
    }
    QTextStream out(stdout);
    JsonSiteEngine engine;
    HttpPageFetcher fetcher;
    return PageReadCommand(engine, fetcher, out, err)
        .run(parser.value(readPage), parser.value(site));
}

} // namespace

int main(int argc, char** argv) {
    if (wantsCommandLineOnly(argc, argv))
        return runCommandLine(argc, argv);
    QApplication application(argc, argv);
    describeProgram();
    QApplication::setDesktopFileName(QStringLiteral("org.norvane.Gavelry"));
    QApplication::setWindowIcon(Pictures::applicationIcon());
    // The program ends when its application object unloads, not when a window closes: the
    // ticker may stay on its own.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxPrompter prompter;
    // A shutdown request at any time from here on closes the dialogs and ends the program.
    UnixSignalWatcher shutdownSignals({SIGTERM, SIGINT, SIGHUP});
    bool requestedEarly = false;
    QObject::connect(&shutdownSignals, &UnixSignalWatcher::received, &shutdownSignals,
                     [&prompter, &requestedEarly] {
                         requestedEarly = true;
                         prompter.dismissAll();
                     });
    // Two copies on one list would each save it at exit, the last wiping the other's changes.
    InstanceLock lock(QDir::current().absoluteFilePath(WatchListFile::defaultName()));
    switch (lock.tryLock()) {
    case InstanceLock::Result::Locked:
        break;
    case InstanceLock::Result::HeldByAnother:
        static_cast<Prompter&>(prompter).MsgBox(
            QStringLiteral("Gavelry is already running with the watch list in this folder."));
        return 1;
    case InstanceLock::Result::CannotCreate:
        // Not a second copy: the folder is read-only. The list will go to the fallback folder.
        static_cast<Prompter&>(prompter).MsgBox(
            QStringLiteral("Gavelry cannot write in the folder \"%1\" (%2). Your changes to the "
                           "watch list will be saved in \"%3\".")
                .arg(QDir::toNativeSeparators(QDir::currentPath()), lock.failure(),
                     QDir::toNativeSeparators(WatchListStore::defaultFallbackFolder())),
            Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        break;
    }
    SystemClock clock;
    DesktopBrowserLauncher launcher;
    AuctionDummy app(realServices(prompter, clock));
    app.windows().setMainFactory(
        [&] { return new GavelryForm(app, launcher, QStringLiteral(GAVELRY_HOME_PAGE)); });
    app.windows().setTickerFactory([&] { return new AuctionTicker(app); });
    // What the update pass finds shows in the windows, in the order it always did.
    WindowCoordinator windows(app, prompter);
    QObject::connect(&app, &AuctionDummy::programEnded, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // A shutdown request ends the program as Quit does, so the watch list is saved.
    ShutdownController shutdown(app, prompter);
    QObject::connect(&shutdownSignals, &UnixSignalWatcher::received, &shutdown,
                     &ShutdownController::request);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &shutdown,
                     [&shutdown](QSessionManager&) { shutdown.request(); });
    // A request that came while an early message was up still ends the program.
    if (requestedEarly)
        shutdown.request();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        if (app.m_bLoaded())
            app.ExitProgram();
    });

    // A failed start has been reported; no window unloads, so the file is not written.
    switch (shutdown.start()) {
    case ShutdownController::Start::Failed:
        return 1;
    case ShutdownController::Start::Ended:
        // The windows are gone; let them be deleted before the application object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 0;
    case ShutdownController::Start::Running:
        break;
    }
    std::unique_ptr<TrayIcon> tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray = std::make_unique<TrayIcon>(app, windows);
        tray->icon().show();
    }
    const int status = application.exec();
    // Not even the copy in the fallback folder could be written.
    return app.listLost() ? 3 : status;
}
