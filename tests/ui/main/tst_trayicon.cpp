/*
 * Checks three things about the tray icon. Its tooltip counts watched and outbid items once the
 * list is shown. Bid alerts and site warnings become its last notification. A click on it loads
 * and shows the main window. The app runs on a fake site engine, an update cycle that does nothing
 * and a fake main window built on demand, so every change the icon sees comes from the test's own
 * signals.
 */
#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "ScriptedPrompter.h"
#include "TrayIcon.h"
#include "UpdateCycle.h"
#include "WindowCoordinator.h"

#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Announces only what the test makes it announce.
class QuietCycle : public UpdateCycle {
public:
    // Both overrides are empty, so no item update or timer tick can change the counts the test
    // checks.
    void UpdateItem(int) override {}
    void UpdateTimer_Timer() override {}
};

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsAlertsAndShows();
};

void TestTrayIcon::countsAlertsAndShows() {
    QTemporaryDir dir;
    QStringList log;
    AppServices services;
    services.fileName = dir.filePath(QStringLiteral("Auctions.dat"));
    services.screenSizeTwips = [] { return QSize(15360, 11520); };
    services.createEngine = [] { return std::make_unique<FakeSiteEngine>(); };
    services.createUpdateCycle = [](AuctionDummy&) { return std::make_unique<QuietCycle>(); };
    ScriptedPrompter prompter;
    AuctionDummy app(services);
    app.windows().setMainFactory([&] { return new FakeMainWindow(app, log); });
    app.Load();
    WindowCoordinator windows(app, prompter);
    TrayIcon tray(app, windows);
    QCOMPARE(tray.toolTipText(), QStringLiteral("Gavelry: 0 items watched, 0 outbid"));
    // Only items whose highest-bid flag is false count as outbid, which gives two here. The
    // default item added next counts as watched but not outbid, so the expected totals are 4 and
    // 2.
    for (const bool highest : {true, false, false}) {
        auto item = std::make_shared<AuctionItem>();
        item->setHighestBid(highest);
        app.m_objAuctions()->Add(item);
    }
    app.m_objAuctions()->Add(std::make_shared<AuctionItem>()); // not compared yet
    // The tooltip is checked only after this signal, while the reading before the items were added
    // still showed zero.
    Q_EMIT windows.listShown();
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Gavelry: 4 items watched, 2 outbid"));

    Q_EMIT windows.bidAlert(
        QStringLiteral("Your high bid of $9.00 was beaten by h***r with a bid of $9.50."));
    QCOMPARE(tray.lastNotification(),
             QStringLiteral("Your high bid of $9.00 was beaten by h***r with a bid of $9.50."));

    Q_EMIT app.updateCycle()->siteWarning(QStringLiteral("No item of eBay could be read"));
    QCOMPARE(tray.lastNotification(), QStringLiteral("No item of eBay could be read"));

    QVERIFY(!app.m_bGavelryFormLoaded());
    // A Trigger activation is enough to load the main window, which had not been loaded before.
    Q_EMIT tray.icon().activated(QSystemTrayIcon::Trigger);
    QVERIFY(app.m_bGavelryFormLoaded());
    QVERIFY(app.windows().existingMain()->isVisible());
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
