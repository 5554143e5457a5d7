#pragma once

#include "foundation/log_kind.h"
#include "foundation/settings.h"
#include "platform/database.h"

namespace kt410 {

/// The trend that was recorded around an event.
struct TrendSelection : LogRef {
    DateTime Dates; ///< of the event
};

/// The alarm trend of the same model and serial number that lies nearest to an event of the log `from`, within the
/// search window of the settings; of two equally near ones, the earlier. Throws Failure.
std::optional<TrendSelection> SearchTrendSample(Database& database, const Settings& settings, const LogRef& from,
                                                const QString& serialNo, DateTime eventTime);

/// What following an event leads to.
enum class EventLink { None, AlarmTrend, IntervalTrend };

/// By the whole label of a mark in the graph.
EventLink linkOfMark(const QString& label);
/// By the beginning of an event's cell in the table.
EventLink linkOfCell(const QString& text);

} // namespace kt410
