/*
 * Qt Test suite for the main window's Add, Edit Bid and Remove commands. It runs against the real
 * main window and a fake ticker, with lot pages served by an in-process HTTP server. Each test
 * builds a Fixture, which points the application at a temporary data file, a scripted prompter and
 * two demo sites (one on the live server, one on a refused port), then clears the window log.
 * Tests drive the add dialog through setRunDialog and answer input and confirmation boxes from the
 * prompter's queues. They then check the collection, the grid, the boxes shown and the log.
 */
#include "AuctionDummy.h"
#include "AuctionItemForm.h"
#include "BrowserProfiles.h"
#include "FakeWindows.h"
#include "GavelryForm.h"
#include "HttpPageFetcher.h"
#include "HttpServer.h"
#include "ItemCommands.h"
#include "ItemGrid.h"
#include "JsonSiteEngine.h"
#include "Money.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "TestSites.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The real main window and commands over a fake ticker, reading lots from an in-process server.
struct Fixture {
    // Holds the data file; it is removed when the fixture goes out of scope.
    QTemporaryDir dir;
    HttpServer server;
    // Lot pages by lot number. The route reads them at request time, so a test can add pages after
    // construction.
    QHash<QByteArray, QByteArray> pages;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    QStringList log;
    quint16 closedPort = 0;
    std::unique_ptr<AuctionDummy> app;
    GavelryForm* form = nullptr;

    explicit Fixture(bool withTicker = true) {
        server.listen();
        server.route("/lot/", [this](const HttpServer::Request& request) {
            HttpServer::Response response;
            // mid(5) strips "/lot/", so /lot/7 looks up key "7". A missing lot gets a page without
            // a title, which the "page without description" row expects to be reported as no page.
            response.body = pages.value(request.path.mid(5), "<html>no such lot</html>");
            return response;
        });
        // Port with no listener, used by the "gone" site so that its lots cannot be reached.
        closedPort = refusingPort();
        AppServices services;
        services.fileName = dir.filePath(QStringLiteral("Auctions.dat"));
        services.screenSizeTwips = [] { return QSize(15360, 11520); };
        services.createEngine = [this] {
            // Two sites: demo on the live server and gone on the refused port. Both ports are
            // known before the application calls this.
            return engineWith({demoSiteJson(server.port()), demoSiteJson(closedPort, "gone")});
        };
        services.createFetcher = [] { return std::make_unique<HttpPageFetcher>(); };
        services.prompter = &prompter;
        app = std::make_unique<AuctionDummy>(services);
        app->windows().setMainFactory(
            [this] { return new GavelryForm(*app, launcher, QString()); });
        app->windows().setTickerFactory([this] { return new FakeTickerWindow(*app, log); });
        // The factory set just above makes a GavelryForm, so the cast holds.
        form = static_cast<GavelryForm*>(&app->windows().mainWindow());
        if (!withTicker) {
            form->Show(); // a hidden main window would go with the ticker
            app->windows().unloadTicker();
        }
        // Drops the entries logged while the windows loaded, so each test's log holds only its own
        // actions.
        log.clear();
    }

