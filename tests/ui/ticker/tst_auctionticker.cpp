/*
 * Drives the ticker strip and the main window as real widgets against a watch file in a temporary
 * directory. It checks window flags, placement in twips, marquee size, the border and topmost
 * settings, text refresh and requeue, and what happens when either window closes or the main
 * window cannot load. Each test builds a Fixture, which saves two items and the given settings,
 * then lets the app create both windows from factories on first use. The screen is 15360 by 11520
 * twips, which is 1024 by 768 pixels at 15 twips each, so expected pixel sizes are twips divided
 * by 15.
 */
#include "AuctionDummy.h"
#include "AuctionTicker.h"
#include "FakeSiteEngine.h"
#include "GavelryForm.h"
#include "Marquee.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "WatchListFile.h"

#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The real two windows on the offscreen platform (96 dpi, no window frames).
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    std::unique_ptr<AuctionDummy> app;

    // place: left, top, width and height as the file stores them, when given.
    explicit Fixture(const WatchSettings& settings, const QList<int>& place = {}) {
        // The strip is stored 1200 twips above the screen's bottom and 600 twips narrower than the
        // screen, giving top 10320 and width 14760. Left and height keep what the settings hold,
        // which the tests below expect to be 300 and 900.
        WatchSettings stored = settings;
        stored.m_nTop = 11520 - 1200;
        stored.m_nWidth = 15360 - 600;
        // Only a full four-value place replaces the derived one; an empty or shorter list leaves
        // it as computed above.
        if (place.size() == 4) {
            stored.m_nLeft = place[0];
            stored.m_nTop = place[1];
            stored.m_nWidth = place[2];
            stored.m_nHeight = place[3];
        }
        AuctionCollection items;
        for (const char* name : {"Brass lantern", "Oak desk"}) {
            auto item = std::make_shared<AuctionItem>();
            item->setDescription(QString::fromLatin1(name));
            // The bid is held in cents, so 950 shows as $9.50. Both items are marked as holding
            // the highest bid.
            item->setHighBid(QStringLiteral("950"));
            item->setHighBidder(QStringLiteral("harbormaster"));
            item->setHighestBid(true);
            items.Add(item);
        }
        // The file is written before the app exists, so the services below point at a file that
        // already holds these settings and both items.
        WatchListFile::SaveAuctions(path, stored, items);
        AppServices services;
        services.fileName = path;
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [] { return std::make_unique<FakeSiteEngine>(); };
        services.prompter = &prompter;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory(
            [this] { return new GavelryForm(*app, launcher, QString()); });
        app->windows().setTickerFactory([this] { return new AuctionTicker(*app); });
    }

    // Both accessors go through the app's window manager, so the first call builds the window from
    // its factory. The static casts hold only because the factories build exactly these two types.
    GavelryForm& main() { return static_cast<GavelryForm&>(app->windows().mainWindow()); }
    AuctionTicker& ticker() { return static_cast<AuctionTicker&>(app->windows().tickerWindow()); }
    QCheckBox* box(const char* name) {
        return main().findChild<QCheckBox*>(QString::fromLatin1(name));
    }
};

WatchSettings withTicker(bool enabled, bool bordered, bool topMost = false) {
    WatchSettings settings;
    settings.m_bTickerEnabled = enabled;
    settings.m_bTickerBordered = bordered;
    settings.m_bTickerTopMost = topMost;
    return settings;
}

} // namespace

class TestAuctionTicker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultStrip();
    void marqueeHeightFollowsTheSetting_data();
    void marqueeHeightFollowsTheSetting();
    void borderedBoxShiftsTheStrip();
    void framesAndTopmostKeepThePlace();
    void textAndRequeue();
    void hiddenTickerBuildsNoText();
    void storedPlaceIsKeptOnTheScreens_data();
    void storedPlaceIsKeptOnTheScreens();
    void clickShowsTheMainWindow();
    void clickWhoseMainWindowCannotLoadIsReportedOnce();
    void closingTheMainWindowWithTickerShownKeepsRunning();
    void closingTheMainWindowWithTickerHiddenEndsTheProgram();
};

