#pragma once

#include "MarqueeScroll.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class QTimer;

// The ticker's scrolling strip: red fixed-pitch text on black, the lines of the text one below
// the other as a left-aligned block centred vertically, moving one pixel left every 100 ms.
// Text is drawn as plain text, never as markup. Each tick scrolls the pixels already drawn and
// paints only the newly exposed column. The lines are cut into pieces, placed by their widths
// (measured only where a piece is not plain ASCII), and a piece is shaped only when it comes
// into view, so a very long text costs little more to show than a short one.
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
        qsizetype at = 0; // in its line
        qsizetype length = 0;
        qreal x = 0; // from the block's left edge
    };
    struct Shaped {
        qreal ascent = 0; // of this piece's layout, so every piece sits on its line's baseline
        QList<QGlyphRun> glyphs;
    };

    int measure(const QString& text) const;
    qreal cellWidth() const;
    qreal widthOf(QStringView part) const;
    template <typename Each> static void forEachPiece(const QString& line, Each each);
    void layOut();
    const Shaped& shaped(int line, qsizetype index);

    MarqueeScroll m_scroll;
    QTimer* m_timer;
    QStringList m_lines;
    QList<QList<Piece>> m_pieces;   // per line, in order
    QHash<qint64, Shaped> m_shaped; // by line and piece, only pieces that have been in view
};
