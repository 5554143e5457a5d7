#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the folders and of the kinds of log. They are drawn, so they are sharp at any size. The keys:
//
//   KT410, CloseFolder, OpenFolder                 a model and a folder of the log tree
//   Interval0, Interval1, Interval2, Alarm0        a trend as a graph; interval trends by their sampling
//   IntervalG, AlarmG                              a trend as a table
//   Barhole, History, BumpTest, SnapShot, Leak, AEvent, TEvent, PEvent, SEvent, Change

namespace kt410 {

/// A square picture of `side` pixels, as for a mouse pointer. Null for an unknown key.
QPixmap logPicture(const QString& key, int side = 32);
/// The picture in the sizes that lists and window titles use.
QIcon logIcon(const QString& key);

} // namespace kt410
