#pragma once

#include "Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <type_traits>

// Places controls at positions given in twips, converted with the screen's logical DPI.
namespace TwipsLayout {

inline QRect rect(int left, int top, int width, int height) {
    const double dpi = Twips::logicalDpi();
    return {Twips::toPixels(left, dpi), Twips::toPixels(top, dpi), Twips::toPixels(width, dpi),
            Twips::toPixels(height, dpi)};
}

// Names the control after its role and puts it in place; returns it. A caption whose text does
// not fit the box its twips give, at the font in use, grows to fit where it stands.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    QRect box = rect(left, top, width, height);
    if constexpr (std::is_base_of_v<QLabel, Control> || std::is_base_of_v<QCheckBox, Control>)
        box.setSize(box.size().expandedTo(control->sizeHint()));
    control->setGeometry(box);
    return control;
}

} // namespace TwipsLayout
