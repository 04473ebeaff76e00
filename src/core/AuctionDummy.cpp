#include "AuctionDummy.h"

#include "AppError.h"
#include "Clock.h"
#include "PageFetcher.h"
#include "Prompter.h"
#include "SiteEngine.h"
#include "UpdateCycle.h"
#include "WatchListFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

AuctionDummy::AuctionDummy(AppServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    m_settings = defaultSettings();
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
    if (m_services.createUpdateCycle)
        m_updateCycle = m_services.createUpdateCycle(*this);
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
    m_retiredCycle = std::move(m_updateCycle);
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

void AuctionDummy::UpdateItem(int intIndex) {
    if (m_updateCycle)
        m_updateCycle->UpdateItem(intIndex);
}

void AuctionDummy::LoadAuctions(const QString& fileName) {
    m_settings = defaultSettings();
    const auto result = WatchListFile::LoadAuctions(fileName, m_settings, *m_auctions);
    if (result == WatchListFile::LoadResult::Incomplete)
        keepUnreadFile(fileName);
}

// The next save would replace lines this load never took in: keep the file as it was.
void AuctionDummy::keepUnreadFile(const QString& fileName) {
    const QString backup = fileName + QStringLiteral(".bak");
    QFile::remove(backup);
    const bool kept = QFile::copy(fileName, backup);
    if (!m_services.prompter)
        return;
    const QString shownName = QFileInfo(fileName).fileName();
    const QString text =
        kept ? tr("The watch list in \"%1\" could not be read whole. The file as it was is kept "
                  "in \"%2\".")
                   .arg(shownName, QDir::toNativeSeparators(QFileInfo(backup).absoluteFilePath()))
             : tr("The watch list in \"%1\" could not be read whole, and a copy of it could not "
                  "be kept.")
                   .arg(shownName);
    m_services.prompter->MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

void AuctionDummy::SaveAuctions(const QString& fileName) {
    if (m_auctions)
        WatchListFile::SaveAuctions(fileName, m_settings, *m_auctions);
}

QDateTime AuctionDummy::now() const {
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTime();
}
