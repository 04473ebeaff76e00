#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "TrayIcon.h"

#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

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
    AuctionDummy app(services);
    app.windows().setMainFactory([&] { return new FakeMainWindow(app, log); });
    app.Load();
    TrayIcon tray(app);
    QCOMPARE(tray.toolTipText(), QStringLiteral("Gavelry: 0 items watched, 0 outbid"));
    for (const bool highest : {true, false, false}) {
        auto item = std::make_shared<AuctionItem>();
        item->setHighestBid(highest);
        app.m_objAuctions()->Add(item);
    }
    app.m_objAuctions()->Add(std::make_shared<AuctionItem>()); // not compared yet
    app.announceListChanged();
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("Gavelry: 4 items watched, 2 outbid"));

    app.announceBidAlert(
        QStringLiteral("Your high bid of $9.00 was beaten by h***r with a bid of $9.50."));
    QCOMPARE(tray.lastNotification(),
             QStringLiteral("Your high bid of $9.00 was beaten by h***r with a bid of $9.50."));

    app.announceSiteWarning(QStringLiteral("No item of eBay could be read"));
    QCOMPARE(tray.lastNotification(), QStringLiteral("No item of eBay could be read"));

    QVERIFY(!app.m_bGavelryFormLoaded());
    Q_EMIT tray.icon().activated(QSystemTrayIcon::Trigger);
    QVERIFY(app.m_bGavelryFormLoaded());
    QVERIFY(app.windows().existingMain()->isVisible());
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
