/*
 * Drives the real main form, GavelryForm, against a fake ticker window, a fake site engine, a
 * scripted prompter and a recording launcher, all passed in through AuctionDummy's services. Each
 * test builds a Fixture, writes a settings file into a temporary folder, then calls load(), which
 * creates the application object and asks its window manager for the main window. The factories
 * set in create() build the form and the ticker on demand. Tests read the results back through the
 * form's named child controls and the application's fields. They fill the auction list directly
 * with addItem() and call RefreshGrid() to redraw the grid.
 */
#include "AppError.h"
#include "AuctionDummy.h"
#include "FakeSiteEngine.h"
#include "FakeWindows.h"
#include "GavelryForm.h"
#include "ItemGrid.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Values written to the settings file. The field order matches the brace lists the tests pass, so
// {} gives everything off with the rate at index 2.
struct Settings {
    bool updateEnabled = false;
    bool tickerEnabled = false;
    bool bordered = false;
    bool topMost = false;
    int rate = 2;
};

// The real main window over a fake ticker, with the watch list written to a file first.
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Auctions.dat"));
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    QStringList log;
    // Read when the engine factory is called rather than when create() runs, so it can be set
    // before any start.
    bool engineFails = false;
    // Copied into each ticker as failLoad when the factory builds it, so it only affects tickers
    // built after it is set.
    bool tickerFails = false;
    // Destroying it tears the application down; failingStartIsReportedAndWritesNothing resets it
    // to check what teardown leaves on disk.
    std::unique_ptr<AuctionDummy> app;

    // Writes the settings as CRLF-ended Key="Value" lines with booleans as True or False, and by
    // default declares an empty item list. If the open fails, QVERIFY records the failure and
    // returns from this helper only, and the calling test goes on.
    void writeFile(const Settings& s, const QByteArray& items = "Items=\"0\"\r\n") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const auto word = [](bool value) {
            return value ? QByteArray("True") : QByteArray("False");
        };
        file.write("Version=\"1.2\"\r\nUpdate Enabled=\"" + word(s.updateEnabled) +
                   "\"\r\nUpdate Rate=\"" + QByteArray::number(s.rate) + "\"\r\nTicker Enabled=\"" +
                   word(s.tickerEnabled) + "\"\r\nTicker Bordered=\"" + word(s.bordered) +
                   "\"\r\nTicker Topmost=\"" + word(s.topMost) +
                   "\"\r\nTicker Left=\"300\"\r\nTicker Top=\"10320\"\r\nTicker Width=\"14760\"\r\n"
                   "Ticker Height=\"900\"\r\n" +
                   items);
    }

    // Builds the application over the fixture's fakes without loading any window. The window
    // factories capture this and read app when they are called, so the fixture must outlive every
    // window.
    void create() {
        AppServices services;
        services.fileName = path;
        // A fixed screen size, the same on every machine.
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [this]() -> std::unique_ptr<SiteEngine> {
            if (engineFails)
                throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
            return std::make_unique<FakeSiteEngine>();
        };
        services.prompter = &prompter;
        app = std::make_unique<AuctionDummy>(services);
        // Called whenever the main window is asked for while none is loaded, which
        // everyLoadStartsCollapsed and rateOutsideTheListFailsTheLoad rely on after unloadMain().
        app->windows().setMainFactory([this] {
            return new GavelryForm(*app, launcher, QStringLiteral("https://example.org/home"));
        });
        app->windows().setTickerFactory([this] {
            auto* ticker = new FakeTickerWindow(*app, log);
            ticker->failLoad = tickerFails;
            return ticker;
        });
    }

    // Creating the application and asking for the main window loads the form; every ticker log in
    // loadFromSettings shows the ticker loaded on the way, and shown only when enabled.
    GavelryForm& load() {
        create();
        return static_cast<GavelryForm&>(app->windows().mainWindow());
    }
    // Call only while a ticker is loaded, since the pointer from existingTicker() is dereferenced
    // as is.
    FakeTickerWindow& ticker() {
        return *static_cast<FakeTickerWindow*>(app->windows().existingTicker());
    }
    template <typename T> T* control(GavelryForm& form, const char* name) {
        return form.findChild<T*>(QString::fromLatin1(name));
    }
    // Gives each item an id one more than the current count, so items added to an empty list get
    // ids 1, 2, 3 in order. Every item has a high bid of 950, shown as $9.50, from the same bidder
    // and closing date; myBid stays blank unless given.
    void addItem(const QString& description, bool highest, bool closed,
                 const QString& myBid = QString()) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(QStringLiteral("demo"));
        item->setItemId(QString::number(app->m_objAuctions()->Count() + 1));
        item->setDescription(description);
        item->setMyBid(myBid);
        item->setHighBid(QStringLiteral("950"));
        item->setHighBidder(QStringLiteral("harbormaster"));
        item->setClosingDate(QStringLiteral("Dec 24 18:00"));
        item->setHighestBid(highest);
        item->setClosed(closed);
        app->m_objAuctions()->Add(item);
    }
};

} // namespace

class TestGavelryForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadFromSettings_data();
    void loadFromSettings();
    void borderedLoadKeepsTheTickerPlace();
    void everyLoadStartsCollapsed();
    void expandRunsTheHandlers();
    void rateOutsideTheListFailsTheLoad();
    void failingStartIsReportedAndWritesNothing();
    void tickerThatCannotLoadIsReportedOnceByItsBox();
    void layoutAndFocusOrder();
    void gridShowsTheList();
    void gridColours_data();
    void gridColours();
    void gridAfterRemoval();
    void refreshGridLoadsAClosedWindowHidden();
    void updatePreferencesSurviveARestart();
    void gotoOpensTheSelectedItem();
    void logoOpensTheHomePage();
    void closingWithTickerHiddenEndsTheProgram();
    void quitWithTickerShownWritesOnce();
};

// Each row gives the four checkbox settings and the exact calls the fake ticker logs during load,
// in order. With the ticker disabled only its load appears, whatever the border and topmost
// settings.
void TestGavelryForm::loadFromSettings_data() {
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("tickerEnabled");
    QTest::addColumn<bool>("bordered");
    QTest::addColumn<bool>("topMost");
    QTest::addColumn<QStringList>("tickerLog");
    QTest::newRow("all off: ticker loaded, hidden")
        << false << false << false << false << QStringList({u"ticker loaded"_s});
    QTest::newRow("updating on only")
        << true << false << false << false << QStringList({u"ticker loaded"_s});
    QTest::newRow("ticker enabled, bare")
        << false << true << false << false
        << QStringList({u"ticker loaded"_s, u"ticker shown"_s, u"ticker shown"_s, u"not topmost"_s,
                        u"bare"_s});
    QTest::newRow("ticker enabled, bordered")
        << false << true << true << false
        << QStringList({u"ticker loaded"_s, u"ticker shown"_s, u"ticker shown"_s, u"not topmost"_s,
                        u"bordered"_s, u"ticker shown"_s, u"not topmost"_s, u"bordered"_s});
    QTest::newRow("everything on")
        << true << true << true << true
        << QStringList({u"ticker loaded"_s, u"ticker shown"_s, u"ticker shown"_s, u"not topmost"_s,
                        u"bordered"_s, u"ticker shown"_s, u"topmost"_s, u"bordered"_s,
                        u"ticker shown"_s, u"topmost"_s, u"bordered"_s});
    QTest::newRow("bordered while disabled hides the ticker")
        << false << false << true << true << QStringList({u"ticker loaded"_s});
}

