/*
 * Builds the application object from its seams, falling back to the system clock and an unattended
 * prompter when none are given. Load creates the engine, the list and the fetcher, reads the
 * stored list and starts a one-second timer that drives the update cycle. Unload writes the list
 * back unless discarded and drops all of these. It signals the program's end once neither window
 * is loaded. AddRef and Release count windows, so that the last release unloads. User edits reach
 * the list through loadedList, are saved at once and are then announced by signal.
 */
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

#include <QTimer>

namespace {

// A function-local static lives until the program ends, so the returned pointer stays valid for
// every object that falls back to it.
Clock* systemClock() {
    static SystemClock clock;
    return &clock;
}

Prompter* nobodyToAsk() {
    static UnattendedPrompter prompter;
    return &prompter;
}

} // namespace

// Members initialise in declaration order: m_services is moved in first, m_clock and m_prompter
// read from it, and m_store takes *m_prompter, so reordering these fields in the header would
// break this list.
AuctionDummy::AuctionDummy(AppServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_clock(m_services.clock ? m_services.clock : systemClock()),
      m_prompter(m_services.prompter ? m_services.prompter : nobodyToAsk()),
      m_store(m_services.fileName, m_services.fallbackFolder, *m_prompter,
              [this] { return now(); }) {
    m_settings = defaultSettings();
    if (m_services.createUpdateCycle)
        m_updateCycle = m_services.createUpdateCycle(*this);
    connect(&m_store, &WatchListStore::saveProblem, this, &AuctionDummy::saveProblem);
    m_windows.setFailureReporter([this](const AppError& error) {
        m_prompter->MsgBox(runTimeErrorText(error), Prompter::Buttons::Ok,
                           Prompter::Icon::Exclamation);
    });
}

// For example, number 424 with "Object required" gives "Run-time error '424':" followed by a blank
// line and "Object required".
QString AuctionDummy::runTimeErrorText(const AppError& error) {
    return QStringLiteral("Run-time error '%1':\n\n%2")
        .arg(int(error.number()))
        .arg(error.description());
}

AuctionDummy::~AuctionDummy() = default;

WatchSettings AuctionDummy::defaultSettings() const {
    WatchSettings defaults;
    // A 15360 by 11520 twip screen gives top 10320 and width 14760; without the seam QSize() is -1
    // by -1, giving -1201 and -601.
    const QSize screen = m_services.screenSizeTwips ? m_services.screenSizeTwips() : QSize();
    defaults.m_nTop = screen.height() - 1200;
    defaults.m_nWidth = screen.width() - 600;
    return defaults;
}

void AuctionDummy::Load() {
    // Thrown before anything changes, so a missing engine factory leaves the object unloaded.
    if (!m_services.createEngine)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_engine = m_services.createEngine();
    m_auctions = std::make_shared<AuctionCollection>();
    m_loaded = true;
    if (m_services.createFetcher)
        m_transfer = m_services.createFetcher();
    // Reset before reading, so values from an earlier load do not survive where the file gives
    // none.
    m_settings = defaultSettings();
    m_store.load(m_settings, *m_auctions);

    // A new timer on each load; Unload stops it and hands it to deleteLater.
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
    // m_auctions is null when Load threw before creating it, and nothing is written then.
    if (m_saveOnUnload && m_auctions)
        m_store.saveAtEnd(m_settings, *m_auctions);
    m_engine.reset();
    m_auctions.reset();
    // The unload may run inside the timer's own tick.
    m_updateTimer->stop();
    m_updateTimer->deleteLater();
    m_updateTimer = nullptr;
    // Move-assigning frees whatever fetcher an earlier unload had retired.
    m_retiredTransfer = std::move(m_transfer);
    // The end is signalled here only when no window is still loaded.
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
    // Once Unload has cleared m_loaded, further releases below 1 do nothing, so the object unloads
    // only once.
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
    // Cleared only after both unloads return, so a request arriving while they run is ignored.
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

AuctionCollection& AuctionDummy::loadedList() const {
    if (!m_auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    return *m_auctions;
}

void AuctionDummy::addItem(std::shared_ptr<AuctionItem> item) {
    // Throws ObjectRequired before loading or after unloading, leaving nothing saved or announced.
    loadedList().Add(std::move(item));
    saveList();
    // The new item is last, so its position is the count: adding to a list of 4 announces 5.
    Q_EMIT itemAdded(int(m_auctions->Count()));
}

void AuctionDummy::setMyBid(int position, const QString& cents) {
    const auto item = loadedList().Item(position);
    item->setMyBid(cents);
    // The highest-bid flag is worked out again from the new bid and the current high bid.
    item->setHighestBid(Money::HighestBidder(item->MyBid(), item->HighBid()));
    saveList();
    Q_EMIT itemEdited(position);
}

void AuctionDummy::removeItem(int position) {
    loadedList().Remove(position);
    saveList();
    Q_EMIT itemRemoved(position);
}

void AuctionDummy::UpdateItem(int intIndex) {
    if (m_updateCycle)
        m_updateCycle->UpdateItem(intIndex);
}

bool AuctionDummy::saveList() {
    // Without a loaded list this returns false and writes nothing.
    return m_auctions && m_store.saveNow(m_settings, *m_auctions);
}

QRect AuctionDummy::desktopTwips() const {
    if (m_services.desktopTwips)
        return m_services.desktopTwips();
    // With neither seam, the desktop is 15360 by 11520 twips at the origin.
    return QRect(QPoint(0, 0),
                 m_services.screenSizeTwips ? m_services.screenSizeTwips() : QSize(15360, 11520));
}

QDateTime AuctionDummy::now() const {
    return m_clock->now();
}
