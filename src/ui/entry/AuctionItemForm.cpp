/*
 * Implements the add-item dialog, whose controls are placed at fixed twips positions. OK runs
 * addItem inside a catch-all. addItem checks the address with the site engine, fetches and reads
 * the item's page under a wait cursor, then fills a new AuctionItem, hands it to the application
 * and hides the dialog. Each failure shows an exclamation message and returns with the dialog
 * still shown, so the user can correct the input.
 */
#include "AuctionItemForm.h"

#include "AuctionDummy.h"
#include "Money.h"
#include "PageFetcher.h"
#include "PageFields.h"
#include "Prompter.h"
#include "ReadOutcome.h"
#include "SiteEngine.h"
#include "TwipsLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using TwipsLayout::place;

// Shows the wait cursor until it goes out of scope, however the block ends.
class WaitCursor {
public:
    // Qt's override cursors form a stack: each construction pushes one and each destruction pops
    // it, so an exception in the guarded block still restores the cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

const QString AuctionItemForm::kInvalidAddress = QStringLiteral(
    "Not a valid item URL. An item from an auction is identified by its URL. If you navigate to "
    "the item with your browser, then its URL can be found in the the location field of the "
    "browser. Copy and paste that field into the location field of this window.");
const QString AuctionItemForm::kNoPage = QStringLiteral(
    "The URL for the specified item count not be retrieved. Please check to see if a valid URL "
    "was entered.");
const QString AuctionItemForm::kInternalError = QStringLiteral(
    "An unexpected internal error was encountered while trying to add the item. Please check to "
    "see if a valid URL was entered.");

AuctionItemForm::AuctionItemForm(AuctionDummy& app, std::unique_ptr<PageFetcher> transfer,
                                 QWidget* parent)
    : QDialog(parent), m_app(app), m_transfer(std::move(transfer)) {
    setObjectName(QStringLiteral("AuctionItemForm"));
    setWindowTitle(QStringLiteral("Adding an Auction Item"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // 7575 x 1620 twips is 505 x 108 pixels at 96 dpi; the size is fixed, so the user cannot
    // resize the dialog.
    setFixedSize(TwipsLayout::rect(0, 0, 7575, 1620).size());
    createControls();
    // A page on its way must not hold up the end of the program.
    connect(&m_app, &AuctionDummy::shutdownRequested, this, [this] {
        // A dialog built without a fetcher has nothing to cancel.
        if (m_transfer)
            m_transfer->cancel();
    });
}

AuctionItemForm::~AuctionItemForm() = default;

void AuctionItemForm::createControls() {
    place(new QLabel(QStringLiteral("Location:"), this), "Label1", 360, 240, 972, 252);
    place(new QLabel(QStringLiteral("(from browser)"), this), "Label2", 360, 480, 1332, 252);
    m_location = place(new QComboBox(this), "Location", 1680, 240, 5772, 288);
    m_location->setEditable(true);
    // Typed text stays in the edit field and is never added to the list of browser addresses.
    m_location->setInsertPolicy(QComboBox::NoInsert);
    place(new QLabel(QStringLiteral("Monitored Bid:"), this), "Label3", 360, 840, 1212, 252);
    m_bid = place(new QLineEdit(this), "Bid", 1680, 720, 1692, 288);
    place(new QLabel(QStringLiteral("(alerted when exceeded)"), this), "Label4", 360, 1080, 2052,
          252);
    m_okButton =
        place(new QPushButton(QStringLiteral("OK"), this), "OkButton", 4320, 1080, 972, 372);
    m_cancelButton = place(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton", 5640,
                           1080, 972, 372);
    // Neither button answers Enter or Escape.
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // Tab goes from the bid to OK, Cancel, and back to the location. Focus starts on the bid,
    // since Add may already have selected a browser address.
    setTabOrder(m_bid, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_location);
    m_bid->setFocus();
    connect(m_okButton, &QPushButton::clicked, this, &AuctionItemForm::OkButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &AuctionItemForm::CancelButton_Click);
}

void AuctionItemForm::exclaim(const QString& text) {
    m_app.prompter().MsgBox(text, Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
}

void AuctionItemForm::OkButton_Click() {
    try {
        addItem();
    } catch (...) {
        exclaim(kInternalError);
    }
}

void AuctionItemForm::addItem() {
    const auto engine = m_app.m_objEngine();
    const QString location = m_location->currentText();
    if (!engine || !engine->IsItemUrl(location)) {
        exclaim(kInvalidAddress);
        return;
    }
    auto item = std::make_shared<AuctionItem>();
    std::optional<PageFields> fields;
    {
        const WaitCursor wait;
        item->setSource(engine->GetUrlField(location, QStringLiteral("SOURCE")));
        item->setItemId(engine->GetUrlField(location, QStringLiteral("ITEM")));
        item->setMyBid(Money::DollarsToCents(m_bid->text()));
        const QString address = engine->GetItemUrl(item->Source(), item->ItemId());
        // The page is fetched from the address rebuilt from the source and item fields, not from
        // the typed text; with no fetcher the page is empty.
        const QString page = m_transfer ? m_transfer->FetchPage(address) : QString();
        fields = PageFields::read(*engine, page, item->Source());
    }
    if (!fields) {
        exclaim(kNoPage);
        return;
    }
    fields->storeIn(*item);
    // Computed from the monitored bid and the high bid just read.
    item->setHighestBid(Money::HighestBidder(item->MyBid(), item->HighBid()));
    item->setLastRead(ReadOutcome::of(true, false, 0, {}, m_app.now()));
    m_app.addItem(item);
    // Hiding ends the dialog's exec loop; it happens only after the item was added.
    hide();
}

void AuctionItemForm::CancelButton_Click() {
    hide();
}

void AuctionItemForm::keyPressEvent(QKeyEvent* event) {
    // Escape is accepted here so that QDialog's own handling never rejects the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