// One load must show the settings in every box, mirror them into the application object and leave
// both windows loaded with a reference count of 2. Every row writes rate 2, the "Every Minute"
// entry.
void TestGavelryForm::loadFromSettings() {
    QFETCH(bool, updateEnabled);
    QFETCH(bool, tickerEnabled);
    QFETCH(bool, bordered);
    QFETCH(bool, topMost);
    Fixture f;
    f.writeFile({updateEnabled, tickerEnabled, bordered, topMost, 2});
    GavelryForm& form = f.load();
    QTEST(f.log, "tickerLog");
    QVERIFY(f.app->m_bGavelryFormLoaded());
    QVERIFY(f.app->m_bAuctionTickerLoaded());
    QCOMPARE(f.app->refCount(), 2);
    QCOMPARE(f.ticker().visible, tickerEnabled);
    QCOMPARE(f.control<QCheckBox>(form, "UpdateEnabled")->isChecked(), updateEnabled);
    QCOMPARE(f.control<QCheckBox>(form, "TickerEnabled")->isChecked(), tickerEnabled);
    QCOMPARE(f.control<QCheckBox>(form, "TickerBordered")->isChecked(), bordered);
    QCOMPARE(f.control<QCheckBox>(form, "TickerTopmost")->isChecked(), topMost);
    QCOMPARE(f.control<QComboBox>(form, "UpdateRate")->currentIndex(), 2);
    QCOMPARE(f.control<QComboBox>(form, "UpdateRate")->currentText(),
             QStringLiteral("Every Minute"));
    QCOMPARE(f.app->m_bUpdateEnabled(), updateEnabled);
    QCOMPARE(f.app->m_bTickerEnabled(), tickerEnabled);
}

void TestGavelryForm::borderedLoadKeepsTheTickerPlace() {
    Fixture f;
    f.writeFile({false, true, true, false, 2});
    f.load();
    // The bordered handler shifted the ticker by 320 and 365 twips; the load put it back.
    QCOMPARE(f.ticker().Top(), 222);
    QCOMPARE(f.ticker().Height(), 333);
}

// A form loaded again after unloadMain() must come up collapsed with its preferences disabled,
// though the form before it was left expanded; the rate still comes from the settings, index 3
// here.
void TestGavelryForm::everyLoadStartsCollapsed() {
    Fixture f;
    f.writeFile({true, true, true, true, 3});
    GavelryForm& form = f.load();
    form.ShowButton_Click();
    QCOMPARE(form.outerHeightTwips(), GavelryForm::kExpandedHeight);
    f.app->windows().unloadMain();
    f.ticker().visible = true; // the ticker keeps the program running
    GavelryForm& again = static_cast<GavelryForm&>(f.app->windows().mainWindow());
    QVERIFY(f.control<QPushButton>(again, "ShowButton")->isVisibleTo(&again));
    QVERIFY(!f.control<QPushButton>(again, "HideButton")->isVisibleTo(&again));
    for (const char* name : {"UpdateEnabled", "TickerEnabled", "TickerBordered", "TickerTopmost"})
        QVERIFY2(!f.control<QCheckBox>(again, name)->isEnabled(), name);
    QVERIFY(!f.control<QComboBox>(again, "UpdateRate")->isEnabled());
    QCOMPARE(again.outerHeightTwips(), GavelryForm::kCollapsedHeight);
    QCOMPARE(f.control<QComboBox>(again, "UpdateRate")->currentIndex(), 3);
}

// With updating on and the ticker off, expanding enables the rate list and the ticker box but
// keeps the ticker's own options disabled, and puts the focus on the update box.
void TestGavelryForm::expandRunsTheHandlers() {
    Fixture f;
    f.writeFile({true, false, true, false, 2});
    GavelryForm& form = f.load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ShowButton_Click();
    QVERIFY(!f.control<QPushButton>(form, "ShowButton")->isVisibleTo(&form));
    QVERIFY(f.control<QPushButton>(form, "HideButton")->isVisibleTo(&form));
    QVERIFY(f.control<QCheckBox>(form, "TickerEnabled")->isEnabled());
    QVERIFY(!f.control<QCheckBox>(form, "TickerBordered")->isEnabled());
    QVERIFY(!f.control<QCheckBox>(form, "TickerTopmost")->isEnabled());
    QVERIFY(f.control<QComboBox>(form, "UpdateRate")->isEnabled());
    QCOMPARE(form.focusWidget(), f.control<QCheckBox>(form, "UpdateEnabled"));
    QCOMPARE(form.outerHeightTwips(), GavelryForm::kExpandedHeight);
    // Frame2 holds the preferences: expanded, the window must reach below it; collapsed, it must
    // stop at its top.
    const auto* preferences = f.control<QGroupBox>(form, "Frame2");
    QVERIFY(form.height() > preferences->geometry().bottom());
    form.HideButton_Click();
    QVERIFY(!f.control<QComboBox>(form, "UpdateRate")->isEnabled());
    QCOMPARE(form.outerHeightTwips(), GavelryForm::kCollapsedHeight);
    // This platform draws no frame: the collapsed window still ends above the preferences.
    QVERIFY(form.height() <= preferences->geometry().top());
}