void TestAuctionTicker::defaultStrip() {
    Fixture f(withTicker(true, true));
    f.main().Show();
    AuctionTicker& ticker = f.ticker();
    QCOMPARE(ticker.windowTitle(), QStringLiteral("Norvane Gavelry Ticker"));
    // Once the window system has framed it, the outer rectangle is the stored one again.
    QTRY_COMPARE(ticker.outerTwips(), QRect(300, 10320, 14760, 900));
    QVERIFY(ticker.isVisible());
    QVERIFY(ticker.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!ticker.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!ticker.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // 984 is 14760 twips over 15. The height of 36 is 900 less the 365 twips the border takes, 535
    // twips, rounded to whole pixels.
    QTRY_COMPARE(ticker.marquee().geometry(), QRect(0, 0, 984, 36)); // 535 twips high
}

void TestAuctionTicker::marqueeHeightFollowsTheSetting_data() {
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<int>("marqueeHeight");
    // 1635 is 2000 less the border's 365 twips. Integer division gives 109 pixels bordered and 133
    // bare.
    QTest::newRow("bordered: 365 twips shorter") << true << 1635 / 15;
    QTest::newRow("bare: the whole height") << false << 2000 / 15;
}

void TestAuctionTicker::marqueeHeightFollowsTheSetting() {
    QFETCH(bool, bordered);
    Fixture f(withTicker(true, bordered));
    // The main window is created but never shown, yet the ticker still reaches its stored height
    // of 900.
    f.main();
    QTRY_COMPARE(f.ticker().Height(), 900);
    f.ticker().setHeight(2000);
    QTEST(f.ticker().marquee().height(), "marqueeHeight");
    // Only the height follows the setting; the width stays 14760 twips, which is 984 pixels.
    QCOMPARE(f.ticker().marquee().width(), 984);
}

void TestAuctionTicker::borderedBoxShiftsTheStrip() {
    Fixture f(withTicker(true, false));
    GavelryForm& main = f.main();
    main.ShowButton_Click();
    QTRY_COMPARE(f.ticker().Height(), 900);
    QCOMPARE(f.ticker().Top(), 10320);
    // The window stands on whole pixels: 15 twips each here.
    const auto snapped = [](int twips) { return (twips * 2 + 15) / 30 * 15; };
    // Checking the box on a bare strip moves its top up 320 twips and adds 365 to its height, both
    // snapped to pixels. Unchecking returns exactly to 10320 and 900 and leaves the window
    // frameless again.
    f.box("TickerBordered")->click();
    QTRY_COMPARE(f.ticker().Top(), snapped(10320 - 320));
    QTRY_COMPARE(f.ticker().Height(), snapped(900 + 365));
    QVERIFY(f.ticker().bordered());
    f.box("TickerBordered")->click();
    QTRY_COMPARE(f.ticker().Height(), 900);
    QCOMPARE(f.ticker().Top(), 10320);
    QVERIFY(!f.ticker().bordered());
    QVERIFY(f.ticker().windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestAuctionTicker::framesAndTopmostKeepThePlace() {
    Fixture f(withTicker(true, true, true));
    f.main();
    AuctionTicker& ticker = f.ticker();
    QTRY_COMPARE(ticker.Height(), 900);
    QVERIFY(ticker.topMost());
    QVERIFY(ticker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The outer place in twips, frame included, must stay the same through a border change and
    // then a topmost change, although each one alters the window flags.
    const QRect place = ticker.outerTwips();
    ticker.setBordered(false);
    QTRY_COMPARE(ticker.outerTwips(), place);
    QVERIFY(ticker.topMost());
    QVERIFY(ticker.isVisible());
    ticker.setTopMost(false);
    QTRY_COMPARE(ticker.outerTwips(), place);
    QVERIFY(!ticker.bordered());
    QVERIFY(!ticker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestAuctionTicker::textAndRequeue() {
    Fixture f(withTicker(true, true));
    f.main();
    AuctionTicker& ticker = f.ticker();
    QCOMPARE(ticker.marquee().Text(), ticker.tickerText().text());
    QCOMPARE(ticker.marquee().scrollState().queued(), ticker.tickerText().text());
    // Brass lantern (13 characters) is centred against its 31-character price line. The difference
    // of 18 splits into 9 spaces on each side, so the line starts with 9 spaces.
    QVERIFY(
        ticker.tickerText().text().startsWith(QString(9, u' ') + QStringLiteral("Brass lantern")));
    // Remove(1) takes out Brass lantern, as the refreshed text checked below shows.
    f.app->m_objAuctions()->Remove(1);
    ticker.Marquee_FinishedDisplay();
    // The queue takes the lines of the last refresh, not the list of the moment.
    QVERIFY(ticker.marquee().scrollState().queued()->contains(QStringLiteral("Brass lantern")));
    ticker.RefreshTicker();
    QVERIFY(!ticker.marquee().Text().contains(QStringLiteral("Brass lantern")));
}

// With the ticker disabled its text is never needed: a very large list costs nothing there.
void TestAuctionTicker::hiddenTickerBuildsNoText() {
    Fixture f(withTicker(false, true));
    f.main();
    AuctionTicker& ticker = f.ticker();
    QVERIFY(!ticker.isVisible());
    ticker.RefreshTicker();
    QVERIFY(ticker.tickerText().text().trimmed().isEmpty());
    QVERIFY(ticker.marquee().Text().trimmed().isEmpty());
    // Showing the ticker builds its text from the current list, which the hidden refresh above did
    // not do.
    ticker.Show();
    QVERIFY(ticker.marquee().Text().contains(QStringLiteral("Brass lantern")));
}

void TestAuctionTicker::storedPlaceIsKeptOnTheScreens_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("kept");
    // The rows give worked cases in twips. A size beyond the screen is cut to the screen with that
    // edge moved to 0. A place off every screen goes to left 0 and top 11520 - 900 = 10620. A
    // width or height below 365 becomes 365.
    QTest::newRow("on the screen: unchanged")
        << QList<int>{300, 10320, 14760, 900} << QList<int>{300, 10320, 14760, 900};
    QTest::newRow("wider than any screen")
        << QList<int>{300, 10320, 2147483647, 900} << QList<int>{0, 10320, 15360, 900};
    QTest::newRow("taller than any screen")
        << QList<int>{300, 100, 14760, 2147483647} << QList<int>{300, 0, 14760, 11520};
    QTest::newRow("on a screen that is gone")
        << QList<int>{-40000, 90000, 14760, 900} << QList<int>{0, 10620, 14760, 900};
    QTest::newRow("no size at all")
        << QList<int>{300, 10320, -5, 0} << QList<int>{300, 10320, 365, 365};
}

void TestAuctionTicker::storedPlaceIsKeptOnTheScreens() {
    QFETCH(QList<int>, stored);
    Fixture f(withTicker(true, false), stored);
    f.main();
    // The kept place is read from the app's settings after loading, not from the window.
    const QList<int> kept{f.app->m_nLeft(), f.app->m_nTop(), f.app->m_nWidth(), f.app->m_nHeight()};
    QTEST(kept, "kept");
}

void TestAuctionTicker::clickShowsTheMainWindow() {
    Fixture f(withTicker(true, true));
    f.main().Show();
    f.ticker();
    f.app->windows().unloadMain();
    QVERIFY(!f.app->m_bGavelryFormLoaded());
    QVERIFY(f.app->m_bLoaded());
    // The main window was unloaded while the ticker kept the app loaded. The marquee's click must
    // load it again and show it.
    Q_EMIT f.ticker().marquee().Click();
    QVERIFY(f.app->m_bGavelryFormLoaded());
    QVERIFY(f.app->windows().existingMain()->isVisible());
}

// No error leaves the click's handler: the main window that cannot load is reported once, and
// the program goes on with the ticker alone until that closes too.
void TestAuctionTicker::clickWhoseMainWindowCannotLoadIsReportedOnce() {
    Fixture f(withTicker(true, true));
    f.main().Show();
    f.ticker();
    f.app->windows().unloadMain();
    f.app->set_m_nUpdateRateIndex(5); // the main window's load now fails
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    Q_EMIT f.ticker().marquee().Click();
    // The failure is shown exactly once, with a run-time error's wording. The app stays alive on
    // the ticker's single reference.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].text,
             QStringLiteral("Run-time error '380':\n\nInvalid property value"));
    QVERIFY(!f.app->m_bGavelryFormLoaded());
    QCOMPARE(f.app->refCount(), 1);
    // The file is deleted first, so its reappearance proves that ending the program, when the last
    // reference goes, writes it again.
    QVERIFY(QFile::remove(f.path));
    f.app->windows().unloadTicker();
    QCOMPARE(f.app->refCount(), 0);
    QCOMPARE(ended.count(), 1);
    QVERIFY(QFile::exists(f.path));
}

void TestAuctionTicker::closingTheMainWindowWithTickerShownKeepsRunning() {
    Fixture f(withTicker(true, true));
    f.main().Show();
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    f.main().close();
    QCOMPARE(ended.count(), 0);
    QCOMPARE(f.app->refCount(), 1);
    // The ticker's final place must be what the saved file holds, together with both items, once
    // closing the ticker ends the program.
    f.ticker().setOuterTwips({450, 9000, 12000, 1200});
    f.ticker().close();
    QCOMPARE(ended.count(), 1);
    WatchSettings stored;
    AuctionCollection items;
    QCOMPARE(WatchListFile::LoadAuctions(f.path, stored, items),
             WatchListFile::LoadResult::Complete);
    QCOMPARE(QRect(stored.m_nLeft, stored.m_nTop, stored.m_nWidth, stored.m_nHeight),
             QRect(450, 9000, 12000, 1200));
    QCOMPARE(items.Count(), 2);
}

void TestAuctionTicker::closingTheMainWindowWithTickerHiddenEndsTheProgram() {
    Fixture f(withTicker(false, true));
    f.main().Show();
    QVERIFY(!f.ticker().isVisible());
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    // With the ticker disabled, closing the main window alone ends the program and leaves the
    // ticker unloaded.
    f.main().close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
}

QTEST_MAIN(TestAuctionTicker)
#include "tst_auctionticker.moc"
