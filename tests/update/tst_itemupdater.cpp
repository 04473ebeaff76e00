/*
 * Tests ItemUpdater through a Fixture that wires a real JSON site engine, an HttpPageFetcher and
 * the updater to several test doubles: an in-process lot server, a fake clock, fake main and
 * ticker windows that log their calls, and a scripted prompter. start() stops the application's
 * timer, so every test drives ticks by hand. Each test then counts server requests, window log
 * lines, prompter alerts and updater signals against a known number of ticks. Together the tests
 * cover pass periods, single-item refreshes and the fields they store, bid alerts and ending
 * notices, kept read outcomes, site warnings, per-host fetch limits, stale prefetched pages and
 * hosts that stop answering.
 */
#include "AuctionDummy.h"
#include "FakeClock.h"
#include "FakeWindows.h"
#include "HttpPageFetcher.h"
#include "HttpServer.h"
#include "ItemUpdater.h"
#include "JsonSiteEngine.h"
#include "ScriptedPrompter.h"
#include "TestSites.h"
#include "UpdateRates.h"
#include "WindowCoordinator.h"

#include <QDateTime>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

// The application object with the real engine, fetcher and updater against an in-process lot
// server, fake windows and a scripted prompter.
struct Fixture {
    QTemporaryDir dir;
    HttpServer server;
    QHash<QByteArray, QByteArray> pages; // lot number -> page
    // Copied into every /lot/ response, so a test can slow all pages down; zero answers at once.
    int delayMs = 0;
    // When true, every /lot/ response stalls, leaving the fetcher's stall timeout to end each
    // request.
    bool stall = false;
    // Extra site JSON passed to engineWith next to the demo site; it must be set before start(),
    // which is when the engine is built.
    QByteArray extraSites;
    // Handed to the HttpPageFetcher that createFetcher builds, so changes only take effect if made
    // before start().
    HttpPageFetcher::Limits limits;
    ScriptedPrompter prompter;
    FakeClock clock;
    QStringList log;
    // Raw pointers captured when the application calls the factories; the objects go back as
    // unique_ptrs, so these pointers do not own them and stay null until start().
    HttpPageFetcher* fetcher = nullptr;
    ItemUpdater* updater = nullptr;
    std::unique_ptr<AuctionDummy> app;
    std::unique_ptr<WindowCoordinator> windows;

    Fixture() {
        server.listen();
        // The path's first five characters are "/lot/", so mid(5) is the lot id. Ids with no page
        // get a generic page that has no lot fields, and the id "gone" also gets status 404.
        server.route("/lot/", [this](const HttpServer::Request& request) {
            HttpServer::Response response;
            response.delayMs = delayMs;
            response.stall = stall;
            response.body = pages.value(request.path.mid(5), "<html>no such lot</html>");
            if (request.path.mid(5) == "gone")
                response.status = 404;
            return response;
        });
    }

    // Builds the application only when called, so a test can first fill pages or set limits and
    // extraSites. The window factories must be set before Load and before any window is opened.
    // The log is cleared at the end, so tests see only what their own ticks produce.
    void start(bool withMain = true, bool withTicker = true) {
        AppServices services;
        services.fileName = dir.filePath(QStringLiteral("Auctions.dat"));
        // A fixed screen size in twips keeps window placement the same on every machine.
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [this] {
            return engineWith({demoSiteJson(server.port()), extraSites});
        };
        services.createFetcher = [this] {
            auto created = std::make_unique<HttpPageFetcher>(limits);
            fetcher = created.get();
            return created;
        };
        services.createUpdateCycle = [this](AuctionDummy& owner) {
            auto created = std::make_unique<ItemUpdater>(owner);
            updater = created.get();
            return created;
        };
        services.prompter = &prompter;
        services.clock = &clock;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory([this] { return new FakeMainWindow(*app, log); });
        app->windows().setTickerFactory([this] { return new FakeTickerWindow(*app, log); });
        windows = std::make_unique<WindowCoordinator>(*app, prompter);
        app->Load();
        if (withMain)
            app->windows().mainWindow();
        if (withTicker)
            app->windows().tickerWindow();
        app->UpdateTimer()->stop(); // the test drives the ticks
        log.clear();
    }