// Rate -1 leaves the list with no entry selected and the load goes on. Index 5 lies past the list,
// so the next load throws InvalidPropertyValue and leaves no main window loaded.
void TestGavelryForm::rateOutsideTheListFailsTheLoad() {
    Fixture f;
    f.writeFile({true, false, false, false, -1});
    GavelryForm& form = f.load();
    QCOMPARE(f.control<QComboBox>(form, "UpdateRate")->currentIndex(), -1);
    QCOMPARE(f.app->m_nUpdateRateIndex(), -1);
    f.ticker().visible = true; // keeps the application object loaded
    f.app->windows().unloadMain();
    f.app->set_m_nUpdateRateIndex(5);
    try {
        f.app->windows().mainWindow();
        QFAIL("the load must fail");
    } catch (const AppError& error) {
        QCOMPARE(error.number(), AppError::InvalidPropertyValue);
    }
    QVERIFY(!f.app->m_bGavelryFormLoaded());
    QVERIFY(!f.app->windows().existingMain());
}

// The ticker was closed while the main window stayed; switching it on again finds that it
// cannot load. The box's handler lets no error out, and the count is as it was.
void TestGavelryForm::tickerThatCannotLoadIsReportedOnceByItsBox() {
    Fixture f;
    f.writeFile({true, true, false, false, 2});
    GavelryForm& form = f.load();
    // Shown and expanded so the TickerEnabled box is enabled, since QAbstractButton::click() does
    // nothing on a disabled button.
    form.Show();
    form.ShowButton_Click();
    f.app->windows().unloadTicker();
    f.tickerFails = true;
    auto* enabled = f.control<QCheckBox>(form, "TickerEnabled");
    enabled->click();
    QVERIFY(!enabled->isChecked());
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Run-time error '424':\n\nObject required"));
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    QCOMPARE(f.app->refCount(), 1);
}

// With no settings file and no window loaded, a start whose engine factory throws must return
// false after one prompt titled Gavelry. Destroying the application afterwards must not create the
// settings file.
void TestGavelryForm::failingStartIsReportedAndWritesNothing() {
    Fixture f;
    f.engineFails = true;
    f.create();
    QVERIFY(!GavelryForm::StartProgram(*f.app));
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Run-time error '424':\n\nObject required"));
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Gavelry"));
    f.app.reset();
    QVERIFY(!QFile::exists(f.path));
}

