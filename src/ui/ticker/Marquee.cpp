#include "Marquee.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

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

int Marquee::measure(const QString& text) const {
    int widest = 0;
    for (const QString& line : linesOf(text))
        widest = qMax(widest, fontMetrics().horizontalAdvance(line));
    return widest;
}

void Marquee::setText(const QString& text) {
    m_scroll.setText(text);
    layOut();
    update();
}

void Marquee::setNextDisplayString(const QString& text) {
    m_scroll.setNextDisplayString(text);
}

// Lines are cut into pieces laid out once, so a paint touches only the pieces in view.
void Marquee::layOut() {
    m_pieces.clear();
    const QStringList lines = linesOf(m_scroll.text());
    m_lineCount = int(lines.size());
    const QFontMetrics metrics = fontMetrics();
    for (int line = 0; line < lines.size(); ++line) {
        int x = 0;
        for (qsizetype at = 0, length = 0; at < lines[line].size(); at += length) {
            length = kPieceLength;
            if (at + length < lines[line].size() &&
                lines[line].at(at + length - 1).isHighSurrogate())
                ++length; // never split a character
            Piece piece;
            const QString part = lines[line].mid(at, length);
            QTextLayout layout(part, font());
            layout.beginLayout();
            const QTextLine shaped = layout.createLine();
            layout.endLayout();
            piece.x = x;
            piece.width = metrics.horizontalAdvance(part);
            piece.line = line;
            piece.ascent = shaped.ascent();
            piece.glyphs = layout.glyphRuns();
            m_pieces.append(piece);
            x += piece.width;
        }
    }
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
    const int top = (height() - lineHeight * m_lineCount) / 2;
    const int left = m_scroll.position();
    for (const Piece& piece : std::as_const(m_pieces)) {
        const int x = left + piece.x;
        if (x + piece.width < exposed.left() || x > exposed.right())
            continue;
        const qreal baseline = top + piece.line * lineHeight + metrics.ascent();
        for (const QGlyphRun& run : piece.glyphs)
            painter.drawGlyphRun(QPointF(x, baseline - piece.ascent), run);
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
