#pragma once

#include <QString>
#include <functional>
#include <optional>

// The arithmetic of the scrolling strip, kept apart from painting: where the two-line block
// stands, what is displayed and what is queued. Each tick moves the block one step left; when
// it has passed wholly beyond the left edge the pass ends, a queued text (if any) becomes the
// displayed one, and the block re-enters from the right edge.
class MarqueeScroll {
public:
    enum class TickResult { Moved, PassEnded, FinishedDisplay };

    // measure gives the block's width in pixels for a text.
    explicit MarqueeScroll(std::function<int(const QString&)> measure, int increment = 1);

    void setStripWidth(int pixels) { m_stripWidth = pixels; }
    int stripWidth() const { return m_stripWidth; }
    // Replaces the displayed text at once; the position stays.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setNextDisplayString(const QString& text) { m_queued = text; }
    std::optional<QString> queued() const { return m_queued; }
    // Left edge of the block, in pixels from the strip's left edge.
    int position() const { return m_position; }
    int blockWidth() const { return m_blockWidth; }

    TickResult tick();

private:
    std::function<int(const QString&)> m_measure;
    int m_increment;
    int m_stripWidth = 0;
    int m_position = 0; // the first pass starts at the left edge
    int m_blockWidth = 0;
    QString m_text;
    std::optional<QString> m_queued;
};