    // Gives each item recognisable old values, namely "old <id>", a high bid of 100, "old bidder"
    // and "old date", so a test can tell whether a read overwrote them.
    std::shared_ptr<AuctionItem> add(const QString& id, const QString& myBid, bool highest,
                                     const QString& source = QStringLiteral("demo")) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(source);
        item->setItemId(id);
        item->setDescription(QStringLiteral("old ") + id);
        item->setMyBid(myBid);
        item->setHighBid(QStringLiteral("100"));
        item->setHighBidder(QStringLiteral("old bidder"));
        item->setClosingDate(QStringLiteral("old date"));
        item->setHighestBid(highest);
        app->m_objAuctions()->Add(item);
        return item;
    }

    // Calls the timer slot directly; the real QTimer was stopped in start().
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            updater->UpdateTimer_Timer();
    }
};

} // namespace

class TestItemUpdater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void periods_data();
    void periods();
    void firstPassAtOnceNextAfter59Ticks();
    void neverRunsNoPassAndTheCountStaysBounded();
    void updatingOffFetchesNothing();
    void emptyListStillStampsAndRebuilds();
    void titleOnlyWhenBordered();
    void alertFiresOncePerLossOfTheLead();
    void refreshStoresEveryField_data();
    void refreshStoresEveryField();
    void unreadablePagesLeaveTheItemAsItWas_data();
    void unreadablePagesLeaveTheItemAsItWas();
    void positionsOutOfRangeDoNothing();
    void alertInTheItemsCurrency_data();
    void alertInTheItemsCurrency();
    void lastMinutesAreRefreshedEvery30Seconds();
    void endingNoticeGoesOutOnce();
    void lastReadIsKept_data();
    void lastReadIsKept();
    void siteThatStopsMatchingIsReportedOnce();
    void itemRemovedWhileAlertIsOpen();
    void ticksDuringAlertAreNotCounted();
    void alertLoadsAClosedMainWindow();
    void passFetchesAheadWithinTheHostLimit();
    void stalePageIsFetchedAgain();
    void silentHostFailsTheRestOfItsItemsAtOnce();
};

// Fixes the default locale to US English so that formatted times such as "09:05 PM" and currency
// amounts match the expected strings.
void TestItemUpdater::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Rate indices map to seconds; "never" is -1, and an index past the end of the list gives 0.
void TestItemUpdater::periods_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("period");
    QTest::newRow("every 10 minutes") << 0 << 600;
    QTest::newRow("every 5 minutes") << 1 << 300;
    QTest::newRow("every minute") << 2 << 60;
    QTest::newRow("every 30 seconds") << 3 << 30;
    QTest::newRow("never") << 4 << -1;
    QTest::newRow("beyond the list") << 5 << 0;
}

void TestItemUpdater::periods() {
    QFETCH(int, index);
    QTEST(UpdateRates::periodOf(index), "period");
}

// The first tick runs a pass at once. With a 60-tick period, 58 more ticks make no request and the
// 60th tick in all starts the second pass.
void TestItemUpdater::firstPassAtOnceNextAfter59Ticks() {
    Fixture f;
    f.pages["1"] = lotPage("Lantern", "Open", "$5.00", "h***r");
    f.start();
    f.add(QStringLiteral("1"), QString(), true);
    f.tick();
    QCOMPARE(f.server.requestCount(), 1);
    QCOMPARE(f.updater->ticks(), 1);
    f.tick(58);
    QCOMPARE(f.server.requestCount(), 1);
    f.tick();
    QCOMPARE(f.server.requestCount(), 2);
}