// Uses the default settings. Geometry is in pixels at 15 twips each, so the 708 pixel width is
// 10620 twips.
void TestGavelryForm::layoutAndFocusOrder() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    QCOMPARE(form.windowTitle(), QStringLiteral("Norvane Gavelry"));
    // 15 twips to a pixel at the offscreen platform's 96 dpi.
    QCOMPARE(f.control<ItemGrid>(form, "ItemGrid")->geometry(), QRect(16, 80, 673, 153));
    QCOMPARE(f.control<QPushButton>(form, "Goto")->geometry(), QRect(608, 272, 81, 25));
    QCOMPARE(f.control<QComboBox>(form, "UpdateRate")->geometry(), QRect(40, 40, 233, 21));
    QCOMPARE(form.width(), 708);
    for (const QCheckBox* box : form.findChildren<QCheckBox*>())
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
    const char* order[] = {
        "ItemGrid",   "Add",           "Edit",          "Remove",         "Goto",
        "HideButton", "ShowButton",    "TickerEnabled", "TickerBordered", "UpdateEnabled",
        "UpdateRate", "TickerTopmost", "Quit"};
    // For each neighbouring pair, walks the focus chain on from the first widget, skipping its own
    // descendants and any widget that takes no focus, and expects the next one reached to be the
    // second.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget* previous = form.findChild<QWidget*>(QString::fromLatin1(order[i - 1]));
        QWidget* next = previous->nextInFocusChain();
        while (previous->isAncestorOf(next) || next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), QString::fromLatin1(order[i]));
    }
    // Every command button shows only an icon, with a non-empty tool tip that equals its
    // accessible name, so it is still named without text.
    for (const char* name : {"Add", "Edit", "Remove", "Goto", "Quit", "HideButton", "ShowButton"}) {
        const auto* button = f.control<QPushButton>(form, name);
        QVERIFY2(button->text().isEmpty() && !button->icon().isNull(), name);
        QVERIFY2(!button->toolTip().isEmpty() && button->toolTip() == button->accessibleName(),
                 name);
    }
}

void TestGavelryForm::gridShowsTheList() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    ItemGrid& grid = form.grid();
    // An empty list still shows one blank data row under the header, and that row is selected.
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.RowSel(), 1);
    const QStringList headers = {u""_s,         u"Description"_s, u"Closes"_s,
                                 u"Your Bid"_s, u"High Bid"_s,    u"High Bidder"_s};
    for (int column = 0; column <= 5; ++column)
        QCOMPARE(grid.TextMatrix(0, column), headers[column]);
    QCOMPARE(grid.ColWidth(1), 4755); // 4750 twips, to the nearest pixel
    QCOMPARE(grid.ColWidth(0), 15);   // 10 twips: one pixel, in effect hidden
    // Three items: one leading and open, one leading and closed with no bid of its own, and one
    // outbid with a bid of 5. The first description's outer spaces are trimmed for display.
    f.addItem(QStringLiteral("  Brass lantern  "), true, false, QStringLiteral("2500"));
    f.addItem(QStringLiteral("Oak desk"), true, true);
    f.addItem(QStringLiteral("Teak sideboard"), false, false, QStringLiteral("5"));
    // After a refresh the selection moves to the last data row, 3, and the current column to 5.
    form.RefreshGrid();
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE(grid.RowSel(), 3);
    QCOMPARE(grid.Col(), 5);
    QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("Brass lantern"));
    QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("Dec 24 18:00"));
    // Bids are stored in cents: 2500 shows as $25.00, 950 as $9.50 and 5 as $0.05. An empty bid
    // stays empty.
    QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("$25.00"));
    QCOMPARE(grid.TextMatrix(1, 4), QStringLiteral("$9.50"));
    QCOMPARE(grid.TextMatrix(1, 5), QStringLiteral("harbormaster"));
    QCOMPARE(grid.TextMatrix(2, 3), QString());
    QCOMPARE(grid.TextMatrix(3, 3), QStringLiteral("$0.05"));
    QCOMPARE(grid.TextMatrix(1, 0), QString());
    // Each row tells how its page was last read.
    QCOMPARE(grid.CellToolTip(1, 1), QStringLiteral("Not read since Gavelry started."));
    // Item() counts from 1, so Item(2) is the desk, and its grid row 2 must carry the error text
    // from that read.
    f.app->m_objAuctions()->Item(2)->setLastRead(ReadOutcome::of(
        false, true, 0, QStringLiteral("Connection refused"), QDateTime(QDate(2026, 12, 16), {})));
    form.RefreshGrid();
    QVERIFY(grid.CellToolTip(2, 4).contains(QStringLiteral("Connection refused")));
    // Amounts in the currency the item's page showed; the closing cell tells when it closes.
    const auto lamp = f.app->m_objAuctions()->Item(1);
    lamp->setCurrency(QStringLiteral("EUR"));
    lamp->setEnds(QDateTime::currentDateTime().addSecs(270));
    form.RefreshGrid();
    // Only the symbol changes with the currency code; the amounts are the same cents as before.
    QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("€25.00"));
    QCOMPARE(grid.TextMatrix(1, 4), QStringLiteral("€9.50"));
    QCOMPARE(grid.TextMatrix(1, 2), QStringLiteral("Dec 24 18:00"));
    QVERIFY2(grid.CellToolTip(1, 2).contains(QStringLiteral(", in 4 min")),
             qPrintable(grid.CellToolTip(1, 2)));
    // The column is narrow: its tool tip shows the whole closing date first.
    const QString longDate =
        QStringLiteral("Thursday, 24 December 2026 18:00:00 Central European Time");
    // Checked without a refresh: row 1's tool tip leads with the long date, and row 2 still leads
    // with its short date.
    lamp->setClosingDate(longDate);
    QVERIFY(grid.CellToolTip(1, 2).startsWith(longDate + u'\n'));
    QCOMPARE(grid.CellToolTip(2, 2).section(u'\n', 0, 0), QStringLiteral("Dec 24 18:00"));
    // A row the user picks is the one RowSel gives, until the next refresh.
    QTRY_COMPARE(grid.currentIndex().row(), 2);
    grid.selectDataRow(1);
    QCOMPARE(grid.RowSel(), 1);
    form.RefreshGrid();
    QTRY_COMPARE(grid.currentIndex().row(), 2);
    QCOMPARE(grid.RowSel(), 3);
}

