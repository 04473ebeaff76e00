#include "Marquee.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype kPieceLength = 48; // characters per laid-out piece of a line

QStringList linesOf(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

Marquee::Marquee(QWidget* parent)
    : QWidget(parent),
      m_scroll([this](const QString& text) { return measure(text); }, kTickIncrement),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("Marquee"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font;
    font.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    colors.setColor(QPalette::WindowText, QColor(255, 0, 0));
    setPalette(colors);
    m_timer->setInterval(kTickTime);
    connect(m_timer, &QTimer::timeout, this, &Marquee::tick);
    m_timer->start();
}

// East Asian wide and full-width characters take two cells of a fixed-pitch font.
qsizetype Marquee::cellsOf(QStringView text) {
    qsizetype cells = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const bool wide =
            (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
            (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
            (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x1F300 && code <= 0x1FAFF) ||
            (code >= 0x20000 && code <= 0x3FFFD);
        cells += wide ? 2 : 1;
    }
    return cells;
}

qreal Marquee::cellWidth() const {
    return QFontMetricsF(font()).horizontalAdvance(u'M');
}

int Marquee::measure(const QString& text) const {
    qsizetype widest = 0;
    for (const QString& line : linesOf(text))
        widest = qMax(widest, cellsOf(line));
    return int(qMin<qreal>(qRound64(qreal(widest) * cellWidth()), std::numeric_limits<int>::max()));
}

void Marquee::setText(const QString& text) {
    m_scroll.setText(text);
    layOut();
    update();
}

void Marquee::setNextDisplayString(const QString& text) {
    m_scroll.setNextDisplayString(text);
}

// Lines are cut into pieces placed by cells; none is shaped until it comes into view.
void Marquee::layOut() {
    m_lines = linesOf(m_scroll.text());
    m_pieces.clear();
    m_shaped.clear();
    for (const QString& text : std::as_const(m_lines)) {
        QList<Piece> pieces;
        pieces.reserve(text.size() / kPieceLength + 1);
        qint64 x = 0;
        for (qsizetype at = 0, length = 0; at < text.size(); at += length) {
            length = qMin(kPieceLength, text.size() - at);
            if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
                ++length; // never split a character
            pieces.append({at, length, x});
            x += cellsOf(QStringView(text).mid(at, length));
        }
        m_pieces.append(pieces);
    }
}

// Pieces that scrolled out of view are forgotten after a while: a long text never holds more
// than a strip's worth of shaped glyphs for long.
const Marquee::Shaped& Marquee::shaped(int line, qsizetype index) {
    constexpr qsizetype kKeep = 512;
    const qint64 key = (qint64(line) << 40) | index;
    if (const auto found = m_shaped.constFind(key); found != m_shaped.constEnd())
        return *found;
    if (m_shaped.size() > kKeep)
        m_shaped.clear();
    const Piece& piece = m_pieces.at(line).at(index);
    QTextLayout layout(m_lines.at(line).mid(piece.at, piece.length), font());
    layout.beginLayout();
    const QTextLine shapedLine = layout.createLine();
    layout.endLayout();
    return *m_shaped.insert(key, {shapedLine.ascent(), layout.glyphRuns()});
}

void Marquee::tick() {
    switch (m_scroll.tick()) {
    case MarqueeScroll::TickResult::Moved:
        QWidget::scroll(-kTickIncrement, 0);
        break;
    case MarqueeScroll::TickResult::PassEnded:
        layOut();
        update();
        break;
    case MarqueeScroll::TickResult::FinishedDisplay:
        update();
        Q_EMIT FinishedDisplay();
        break;
    }
}

void Marquee::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = metrics.height();
    const int top = (height() - lineHeight * int(m_lines.size())) / 2;
    const qint64 left = m_scroll.position();
    const qreal cell = qMax<qreal>(1, cellWidth());
    for (int line = 0; line < m_pieces.size(); ++line) {
        const QList<Piece>& pieces = m_pieces.at(line);
        // The first piece that ends right of the exposed area's left edge, and on until one
        // starts beyond its right edge.
        const qint64 firstCell = qint64((exposed.left() - left) / cell) - kPieceLength * 2;
        auto it = std::lower_bound(pieces.cbegin(), pieces.cend(), firstCell,
                                   [](const Piece& piece, qint64 x) { return piece.x < x; });
        if (it != pieces.cbegin())
            --it;
        const qreal baseline = top + line * lineHeight + metrics.ascent();
        for (; it != pieces.cend(); ++it) {
            const qreal x = qreal(left) + qreal(it->x) * cell;
            if (x > exposed.right())
                break;
            const Shaped& glyphs = shaped(line, it - pieces.cbegin());
            for (const QGlyphRun& run : glyphs.glyphs)
                painter.drawGlyphRun(QPointF(x, baseline - glyphs.ascent), run);
        }
    }
}

void Marquee::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll.setStripWidth(width());
}

void Marquee::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}