// Under "never", 40000 ticks fetch nothing and the tick count is capped at 600, the longest listed
// period.
void TestItemUpdater::neverRunsNoPassAndTheCountStaysBounded() {
    Fixture f;
    f.start();
    f.add(QStringLiteral("1"), QString(), true);
    f.app->set_m_nUpdateRateIndex(4);
    f.tick(40000);
    QCOMPARE(f.server.requestCount(), 0);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.updater->ticks(), 600);
    // Switching to a period the count has reached runs a pass on the very next tick.
    f.app->set_m_nUpdateRateIndex(0);
    f.tick();
    QCOMPARE(f.server.requestCount(), 1);
}

// A disabled update flag and an index of -1 both stop passes entirely, and neither logs any window
// calls.
void TestItemUpdater::updatingOffFetchesNothing() {
    Fixture f;
    f.start();
    f.add(QStringLiteral("1"), QString(), true);
    f.app->set_m_bUpdateEnabled(false);
    f.tick(100);
    QCOMPARE(f.server.requestCount(), 0);
    QVERIFY(f.log.isEmpty());
    f.app->set_m_bUpdateEnabled(true);
    f.app->set_m_nUpdateRateIndex(-1);
    f.tick(100);
    QCOMPARE(f.server.requestCount(), 0);
}

// Even with no items, a pass stamps the ticker caption with the fake clock's time and then
// refreshes the grid and the ticker, in that order.
void TestItemUpdater::emptyListStillStampsAndRebuilds() {
    Fixture f;
    f.start();
    f.tick();
    QCOMPARE(f.log, QStringList({u"caption Norvane Auction Ticker - As of 09:05 PM"_s,
                                 u"RefreshGrid"_s, u"RefreshTicker"_s}));
}

// Only the main window is open. Unbordered, a pass refreshes the grid alone. Once bordered, the
// next pass, 59 ticks later, loads the ticker hidden so it can set the caption; mid(1) skips the
// RefreshGrid left by the first tick.
void TestItemUpdater::titleOnlyWhenBordered() {
    Fixture f;
    f.start(true, false);
    f.app->set_m_bTickerBordered(false);
    f.tick();
    QCOMPARE(f.log, QStringList({u"RefreshGrid"_s}));
    // Bordered with the ticker closed: setting the title loads it, hidden.
    f.app->set_m_bTickerBordered(true);
    f.clock.time = QDateTime(QDate(2026, 12, 17), QTime(7, 45));
    f.tick(59);
    QCOMPARE(f.log.mid(1),
             QStringList({u"ticker loaded"_s, u"caption Norvane Auction Ticker - As of 07:45 AM"_s,
                          u"RefreshGrid"_s, u"RefreshTicker"_s}));
    QVERIFY(!f.app->windows().existingTicker()->isVisible());
}

// Six single-item updates are run against one lot whose bid changes. The stored 900 displays as
// $9.00. A $9.00 bid ties and keeps the lead, $9.50 beats it and alerts, and $9.75 stays beaten
// without a second alert. $8.50 gives the lead back, and $12.00 alerts again, making two alerts.
void TestItemUpdater::alertFiresOncePerLossOfTheLead() {
    Fixture f;
    f.start();
    const auto item = f.add(QStringLiteral("7"), QStringLiteral("900"), true);
    QStringList logAtAlert;
    // Each alert overwrites logAtAlert with the log as it stood while that prompt was open.
    f.prompter.onShow = [&] { logAtAlert = f.log; };
    const QList<QPair<QByteArray, bool>> passes = {
        {"$8.00", true},  // still highest
        {"$9.00", true},  // a tie keeps the lead
        {"$9.50", false}, // beaten: the alert
        {"$9.75", false}, // still beaten: silent
        {"$8.50", true},  // highest again
        {"$12.00", false} // beaten again: a second alert
    };
    for (const auto& [bid, highest] : passes) {
        f.pages["7"] = lotPage("Brass lantern", "Open", bid, "harbormaster");
        f.updater->UpdateItem(1);
        QCOMPARE(item->HighestBid(), highest);
    }
    QCOMPARE(f.prompter.shown.size(), 2);
    QCOMPARE(
        f.prompter.shown[0].text,
        QStringLiteral("Your high bid of $9.00 was beaten by harbormaster with a bid of $9.50."));
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Bid Alert"));
    QCOMPARE(f.prompter.shown[0].buttons, Prompter::Buttons::Ok);
    QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::None);
    QCOMPARE(
        f.prompter.shown[1].text,
        QStringLiteral("Your high bid of $9.00 was beaten by harbormaster with a bid of $12.00."));
    // The grid already showed the change while the alert was up.
    QCOMPARE(logAtAlert, QStringList({u"RefreshGrid"_s, u"RefreshGrid"_s}));
}

