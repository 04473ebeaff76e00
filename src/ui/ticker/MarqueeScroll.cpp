/*
 * Advances the scroll state one tick at a time and starts each new pass at the strip's right edge.
 */
#include "MarqueeScroll.h"

MarqueeScroll::MarqueeScroll(std::function<int(const QString&)> measure, int increment)
    : m_measure(std::move(measure)), m_increment(increment) {}

void MarqueeScroll::setText(const QString& text) {
    m_text = text;
    m_blockWidth = m_measure(text);
}

MarqueeScroll::TickResult MarqueeScroll::tick() {
    m_position -= m_increment;
    // A block 300 wide stays on the strip until its position reaches -300.
    if (m_position + m_blockWidth > 0)
        return TickResult::Moved;
    m_position = m_stripWidth;
    if (m_queued) {
        setText(*m_queued);
        m_queued.reset();
        return TickResult::PassEnded;
    }
    return TickResult::FinishedDisplay;
}
