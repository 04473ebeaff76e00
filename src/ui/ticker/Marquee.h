#pragma once

#include "MarqueeScroll.h"

#include <QGlyphRun>
#include <QList>
#include <QWidget>

class QTimer;

// The ticker's scrolling strip: red fixed-pitch text on black, the lines of the text one below
// the other as a left-aligned block centred vertically, moving one pixel left every 100 ms.
// Text is drawn as plain text, never as markup. Each tick scrolls the pixels already drawn and
// paints only the newly exposed column, from pieces of the lines shaped once per text.
class Marquee : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickTime = 100;    // ms
    static constexpr int kTickIncrement = 1; // pixels

    explicit Marquee(QWidget* parent = nullptr);

    QString Text() const { return m_scroll.text(); }
    void setText(const QString& text);
    void setNextDisplayString(const QString& text);
    const MarqueeScroll& scrollState() const { return m_scroll; }

    // One scroll step, as the timer gives it.
    void tick();

Q_SIGNALS:
    void Click();
    void FinishedDisplay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Piece {
        int x = 0; // from the block's left edge
        int width = 0;
        int line = 0;
        qreal ascent = 0; // of this piece's layout, so every piece sits on its line's baseline
        QList<QGlyphRun> glyphs;
    };

    int measure(const QString& text) const;
    void layOut();

    MarqueeScroll m_scroll;
    QTimer* m_timer;
    QList<Piece> m_pieces;
    int m_lineCount = 0;
};
