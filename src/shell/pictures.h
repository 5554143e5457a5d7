#pragma once

#include <QIcon>
#include <QPixmap>

namespace kt410 {

/// The gas monitor, drawn to fill `size`.
QPixmap instrumentPicture(QSize size, qreal devicePixelRatio);
QIcon programIcon();

} // namespace kt410
