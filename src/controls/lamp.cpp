/*
 * Paints the widget as one ellipse in the colours last set.
 */
#include "controls/lamp.h"

#include <QPainter>

namespace kt410 {

void Lamp::setColors(const LampColors& colors)
{
    mColors = colors;
    update();
}

void Lamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(mColors.rim);
    painter.setBrush(mColors.body);
    // Half a pixel inward keeps the one-pixel rim inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace kt410
