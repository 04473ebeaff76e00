#include "ItemUpdater.h"

#include "AppError.h"
#include "AuctionDummy.h"
#include "Clock.h"
#include "ClosingTime.h"
#include "Currency.h"
#include "Money.h"
#include "PageFetcher.h"
#include "PageFields.h"
#include "SiteEngine.h"
#include "Text.h"
#include "UpdateRates.h"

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

ItemUpdater::ItemUpdater(AuctionDummy& app, QObject* parent) : UpdateCycle(parent), m_app(app) {}

// In dollars exactly as it always read; in another currency each amount carries its own sign.
QString ItemUpdater::alertText(const AuctionItem& item) {
    const QString code = item.Currency();
    const bool dollars = code.isEmpty() || code == QStringLiteral("USD");
    // A dollar amount keeps its sign even when the amount is empty, as the alert always read.
    const auto amount = [&](const QString& cents) {
        return dollars ? u'$' + Money::CentsToDollars(cents).mid(1) : Currency::format(cents, code);
    };
    return QStringLiteral("Your high bid of ") + amount(item.MyBid()) +
           QStringLiteral(" was beaten by ") + item.HighBidder() +
           QStringLiteral(" with a bid of ") + amount(item.HighBid()) + QStringLiteral(".");
}

QString ItemUpdater::endingNoticeText(const AuctionItem& item, qint64 secondsLeft) {
    const QString code = item.Currency();
    const QString standing =
        Money::HighestBidder(item.MyBid(), item.HighBid())
            ? QStringLiteral("Your bid of %1 still leads: %2 by %3.")
                  .arg(Currency::format(item.MyBid(), code), Currency::format(item.HighBid(), code),
                       item.HighBidder())
            : QStringLiteral("You are outbid: %1 by %2.")
                  .arg(Currency::format(item.HighBid(), code), item.HighBidder());
    return QStringLiteral("%1 closes in %2. %3")
        .arg(Text::capped(item.Description(), 200), ClosingTime::timeLeft(secondsLeft), standing);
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

    const auto fields = PageFields::read(*engine, page, item->Source());
    recordRead(*item, fields.has_value(), page);
    if (!fields)
        return;
    fields->storeIn(*item);
    Q_EMIT itemRefreshed(intIndex);

    const bool newState = Money::HighestBidder(item->MyBid(), item->HighBid());
    const bool oldState = item->HighestBid();
    if (oldState && !newState) {
        item->setHighestBid(false);
        Q_EMIT itemOutbid(intIndex, alertText(*item));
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
        Q_EMIT siteWarning(text);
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
    m_endingTicks = qMin(m_endingTicks + 1, kEndingPeriod);
    if (!m_app.m_bUpdateEnabled() || m_app.m_nUpdateRateIndex() < 0)
        return;
    const int period = UpdateRates::periodOf(m_app.m_nUpdateRateIndex());
    if (period == UpdateRates::kNever)
        return;
    try {
        // The list is looked through for closing items every 30 seconds, not every second: it
        // may be long.
        if (m_intTicks >= period) {
            runPass();
            noticeEndingItems();
        } else if (m_endingTicks >= kEndingPeriod) {
            refreshEnding();
            noticeEndingItems();
        }
    } catch (...) {
        // The tick handler reports nothing.
    }
}

// Between passes, the items in their last ten minutes are refreshed as a pass would refresh
// them: the alert, the colours and the ticker behave the same.
void ItemUpdater::refreshEnding() {
    m_endingTicks = 0;
    const auto auctions = m_app.m_objAuctions();
    if (!auctions)
        return;
    const QDateTime now = m_app.now();
    bool anyRefreshed = false;
    for (qsizetype i = 1; i <= auctions->Count(); ++i) {
        const auto item = auctions->Item(i);
        const qint64 left = item->Ends().isValid() ? now.secsTo(item->Ends()) : -1;
        if (item->Closed() || left <= 0 || left >= kEndingWindow)
            continue;
        UpdateItem(static_cast<int>(i));
        anyRefreshed = true;
        if (!m_app.m_bLoaded() || m_app.isExitRequested())
            return;
    }
    if (anyRefreshed)
        Q_EMIT refreshed(m_app.now());
}

// Once an item with a monitored bid is five minutes from its end, a notification says how
// it stands. It never waits for the user.
void ItemUpdater::noticeEndingItems() {
    const auto auctions = m_app.m_objAuctions();
    if (!auctions)
        return;
    const QDateTime now = m_app.now();
    for (qsizetype i = 1; i <= auctions->Count(); ++i) {
        const auto item = auctions->Item(i);
        if (item->MyBid().isEmpty() || item->EndingNoticeSent() || item->Closed() ||
            !item->Ends().isValid())
            continue;
        const qint64 left = now.secsTo(item->Ends());
        if (left <= 0 || left > kNoticeBefore)
            continue;
        item->setEndingNoticeSent(true);
        Q_EMIT endingSoon(endingNoticeText(*item, left));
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
    Q_EMIT refreshed(m_app.now());
    m_intTicks = 1;
    m_endingTicks = 0;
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
