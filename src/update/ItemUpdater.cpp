#include "ItemUpdater.h"

#include "AppError.h"
#include "AuctionDummy.h"
#include "Clock.h"
#include "Money.h"
#include "PageFetcher.h"
#include "Prompter.h"
#include "SiteEngine.h"

#include <QLocale>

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

    const QString description =
        engine->GetPageField(page, item->Source(), QStringLiteral("DESCRIPTION"));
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
        // Quit during a bid alert unloads everything: nothing is left to refresh.
        if (!m_app.m_bLoaded())
            return;
    }
    finishPass();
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
    if (PageFetcher* transfer = m_app.InternetTransfer())
        transfer->endPass();
}
