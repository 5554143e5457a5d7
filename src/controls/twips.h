/*
 * Converts between the twips in which windows are laid out and Qt's whole pixels, and reads or
 * sets a widget's geometry in twips.
 */
#pragma once

#include <QWidget>

#include <cmath>

// Windows are laid out in twips, 15 to a device-independent pixel. A position is relative to the parent widget.

namespace kt410 {

inline constexpr int kTwipsPerPixel = 15;

inline int toPixels(double twips)
{
    // Rounds to the nearest pixel, halves away from zero: 100 twips are 6.67 pixels and become 7,
    // which reads back as 105 twips.
    return int(std::lround(twips / kTwipsPerPixel));
}

constexpr double toTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

// clang-format off
inline double Left(const QWidget* widget)   { return toTwips(widget->x()); }
inline double Top(const QWidget* widget)    { return toTwips(widget->y()); }
inline double Width(const QWidget* widget)  { return toTwips(widget->width()); }
inline double Height(const QWidget* widget) { return toTwips(widget->height()); }
inline double Right(const QWidget* widget)  { return Left(widget) + Width(widget); }
inline double Bottom(const QWidget* widget) { return Top(widget) + Height(widget); }
// clang-format on

inline void Move(QWidget* widget, double left, double top, double width, double height)
{
    // A negative width or height, which a subtraction in a small window can give, becomes 0; the
    // position may be negative.
    widget->setGeometry(toPixels(left), toPixels(top), std::max(toPixels(width), 0), std::max(toPixels(height), 0));
}

inline void Move(QWidget* widget, double left, double top, double width)
{
    Move(widget, left, top, width, Height(widget));
}

inline void Move(QWidget* widget, double left, double top)
{
    widget->move(toPixels(left), toPixels(top));
}

} // namespace kt410