    // port 0 means the live server; pass closedPort for an address that nothing answers.
    QString lotAddress(const QByteArray& lot, quint16 port = 0) const {
        return QStringLiteral("http://127.0.0.1:%1/lot/%2")
            .arg(port ? port : server.port())
            .arg(QString::fromLatin1(lot));
    }
    std::shared_ptr<AuctionItem> addItem(const QString& description, const QString& myBid = {},
                                         const QString& highBid = QStringLiteral("1000")) {
        auto item = std::make_shared<AuctionItem>();
        item->setSource(QStringLiteral("demo"));
        // The id is the count plus one, so items added in turn get ids 1, 2, 3.
        item->setItemId(QString::number(app->m_objAuctions()->Count() + 1));
        item->setDescription(description);
        item->setMyBid(myBid);
        item->setHighBid(highBid);
        // HighestBid comes from the two cents strings; the edit test's 1500 against 2000 gives
        // false.
        item->setHighestBid(Money::HighestBidder(myBid, highBid));
        app->m_objAuctions()->Add(item);
        form->RefreshGrid();
        QCoreApplication::processEvents(); // the selection follows the refresh
        return item;
    }
    // Opens the add dialog and answers it: the address and bid typed, then OK.
    bool dialogOk(const QString& address, const QString& bid) {
        bool closed = false;
        // Replaces the dialog's own run: it types the address and bid, clicks OK and records
        // whether the dialog closed.
        form->commands().setRunDialog([&](AuctionItemForm& dialog) {
            dialog.show();
            dialog.Location()->setEditText(address);
            dialog.Bid()->setText(bid);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OkButton")),
                              Qt::LeftButton);
            // A dialog still visible means a message stopped the add.
            closed = !dialog.isVisible();
            // What the user typed stays after a message.
            if (!closed &&
                (dialog.Location()->currentText() != address || dialog.Bid()->text() != bid))
                closed = true;
        });
        form->Add_Click();
        return closed;
    }
};

} // namespace

class TestItemCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogDesign();
    void addPaths_data();
    void addPaths();
    void addedItemIsTheLastRow();
    void browserAddressesFillTheList();
    void cancelAddsNothing();
    void edit_data();
    void edit();
    void editOnNoSelectionDoesNothing();
    void removeTheMiddleOfThree();
    void everyChangeIsWrittenAtOnce();
    void removeCancelled();
    void removeWithoutTicker();
    void selectionMovingUnderAnOpenQuestion();
};

void TestItemCommands::dialogDesign() {
    Fixture f;
    AuctionItemForm dialog(*f.app, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Adding an Auction Item"));
    QCOMPARE(dialog.size(), QSize(505, 108));
    for (const char* name : {"OkButton", "CancelButton"}) {
        const auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // Neither button may be a default button, so Return in a field does not press OK.
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
    QWidget* next = dialog.Bid()->nextInFocusChain();
    // Skips labels and other widgets that take no focus, to find the next tab stop after the bid
    // field.
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next->objectName(), QStringLiteral("OkButton"));
    QVERIFY(dialog.Location()->isEditable());
    // Every caption shows its whole text at the font in use, within the dialog.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QVERIFY2(dialog.rect().contains(label->geometry()), qPrintable(label->text()));
    }
    dialog.show();
    // Neither Escape nor Return may close the dialog or raise a message; only the buttons act.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(dialog.Bid(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestItemCommands::addPaths_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("bid");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("myBid");
    QTest::addColumn<bool>("highest");
    // Bids are typed in dollars; myBid is the stored value in cents. Page 7 shows a high bid of
    // $9.50.
    QTest::newRow("valid address, bid above") << "lot 7"
                                              << "$25.00"
                                              << ""
                                              << "2500" << true;
    // An empty bid is stored empty and the item still counts as highest.
    QTest::newRow("empty bid") << "lot 7"
                               << ""
                               << ""
                               << "" << true;
    QTest::newRow("bid below the high bid") << "lot 7"
                                            << "5"
                                            << ""
                                            << "500" << false;
    QTest::newRow("one decimal digit") << "lot 7"
                                       << "12.5"
                                       << ""
                                       << "1250" << true;
    // A row with a message expects the dialog to stay open, that message in an exclamation box,
    // and no item added.
    QTest::newRow("invalid address") << "https://example.org/nothing"
                                     << "5" << AuctionItemForm::kInvalidAddress << "" << false;
    QTest::newRow("page without description") << "lot 404"
                                              << "5" << AuctionItemForm::kNoPage << "" << false;
    // A lot on the refused port gives the same message as a page without a description.
    QTest::newRow("unreachable page") << "gone 7"
                                      << "5" << AuctionItemForm::kNoPage << "" << false;
    QTest::newRow("bid of letters") << "lot 7"
                                    << "lots" << AuctionItemForm::kInternalError << "" << false;
}

