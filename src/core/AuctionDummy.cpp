#include "AuctionDummy.h"

#include "AppError.h"
#include "Clock.h"
#include "Money.h"
#include "PageFetcher.h"
#include "Prompter.h"
#include "SiteEngine.h"
#include "SystemClock.h"
#include "UnattendedPrompter.h"
#include "UpdateCycle.h"
#include "WatchListFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <cstdio>

AuctionDummy::AuctionDummy(AppServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    static SystemClock systemClock;
    static UnattendedPrompter nobody;
    m_clock = m_services.clock ? m_services.clock : &systemClock;
    m_prompter = m_services.prompter ? m_services.prompter : &nobody;
    m_settings = defaultSettings();
    if (m_services.createUpdateCycle)
        m_updateCycle = m_services.createUpdateCycle(*this);
    m_windows.setFailureReporter([this](const AppError& error) {
        m_prompter->MsgBox(runTimeErrorText(error), Prompter::Buttons::Ok,
                           Prompter::Icon::Exclamation);
    });
}

QString AuctionDummy::runTimeErrorText(const AppError& error) {
    return QStringLiteral("Run-time error '%1':\n\n%2")
        .arg(int(error.number()))
        .arg(error.description());
}

AuctionDummy::~AuctionDummy() = default;

WatchSettings AuctionDummy::defaultSettings() const {
    WatchSettings defaults;
    const QSize screen = m_services.screenSizeTwips ? m_services.screenSizeTwips() : QSize();
    defaults.m_nTop = screen.height() - 1200;
    defaults.m_nWidth = screen.width() - 600;
    return defaults;
}

void AuctionDummy::Load() {
    if (!m_services.createEngine)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_engine = m_services.createEngine();
    m_auctions = std::make_shared<AuctionCollection>();
    m_loaded = true;
    if (m_services.createFetcher)
        m_transfer = m_services.createFetcher();
    LoadAuctions(m_services.fileName);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setInterval(1000);
    connect(m_updateTimer, &QTimer::timeout, this, [this] {
        if (m_updateCycle)
            m_updateCycle->UpdateTimer_Timer();
    });
    m_updateTimer->start();
}

void AuctionDummy::Unload() {
    m_loaded = false;
    if (m_saveOnUnload)
        SaveAuctions(m_services.fileName);
    m_engine.reset();
    m_auctions.reset();
    // The unload may run inside the timer's own tick.
    m_updateTimer->stop();
    m_updateTimer->deleteLater();
    m_updateTimer = nullptr;
    m_retiredTransfer = std::move(m_transfer);
    if (!m_mainLoaded && !m_tickerLoaded)
        Q_EMIT programEnded();
}

std::unique_ptr<PageFetcher> AuctionDummy::newTransfer() const {
    return m_services.createFetcher ? m_services.createFetcher() : nullptr;
}

void AuctionDummy::AddRef() {
    ++m_refCount;
}

void AuctionDummy::Release() {
    --m_refCount;
    if (m_refCount < 1 && m_loaded)
        Unload();
}

void AuctionDummy::ExitProgram() {
    // A second request while the first is still unloading changes nothing.
    if (m_exiting)
        return;
    m_exiting = true;
    if (m_mainLoaded)
        m_windows.unloadMain();
    if (m_tickerLoaded)
        m_windows.unloadTicker();
    m_exiting = false;
}

void AuctionDummy::requestExit() {
    if (m_exitRequested)
        return;
    m_exitRequested = true;
    if (m_transfer)
        m_transfer->cancel();
    Q_EMIT shutdownRequested();
}

void AuctionDummy::addItem(std::shared_ptr<AuctionItem> item) {
    if (!m_auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_auctions->Add(std::move(item));
    saveList();
    Q_EMIT itemAdded(int(m_auctions->Count()));
}

void AuctionDummy::setMyBid(int position, const QString& cents) {
    if (!m_auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    const auto item = m_auctions->Item(position);
    item->setMyBid(cents);
    item->setHighestBid(Money::HighestBidder(item->MyBid(), item->HighBid()));
    saveList();
    Q_EMIT itemEdited(position);
}

void AuctionDummy::removeItem(int position) {
    if (!m_auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_auctions->Remove(position);
    saveList();
    Q_EMIT itemRemoved(position);
}

void AuctionDummy::UpdateItem(int intIndex) {
    if (m_updateCycle)
        m_updateCycle->UpdateItem(intIndex);
}

void AuctionDummy::LoadAuctions(const QString& fileName) {
    m_settings = defaultSettings();
    QString error;
    const auto result = WatchListFile::LoadAuctions(fileName, m_settings, *m_auctions, &error);
    if (result == WatchListFile::LoadResult::Incomplete)
        keepUnreadFile(fileName);
    if (result != WatchListFile::LoadResult::Unreadable)
        return;
    m_saveElsewhere = true;
    tell(QStringLiteral(
             "The watch list in \"%1\" could not be read: %2. Gavelry starts with an empty list "
             "and leaves that file as it is; this session's list will be saved in \"%3\".")
             .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), error,
                  QDir::toNativeSeparators(sessionFallbackFile())));
}

QString AuctionDummy::defaultFallbackFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/gavelry");
}

