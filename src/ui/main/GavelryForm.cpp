#include "GavelryForm.h"

#include "AppError.h"
#include "AuctionDummy.h"
#include "BrowserLauncher.h"
#include "ClosingTime.h"
#include "Currency.h"
#include "ItemCommands.h"
#include "ItemGrid.h"
#include "Money.h"
#include "OpenBrowserWindows.h"
#include "Pictures.h"
#include "Prompter.h"
#include "SiteEngine.h"
#include "Text.h"
#include "Twips.h"
#include "TwipsLayout.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {

using TwipsLayout::place;

constexpr int kClientWidth = 10620; // twips
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kCyan = 0xFFFF00;

void paintWhite(QWidget* widget, bool fill = true) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, Qt::white);
    colors.setColor(QPalette::Button, Qt::white);
    widget->setPalette(colors);
    widget->setAutoFillBackground(fill);
}

QPushButton* pictureButton(QWidget* parent, const char* name, const char* picture,
                           const QString& command, const QRect& twips) {
    auto* button =
        place(new QPushButton(parent), name, twips.x(), twips.y(), twips.width(), twips.height());
    button->setFlat(true);
    button->setIcon(QIcon(Pictures::render(QString::fromLatin1(picture), button->size(),
                                           button->devicePixelRatioF())));
    button->setIconSize(button->size());
    button->setToolTip(command);
    button->setAccessibleName(command);
    paintWhite(button);
    return button;
}

// The most one field of a page puts in a cell, whatever the page held.
constexpr qsizetype kMaxCellText = 1000;

QString cellText(const AuctionItem& item, int column) {
    switch (column) {
    case 1:
        return Text::capped(item.Description(), Text::trimSpaces(item.Description()), kMaxCellText);
    case 2:
        return Text::capped(item.ClosingDate(), item.ClosingDate(), kMaxCellText);
    case 3:
        return Currency::format(item.MyBid(), item.Currency());
    case 4:
        return Currency::format(item.HighBid(), item.Currency());
    default:
        return Text::capped(item.HighBidder(), item.HighBidder(), kMaxCellText);
    }
}

} // namespace

GavelryForm::GavelryForm(AuctionDummy& app, BrowserLauncher& launcher, QString homePage,
                         QWidget* parent)
    : QWidget(parent), m_app(app), m_launcher(launcher), m_homePage(std::move(homePage)) {
    setObjectName(QStringLiteral("GavelryForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Norvane Gavelry"));
    setWindowIcon(Pictures::applicationIcon());
    paintWhite(this);
    createControls();
    m_commands = std::make_unique<ItemCommands>(
        m_app, [this] { return m_itemGrid->RowSel(); }, this);
    connectHandlers();
}

GavelryForm::~GavelryForm() = default;

bool GavelryForm::StartProgram(AuctionDummy& app, Prompter& prompter) {
    try {
        app.windows().mainWindow().Show();
        return true;
    } catch (const AppError& error) {
        prompter.MsgBox(QStringLiteral("Run-time error '%1':\n\n%2")
                            .arg(int(error.number()))
                            .arg(error.description()),
                        Prompter::Buttons::Ok, Prompter::Icon::Exclamation);
        return false;
    }
}

