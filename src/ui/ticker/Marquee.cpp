/*
 * Draws the ticker's scrolling text. The timer calls tick, which lets MarqueeScroll move the
 * position and then either scrolls the pixels by one step or, when a pass brings new text, lays
 * that text out and repaints. layOut cuts lines into pieces with x offsets. paintEvent finds the
 * pieces meeting the exposed area by binary search and draws them through shaped, which caches
 * glyph runs on first use. measure gives MarqueeScroll the width of the widest line.
 */
#include "Marquee.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype kPieceLength = 48; // characters per laid-out piece of a line

// Lines are split on CRLF only, so a lone LF stays inside a line, and an empty text still yields
// one empty line.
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

qreal Marquee::cellWidth() const {
    // The advance of M is taken as the one cell every ASCII character occupies in the fixed-pitch
    // font.
    return QFontMetricsF(font()).horizontalAdvance(u'M');
}

// A piece of plain ASCII takes its length in cells of the fixed-pitch font; any other is
// measured, as fallback fonts give some characters other widths.
qreal Marquee::widthOf(QStringView part) const {
    const bool ascii =
        std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? qreal(part.size()) * cellWidth()
                 : QFontMetricsF(font()).horizontalAdvance(part.toString());
}

// The lines' pieces: a fixed number of characters, never splitting one.
template <typename Each> void Marquee::forEachPiece(const QString& line, Each each) {
    for (qsizetype at = 0, length = 0; at < line.size(); at += length) {
        length = qMin(kPieceLength, line.size() - at);
        // A cut may not fall inside a surrogate pair, so the piece takes one more character: with
        // 48, a pair at indices 47 and 48 makes a piece of 49.
        if (at + length < line.size() && line.at(at + length - 1).isHighSurrogate())
            ++length;
        each(at, length);
    }
}

int Marquee::measure(const QString& text) const {
    qreal widest = 0;
    for (const QString& line : linesOf(text)) {
        qreal width = 0;
        forEachPiece(line, [&](qsizetype at, qsizetype length) {
            width += widthOf(QStringView(line).mid(at, length));
        });
        widest = qMax(widest, width);
    }
    return int(qMin<qreal>(qCeil(widest), std::numeric_limits<int>::max()));
}

void Marquee::setText(const QString& text) {
    m_scroll.setText(text);
    layOut();
    update();
}

void Marquee::setNextDisplayString(const QString& text) {
    m_scroll.setNextDisplayString(text);
}

// Lines are cut into pieces and placed; none is shaped until it comes into view.
void Marquee::layOut() {
    m_lines = linesOf(m_scroll.text());
    m_pieces.clear();
    // Shaped pieces are keyed by line and piece index, so the cache must go along with the old
    // layout.
    m_shaped.clear();
    for (const QString& text : std::as_const(m_lines)) {
        QList<Piece> pieces;
        pieces.reserve(text.size() / kPieceLength + 1);
        qreal x = 0;
        forEachPiece(text, [&](qsizetype at, qsizetype length) {
            pieces.append({at, length, x});
            x += widthOf(QStringView(text).mid(at, length));
        });
        m_pieces.append(pieces);
    }
}

// Pieces that scrolled out of view are forgotten after a while: a long text never holds more
// than a strip's worth of shaped glyphs for long.
const Marquee::Shaped& Marquee::shaped(int line, qsizetype index) {
    constexpr qsizetype kKeep = 512;
    // The line sits in the high bits and the piece index in the low 40, so keys stay distinct
    // while a line has fewer than 2^40 pieces.
    const qint64 key = (qint64(line) << 40) | index;
    if (const auto found = m_shaped.constFind(key); found != m_shaped.constEnd())
        return *found;
    // Past 512 entries the cache is emptied whole rather than trimmed; pieces still in view are
    // shaped again when next painted.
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
        // Moves the drawn pixels left by one step, and Qt repaints only the uncovered column at
        // the right.
        QWidget::scroll(-kTickIncrement, 0);
        break;
    case MarqueeScroll::TickResult::PassEnded:
        // A queued text has become current, so the pieces are rebuilt for it and the whole strip
        // is repainted.
        layOut();
        update();
        break;
    case MarqueeScroll::TickResult::FinishedDisplay:
        // There is no new text: the block restarts at the right edge with the same layout, and the
        // ticker may now queue the next string.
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
    for (int line = 0; line < m_pieces.size(); ++line) {
        const QList<Piece>& pieces = m_pieces.at(line);
        // From the last piece that starts left of the exposed area, on until one starts
        // beyond its right edge.
        const qreal from = qreal(exposed.left() - left);
        auto it = std::lower_bound(pieces.cbegin(), pieces.cend(), from,
                                   [](const Piece& piece, qreal x) { return piece.x < x; });
        // Steps back one piece, since the piece starting before the edge may still reach into it.
        if (it != pieces.cbegin())
            --it;
        const qreal baseline = top + line * lineHeight + metrics.ascent();
        for (; it != pieces.cend(); ++it) {
            const qreal x = qreal(left) + it->x;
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
