#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, drawn from the SVG files in its resources at the size and pixel
// ratio they are shown at.
namespace Pictures {

QPixmap render(const QString& name, const QSize& size, qreal pixelRatio);
QIcon applicationIcon();

} // namespace Pictures
