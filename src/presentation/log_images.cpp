/*
 * Draws the pictures with QPainter from a table that maps a key to a drawing function, a colour
 * and a flag for the white sheet beneath. logPicture() finds the entry, scales the painter from
 * the 16-unit square to the size asked for, prepares pen and brush, and calls the function. The
 * drawing functions rely on that state: those on a sheet expect no brush and a coloured pen, the
 * others the outline pen. logIcon() collects the results at three sizes.
 */
#include "presentation/log_images.h"

#include <QPainter>

namespace kt410 {
namespace {

/// Everything is drawn on a square of this side and scaled.
constexpr double kSide = 16;

constexpr QRgb kOutline = qRgb(90, 96, 104);
constexpr QRgb kBlue = qRgb(30, 100, 200);
constexpr QRgb kGreen = qRgb(27, 140, 62);
constexpr QRgb kRed = qRgb(215, 40, 40);
constexpr QRgb kOrange = qRgb(235, 130, 0);
constexpr QRgb kPurple = qRgb(135, 70, 180);
constexpr QRgb kManila = qRgb(250, 205, 95);

/// Lines through the points, in the painter's pen.
void stroke(QPainter& painter, const QList<QPointF>& points)
{
    painter.drawPolyline(QPolygonF(points));
}

void drawInstrument(QPainter& painter, const QColor& color)
{
    painter.setBrush(QColor(kOutline));
    painter.drawRect(QRectF(7, 0.5, 2, 3));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(3.5, 3.5, 9, 12), 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5.5, 5.5, 5, 4));
    painter.drawEllipse(QPointF(8, 12.5), 1.3, 1.3);
}

void drawClosedFolder(QPainter& painter, const QColor& color)
{
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({{0.5, 2.5}, {6, 2.5}, {7.5, 4.5}, {14.5, 4.5}, {14.5, 13.5}, {0.5, 13.5}}));
}

void drawOpenFolder(QPainter& painter, const QColor& color)
{
    // The back is drawn first and darker, so the lighter front painted over it stands out.
    drawClosedFolder(painter, color.darker(115));
    painter.setBrush(color.lighter(120));
    painter.drawPolygon(QPolygonF({{3, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {0.5, 13.5}}));
}

// The signs below stand on a sheet, and are drawn in a pen of their colour.

void drawCurve(QPainter& painter, const QColor&)
{
    stroke(painter, {{3, 11}, {6, 7}, {9, 10}, {13, 5}});
}

void drawPeak(QPainter& painter, const QColor&)
{
    stroke(painter, {{3, 12}, {6, 12}, {8, 4}, {10, 12}, {13, 12}});
}

void drawTable(QPainter& painter, const QColor&)
{
    for (const double y : {5, 8, 11}) {
        stroke(painter, {{4, y}, {5, y}});
        stroke(painter, {{8, y}, {12, y}});
    }
}

void drawProbe(QPainter& painter, const QColor&)
{
    stroke(painter, {{3, 7}, {5, 7}, {5, 12.5}, {11, 12.5}, {11, 7}, {13, 7}});
    stroke(painter, {{8, 3}, {8, 10}});
}

void drawClock(QPainter& painter, const QColor&)
{
    painter.drawEllipse(QPointF(8, 8), 4.7, 4.7);
    stroke(painter, {{8, 5.5}, {8, 8}, {10, 9}});
}

void drawTick(QPainter& painter, const QColor&)
{
    stroke(painter, {{4, 8.5}, {7, 11.5}, {12, 4.5}});
}

void drawSpot(QPainter& painter, const QColor& color)
{
    // The ring needs the empty brush that logPicture() has set; the brush is filled afterwards,
    // for the dot.
    painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(8, 8), 1.2, 1.2);
}

void drawBars(QPainter& painter, const QColor&)
{
    stroke(painter, {{4, 5}, {12, 5}});
    stroke(painter, {{4, 8}, {9, 8}});
    stroke(painter, {{4, 11}, {6, 11}});
}

