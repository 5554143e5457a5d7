#pragma once

#include "platform/date_time.h"

namespace kt410 {

/// The locale's short date with a four-digit year.
QString shortDate(DateTime date);
/// "General Date": shortDate() and the locale's long time; the date alone at midnight.
QString generalDate(DateTime date);
/// "Medium Date": 05-Mar-24.
QString mediumDate(DateTime date);

/// Formats by a fixed pattern of yyyy, yy, mm (month), dd, hh, nn (minute) and ss in either case. Every other
/// character stands for itself, whatever the locale.
QString formatDate(DateTime date, QStringView pattern);
/// The pattern of dates in exported and copied text.
inline constexpr QStringView kExportDatePattern = u"yyyy/mm/dd hh:nn:ss";

/// The time from `start` to `now` as "hh:nn:ss".
QString elapsedSince(DateTime start, DateTime now);

} // namespace kt410