// The high bid is stored in cents: "US $1,234.50" becomes 123450 and "$5" becomes 500. The "demo"
// site maps CURRENT itself; the "raw" rows test the page's own word directly.
void TestItemUpdater::refreshStoresEveryField_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("highBid");
    QTest::newRow("open") << lotPage("Desk &amp; chair", "Open", "US $1,234.50", "r***p") << "demo"
                          << false << "123450";
    QTest::newRow("closed") << lotPage("Desk &amp; chair", "Closed", "$5", "r***p") << "demo"
                            << true << "500";
    QTest::newRow("No closes") << lotPage("Desk &amp; chair", "No", "$5", "r***p") << "raw" << true
                               << "500";
    QTest::newRow("no does not") << lotPage("Desk &amp; chair", "no", "$5", "r***p") << "raw"
                                 << false << "500";
    QTest::newRow("NO does not") << lotPage("Desk &amp; chair", "NO", "$5", "r***p") << "raw"
                                 << false << "500";
    QTest::newRow("empty does not")
        << lotPage("Desk &amp; chair", "", "$5", "r***p") << "raw" << false << "500";
}

void TestItemUpdater::refreshStoresEveryField() {
    QFETCH(QByteArray, page);
    QFETCH(QString, source);
    Fixture f;
    // A site whose CURRENT is the page's own word, to show that only "No" closes.
    f.extraSites = demoSiteJson(f.server.port(), "raw")
                       .replace(R"(, "map": { "Closed": "No", "*": "Yes" })", "");
    f.pages["3"] = page;
    f.start();
    const auto item = f.add(QStringLiteral("3"), QString(), true, source);
    // Starting closed lets the open rows show that the read really reopens the item.
    item->setClosed(true);
    f.updater->UpdateItem(1);
    QCOMPARE(item->Description(), QStringLiteral("Desk & chair"));
    QTEST(item->Closed(), "closed");
    // Every row expects the same closing date, so the page's own closing field must be read and
    // stored whatever the other fields hold.
    QCOMPARE(item->ClosingDate(), QStringLiteral("Dec 24, 2026 18:00"));
    QTEST(item->HighBid(), "highBid");
    QCOMPARE(item->HighBidder(), QStringLiteral("r***p"));
    QVERIFY(item->HighestBid());
}

// The bid's format sets the item's currency, and the stored myBid is then shown in that currency
// too. Yen has no decimals, so a stored 90000 displays as ¥900.
void TestItemUpdater::alertInTheItemsCurrency_data() {
    QTest::addColumn<QByteArray>("bid");
    QTest::addColumn<QString>("text");
    QTest::newRow("US dollars, as ever") << QByteArray("US $9.50")
                                         << "Your high bid of $9.00 was beaten by harbormaster "
                                            "with a bid of $9.50.";
    QTest::newRow("euros") << QByteArray("EUR 9,50")
                           << "Your high bid of €9.00 was beaten by harbormaster with a bid of "
                              "€9.50.";
    QTest::newRow("yen") << QByteArray("1,200円")
                         << "Your high bid of ¥900 was beaten by harbormaster with a bid of "
                            "¥1,200.";
}

