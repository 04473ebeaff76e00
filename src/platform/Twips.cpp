/*
 * Converts between pixels and twips at a given DPI and reports the screens' sizes in twips.
 * Without a GUI application it falls back to 96 dpi and a 1024 x 768 screen.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

int fromPixels(double pixels, double dpi) {
    return static_cast<int>(std::nearbyint(pixels * kPerInch / dpi)); // halves to even
}

// lround sends halves away from zero, unlike fromPixels: 7.5 pixels become 8. 1440 twips at 96 dpi
// are 96 pixels.
int toPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kPerInch));
}

double logicalDpi() {
    // primaryScreen needs a QGuiApplication; the cast gives null when only a core application, or
    // none, exists.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

QSize primaryScreenSize() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const QSize pixels = screen ? screen->size() : QSize(1024, 768);
    const double dpi = logicalDpi();
    return {fromPixels(pixels.width(), dpi), fromPixels(pixels.height(), dpi)};
}

QRect virtualDesktop() {
    QRect pixels;
    // The union of all screen geometries; QRect's | ignores the empty starting rectangle.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (const QScreen* screen : QGuiApplication::screens())
            pixels |= screen->geometry();
    // With no GUI or no screens the desktop is 1024 x 768 pixels, which is 15360 x 11520 twips at
    // 96 dpi.
    if (pixels.isEmpty())
        pixels = QRect(0, 0, 1024, 768);
    const double dpi = logicalDpi();
    return {fromPixels(pixels.x(), dpi), fromPixels(pixels.y(), dpi),
            fromPixels(pixels.width(), dpi), fromPixels(pixels.height(), dpi)};
}

} // namespace Twips
