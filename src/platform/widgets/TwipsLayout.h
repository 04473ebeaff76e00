#pragma once

#include "Twips.h"

#include <QRect>
#include <QString>

// Places controls at positions given in twips, converted with the screen's logical DPI.
namespace TwipsLayout {

inline QRect rect(int left, int top, int width, int height) {
    const double dpi = Twips::logicalDpi();
    return {Twips::toPixels(left, dpi), Twips::toPixels(top, dpi), Twips::toPixels(width, dpi),
            Twips::toPixels(height, dpi)};
}

// Names the control after its role and puts it in place; returns it.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect(left, top, width, height));
    return control;
}

} // namespace TwipsLayout