void TestItemUpdater::alertInTheItemsCurrency() {
    QFETCH(QByteArray, bid);
    Fixture f;
    f.pages["1"] = lotPage("Lantern", "Open", bid, "harbormaster");
    f.start();
    // Yen needs a larger stored bid so that the beaten amount still reads as a plausible whole-yen
    // figure.
    const bool yen = bid.contains("\xe5\x86\x86"); // 円
    const auto item =
        f.add(QStringLiteral("1"), yen ? QStringLiteral("90000") : QStringLiteral("900"), true);
    QCOMPARE(item->Currency(), QString()); // not read since the start: shown as ever
    f.updater->UpdateItem(1);
    QCOMPARE(f.prompter.shown.size(), 1);
    QTEST(f.prompter.shown[0].text, "text");
}

namespace {

// Returns a UTC ISO 8601 timestamp the given number of seconds after now, used as a lot page's
// closing time.
QByteArray isoIn(const QDateTime& now, qint64 seconds) {
    return now.addSecs(seconds).toUTC().toString(Qt::ISODate).toUtf8();
}

} // namespace

// Between passes (every 10 minutes here) only the items in their last ten minutes, still
// open, are read again, every 30 seconds.
void TestItemUpdater::lastMinutesAreRefreshedEvery30Seconds() {
    Fixture f;
    f.start();
    const QDateTime now = f.clock.time;
    f.pages["9"] = lotPage("Nine minutes", "Open", "$5.00", "a", "soon", isoIn(now, 9 * 60));
    f.pages["11"] = lotPage("Eleven minutes", "Open", "$5.00", "b", "later", isoIn(now, 11 * 60));
    f.pages["closed"] = lotPage("Closed", "Closed", "$5.00", "c", "soon", isoIn(now, 60));
    // Index 0 sets passes 600 ticks apart, so every read after the first tick in this test comes
    // from the 30-second refresh.
    f.app->set_m_nUpdateRateIndex(0);
    for (const char* id : {"9", "11", "closed"})
        f.add(QString::fromLatin1(id), QString(), true);
    f.tick(); // the first pass reads every page, and with it when each closes
    QCOMPARE(f.server.requestCount(), 3);
    QCOMPARE(f.server.requestCount("/lot/9"), 1);
    // The clock has not moved, so 29 more ticks read nothing new.
    f.tick(29);
    QCOMPARE(f.server.requestCount(), 3);
    // At 30 s the lot closing in 9 minutes is read again. The 11-minute lot is still outside the
    // last ten minutes, and the closed lot is skipped.
    f.clock.time = now.addSecs(30);
    f.tick();
    QCOMPARE(f.server.requestCount("/lot/9"), 2);
    QCOMPARE(f.server.requestCount("/lot/11"), 1);
    QCOMPARE(f.server.requestCount("/lot/closed"), 1);
    // At 90 s the 11-minute lot has 9.5 minutes left, so it joins the refresh.
    f.clock.time = now.addSecs(90);
    f.tick(30);
    QCOMPARE(f.server.requestCount("/lot/9"), 3);
    QCOMPARE(f.server.requestCount("/lot/11"), 2); // less than ten minutes away now
    QCOMPARE(f.server.requestCount("/lot/closed"), 1);
    // With updating off, or set to never, nothing is read between passes either.
    f.app->set_m_nUpdateRateIndex(4);
    // Sixty more ticks under "never" read nothing.
    f.tick(60);
    QCOMPARE(f.server.requestCount("/lot/9"), 3);
}

// Item 1 leads with a bid of 1000, shown as $10.00; item 2 has no bid. At six minutes left no
// notice goes out. At 90 s, 4 min 30 s remain, and a single endingSoon signal carries the notice
// for item 1 only. Later refreshes send no more, and nothing goes through the prompter.
void TestItemUpdater::endingNoticeGoesOutOnce() {
    Fixture f;
    f.start();
    const QDateTime now = f.clock.time;
    f.pages["1"] = lotPage("Brass lantern", "Open", "$9.50", "h***r", "soon", isoIn(now, 6 * 60));
    f.pages["2"] = lotPage("No bid of mine", "Open", "$9.50", "h***r", "soon", isoIn(now, 6 * 60));
    const auto item = f.add(QStringLiteral("1"), QStringLiteral("1000"), true);
    f.add(QStringLiteral("2"), QString(), true);
    // The spy counts endingSoon emissions; the updater pointer is only valid because start() has
    // already run.
    QSignalSpy notices(f.updater, &UpdateCycle::endingSoon);
    f.tick();
    QCOMPARE(notices.count(), 0); // six minutes left
    f.clock.time = now.addSecs(90);
    f.tick(30);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(),
             QStringLiteral("Brass lantern closes in 4 min 30 s. Your bid of $10.00 still leads: "
                            "$9.50 by h***r."));
    f.clock.time = now.addSecs(200);
    f.tick(40);
    QCOMPARE(notices.count(), 1);
    QVERIFY(item->EndingNoticeSent());
    QCOMPARE(f.prompter.shown.size(), 0);
}