void TestItemCommands::addPaths() {
    QFETCH(QString, address);
    QFETCH(QString, bid);
    QFETCH(QString, message);
    Fixture f;
    f.pages["7"] = lotPage("Brass &amp; copper lantern", "Open", "$9.50", "h***r");
    // "lot N" and "gone N" become addresses on the live port and the refused port.
    if (address.startsWith(QStringLiteral("lot ")))
        address = f.lotAddress(address.mid(4).toLatin1());
    else if (address.startsWith(QStringLiteral("gone ")))
        address = f.lotAddress(address.mid(5).toLatin1(), f.closedPort);
    const bool closed = f.dialogOk(address, bid);
    QCOMPARE(closed, message.isEmpty());
    // The busy cursor must be restored on every path, whether the add succeeds or fails.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    if (!message.isEmpty()) {
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].text, message);
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Gavelry"));
        QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Exclamation);
        QCOMPARE(f.app->m_objAuctions()->Count(), 0);
        return;
    }
    QVERIFY(f.prompter.shown.isEmpty()); // no alert, even when already outbid
    QCOMPARE(f.app->m_objAuctions()->Count(), 1);
    const auto item = f.app->m_objAuctions()->Item(1);
    QCOMPARE(item->Source(), QStringLiteral("demo"));
    QCOMPARE(item->ItemId(), QStringLiteral("7"));
    // The &amp; entity in the page title is decoded.
    QCOMPARE(item->Description(), QStringLiteral("Brass & copper lantern"));
    // $9.50 from the page is stored as 950 cents.
    QCOMPARE(item->HighBid(), QStringLiteral("950"));
    QCOMPARE(item->HighBidder(), QStringLiteral("h***r"));
    QVERIFY(!item->Closed());
    QTEST(item->MyBid(), "myBid");
    QTEST(item->HighestBid(), "highest");
}

void TestItemCommands::addedItemIsTheLastRow() {
    Fixture f;
    f.addItem(QStringLiteral("First"));
    f.pages["8"] = lotPage("Second", "Closed", "$1.00", "x");
    QVERIFY(f.dialogOk(f.lotAddress("8"), QString()));
    // Rows counts the header, so two items make 3, and the new item is selected in the last row.
    QCOMPARE(f.form->grid().Rows(), 3);
    QCOMPARE(f.form->grid().TextMatrix(2, 1), QStringLiteral("Second"));
    QCOMPARE(f.form->grid().RowSel(), 2);
    // The page state "Closed" maps to not current, so the item is stored closed.
    QVERIFY(f.app->m_objAuctions()->Item(2)->Closed());
    // Adding an item does not refresh the ticker.
    QVERIFY(!f.log.contains(QStringLiteral("RefreshTicker")));
}

void TestItemCommands::browserAddressesFillTheList() {
    QTemporaryDir home;
    // HOME is redirected so that the profile search finds only the profile written here; the old
    // value is set back at the end.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    Fixture f;
    const QString lot = f.lotAddress("7");
    // Three windows: the lot address appears in two of them, and only those two entries are
    // offered; the example.org addresses are left out.
    BrowserProfiles::writeFirefox(
        home.path(), u"a.default"_s,
        BrowserProfiles::firefoxSession({{{u"https://example.org/news"_s, lot}, 2},
                                         {{lot}, 1},
                                         {{u"https://example.org/"_s}, 1}}));
    QStringList offered;
    QString shown;
    f.form->commands().setRunDialog([&](AuctionItemForm& dialog) {
        for (int i = 0; i < dialog.Location()->count(); ++i)
            offered << dialog.Location()->itemText(i);
        shown = dialog.Location()->currentText();
    });
    f.form->Add_Click();
    QCOMPARE(offered, QStringList({lot, lot}));
    QCOMPARE(shown, lot);

    // A home with no profile leaves the list empty and the edit text blank.
    qputenv("HOME", home.path().toLocal8Bit() + "/nobody");
    offered.clear();
    f.form->Add_Click();
    QVERIFY(offered.isEmpty());
    QCOMPARE(shown, QString());
    qputenv("HOME", previousHome);
}

