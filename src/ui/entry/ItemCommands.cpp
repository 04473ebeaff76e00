/*
 * Runs the Add, Edit and Remove commands against the application. Edit and Remove read the grid's
 * row through rowSel once, check it against the list, and then work on that 1-based position. Add
 * builds a fresh add-item dialog with its own fetcher and runs it through the replaceable
 * RunDialog.
 */
#include "ItemCommands.h"

#include "AuctionDummy.h"
#include "AuctionItemForm.h"
#include "ModalScope.h"
#include "Money.h"
#include "PageFetcher.h"
#include "Prompter.h"

#include <QComboBox>
#include <QLineEdit>

ItemCommands::ItemCommands(AuctionDummy& app, RowSel rowSel, QWidget* owner)
    : m_app(app), m_rowSel(std::move(rowSel)), m_owner(owner),
      m_runDialog([](AuctionItemForm& dialog) { dialog.exec(); }) {}

int ItemCommands::selectedPosition() const {
    const auto auctions = m_app.m_objAuctions();
    const int row = m_rowSel();
    // Rows are 1-based, and 0 means no usable selection. That is the result with no list, or with
    // a row past the end, such as row 4 in a list of 3.
    return auctions && row >= 1 && row <= auctions->Count() ? row : 0;
}

// Every change the user makes is written at once, so a crash or a power cut loses none.
void ItemCommands::Add(const FillLocationList& fillLocationList) {
    AuctionItemForm dialog(m_app, m_app.newTransfer(), m_owner);
    fillLocationList(dialog.Location());
    // The first browser address is preselected; an empty list gets index -1 and leaves the field
    // blank.
    dialog.Location()->setCurrentIndex(dialog.Location()->count() > 0 ? 0 : -1);
    dialog.Bid()->clear();
    // The scope lasts through the dialog's run, so a shutdown request waits for it.
    const ModalScope modal;
    m_runDialog(dialog);
}

void ItemCommands::Edit() {
    const int position = selectedPosition();
    if (position == 0)
        return;
    try {
        const QString currency = m_app.m_objAuctions()->Item(position)->Currency();
        const auto answer = m_app.prompter().InputBox(
            currency.isEmpty() || currency == QStringLiteral("USD")
                ? QStringLiteral("Please enter your new monitored bid:")
                : QStringLiteral("Please enter your new monitored bid (%1):").arg(currency));
        // A cancelled box is read as empty text. When the leading number comes out as "0", the bid
        // is left as it was.
        const QString number = Money::LeadingNumberText(answer.value_or(QString()));
        if (number == QStringLiteral("0"))
            return;
        m_app.setMyBid(position, Money::DollarsToCents(number));
    } catch (...) {
        // Any error ends the edit silently; what was done stays done.
    }
}

void ItemCommands::Remove() {
    const int position = selectedPosition();
    if (position == 0)
        return;
    const auto auctions = m_app.m_objAuctions();
    const QString description = auctions->Item(position)->Description();
    const auto answer = m_app.prompter().MsgBox(QStringLiteral("Delete \"%1\"?").arg(description),
                                                Prompter::Buttons::OkCancel, Prompter::Icon::None,
                                                QStringLiteral("Item Delete Confirmation"));
    // Only OK deletes; Cancel, including the Cancel a dismissed prompter gives, leaves the list
    // unchanged.
    if (answer != Prompter::Answer::Ok)
        return;
    try {
        m_app.removeItem(position);
    } catch (...) {
        // An error must not leave a button's handler; the list stays as the removal left it.
    }
}
