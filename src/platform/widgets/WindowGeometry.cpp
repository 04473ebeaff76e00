/*
 * Converts a top-level window's frame rectangle to and from twips. Setting it moves the window by
 * the frame's corner and sizes the client area to the twips size less the frame's extra pixels.
 */
#include "WindowGeometry.h"

#include "Twips.h"

#include <QTimer>
#include <QWidget>

namespace WindowGeometry {

QSize frameExtra(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {qMax(0, frame.width() - client.width()), qMax(0, frame.height() - client.height())};
}

QRect outerTwips(const QWidget* window) {
    const double dpi = Twips::logicalDpi();
    const QRect frame = window->frameGeometry();
    return {Twips::fromPixels(frame.x(), dpi), Twips::fromPixels(frame.y(), dpi),
            Twips::fromPixels(frame.width(), dpi), Twips::fromPixels(frame.height(), dpi)};
}

void setOuterTwips(QWidget* window, const QRect& twips) {
    const double dpi = Twips::logicalDpi();
    const QSize extra = frameExtra(window);
    window->move(Twips::toPixels(twips.x(), dpi), Twips::toPixels(twips.y(), dpi));
    // At 96 dpi a width of 10620 twips is 708 pixels; with a 16-pixel frame the client gets 692,
    // and never less than 1.
    window->resize(qMax(1, Twips::toPixels(twips.width(), dpi) - extra.width()),
                   qMax(1, Twips::toPixels(twips.height(), dpi) - extra.height()));
}

void recheckWhileFraming(QWidget* window, const std::function<void()>& check) {
    // With the window as the timer's context, pending checks are dropped once the window is
    // destroyed.
    for (const int delay : {0, 100, 300, 1000})
        QTimer::singleShot(delay, window, check);
}

} // namespace WindowGeometry