// One file a session, named for the time it was first needed.
QString AuctionDummy::sessionFallbackFile() {
    if (m_fallbackFile.isEmpty()) {
        const QString folder = m_services.fallbackFolder.isEmpty() ? defaultFallbackFolder()
                                                                   : m_services.fallbackFolder;
        m_fallbackFile = folder + QStringLiteral("/Auctions-") +
                         now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".dat");
    }
    return m_fallbackFile;
}

// Standard error always; a message box where one can still be shown (the prompter answers at
// once while the program is being ended from outside); a notification for whoever listens.
void AuctionDummy::tell(const QString& text) {
    std::fprintf(stderr, "gavelry: %s\n", qPrintable(text));
    Q_EMIT saveProblem(text);
    m_prompter->MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// The next save would replace lines this load never took in: keep the file as it was.
void AuctionDummy::keepUnreadFile(const QString& fileName) {
    const QString backup = fileName + QStringLiteral(".bak");
    QFile::remove(backup);
    const bool kept = QFile::copy(fileName, backup);
    const QString shownName = QFileInfo(fileName).fileName();
    const QString text =
        kept ? QStringLiteral(
                   "The watch list in \"%1\" could not be read whole. The file as it was is kept "
                   "in \"%2\".")
                   .arg(shownName, QDir::toNativeSeparators(QFileInfo(backup).absoluteFilePath()))
             : QStringLiteral(
                   "The watch list in \"%1\" could not be read whole, and a copy of it could not "
                   "be kept.")
                   .arg(shownName);
    m_prompter->MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

// The list is written where it belongs, else in the fallback folder; the user is told where
// it went and why. Nothing is written over a file that could not be read.
void AuctionDummy::SaveAuctions(const QString& fileName) {
    if (!m_auctions)
        return;
    QString error;
    if (!m_saveElsewhere && WatchListFile::SaveAuctions(fileName, m_settings, *m_auctions, &error))
        return;
    const QString fallback = sessionFallbackFile();
    QString fallbackError;
    const bool kept =
        QDir().mkpath(QFileInfo(fallback).absolutePath()) &&
        WatchListFile::SaveAuctions(fallback, m_settings, *m_auctions, &fallbackError);
    const QString shownFallback = QDir::toNativeSeparators(fallback);
    if (kept && m_saveElsewhere) {
        std::fprintf(stderr, "gavelry: the watch list was saved in %s\n",
                     qPrintable(shownFallback));
        return;
    }
    if (kept) {
        tell(
            QStringLiteral("The watch list could not be saved: %1. It was saved in \"%2\" instead.")
                .arg(error, shownFallback));
        return;
    }
    m_listLost = true;
    tell(QStringLiteral(
             "The watch list could not be saved: %1. Nor could it be saved in \"%2\": %3. The "
             "changes of this session are lost.")
             .arg(m_saveElsewhere ? QStringLiteral("its file could not be read at start") : error,
                  shownFallback,
                  fallbackError.isEmpty() ? QStringLiteral("the folder cannot be made")
                                          : fallbackError));
}

bool AuctionDummy::saveList() {
    if (!m_auctions)
        return false;
    const QString target = m_saveElsewhere ? sessionFallbackFile() : m_services.fileName;
    QString error;
    if (m_saveElsewhere && !QDir().mkpath(QFileInfo(target).absolutePath()))
        error = QStringLiteral("the folder \"%1\" cannot be made")
                    .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    else if (WatchListFile::SaveAuctions(target, m_settings, *m_auctions, &error))
        return true;
    if (!m_saveProblemTold) {
        m_saveProblemTold = true;
        const QString text =
            QStringLiteral(
                "The watch list could not be saved: %1. Gavelry tries again at every change and "
                "when it ends.")
                .arg(error);
        std::fprintf(stderr, "gavelry: %s\n", qPrintable(text));
        Q_EMIT saveProblem(text);
    }
    return false;
}

QRect AuctionDummy::desktopTwips() const {
    if (m_services.desktopTwips)
        return m_services.desktopTwips();
    return QRect(QPoint(0, 0),
                 m_services.screenSizeTwips ? m_services.screenSizeTwips() : QSize(15360, 11520));
}

QDateTime AuctionDummy::now() const {
    return m_clock->now();
}