void GavelryForm::createControls() {
    m_logo = place(new QLabel(this), "Logo", 120, 0, 3780, 810);
    m_logo->setPixmap(
        Pictures::render(QStringLiteral("logo"), m_logo->size(), devicePixelRatioF()));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(tr("Norvane home page"));
    m_logo->setAccessibleName(tr("Norvane home page"));
    m_logo->installEventFilter(this);
    m_quit = pictureButton(this, "Quit", "quit", tr("Quit"), {9360, 150, 1065, 465});

    m_frame1 = place(new QGroupBox(tr("Auction Watch"), this), "Frame1", 120, 840, 10335, 3135);
    paintWhite(m_frame1);
    m_itemGrid = place(new ItemGrid(this), "ItemGrid", 240, 1200, 10092, 2292);
    QFont gridFont;
    gridFont.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    gridFont.setStyleHint(QFont::SansSerif);
    gridFont.setPointSizeF(7.5);
    m_itemGrid->setFont(gridFont);
    m_itemGrid->horizontalHeader()->setFont(gridFont);

    m_hideButton =
        pictureButton(this, "HideButton", "hide", tr("Hide Preferences"), {120, 4080, 2055, 375});
    m_showButton =
        pictureButton(this, "ShowButton", "show", tr("Show Preferences"), {120, 4080, 2055, 375});
    m_add = pictureButton(this, "Add", "add", tr("Add"), {5040, 4080, 1215, 375});
    QPalette highlight = m_add->palette();
    highlight.setColor(QPalette::Button, palette().color(QPalette::Light));
    highlight.setColor(QPalette::Window, palette().color(QPalette::Light));
    m_add->setPalette(highlight);
    m_edit = pictureButton(this, "Edit", "edit", tr("Edit Bid"), {6480, 4080, 1215, 375});
    m_remove = pictureButton(this, "Remove", "remove", tr("Remove"), {7800, 4080, 1215, 375});
    m_goto = pictureButton(this, "Goto", "goto", tr("Go To"), {9120, 4080, 1215, 375});

    m_frame2 = place(new QGroupBox(tr("Preferences"), this), "Frame2", 120, 4680, 10335, 1935);
    m_frame3 = place(new QGroupBox(tr("Update Rate"), m_frame2), "Frame3", 240, 360, 4695, 1455);
    m_updateEnabled =
        place(new QCheckBox(tr("Enabled"), m_frame3), "UpdateEnabled", 120, 240, 3735, 375);
    m_updateRate = place(new QComboBox(m_frame3), "UpdateRate", 600, 600, 3495, 315);
    const QList<QPair<QString, int>> rates = {{tr("Every 10 Minutes"), 600},
                                              {tr("Every 5 Minutes"), 300},
                                              {tr("Every Minute"), 60},
                                              {tr("Every 30 Seconds"), 30},
                                              {tr("Never"), 32767}};
    for (const auto& [text, seconds] : rates)
        m_updateRate->addItem(text, seconds);
    m_updateRate->setCurrentIndex(-1);
    m_frame4 = place(new QGroupBox(tr("Ticker"), m_frame2), "Frame4", 5280, 360, 4815, 1455);
    m_tickerEnabled =
        place(new QCheckBox(tr("Enabled"), m_frame4), "TickerEnabled", 240, 240, 3135, 375);
    m_tickerBordered =
        place(new QCheckBox(tr("Bordered"), m_frame4), "TickerBordered", 840, 600, 1695, 255);
    m_tickerTopmost =
        place(new QCheckBox(tr("Topmost Window"), m_frame4), "TickerTopmost", 840, 960, 2415, 255);
    paintWhite(m_frame2);
    for (QWidget* inner :
         {static_cast<QWidget*>(m_frame3), static_cast<QWidget*>(m_frame4),
          static_cast<QWidget*>(m_updateEnabled), static_cast<QWidget*>(m_tickerEnabled),
          static_cast<QWidget*>(m_tickerBordered), static_cast<QWidget*>(m_tickerTopmost)})
        paintWhite(inner, false);
    // Drawn by the style on a white window, the inner frames would lose their top border.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #b8bec6; border-radius: 3px; margin-top: 0.6em;"
        " background: white; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));

    QWidget* order[] = {
        m_itemGrid,   m_add,           m_edit,          m_remove,         m_goto,
        m_hideButton, m_showButton,    m_tickerEnabled, m_tickerBordered, m_updateEnabled,
        m_updateRate, m_tickerTopmost, m_quit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_itemGrid->setFocus();
}

// Code that changes a box runs its handler exactly as a click would, and only on a change.
void GavelryForm::connectHandlers() {
    connect(m_hideButton, &QPushButton::clicked, this, &GavelryForm::HideButton_Click);
    connect(m_showButton, &QPushButton::clicked, this, &GavelryForm::ShowButton_Click);
    connect(m_quit, &QPushButton::clicked, this, &GavelryForm::Quit_Click);
    connect(m_goto, &QPushButton::clicked, this, &GavelryForm::Goto_Click);
    connect(m_add, &QPushButton::clicked, this, &GavelryForm::Add_Click);
    connect(m_edit, &QPushButton::clicked, this, &GavelryForm::Edit_Click);
    connect(m_remove, &QPushButton::clicked, this, &GavelryForm::Remove_Click);
    connect(m_updateEnabled, &QCheckBox::toggled, this, &GavelryForm::UpdateEnabled_Click);
    connect(m_updateRate, &QComboBox::currentIndexChanged, this, &GavelryForm::UpdateRate_Click);
    connect(m_tickerEnabled, &QCheckBox::toggled, this, &GavelryForm::TickerEnabled_Click);
    connect(m_tickerBordered, &QCheckBox::toggled, this, &GavelryForm::TickerBordered_Click);
    connect(m_tickerTopmost, &QCheckBox::toggled, this, &GavelryForm::TickerTopmost_Click);
    connect(m_itemGrid, &ItemGrid::SelChange, this,
            [this] { m_itemGrid->setBackColor(m_itemGrid->BackColor()); });
}

TickerWindowApi& GavelryForm::ticker() {
    return m_app.windows().tickerWindow();
}

void GavelryForm::Load() {
    if (!m_app.m_bLoaded())
        m_app.Load();
    m_app.AddRef();
    m_updateEnabled->setChecked(m_app.m_bUpdateEnabled());
    m_tickerEnabled->setChecked(m_app.m_bTickerEnabled());
    const int tickerTop = ticker().Top();
    const int tickerHeight = ticker().Height();
    m_tickerBordered->setChecked(m_app.m_bTickerBordered());
    ticker().setTop(tickerTop);
    ticker().setHeight(tickerHeight);
    m_tickerTopmost->setChecked(m_app.m_bTickerTopMost());
    selectUpdateRate();
    HideButton_Click();
    setUpGrid();
    setUpRowToolTips();
    RefreshGrid();
    ApplyTickerSettings();
    m_app.set_m_bGavelryFormLoaded(true);
}

// The list keeps the setting's value whether or not selecting runs its handler.
void GavelryForm::selectUpdateRate() {
    const int index = m_app.m_nUpdateRateIndex();
    if (index < -1 || index >= m_updateRate->count())
        throw AppError(AppError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_updateRate->setCurrentIndex(index);
    m_app.set_m_nUpdateRateIndex(index);
}

void GavelryForm::Unload() {
    m_app.set_m_bGavelryFormLoaded(false);
    TickerWindowApi* loadedTicker = m_app.windows().existingTicker();
    if (m_app.m_bAuctionTickerLoaded() && loadedTicker && !loadedTicker->isVisible())
        m_app.windows().unloadTicker();
    m_app.Release();
}

void GavelryForm::Show() {
    show();
    raise();
    activateWindow();
}

void GavelryForm::dispose() {
    hide();
    deleteLater();
}

void GavelryForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_app.windows().existingMain() == this)
        m_app.windows().unloadMain();
}