// Id "8" has no page, so the fallback page lacks a description. Id "gone" gets a 404. Source
// "gone" is a site on a refusing port, so the reason contains "refused".
void TestItemUpdater::lastReadIsKept_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read") << "demo"
                          << "7" << int(ReadOutcome::Kind::Read) << "";
    QTest::newRow("page without description") << "demo"
                                              << "8" << int(ReadOutcome::Kind::NoDescription) << "";
    QTest::newRow("not found") << "demo"
                               << "gone" << int(ReadOutcome::Kind::NotFound) << "HTTP 404";
    QTest::newRow("site unreachable") << "gone"
                                      << "1" << int(ReadOutcome::Kind::NetworkError) << "refused";
}

void TestItemUpdater::lastReadIsKept() {
    QFETCH(QString, source);
    QFETCH(QString, id);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    Fixture f;
    f.pages.insert("7", lotPage("Lamp", "Open", "$5.00", "h***r"));
    f.extraSites = demoSiteJson(refusingPort(), "gone");
    f.start();
    const auto item = f.add(id, QStringLiteral("50"), true, source);
    // Before any read, the outcome is NotYet.
    QCOMPARE(item->lastRead().kind(), ReadOutcome::Kind::NotYet);
    f.clock.time = f.clock.time.addSecs(60);
    f.updater->UpdateItem(1);
    QCOMPARE(int(item->lastRead().kind()), kind);
    QVERIFY2(item->lastRead().reason().contains(reason, Qt::CaseInsensitive),
             qPrintable(item->lastRead().reason()));
    // The outcome is stamped with the fake clock's time of the read, whatever its kind.
    QCOMPARE(item->lastRead().at(), f.clock.time);
    const bool good = kind == int(ReadOutcome::Kind::Read);
    QCOMPARE(item->lastRead().lastGood().isValid(), good);
    QCOMPARE(item->lastRead().toolTip().contains(QStringLiteral("Not read well since")), !good);

    // A failure later keeps the time of the last good read.
    f.pages.remove("7");
    // With page 7 removed, the next read finds no description; for the good row, lastGood stays at
    // the first read, 60 s earlier.
    f.clock.time = f.clock.time.addSecs(60);
    f.updater->UpdateItem(1);
    if (good) {
        QCOMPARE(item->lastRead().kind(), ReadOutcome::Kind::NoDescription);
        QCOMPARE(item->lastRead().lastGood(), f.clock.time.addSecs(-60));
    }
}

// A site warning needs two passes in a row in which none of the site's items read, and it goes out
// as a signal.
void TestItemUpdater::siteThatStopsMatchingIsReportedOnce() {
    Fixture f;
    f.pages.insert("1", lotPage("Lamp", "Open", "$5.00", "h***r"));
    f.pages.insert("2", "<html>redesigned</html>");
    f.start();
    f.add(QStringLiteral("1"), QString(), true);
    f.add(QStringLiteral("2"), QString(), true);
    QSignalSpy warnings(f.updater, &UpdateCycle::siteWarning);
    // After the first tick's pass, 59 more ticks complete the next 60-tick period, so each call
    // runs exactly one pass.
    const auto pass = [&f] { f.tick(59); };

    f.tick(); // one page of the site still reads: nothing to say
    f.pages.insert("1", "<html>redesigned</html>");
    pass(); // the first pass in which none read
    QCOMPARE(warnings.count(), 0);
    pass(); // the second: the user is told
    QCOMPARE(warnings.count(), 1);
    QVERIFY(warnings.at(0).at(0).toString().contains(QStringLiteral("Demo house under test")));
    pass();
    pass();
    QCOMPARE(warnings.count(), 1);        // once per site and run
    QCOMPARE(f.prompter.shown.size(), 0); // the pass never waits on it
}