void TestItemCommands::cancelAddsNothing() {
    Fixture f;
    f.form->commands().setRunDialog([&](AuctionItemForm& dialog) {
        dialog.show();
        dialog.Location()->setEditText(f.lotAddress("7"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
        // Cancel closes the dialog without a message.
        QVERIFY(!dialog.isVisible());
    });
    f.form->Add_Click();
    QCOMPARE(f.app->m_objAuctions()->Count(), 0);
}

void TestItemCommands::edit_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("myBid");
    QTest::addColumn<bool>("highest");
    using Answer = std::optional<QString>;
    // The item's monitored bid is $15.00 against a high bid of $20.00.
    QTest::newRow("25") << Answer(u"25"_s) << u"2500"_s << true;
    QTest::newRow("12.34") << Answer(u"12.34"_s) << u"1234"_s << false;
    QTest::newRow("12.50 reaches the conversion as 12.5")
        << Answer(u"12.50"_s) << u"1250"_s << false;
    QTest::newRow("$25 changes nothing") << Answer(u"$25"_s) << u"1500"_s << false;
    QTest::newRow("0 changes nothing") << Answer(u"0"_s) << u"1500"_s << false;
    QTest::newRow("letters change nothing") << Answer(u"lots"_s) << u"1500"_s << false;
    QTest::newRow("Cancel changes nothing") << Answer() << "1500" << false;
    QTest::newRow("empty answer changes nothing") << Answer(u""_s) << u"1500"_s << false;
    // 3000000000 is already above 2147483647, so the answer is rejected without another box and
    // 1500 stays.
    QTest::newRow("beyond 32 bits fails quietly") << Answer(u"3000000000"_s) << u"1500"_s << false;
    // A bid equal to the high bid counts as highest.
    QTest::newRow("at the high bid") << Answer(u"20"_s) << u"2000"_s << true;
    // Spaces around the answer are dropped before it is converted.
    QTest::newRow("spaces around") << Answer(u" 21 "_s) << u"2100"_s << true;
}

void TestItemCommands::edit() {
    QFETCH(std::optional<QString>, answer);
    Fixture f;
    // After the second add the selection is on row 2, the item being edited.
    f.addItem(QStringLiteral("One"), QStringLiteral("100"));
    const auto item =
        f.addItem(QStringLiteral("Two"), QStringLiteral("1500"), QStringLiteral("2000"));
    QVERIFY(!item->HighestBid());
    f.prompter.inputs << answer;
    f.form->Edit_Click();
    // Only the input box appears; a rejected answer raises no further message.
    QCOMPARE(f.prompter.shown.size(), 1);
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Please enter your new monitored bid:"));
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Gavelry"));
    QTEST(item->MyBid(), "myBid");
    QTEST(item->HighestBid(), "highest");
    // Column 3 shows my bid in dollars and must match the stored cents, whether or not the edit
    // changed them.
    QCOMPARE(f.form->grid().TextMatrix(2, 3), Money::CentsToDollars(item->MyBid()));
}

void TestItemCommands::editOnNoSelectionDoesNothing() {
    Fixture f;
    // With no items nothing is selected, so neither command shows a box.
    f.form->Edit_Click();
    f.form->Remove_Click();
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestItemCommands::removeTheMiddleOfThree() {
    Fixture f;
    f.addItem(QStringLiteral("One"));
    // Quotes and markup in the description appear word for word in the confirmation text.
    f.addItem(QStringLiteral("Two \"<b>bold</b>\""));
    f.addItem(QStringLiteral("Three"));
    f.form->grid().selectDataRow(2);
    // No answer is scripted, so the confirmation is answered OK.
    f.form->Remove_Click();
    QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Delete \"Two \"<b>bold</b>\"\"?"));
    QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Item Delete Confirmation"));
    QCOMPARE(f.prompter.shown[0].buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(f.app->m_objAuctions()->Count(), 2);
    // The header plus the two remaining items.
    QCOMPARE(f.form->grid().Rows(), 3);
    QCOMPARE(f.form->grid().TextMatrix(1, 1), QStringLiteral("One"));
    QCOMPARE(f.form->grid().TextMatrix(2, 1), QStringLiteral("Three"));
    // Removing refreshes the ticker once and logs nothing else.
    QCOMPARE(f.log, QStringList({u"RefreshTicker"_s}));
}

// Add, Edit Bid and Remove each write the list at once, not only at the end.
void TestItemCommands::everyChangeIsWrittenAtOnce() {
    Fixture f;
    const auto onDisk = [&f] {
        QFile file(f.dir.filePath(QStringLiteral("Auctions.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    f.pages["7"] = lotPage("Lantern", "Open", "$9.50", "h***r");
    QVERIFY(f.dialogOk(f.lotAddress("7"), QStringLiteral("12")));
    // The file uses CRLF lines and quoted values, and the item count comes before the first item.
    QVERIFY(onDisk().contains("Items=\"1\"\r\nSource=\"demo\"\r\nItem Id=\"7\""));
    f.prompter.inputs << QStringLiteral("30");
    f.form->grid().selectDataRow(1);
    f.form->Edit_Click();
    QVERIFY(onDisk().contains("My Bid=\"3000\""));
    // No answer is scripted, so the removal is confirmed.
    f.form->Remove_Click();
    QVERIFY(onDisk().contains("Items=\"0\""));
}

void TestItemCommands::removeCancelled() {
    Fixture f;
    f.addItem(QStringLiteral("One"));
    f.prompter.answers << Prompter::Answer::Cancel;
    f.form->Remove_Click();
    QCOMPARE(f.app->m_objAuctions()->Count(), 1);
    // A cancelled removal refreshes neither the grid's ticker nor anything else that logs.
    QVERIFY(f.log.isEmpty());
}

void TestItemCommands::removeWithoutTicker() {
    // Fixture(false) shows the main window and unloads the ticker.
    Fixture f(false);
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    f.addItem(QStringLiteral("One"));
    f.form->Remove_Click();
    QCOMPARE(f.app->m_objAuctions()->Count(), 0);
    // Removing must not load the ticker again just to refresh it.
    QVERIFY(!f.app->m_bAuctionTickerLoaded());
    // Only the header row remains.
    QCOMPARE(f.form->grid().Rows(), 2);
}

void TestItemCommands::selectionMovingUnderAnOpenQuestion() {
    Fixture f;
    f.addItem(QStringLiteral("One"));
    f.addItem(QStringLiteral("Two"));
    f.addItem(QStringLiteral("Three"));
    f.form->grid().selectDataRow(1);
    // An update pass rebuilds the grid while the question is open: the selection moves to the end.
    f.prompter.onShow = [&] {
        f.form->RefreshGrid();
        // QTRY waits for the selection change that the rebuild queues.
        QTRY_COMPARE(f.form->grid().RowSel(), 3);
    };
    f.prompter.inputs << std::optional<QString>(QStringLiteral("42"));
    // The new bid goes to row 1's item, selected before the box opened, not to the row selected
    // while it was open.
    f.form->Edit_Click();
    QCOMPARE(f.app->m_objAuctions()->Item(1)->MyBid(), QStringLiteral("4200"));
    QCOMPARE(f.app->m_objAuctions()->Item(3)->MyBid(), QString());
    // Lets the pending selection change settle before row 1 is selected again.
    QCoreApplication::processEvents();
    f.form->grid().selectDataRow(1);
    f.form->Remove_Click();
    // The removal also acts on row 1, so "One" is the item removed.
    QCOMPARE(f.app->m_objAuctions()->Count(), 2);
    QCOMPARE(f.app->m_objAuctions()->Item(1)->Description(), QStringLiteral("Two"));
    QCOMPARE(f.app->m_objAuctions()->Item(2)->Description(), QStringLiteral("Three"));
}

QTEST_MAIN(TestItemCommands)
#include "tst_itemcommands.moc"
