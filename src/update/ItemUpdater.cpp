#include "ItemUpdater.h"

#include "AppError.h"
#include "AuctionDummy.h"
#include "Clock.h"
#include "Money.h"
#include "PageFetcher.h"
#include "Prompter.h"
#include "SiteEngine.h"

#include <QLocale>
#include <cstdio>

namespace {

// The count stops rising here, so it never overflows however long no pass runs; every
// period is reached all the same.
constexpr int kLargestPeriod = 600;

std::shared_ptr<SiteEngine> engineOf(const AuctionDummy& app) {
    auto engine = app.m_objEngine();
    if (!engine)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    return engine;
}

// Clears bBusy however the tick ends.
class BusyGuard {
public:
    explicit BusyGuard(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyGuard() { m_busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_busy;
};

} // namespace

ItemUpdater::ItemUpdater(AuctionDummy& app) : m_app(app) {}

int ItemUpdater::periodOf(int rateIndex) {
    switch (rateIndex) {
    case 0:
        return 600;
    case 1:
        return 300;
    case 2:
        return 60;
    case 3:
        return 30;
    case 4:
        return -1; // "Never" runs no pass
    default:
        return 0;
    }
}

QString ItemUpdater::tickerTime(const QTime& time) {
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QLocale locale;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

QString ItemUpdater::alertText(const AuctionItem& item) {
    return QStringLiteral("Your high bid of $") + Money::CentsToDollars(item.MyBid()).mid(1) +
           QStringLiteral(" was beaten by ") + item.HighBidder() +
           QStringLiteral(" with a bid of $") + Money::CentsToDollars(item.HighBid()).mid(1) +
           QStringLiteral(".");
}

QString ItemUpdater::siteWarningText(const QString& siteName) {
    return QStringLiteral("No item of %1 could be read in the last two updates, though its "
                          "pages arrived: the site's pages may have changed. A replacement site "
                          "file mends this; see \"Auction sites are data files\" in Gavelry's "
                          "README.")
        .arg(siteName);
}

void ItemUpdater::UpdateItem(int intIndex) {
    try {
        refresh(intIndex);
    } catch (...) {
        // Any error ends the refresh silently; fields stored so far keep their new values.
    }
}

QString ItemUpdater::fetch(const QString& address) {
    PageFetcher* transfer = m_app.InternetTransfer();
    return transfer ? transfer->FetchPage(address) : QString();
}

void ItemUpdater::refresh(int intIndex) {
    const auto auctions = m_app.m_objAuctions();
    if (!auctions || intIndex < 1 || intIndex > auctions->Count())
        return;
    const auto item = auctions->Item(intIndex);
    const auto engine = engineOf(m_app);
    const QString page = fetch(engine->GetItemUrl(item->Source(), item->ItemId()));
    // The program may have begun to end while the page was on its way.
    if (m_app.isExitRequested() || !m_app.m_bLoaded())
        return;

    const QString description =
        engine->GetPageField(page, item->Source(), QStringLiteral("DESCRIPTION"));
    recordRead(*item, !description.isEmpty(), page);
    if (description.isEmpty())
        return;
    item->setDescription(description);
    item->setClosed(engine->GetPageField(page, item->Source(), QStringLiteral("CURRENT")) ==
                    QStringLiteral("No"));
    item->setClosingDate(engine->GetPageField(page, item->Source(), QStringLiteral("DATE")));
    item->setHighBid(engine->GetPageField(page, item->Source(), QStringLiteral("HIGHBID")));
    item->setHighBidder(engine->GetPageField(page, item->Source(), QStringLiteral("HIGHBIDDER")));

    const bool newState = Money::HighestBidder(item->MyBid(), item->HighBid());
    const bool oldState = item->HighestBid();
    if (oldState && !newState) {
        item->setHighestBid(false);
        m_app.windows().mainWindow().RefreshGrid();
        m_app.announceBidAlert(alertText(*item));
        m_app.prompter().MsgBox(alertText(*item), Prompter::Buttons::Ok, Prompter::Icon::None,
                                QStringLiteral("Bid Alert"));
    } else {
        item->setHighestBid(newState);
    }
}

void ItemUpdater::recordRead(AuctionItem& item, bool described, const QString& page) {
    PageFetcher* transfer = m_app.InternetTransfer();
    const PageFetcher::Outcome fetched =
        transfer ? transfer->lastOutcome() : PageFetcher::Outcome{};
    ReadOutcome outcome = ReadOutcome::of(described, page.isEmpty(), fetched.httpStatus,
                                          fetched.failure, m_app.now());
    outcome.follow(item.lastRead());
    item.setLastRead(outcome);
    if (!m_inPass || !outcome.pageArrived())
        return;
    SiteTally& tally = m_passTally[item.Source()];
    ++tally.arrived;
    tally.described += described ? 1 : 0;
}

// Once per site and run, without holding up the pass: a notification goes out through the
// tray, and a line to standard error.
void ItemUpdater::warnOfUnreadableSites() {
    const auto engine = m_app.m_objEngine();
    for (auto it = m_passTally.cbegin(); it != m_passTally.cend(); ++it) {
        const bool missed = it->described == 0;
        int& missedPasses = m_missedPasses[it.key()];
        missedPasses = missed ? missedPasses + 1 : 0;
        if (missedPasses < kMissedPassesToWarn || m_warnedSites.contains(it.key()))
            continue;
        m_warnedSites.insert(it.key());
        const QString text = siteWarningText(engine ? engine->siteName(it.key()) : it.key());
        std::fprintf(stderr, "gavelry: %s\n", qPrintable(text));
        m_app.announceSiteWarning(text);
    }
    m_passTally.clear();
}

void ItemUpdater::UpdateTimer_Timer() {
    if (m_intTicks == 0)
        m_intTicks = kLargestPeriod;
    if (m_bBusy)
        return;
    const BusyGuard guard(m_bBusy);
    m_intTicks = qMin(m_intTicks + 1, kLargestPeriod);
    if (!m_app.m_bUpdateEnabled() || m_app.m_nUpdateRateIndex() < 0)
        return;
    const int period = periodOf(m_app.m_nUpdateRateIndex());
    if (period < 0 || m_intTicks < period)
        return;
    try {
        runPass();
    } catch (...) {
        // A window that fails to load ends the pass; the timer reports nothing.
    }
}

void ItemUpdater::runPass() {
    const qsizetype count = m_app.m_objAuctions() ? m_app.m_objAuctions()->Count() : 0;
    beginPass();
    for (qsizetype i = 1; i <= count; ++i) {
        UpdateItem(static_cast<int>(i));
        // Quit during a bid alert unloads everything: nothing is left to refresh. A shutdown
        // request ends the pass where it stands.
        if (!m_app.m_bLoaded() || m_app.isExitRequested()) {
            finishPass();
            return;
        }
    }
    finishPass();
    warnOfUnreadableSites();
    const QDateTime now = m_app.clock().now();
    if (m_app.m_bTickerBordered())
        m_app.windows().tickerWindow().setCaption(
            QStringLiteral("Norvane Auction Ticker - As of ") + tickerTime(now.time()));
    if (m_app.m_bGavelryFormLoaded())
        m_app.windows().mainWindow().RefreshGrid();
    if (m_app.m_bAuctionTickerLoaded())
        m_app.windows().tickerWindow().RefreshTicker();
    m_app.announceListChanged();
    m_intTicks = 1;
}

// Lets the fetcher request every item's page at once; each refresh then takes its own.
void ItemUpdater::beginPass() {
    m_inPass = true;
    m_passTally.clear();
    PageFetcher* transfer = m_app.InternetTransfer();
    const auto auctions = m_app.m_objAuctions();
    const auto engine = m_app.m_objEngine();
    if (!transfer || !auctions || !engine)
        return;
    QStringList addresses;
    addresses.reserve(auctions->Count());
    for (qsizetype i = 1; i <= auctions->Count(); ++i) {
        const auto item = auctions->Item(i);
        addresses << engine->GetItemUrl(item->Source(), item->ItemId());
    }
    transfer->beginPass(addresses);
}

void ItemUpdater::finishPass() {
    m_inPass = false;
    if (PageFetcher* transfer = m_app.InternetTransfer())
        transfer->endPass();
}