bool GavelryForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        Logo_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The window system frames a window some time after it is shown, and reports it with a move or
// not at all: look again for a moment, and give the outer height again once the frame is known.
void GavelryForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (const int delay : {0, 100, 300, 1000})
        QTimer::singleShot(delay, this, &GavelryForm::fitAgainIfFramed);
}

void GavelryForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitAgainIfFramed();
}

void GavelryForm::fitAgainIfFramed() {
    if (WindowGeometry::frameExtra(this) != m_frameUsed)
        setOuterHeight(m_outerHeight);
}

void GavelryForm::setOuterHeight(int twips) {
    m_outerHeight = twips;
    m_frameUsed = WindowGeometry::frameExtra(this);
    const double dpi = Twips::logicalDpi();
    const int frameHeight = m_frameUsed.height();
    setFixedSize(Twips::toPixels(kClientWidth, dpi),
                 qMax(1, Twips::toPixels(twips, dpi) - frameHeight));
}

void GavelryForm::HideButton_Click() {
    m_showButton->setVisible(true);
    m_showButton->setEnabled(true);
    m_hideButton->setVisible(false);
    m_hideButton->setEnabled(false);
    for (QWidget* control :
         {static_cast<QWidget*>(m_tickerEnabled), static_cast<QWidget*>(m_tickerTopmost),
          static_cast<QWidget*>(m_tickerBordered), static_cast<QWidget*>(m_updateEnabled),
          static_cast<QWidget*>(m_updateRate)})
        control->setEnabled(false);
    setOuterHeight(kCollapsedHeight);
}

void GavelryForm::ShowButton_Click() {
    m_showButton->setVisible(false);
    m_showButton->setEnabled(false);
    m_hideButton->setVisible(true);
    m_hideButton->setEnabled(true);
    m_tickerEnabled->setEnabled(true);
    m_updateEnabled->setEnabled(true);
    TickerEnabled_Click();
    UpdateEnabled_Click();
    m_updateEnabled->setFocus();
    setOuterHeight(kExpandedHeight);
}

void GavelryForm::Quit_Click() {
    m_app.ExitProgram();
}

void GavelryForm::UpdateEnabled_Click() {
    m_app.set_m_bUpdateEnabled(m_updateEnabled->isChecked());
    // A disabled list is also locked: its selection cannot change.
    m_updateRate->setEnabled(m_updateEnabled->isChecked());
}

void GavelryForm::UpdateRate_Click() {
    m_app.set_m_nUpdateRateIndex(m_updateRate->currentIndex());
}

void GavelryForm::TickerEnabled_Click() {
    m_app.set_m_bTickerEnabled(m_tickerEnabled->isChecked());
    m_tickerBordered->setEnabled(m_app.m_bTickerEnabled());
    m_tickerTopmost->setEnabled(m_app.m_bTickerEnabled());
    if (m_app.m_bTickerEnabled())
        ticker().Show();
    else
        ticker().Hide();
}

