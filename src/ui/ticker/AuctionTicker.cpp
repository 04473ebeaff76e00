#include "AuctionTicker.h"

#include "AuctionDummy.h"
#include "Marquee.h"
#include "Twips.h"
#include "WindowGeometry.h"

#include <QCloseEvent>
#include <cmath>

AuctionTicker::AuctionTicker(AuctionDummy& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_marquee(new Marquee(this)) {
    setObjectName(QStringLiteral("AuctionTicker"));
    setWindowTitle(QStringLiteral("Norvane Gavelry Ticker"));
    // What the frame leaves below the marquee blends with the strip.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    setAutoFillBackground(true);
    applyFlags();
    connect(m_marquee, &Marquee::Click, this, &AuctionTicker::Marquee_Click);
    connect(m_marquee, &Marquee::FinishedDisplay, this, &AuctionTicker::Marquee_FinishedDisplay);
}

// Bordered: a sizable tool window with a caption bar and close box; bare: no caption, no
// border. Neither has minimise or maximise boxes or a task-bar entry.
void AuctionTicker::applyFlags() {
    Qt::WindowFlags flags = Qt::Tool;
    flags |= m_bordered ? Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                        : Qt::FramelessWindowHint;
    if (m_topMost)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
}

// The stored place may come from another set of screens, or from a damaged file: keep the
// strip within what the screens can show, and store what it became.
void AuctionTicker::fitStoredPlaceToScreens() {
    const QRect area = m_app.desktopTwips();
    const int width = qBound(kFrameHeight, m_app.m_nWidth(), area.width());
    const int height = qBound(kFrameHeight, m_app.m_nHeight(), area.height());
    m_app.set_m_nWidth(width);
    m_app.set_m_nHeight(height);
    m_app.set_m_nLeft(qBound(area.left(), m_app.m_nLeft(), area.left() + area.width() - width));
    m_app.set_m_nTop(qBound(area.top(), m_app.m_nTop(), area.top() + area.height() - height));
}

void AuctionTicker::Load() {
    fitStoredPlaceToScreens();
    setOuterTwips({m_app.m_nLeft(), m_app.m_nTop(), m_app.m_nWidth(), m_app.m_nHeight()});
    const double dpi = Twips::logicalDpi();
    m_marquee->setGeometry(0, 0, Twips::toPixels(m_app.m_nWidth(), dpi),
                           Twips::toPixels(m_app.m_nHeight(), dpi));
    RefreshTicker();
}

// The place and size go back to the settings, so the last save holds them.
void AuctionTicker::Unload() {
    const QRect outer = outerTwips();
    m_app.set_m_nLeft(outer.x());
    m_app.set_m_nTop(outer.y());
    m_app.set_m_nHeight(outer.height());
    m_app.set_m_nWidth(outer.width());
}

void AuctionTicker::Show() {
    show();
    raise();
}

void AuctionTicker::dispose() {
    hide();
    deleteLater();
}

// While the frame is not the one the window was placed with (not shown yet, or just framed),
// the rectangle last given is the truth; after that the window's own, which the user may change.
QRect AuctionTicker::outerTwips() const {
    if (WindowGeometry::frameExtra(this) != m_frameAtPlacing)
        return m_outer;
    return WindowGeometry::outerTwips(this);
}

void AuctionTicker::setOuterTwips(const QRect& twips) {
    m_outer = twips;
    m_frameAtPlacing = WindowGeometry::frameExtra(this);
    WindowGeometry::setOuterTwips(this, twips);
    placeMarquee();
}

int AuctionTicker::Top() const {
    return outerTwips().y();
}

void AuctionTicker::setTop(int twips) {
    QRect outer = outerTwips();
    outer.moveTop(twips);
    setOuterTwips(outer);
}

int AuctionTicker::Height() const {
    return outerTwips().height();
}

void AuctionTicker::setHeight(int twips) {
    QRect outer = outerTwips();
    outer.setHeight(twips);
    setOuterTwips(outer);
}

void AuctionTicker::setBordered(bool bordered) {
    changeFrame(bordered, m_topMost);
}

void AuctionTicker::setTopMost(bool topMost) {
    changeFrame(m_bordered, topMost);
}

// New window flags re-create the native window: keep its place, size and visibility.
void AuctionTicker::changeFrame(bool bordered, bool topMost) {
    if (bordered == m_bordered && topMost == m_topMost)
        return;
    const QRect outer = outerTwips();
    const bool shown = isVisible();
    m_bordered = bordered;
    m_topMost = topMost;
    applyFlags();
    setOuterTwips(outer);
    if (shown)
        show();
}

// The marquee spans the outer width; while bordered it is the frame's height shorter.
void AuctionTicker::placeMarquee() {
    const double dpi = Twips::logicalDpi();
    const QRect outer = outerTwips();
    const int height = outer.height() - (m_app.m_bTickerBordered() ? kFrameHeight : 0);
    m_marquee->setGeometry(0, 0, Twips::toPixels(outer.width(), dpi), Twips::toPixels(height, dpi));
}

void AuctionTicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeMarquee();
}

// The window system frames a window some time after it is shown, and reports it with a move or
// not at all: look again for a moment, and give the outer rectangle it was meant to have.
void AuctionTicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_textStale)
        RefreshTicker();
    WindowGeometry::recheckWhileFraming(this, [this] { placeAgainIfFramed(); });
}

void AuctionTicker::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeAgainIfFramed();
}

void AuctionTicker::placeAgainIfFramed() {
    if (!m_outer.isNull() && WindowGeometry::frameExtra(this) != m_frameAtPlacing)
        setOuterTwips(m_outer);
}

void AuctionTicker::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_app.windows().existingTicker() == this)
        m_app.windows().unloadTicker();
}

// A hidden ticker only notes that its text is out of date: with a very large list the text
// is costly, and nobody sees it until the ticker is shown.
void AuctionTicker::RefreshTicker() {
    if (!isVisible()) {
        m_textStale = true;
        return;
    }
    m_textStale = false;
    if (const auto auctions = m_app.m_objAuctions())
        m_text.RefreshTicker(*auctions);
    const QString text = m_text.text();
    m_marquee->setText(text);
    m_marquee->setNextDisplayString(text);
}

void AuctionTicker::Marquee_FinishedDisplay() {
    m_marquee->setNextDisplayString(m_text.text());
}

void AuctionTicker::Marquee_Click() {
    if (AppWindow* main = m_app.windows().tryWindow(WindowRegistry::Role::Main))
        main->Show();
}
