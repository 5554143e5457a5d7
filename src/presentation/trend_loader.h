#pragma once

#include "foundation/settings.h"
#include "graph/graph_model.h"

#include <QList>

#include <optional>

namespace kt410 {

class clsInterval;
class LogRecord;

/// How the graph on the screen and the one in a report differ.
struct TrendGraphOptions {
    /// `events` and `cursor` are the states of the view's Event and Cursor boxes.
    static TrendGraphOptions screen(const Settings& settings, bool events, bool cursor);
    /// No cursor, no marks but that of the alarm moment, and the line widths of the settings.
    static TrendGraphOptions paper(const Settings& settings);

    QColor traceColor;
    bool eventMarks = true;  ///< of an interval trend
    bool alarmMoment = true; ///< the "Alarm" label of an alarm trend
    bool cursor = true;
    float traceWidth = 1;
    float scaleWidth = 1;
};

/// Replaces all that the graph holds by an interval or alarm trend, unzoomed; any other log leaves it empty. Channel 0
/// becomes series 0, visible if its gas is enabled. Of an interval trend's runs of equal samples only the ends are
/// plotted, as far as they fit, and the title ends at the last one plotted.
void loadTrend(GraphModel& graph, const LogRecord& log, const TrendGraphOptions& options);

/// The zoom factors to offer for a graph of this many samples, from 1 upwards.
QList<int> zoomFactors(int sampleCount);

/// The samples that are a reading of 0 or more, or OVER; none when the gas is not enabled.
int CountGasValues(const clsInterval& trend);

/// Plots an alarm status at the level that it stands for and labels it; any other value is plotted as it is.
void SetGraphEvent(GraphModel& graph, const LogRecord& trend, int gas, int sample, float value);

/// The unit in force after an event: an interval trend starts in UnitLel, and only a unit event changes that.
int unitAfterEvent(int unit, float eventCode);
/// A reading taken in the vol% range, in %LEL. Nothing for another unit, for a status and without a ratio above 0:
/// such a value stands as it is.
std::optional<float> volumeAsLel(float reading, int unit, float ratio);

} // namespace kt410