// Id "404" has no page and gets the fallback without a description; "nowhere" is a source no site
// defines.
void TestItemUpdater::unreadablePagesLeaveTheItemAsItWas_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("id");
    QTest::newRow("page without description") << "demo"
                                              << "404";
    QTest::newRow("unreachable site") << "gone"
                                      << "1";
    QTest::newRow("unknown site") << "nowhere"
                                  << "1";
}

void TestItemUpdater::unreadablePagesLeaveTheItemAsItWas() {
    QFETCH(QString, source);
    QFETCH(QString, id);
    Fixture f;
    f.extraSites = demoSiteJson(refusingPort(), "gone");
    f.start();
    // The item starts not highest and closed, so any write to those fields would show.
    const auto item = f.add(id, QStringLiteral("50"), false, source);
    item->setClosed(true);
    f.updater->UpdateItem(1);
    QCOMPARE(item->Description(), QStringLiteral("old ") + id);
    QVERIFY(item->Closed());
    QCOMPARE(item->ClosingDate(), QStringLiteral("old date"));
    QCOMPARE(item->HighBid(), QStringLiteral("100"));
    QCOMPARE(item->HighBidder(), QStringLiteral("old bidder"));
    QVERIFY(!item->HighestBid());
}

// With one item, only position 1 is valid; 0, negatives and anything above the count return
// without a fetch.
void TestItemUpdater::positionsOutOfRangeDoNothing() {
    Fixture f;
    f.start();
    f.add(QStringLiteral("1"), QString(), true);
    for (int position : {0, -1, 2, 40000})
        f.updater->UpdateItem(position);
    QCOMPARE(f.server.requestCount(), 0);
}

// The prompter empties the list while the first alert is open. The pass must then stop without a
// second alert and still end with the ticker refresh.
void TestItemUpdater::itemRemovedWhileAlertIsOpen() {
    Fixture f;
    f.pages["1"] = lotPage("One", "Open", "$20.00", "a***b");
    f.pages["2"] = lotPage("Two", "Open", "$20.00", "a***b");
    f.start();
    f.add(QStringLiteral("1"), QStringLiteral("1000"), true);
    f.add(QStringLiteral("2"), QStringLiteral("1000"), true);
    f.prompter.onShow = [&] {
        while (f.app->m_objAuctions()->Count() > 0)
            f.app->m_objAuctions()->Remove(1);
    };
    f.tick();
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.log.last(), QStringLiteral("RefreshTicker"));
}

// Ticks that arrive while the alert holds the pass find the updater busy and are dropped, so the
// count stays at 1 and no extra fetch is made.
void TestItemUpdater::ticksDuringAlertAreNotCounted() {
    Fixture f;
    f.pages["1"] = lotPage("One", "Open", "$20.00", "a***b");
    f.start();
    f.add(QStringLiteral("1"), QStringLiteral("1000"), true);
    int ticksDuringAlert = -1;
    f.prompter.onShow = [&] {
        QVERIFY(f.updater->busy());
        const int before = f.updater->ticks();
        f.tick(30);
        ticksDuringAlert = f.updater->ticks() - before;
    };
    f.tick();
    QCOMPARE(ticksDuringAlert, 0);
    QCOMPARE(f.server.requestCount(), 1);
    QVERIFY(!f.updater->busy());
    QCOMPARE(f.updater->ticks(), 1);
}

