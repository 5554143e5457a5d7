#pragma once

#include <QColor>

namespace kt410 {

inline constexpr QColor kBadValueColor(255, 0, 0);
/// An ID that has been tested and found good.
inline constexpr QColor kGoodIdColor(255, 255, 255);
/// A value of the program's settings among those of the instrument.
inline constexpr QColor kFactoryValueColor(192, 255, 255);

} // namespace kt410
