/*
 * Paints the instrument and the program's icon from rounded boxes and centred text, without image
 * files. Each drawing has a canvas of its own, which `drawn` maps onto a pixmap of the size asked
 * for. Later shapes cover earlier ones, so the order of the calls is from back to front.
 */
#include "shell/pictures.h"

#include "foundation/texts.h"

#include <QPainter>

namespace kt410 {
namespace {

const QColor kCase(232, 112, 24);
const QColor kTrim(48, 52, 58);
const QColor kDisplay(200, 220, 190);

/// A transparent picture on which `draw` paints in the coordinates of `canvas`.
QPixmap drawn(QSize pixels, QSize canvas, void (*draw)(QPainter&))
{
    QPixmap picture(pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stretches the canvas over the whole pixmap: on 128 pixels the icon's 64 units are doubled.
    // Width and height scale separately, so a size of other proportions distorts the drawing.
    painter.setWindow(QRect({}, canvas));
    draw(painter);
    return picture;
}

void box(QPainter& painter, const QRect& rect, int radius, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
}

void print(QPainter& painter, const QRect& rect, const QString& text, const QColor& color)
{
    QFont font("Arial");
    // In canvas units, so the text grows with the picture. A box 24 high gives 18, and one 15 high
    // gives 11, rounded down.
    font.setPixelSize(rect.height() * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
}

void drawInstrument(QPainter& painter)
{
    box(painter, {27, 0, 6, 40}, 2, kTrim);
    box(painter, {21, 30, 18, 16}, 3, kTrim);
    box(painter, {2, 42, 56, 132}, 10, kCase);
    box(painter, {7, 52, 46, 88}, 6, kTrim);
    box(painter, {11, 58, 38, 38}, 2, kDisplay);
    print(painter, {11, 60, 38, 24}, "0", kTrim);
    print(painter, {11, 82, 38, 12}, "%LEL", kTrim);
    for (const int left : {12, 33})
        box(painter, {left, 110, 15, 15}, 8, Qt::lightGray);
    print(painter, {2, 148, 56, 15}, kModelName, Qt::white);
}

void drawIcon(QPainter& painter)
{
    box(painter, {28, 0, 8, 14}, 2, kTrim);
    box(painter, {12, 10, 40, 54}, 8, kCase);
    box(painter, {18, 17, 28, 22}, 2, kDisplay);
    for (const int left : {19, 35})
        box(painter, {left, 46, 10, 10}, 5, kTrim);
}

} // namespace

QPixmap instrumentPicture(QSize size, qreal devicePixelRatio)
{
    // Painted in device pixels and then marked with the ratio: 60 by 176 at a ratio of 2 is
    // painted as 120 by 352 and still takes up 60 by 176 in a layout.
    QPixmap picture = drawn(size * devicePixelRatio, {60, 176}, drawInstrument);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QIcon programIcon()
{
    return drawn({128, 128}, {64, 64}, drawIcon);
}

} // namespace kt410