// Only the ticker is open. An alert makes the updater load the main window hidden, which raises
// the application's refCount to 2.
void TestItemUpdater::alertLoadsAClosedMainWindow() {
    Fixture f;
    f.pages["1"] = lotPage("One", "Open", "$20.00", "a***b");
    f.start(false, true);
    f.add(QStringLiteral("1"), QStringLiteral("1000"), true);
    f.updater->UpdateItem(1);
    QCOMPARE(f.log, QStringList({u"main loaded"_s, u"RefreshGrid"_s}));
    QVERIFY(f.app->m_bGavelryFormLoaded());
    QVERIFY(!f.app->windows().existingMain()->isVisible());
    QCOMPARE(f.app->refCount(), 2);
}

// Replaces the /lot/ route to record the largest number of requests outstanding at once. With 30
// ms delays and 20 items, exactly kPerHost are ever in flight, and each item still gets its own
// page.
void TestItemUpdater::passFetchesAheadWithinTheHostLimit() {
    Fixture f;
    f.delayMs = 30;
    int mostInFlight = 0;
    f.server.route("/lot/", [&](const HttpServer::Request& request) {
        // Requests counted minus responses sent, taken as a request arrives, gives the number
        // unanswered, this one included.
        mostInFlight = qMax(mostInFlight, f.server.requestCount() - f.server.responseCount());
        HttpServer::Response response;
        response.delayMs = f.delayMs;
        response.body = lotPage("Lot " + request.path.mid(5), "Open", "$1.00", "x***y");
        return response;
    });
    f.start();
    for (int i = 1; i <= 20; ++i)
        f.add(QString::number(i), QString(), true);
    f.tick();
    QCOMPARE(f.server.requestCount(), 20);
    QCOMPARE(mostInFlight, HttpPageFetcher::kPerHost);
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(f.app->m_objAuctions()->Item(i)->Description(), QStringLiteral("Lot %1").arg(i));
}

// A controllable monotonic clock is installed on the fetcher. While the alert for item 1 is up,
// item 2's page arrives ahead; moving the clock 31 s makes that page stale, so it is fetched again
// and the fresher values win.
void TestItemUpdater::stalePageIsFetchedAgain() {
    Fixture f;
    f.pages["1"] = lotPage("One", "Open", "$20.00", "a***b");
    f.pages["2"] = lotPage("Two", "Open", "$1.00", "a***b");
    f.start();
    qint64 now = 0;
    f.fetcher->setMonotonicClock([&] { return now; });
    f.add(QStringLiteral("1"), QStringLiteral("1000"), true);
    const auto second = f.add(QStringLiteral("2"), QString(), true);
    f.prompter.onShow = [&] {
        // The second page has arrived while the alert is up; the user answers 31 s later.
        QTRY_COMPARE(f.fetcher->arrivedAhead(), 1);
        now += 31000;
        f.pages["2"] = lotPage("Two, fresher", "Open", "$2.00", "a***b");
    };
    f.tick();
    QCOMPARE(f.server.requestCount("/lot/2"), 2);
    QCOMPARE(second->Description(), QStringLiteral("Two, fresher"));
    // "$2.00" is stored as 200 cents.
    QCOMPARE(second->HighBid(), QStringLiteral("200"));
}

// Every response stalls, and the stall timeout is 300 ms. Once the host's first requests time out,
// the items still queued for it fail with it, so all twelve keep their old descriptions and the
// pass still ends with the ticker refresh.
void TestItemUpdater::silentHostFailsTheRestOfItsItemsAtOnce() {
    Fixture f;
    f.stall = true;
    f.limits.stallTimeout = 300ms;
    f.start();
    for (int i = 1; i <= 12; ++i)
        f.add(QString::number(i), QString(), true);
    f.tick();
    // Only the first six were ever asked for; the rest failed with their host.
    QCOMPARE(f.server.requestCount(), HttpPageFetcher::kPerHost);
    for (int i = 1; i <= 12; ++i)
        QCOMPARE(f.app->m_objAuctions()->Item(i)->Description(), QStringLiteral("old %1").arg(i));
    QCOMPARE(f.log.last(), QStringLiteral("RefreshTicker"));
}

QTEST_GUILESS_MAIN(TestItemUpdater)
#include "tst_itemupdater.moc"
