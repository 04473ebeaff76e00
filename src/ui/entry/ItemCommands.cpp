#include "ItemCommands.h"

#include "AuctionDummy.h"
#include "AuctionItemForm.h"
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
    return auctions && row >= 1 && row <= auctions->Count() ? row : 0;
}

void ItemCommands::Add(const FillLocationList& fillLocationList) {
    AuctionItemForm dialog(m_app, m_app.newTransfer(), m_owner);
    fillLocationList(dialog.Location());
    dialog.Location()->setCurrentIndex(dialog.Location()->count() > 0 ? 0 : -1);
    dialog.Bid()->clear();
    m_runDialog(dialog);
}

QString ItemCommands::leadingNumberText(const QString& text) {
    QString compact;
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact.append(c);
    qsizetype at = 0;
    bool negative = false;
    if (at < compact.size() && (compact.at(at) == u'-' || compact.at(at) == u'+'))
        negative = compact.at(at++) == u'-';
    QString whole;
    while (at < compact.size() && compact.at(at).isDigit() && compact.at(at).unicode() < 128)
        whole.append(compact.at(at++));
    QString fraction;
    if (at < compact.size() && compact.at(at) == u'.')
        for (++at;
             at < compact.size() && compact.at(at).isDigit() && compact.at(at).unicode() < 128;)
            fraction.append(compact.at(at++));
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString number = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    if (negative && number != QStringLiteral("0"))
        number.prepend(u'-');
    return number;
}

void ItemCommands::Edit() {
    const int position = selectedPosition();
    if (position == 0)
        return;
    try {
        const auto answer =
            m_app.prompter().InputBox(QStringLiteral("Please enter your new monitored bid:"));
        const QString number = leadingNumberText(answer.value_or(QString()));
        if (number == QStringLiteral("0"))
            return;
        const auto item = m_app.m_objAuctions()->Item(position);
        item->setMyBid(Money::DollarsToCents(number));
        item->setHighestBid(Money::HighestBidder(item->MyBid(), item->HighBid()));
        m_app.windows().mainWindow().RefreshGrid();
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
    if (answer != Prompter::Answer::Ok)
        return;
    try {
        auctions->Remove(position);
        m_app.windows().mainWindow().RefreshGrid();
        if (m_app.m_bAuctionTickerLoaded())
            m_app.windows().tickerWindow().RefreshTicker();
    } catch (...) {
        // An error must not leave a button's handler; the list stays as the removal left it.
    }
}
