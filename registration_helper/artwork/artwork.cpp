/*
 * Paints the two program icons in code at whatever pixel size is asked for. Each icon starts from
 * a transparent canvas whose painter is already scaled, lays down a rounded tile with a vertical
 * gradient, and draws its white symbol on top in grid coordinates.
 */
#include "registration_helper/artwork/artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace harvexa::artwork {
namespace {

// Every drawing is made on a 64 x 64 grid and scaled, so each size shows the same picture.
constexpr qreal kGrid = 64.0;

QImage Canvas(int size, QPainter& painter) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.5, so the tile's 12-unit corners come out 6 pixels wide.
    painter.scale(size / kGrid, size / kGrid);
    return image;
}

// Leaves the painter without a pen, which HarvexaIcon relies on to fill its arrow and tray without
// outlines.
void RoundedTile(QPainter& painter, const QColor& top, const QColor& bottom) {
    QLinearGradient fill(0, 0, 0, kGrid);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
}

}  // namespace

QImage HarvexaIcon(int size, ButtonLook look) {
    QPainter painter;
    QImage image = Canvas(size, painter);
    if (look == ButtonLook::Hot) {
        RoundedTile(painter, QColor(0xff, 0xb3, 0x47), QColor(0xe0, 0x6a, 0x00));
    } else {
        RoundedTile(painter, QColor(0x4c, 0xaf, 0x50), QColor(0x1b, 0x5e, 0x20));
    }
    // The outline is symmetrical about x = 32: a shaft from 26 to 38 widens to a head from 16 to
    // 48, with its tip at y = 44, four units above the tray.
    QPainterPath arrow;
    arrow.moveTo(26, 10);
    arrow.lineTo(38, 10);
    arrow.lineTo(38, 28);
    arrow.lineTo(48, 28);
    arrow.lineTo(32, 44);
    arrow.lineTo(16, 28);
    arrow.lineTo(26, 28);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    painter.drawRoundedRect(QRectF(12, 48, 40, 6), 3, 3);
    painter.end();
    return image;
}

QImage TolvaneIcon(int size) {
    QPainter painter;
    QImage image = Canvas(size, painter);
    RoundedTile(painter, QColor(0x42, 0xa5, 0xf5), QColor(0x0d, 0x47, 0xa1));
    QPen ring(Qt::white, 5);
    painter.setPen(ring);
    // The tile's gradient is still the current brush; clearing it leaves the ellipse as an
    // outline. The 5-unit pen straddles the radius of 20, covering 17.5 to 22.5.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(32, 32), 20, 20);
    QPen tick(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    painter.drawPolyline(QPolygonF({QPointF(22, 33), QPointF(29, 40), QPointF(42, 25)}));
    painter.end();
    return image;
}

}  // namespace harvexa::artwork