void drawExclamation(QPainter& painter, const QColor&)
{
    stroke(painter, {{8, 3.5}, {8, 9}});
    // The radius is smaller than half the 1.6 pen, so the outline fills the ellipse: a dot of
    // radius 0.4 + 0.8 = 1.2.
    painter.drawEllipse(QPointF(8, 12), 0.4, 0.4);
}

void drawCross(QPainter& painter, const QColor&)
{
    stroke(painter, {{5, 5}, {11, 11}});
    stroke(painter, {{11, 5}, {5, 11}});
}

void drawPower(QPainter& painter, const QColor&)
{
    constexpr int kDegree = 16;
    // QPainter counts angles in sixteenths of a degree, counterclockwise. The arc runs from 130
    // degrees over 280 to 410, which is 50, and so leaves a gap of 80 degrees around the top,
    // where the upright line passes.
    painter.drawArc(QRectF(4, 4.5, 8, 8), 130 * kDegree, 280 * kDegree);
    stroke(painter, {{8, 3}, {8, 8}});
}

void drawSliders(QPainter& painter, const QColor&)
{
    for (const QPointF knob : {QPointF(6, 5), QPointF(10, 11)}) {
        stroke(painter, {{3.5, knob.y()}, {12.5, knob.y()}});
        painter.drawEllipse(knob, 1, 1);
    }
}

void drawSwap(QPainter& painter, const QColor&)
{
    // The last segment turns back from the tip to make half an arrowhead.
    stroke(painter, {{4, 6.5}, {12, 6.5}, {9.5, 4}});
    stroke(painter, {{12, 9.5}, {4, 9.5}, {6.5, 12}});
}

// `color` fills the pictures without a sheet. For those on a sheet it is the colour of the pen,
// and drawSpot() also fills its dot with it.
struct Picture {
    const char* key;
    void (*draw)(QPainter&, const QColor&);
    QRgb color;
    bool onSheet = true;
};

constexpr Picture kPictures[] = {
    {"KT410", drawInstrument, kOrange, false},
    {"CloseFolder", drawClosedFolder, kManila, false},
    {"OpenFolder", drawOpenFolder, kManila, false},
    {"Interval0", drawCurve, kBlue},
    {"Interval1", drawCurve, kGreen},
    {"Interval2", drawCurve, kPurple},
    {"IntervalG", drawTable, kBlue},
    {"Alarm0", drawPeak, kRed},
    {"AlarmG", drawTable, kRed},
    {"Barhole", drawProbe, kOrange},
    {"History", drawClock, kBlue},
    {"BumpTest", drawTick, kGreen},
    {"SnapShot", drawSpot, kBlue},
    {"Leak", drawBars, kGreen},
    {"AEvent", drawExclamation, kRed},
    {"TEvent", drawCross, kOrange},
    {"PEvent", drawPower, kGreen},
    {"SEvent", drawSliders, kOutline},
    {"Change", drawSwap, kPurple},
};

} // namespace

QPixmap logPicture(const QString& key, int side)
{
    const auto* picture = std::ranges::find_if(kPictures, [&](const Picture& p) { return key == p.key; });
    if (picture == std::end(kPictures))
        return {};

    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the drawing, so coordinates and pen widths both grow: at side 32 the factor is 2
    // and the 1.6 pen becomes 3.2 pixels wide.
    painter.scale(side / kSide, side / kSide);
    painter.setPen(QColor(kOutline));
    // The sheet is inset by half a unit, so its outline, 1 unit wide, stays within the square. The
    // white brush is then taken away because the signs are drawn as outlines, and the pen changes
    // to the picture's colour.
    if (picture->onSheet) {
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(0.5, 0.5, kSide - 1, kSide - 1), 2, 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(picture->color), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    picture->draw(painter, QColor(picture->color));
    return pixmap;
}

QIcon logIcon(const QString& key)
{
    QIcon icon;
    // An unknown key gives null pixmaps, which QIcon ignores, so the icon stays null.
    for (const int side : {16, 32, 64})
        icon.addPixmap(logPicture(key, side));
    return icon;
}

} // namespace kt410