// Each row sets the item's two flags and the foreground colour expected in every data column. An
// outbid item is red whether or not it has closed, and 0 is the default colour.
void TestGavelryForm::gridColours_data() {
    QTest::addColumn<bool>("highest");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("outbid, open: red") << false << false << quint32(0x0000FF);
    QTest::newRow("outbid, closed: red wins") << false << true << quint32(0x0000FF);
    QTest::newRow("highest, closed: cyan") << true << true << quint32(0xFFFF00);
    QTest::newRow("highest, open: default") << true << false << quint32(0);
}

void TestGavelryForm::gridColours() {
    QFETCH(bool, highest);
    QFETCH(bool, closed);
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    f.addItem(QStringLiteral("Lot"), highest, closed);
    form.RefreshGrid();
    for (int column = 1; column <= 5; ++column)
        QTEST(form.grid().CellForeColor(1, column), "colour");
    QCOMPARE(form.grid().CellForeColor(1, 0), quint32(0));
}

// Removal renumbers the rows: removing item 2 of three moves Three up to row 2. Emptying the list
// leaves the single blank row with default colours.
void TestGavelryForm::gridAfterRemoval() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    for (const char* name : {"One", "Two", "Three"})
        f.addItem(QString::fromLatin1(name), false, false);
    form.RefreshGrid();
    f.app->m_objAuctions()->Remove(2);
    form.RefreshGrid();
    QCOMPARE(form.grid().Rows(), 3);
    QCOMPARE(form.grid().TextMatrix(2, 1), QStringLiteral("Three"));
    while (f.app->m_objAuctions()->Count() > 0)
        f.app->m_objAuctions()->Remove(1);
    form.RefreshGrid();
    QCOMPARE(form.grid().Rows(), 2);
    for (int column = 1; column <= 5; ++column) {
        QCOMPARE(form.grid().TextMatrix(1, column), QString());
        QCOMPARE(form.grid().CellForeColor(1, column), quint32(0));
    }
}

// Calling RefreshGrid through MainWindowApi while only the ticker is loaded must load the main
// form without showing it, which brings the count to 2.
void TestGavelryForm::refreshGridLoadsAClosedWindowHidden() {
    Fixture f;
    f.writeFile({});
    f.create();
    f.app->windows().tickerWindow();
    MainWindowApi::in(f.app->windows()).RefreshGrid();
    QVERIFY(f.app->m_bGavelryFormLoaded());
    QVERIFY(!f.app->windows().existingMain()->isVisible());
    QCOMPARE(f.app->refCount(), 2);
}

