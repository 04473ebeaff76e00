#pragma once

#include <QRect>
#include <functional>

class QWidget;

// A top-level window's outer rectangle (frame included) in twips, converted with the screen's
// logical DPI. The frame's size is what the window system reports; before the window is first
// shown it is not known yet and counts as none.
namespace WindowGeometry {

QRect outerTwips(const QWidget* window);
void setOuterTwips(QWidget* window, const QRect& twips);
// The frame's extra width and height in pixels.
QSize frameExtra(const QWidget* window);
// The window system frames a window some time after it is shown, and reports it with a move or
// not at all: runs check now and a few times over the next second, while the window lives.
void recheckWhileFraming(QWidget* window, const std::function<void()>& check);

} // namespace WindowGeometry
