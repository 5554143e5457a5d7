#pragma once

#include <QImage>

namespace kt410 {

inline constexpr int kLeakBars = 12;
inline constexpr int kLeakBarPictureSide = 64;

/// The bar mark of a leak check, as the instrument shows it: the `level` lowest bars are lit.
QImage leakBarPicture(int level);

} // namespace kt410