// Rate and update choices made on the form reach the application at once, are written by
// ExitProgram and come back on a fresh load. The rate list keeps its index while disabled.
void TestGavelryForm::updatePreferencesSurviveARestart() {
    Fixture f;
    f.writeFile({true, false, false, false, 2});
    GavelryForm& form = f.load();
    form.ShowButton_Click();
    auto* enabled = f.control<QCheckBox>(form, "UpdateEnabled");
    auto* rate = f.control<QComboBox>(form, "UpdateRate");
    QCOMPARE(rate->itemData(4).toInt(), 32767);
    rate->setCurrentIndex(3);
    QCOMPARE(f.app->m_nUpdateRateIndex(), 3);
    enabled->click();
    QVERIFY(!f.app->m_bUpdateEnabled());
    QVERIFY(!rate->isEnabled());
    QCOMPARE(rate->currentIndex(), 3);
    enabled->click();
    QVERIFY(f.app->m_bUpdateEnabled());
    QVERIFY(rate->isEnabled());
    // The third click leaves updating off, so the saved file holds it off with rate 3.
    enabled->click();
    f.app->ExitProgram();

    Fixture restarted;
    // QFile::copy will not replace an existing file, so the target is removed first.
    QFile::remove(restarted.path);
    QVERIFY(QFile::copy(f.path, restarted.path));
    GavelryForm& again = restarted.load();
    QCOMPARE(restarted.control<QComboBox>(again, "UpdateRate")->currentText(),
             QStringLiteral("Every 30 Seconds"));
    QVERIFY(!restarted.control<QCheckBox>(again, "UpdateEnabled")->isChecked());
    // The box's handler did not run at load; the list stays disabled after an expand.
    again.ShowButton_Click();
    QVERIFY(!restarted.control<QComboBox>(again, "UpdateRate")->isEnabled());
}

// With no items Goto opens nothing. Once two items are listed the selection sits on the last row,
// so both clicks open item 2 at the fake engine's address.
void TestGavelryForm::gotoOpensTheSelectedItem() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    form.Goto_Click();
    QVERIFY(f.launcher.opened.isEmpty());
    f.addItem(QStringLiteral("One"), true, false);
    f.addItem(QStringLiteral("Two"), true, false);
    form.RefreshGrid();
    form.Goto_Click();
    form.Goto_Click();
    QCOMPARE(f.launcher.opened, QStringList({u"fake://demo/2"_s, u"fake://demo/2"_s}));
}

void TestGavelryForm::logoOpensTheHomePage() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("Logo")), Qt::LeftButton);
    QCOMPARE(f.launcher.opened, QStringList({u"https://example.org/home"_s}));
}

// Closing the form while the ticker is hidden must end the program once and unload the ticker.
void TestGavelryForm::closingWithTickerHiddenEndsTheProgram() {
    Fixture f;
    f.writeFile({});
    GavelryForm& form = f.load();
    form.show();
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    form.close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    QVERIFY(QFile::exists(f.path));
}

// With the ticker shown, Quit alone must end the program and drop the count to 0. The file is
// deleted beforehand, so finding it afterwards proves that Quit wrote it.
void TestGavelryForm::quitWithTickerShownWritesOnce() {
    Fixture f;
    f.writeFile({false, true, false, false, 2});
    GavelryForm& form = f.load();
    QVERIFY(f.ticker().visible);
    QVERIFY(QFile::remove(f.path));
    QSignalSpy ended(f.app.get(), &AuctionDummy::programEnded);
    QTest::mouseClick(f.control<QPushButton>(form, "Quit"), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(f.app->refCount(), 0);
    QVERIFY(QFile::exists(f.path));
}

QTEST_MAIN(TestGavelryForm)
#include "tst_gavelryform.moc"
