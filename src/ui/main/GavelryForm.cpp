#include "GavelryForm.h"

#include "AppError.h"
#include "AuctionDummy.h"
#include "BrowserLauncher.h"
#include "ClosingTime.h"
#include "ItemCommands.h"
#include "ItemGrid.h"
#include "OpenBrowserWindows.h"
#include "Pictures.h"
#include "SiteEngine.h"
#include "TickerWindowApi.h"
#include "Twips.h"
#include "TwipsLayout.h"
#include "UpdateRates.h"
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
#include <climits>

namespace {

using TwipsLayout::place;

constexpr int kClientWidth = 10620; // twips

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
    followListEdits();
}

GavelryForm::~GavelryForm() = default;

bool GavelryForm::StartProgram(AuctionDummy& app) {
    AppWindow* main = app.windows().tryWindow(WindowRegistry::Role::Main);
    if (!main)
        return false;
    main->Show();
    return true;
}

void GavelryForm::createControls() {
    m_logo = place(new QLabel(this), "Logo", 120, 0, 3780, 810);
    m_logo->setPixmap(
        Pictures::render(QStringLiteral("logo"), m_logo->size(), devicePixelRatioF()));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setToolTip(QStringLiteral("Norvane home page"));
    m_logo->setAccessibleName(QStringLiteral("Norvane home page"));
    m_logo->installEventFilter(this);
    m_quit = pictureButton(this, "Quit", "quit", QStringLiteral("Quit"), {9360, 150, 1065, 465});

    m_frame1 = place(new QGroupBox(QStringLiteral("Auction Watch"), this), "Frame1", 120, 840,
                     10335, 3135);
    paintWhite(m_frame1);
    m_itemGrid = place(new ItemGrid(this), "ItemGrid", 240, 1200, 10092, 2292);
    QFont gridFont;
    gridFont.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    gridFont.setStyleHint(QFont::SansSerif);
    gridFont.setPointSizeF(7.5);
    m_itemGrid->setFont(gridFont);
    m_itemGrid->horizontalHeader()->setFont(gridFont);

    m_hideButton = pictureButton(this, "HideButton", "hide", QStringLiteral("Hide Preferences"),
                                 {120, 4080, 2055, 375});
    m_showButton = pictureButton(this, "ShowButton", "show", QStringLiteral("Show Preferences"),
                                 {120, 4080, 2055, 375});
    m_add = pictureButton(this, "Add", "add", QStringLiteral("Add"), {5040, 4080, 1215, 375});
    QPalette highlight = m_add->palette();
    highlight.setColor(QPalette::Button, palette().color(QPalette::Light));
    highlight.setColor(QPalette::Window, palette().color(QPalette::Light));
    m_add->setPalette(highlight);
    m_edit =
        pictureButton(this, "Edit", "edit", QStringLiteral("Edit Bid"), {6480, 4080, 1215, 375});
    m_remove =
        pictureButton(this, "Remove", "remove", QStringLiteral("Remove"), {7800, 4080, 1215, 375});
    m_goto = pictureButton(this, "Goto", "goto", QStringLiteral("Go To"), {9120, 4080, 1215, 375});

    m_frame2 = place(new QGroupBox(QStringLiteral("Preferences"), this), "Frame2", 120,
                     kPreferencesTop, 10335, 1935);
    m_frame3 = place(new QGroupBox(QStringLiteral("Update Rate"), m_frame2), "Frame3", 240, 360,
                     4695, 1455);
    m_updateEnabled = place(new QCheckBox(QStringLiteral("Enabled"), m_frame3), "UpdateEnabled",
                            120, 240, 3735, 375);
    m_updateRate = place(new QComboBox(m_frame3), "UpdateRate", 600, 600, 3495, 315);
    for (const UpdateRates::Rate& rate : UpdateRates::all())
        m_updateRate->addItem(rate.text, rate.seconds);
    m_updateRate->setCurrentIndex(-1);
    m_frame4 =
        place(new QGroupBox(QStringLiteral("Ticker"), m_frame2), "Frame4", 5280, 360, 4815, 1455);
    m_tickerEnabled = place(new QCheckBox(QStringLiteral("Enabled"), m_frame4), "TickerEnabled",
                            240, 240, 3135, 375);
    m_tickerBordered = place(new QCheckBox(QStringLiteral("Bordered"), m_frame4), "TickerBordered",
                             840, 600, 1695, 255);
    m_tickerTopmost = place(new QCheckBox(QStringLiteral("Topmost Window"), m_frame4),
                            "TickerTopmost", 840, 960, 2415, 255);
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

// For the handlers, which must not let an error out: a ticker that cannot load has been
// reported by the registry, and the handler does nothing more.
TickerWindowApi* GavelryForm::ticker() {
    return dynamic_cast<TickerWindowApi*>(m_app.windows().tryWindow(WindowRegistry::Role::Ticker));
}

// The edits the user makes show at once; a removed item also leaves the ticker's strip.
void GavelryForm::followListEdits() {
    connect(&m_app, &AuctionDummy::itemAdded, this, &GavelryForm::showEditedList);
    connect(&m_app, &AuctionDummy::itemEdited, this, &GavelryForm::showEditedList);
    connect(&m_app, &AuctionDummy::itemRemoved, this, [this] {
        if (!showEditedList())
            return;
        if (TickerWindowApi* strip = TickerWindowApi::loadedIn(m_app.windows());
            strip && m_app.m_bAuctionTickerLoaded())
            strip->RefreshTicker();
    });
}

bool GavelryForm::showEditedList() {
    if (m_app.windows().existingMain() != this)
        return false;
    try {
        RefreshGrid();
        return true;
    } catch (...) {
        // An item never compared stops the refresh; the edit itself stands.
        return false;
    }
}

// The ticker is loaded first, so that a ticker that cannot load fails this load, once, before
// any box's handler asks for it.
void GavelryForm::Load() {
    TickerWindowApi& loadedTicker = TickerWindowApi::in(m_app.windows());
    m_updateEnabled->setChecked(m_app.m_bUpdateEnabled());
    m_tickerEnabled->setChecked(m_app.m_bTickerEnabled());
    const int tickerTop = loadedTicker.Top();
    const int tickerHeight = loadedTicker.Height();
    m_tickerBordered->setChecked(m_app.m_bTickerBordered());
    loadedTicker.setTop(tickerTop);
    loadedTicker.setHeight(tickerHeight);
    m_tickerTopmost->setChecked(m_app.m_bTickerTopMost());
    selectUpdateRate();
    HideButton_Click();
    setUpGrid();
    setUpRowToolTips();
    RefreshGrid();
    ApplyTickerSettings();
}

// The list keeps the setting's value whether or not selecting runs its handler.
void GavelryForm::selectUpdateRate() {
    const int index = m_app.m_nUpdateRateIndex();
    if (index < -1 || index >= m_updateRate->count())
        throw AppError(AppError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_updateRate->setCurrentIndex(index);
    m_app.set_m_nUpdateRateIndex(index);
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
    WindowGeometry::recheckWhileFraming(this, [this] { fitAgainIfFramed(); });
}

void GavelryForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitAgainIfFramed();
}

void GavelryForm::fitAgainIfFramed() {
    if (WindowGeometry::frameExtra(this) != m_frameUsed)
        setOuterHeight(m_outerHeight);
}

// The outer height includes the window system's frame. A frame thinner than the one the
// heights were made for (no title bar, or one drawn at the screen's own scale while the window is
// scaled up) would let the collapsed window show the top of the preferences: its lower edge never
// goes past them.
void GavelryForm::setOuterHeight(int twips) {
    m_outerHeight = twips;
    m_frameUsed = WindowGeometry::frameExtra(this);
    const double dpi = Twips::logicalDpi();
    int clientHeight = Twips::toPixels(twips, dpi) - m_frameUsed.height();
    if (twips < kExpandedHeight)
        clientHeight = qMin(clientHeight, Twips::toPixels(kPreferencesTop, dpi));
    setFixedSize(Twips::toPixels(kClientWidth, dpi), qMax(1, clientHeight));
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
    TickerWindowApi* strip = ticker();
    if (!strip)
        return;
    if (m_app.m_bTickerEnabled())
        strip->Show();
    else
        strip->Hide();
}

void GavelryForm::TickerBordered_Click() {
    m_app.set_m_bTickerBordered(m_tickerBordered->isChecked());
    TickerWindowApi* strip = m_app.m_bAuctionTickerLoaded() ? ticker() : nullptr;
    if (strip && m_tickerBordered->isChecked()) {
        strip->setHeight(strip->Height() + TickerWindowApi::kFrameHeight);
        strip->setTop(strip->Top() - TickerWindowApi::kFrameRise);
    } else if (strip) {
        strip->setTop(strip->Top() + TickerWindowApi::kFrameRise);
        strip->setHeight(strip->Height() - TickerWindowApi::kFrameHeight);
    }
    ApplyTickerSettings();
}

void GavelryForm::TickerTopmost_Click() {
    m_app.set_m_bTickerTopMost(m_tickerTopmost->isChecked());
    ApplyTickerSettings();
}

void GavelryForm::ApplyTickerSettings() {
    TickerWindowApi* strip = ticker();
    if (!strip)
        return;
    if (!m_tickerEnabled->isChecked()) {
        strip->Hide();
        return;
    }
    strip->Show();
    strip->setTopMost(m_tickerTopmost->isChecked());
    strip->setBordered(m_tickerBordered->isChecked());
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

// A row's tool tip tells how its item's page was last read, asked of the list when shown. The
// "Closes" column is narrow: its tool tip starts with the whole closing date, and adds the
// closing moment in local time and what is left of it where the page gave one.
void GavelryForm::setUpRowToolTips() {
    m_itemGrid->setRowToolTips([this](int row, int column) -> QString {
        const auto auctions = m_app.m_objAuctions();
        if (!auctions || row < 1 || row > auctions->Count())
            return {};
        const auto item = auctions->Item(row);
        const QString read = item->lastRead().toolTip();
        if (column != 2)
            return read;
        QStringList lines;
        if (!item->ClosingDate().isEmpty())
            lines << item->ClosingDate();
        if (item->Ends().isValid())
            lines << closingMoment(item->Ends());
        lines << read;
        return lines.join(u'\n');
    });
}

QString GavelryForm::closingMoment(const QDateTime& ends) const {
    const qint64 left = m_app.now().secsTo(ends);
    const QString when = QLocale().toString(ends.toLocalTime(), QLocale::LongFormat);
    return left > 0 ? QStringLiteral("Closes %1, in %2.").arg(when, ClosingTime::timeLeft(left))
                    : QStringLiteral("Closed %1.").arg(when);
}

void GavelryForm::setUpGrid() {
    static const char* const headers[] = {"",         "Description", "Closes",
                                          "Your Bid", "High Bid",    "High Bidder"};
    m_itemGrid->setList([this] { return m_app.m_objAuctions(); });
    m_itemGrid->setRow(0);
    for (int column = 1; column <= 5; ++column) {
        m_itemGrid->setCol(column);
        m_itemGrid->setText(QString::fromLatin1(headers[column]));
    }
    const int widths[] = {10, 4750, 1000, 1200, 1200, 1750};
    for (int column = 0; column <= 5; ++column)
        m_itemGrid->setColWidth(column, widths[column]);
}

// The grid reads the list itself; this shows it as it now stands and leaves the selection on
// the last cell, as writing every cell in turn would. An item never compared is an error for
// the caller, as ever.
void GavelryForm::RefreshGrid() {
    const auto auctions = m_app.m_objAuctions();
    if (!auctions)
        throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    m_itemGrid->ShowList();
    const qsizetype count = auctions->Count();
    m_itemGrid->setRow(count == 0 ? 1 : int(qMin<qsizetype>(count, INT_MAX)));
    m_itemGrid->setCol(5);
    for (qsizetype i = 1; i <= count; ++i)
        static_cast<void>(auctions->Item(i)->HighestBid());
}

void GavelryForm::RefreshRow(int position) {
    m_itemGrid->RefreshRow(position);
}
