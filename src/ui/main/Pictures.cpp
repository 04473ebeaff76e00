/*
 * Draws SVG resources into transparent pixmaps at a given pixel ratio, and builds the application
 * icon from one rendering per common icon side.
 */
#include "Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace Pictures {

QPixmap render(const QString& name, const QSize& size, qreal pixelRatio) {
    initPictureResources();
    QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
    // At ratio 2 a 16×16 size makes a 32×32 pixmap, while the SVG is still painted into the 16×16
    // logical rectangle.
    QPixmap pixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(QStringLiteral("icon"), QSize(side, side), 1.0));
    return icon;
}

} // namespace Pictures