void GavelryForm::TickerBordered_Click() {
    m_app.set_m_bTickerBordered(m_tickerBordered->isChecked());
    if (m_app.m_bAuctionTickerLoaded()) {
        if (m_tickerBordered->isChecked()) {
            ticker().setHeight(ticker().Height() + 365);
            ticker().setTop(ticker().Top() - 320);
        } else {
            ticker().setTop(ticker().Top() + 320);
            ticker().setHeight(ticker().Height() - 365);
        }
    }
    ApplyTickerSettings();
}

void GavelryForm::TickerTopmost_Click() {
    m_app.set_m_bTickerTopMost(m_tickerTopmost->isChecked());
    ApplyTickerSettings();
}

void GavelryForm::ApplyTickerSettings() {
    if (!m_tickerEnabled->isChecked()) {
        ticker().Hide();
        return;
    }
    ticker().Show();
    ticker().setTopMost(m_tickerTopmost->isChecked());
    ticker().setBordered(m_tickerBordered->isChecked());
}

void GavelryForm::Goto_Click() {
    try {
        const auto auctions = m_app.m_objAuctions();
        const auto engine = m_app.m_objEngine();
        const int row = m_itemGrid->RowSel();
        if (!auctions || !engine || row > auctions->Count() || row == 0)
            return;
        const auto item = auctions->Item(row);
        m_launcher.open(engine->GetItemUrl(item->Source(), item->ItemId()));
    } catch (...) {
        // Any failure ends the command silently.
    }
}

void GavelryForm::Logo_Click() {
    m_launcher.open(m_homePage);
}

void GavelryForm::Add_Click() {
    m_commands->Add([this](QComboBox* box) { FillLocationList(box); });
}

void GavelryForm::Edit_Click() {
    m_commands->Edit();
}

void GavelryForm::Remove_Click() {
    m_commands->Remove();
}

void GavelryForm::FillLocationList(QComboBox* box) {
    try {
        const auto engine = m_app.m_objEngine();
        if (!engine)
            return;
        for (const QString& address : OpenBrowserWindows::addresses(QDir::homePath()))
            if (engine->IsItemUrl(address))
                box->addItem(address);
    } catch (...) {
        // Any failure ends the filling quietly with what was found.
    }
}

// A row's tool tip tells how its item's page was last read, asked of the list when shown; the
// "Closes" cell's adds the closing moment in local time and what is left of it.
void GavelryForm::setUpRowToolTips() {
    m_itemGrid->setRowToolTips([this](int row, int column) {
        const auto auctions = m_app.m_objAuctions();
        if (!auctions || row < 1 || row > auctions->Count())
            return QString();
        const auto item = auctions->Item(row);
        const QString read = item->lastRead().toolTip();
        if (column != 2 || !item->Ends().isValid())
            return read;
        const qint64 left = m_app.now().secsTo(item->Ends());
        const QString when = QLocale().toString(item->Ends().toLocalTime(), QLocale::LongFormat);
        return (left > 0 ? tr("Closes %1, in %2.").arg(when, ClosingTime::timeLeft(left))
                         : tr("Closed %1.").arg(when)) +
               u'\n' + read;
    });
}

void GavelryForm::setUpGrid() {
    static const char* const headers[] = {"",         "Description", "Closes",
                                          "Your Bid", "High Bid",    "High Bidder"};
    m_itemGrid->setRow(0);
    for (int column = 1; column <= 5; ++column) {
        m_itemGrid->setCol(column);
        m_itemGrid->setText(tr(headers[column]));
    }
    const int widths[] = {10, 4750, 1000, 1200, 1200, 1750};
    for (int column = 0; column <= 5; ++column)
        m_itemGrid->setColWidth(column, widths[column]);
}

void GavelryForm::RefreshGrid() {
    const auto auctions = m_app.m_objAuctions();
    if (!auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    const qsizetype count = auctions->Count();
    if (count == 0) {
        m_itemGrid->setRows(2);
        m_itemGrid->setRow(1);
        for (int column = 1; column <= 5; ++column) {
            m_itemGrid->setCol(column);
            m_itemGrid->setText(QString());
            m_itemGrid->setCellForeColor(0);
        }
        m_app.announceListChanged();
        return;
    }
    m_itemGrid->setRows(static_cast<int>(count) + 1);
    for (qsizetype i = 1; i <= count; ++i) {
        const auto item = auctions->Item(i);
        m_itemGrid->setRow(static_cast<int>(i));
        for (int column = 1; column <= 5; ++column) {
            m_itemGrid->setCol(column);
            m_itemGrid->setCellAlignment(1);
            m_itemGrid->setText(cellText(*item, column));
        }
        const quint32 color = !item->HighestBid() ? kRed : item->Closed() ? kCyan : 0;
        for (int column = 1; column <= 5; ++column) {
            m_itemGrid->setCol(column);
            m_itemGrid->setCellForeColor(color);
        }
    }
    m_app.announceListChanged();
}
