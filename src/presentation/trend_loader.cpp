/*
 * Fills a GraphModel from a loaded interval or alarm trend, and keeps the rules for units and
 * statuses that go with it. loadTrend() clears the graph, applies the options, then adds the
 * series, the samples and their marks, and last the titles, which read their times back from the
 * plotted samples. Interval samples pass through a reader that follows the unit events, so that
 * vol% readings come out as %LEL; alarm samples are plotted one for one.
 */
#include "presentation/trend_loader.h"

#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "foundation/texts.h"
#include "records/trend/alarm.h"
#include "records/trend/interval.h"

#include <cmath>
#include <utility>

namespace kt410 {
namespace {

constexpr char kAlarmMomentLabel[] = "Alarm";
// A vol% reading times 10,000 is in ppm, and its share of the ratio times 100 is a percentage;
// this is the product of both factors.
constexpr double kPpmPerWhole = 1'000'000;

// NoData and the codes below it are no readings; a NaN fails the comparison too.
bool isReading(float value)
{
    return value > GasValueCode::NoData;
}

/// The number that GasValueToString() shows.
float roundedAsShown(float value, int decimals)
{
    constexpr double kScales[] = {1, 10, 100, 1000};
    // The cast turns a negative count into a huge one, so that one test guards both ends of the
    // table.
    const double scale = size_t(decimals) < std::size(kScales) ? kScales[decimals] : 1;
    const double steps = value * scale;
    // With one decimal, 12.32 makes 123.2 steps and gives 12.3 at once; 12.35 lies about half a
    // step off and is decided by its text.
    const double nearest = std::round(steps);
    // Going through the text is slow, and only matters close to a half, where the decimal digits decide.
    if (std::abs(steps - nearest) < 0.4 && std::abs(steps) < 1e6)
        return float(nearest / scale);
    return ParseSingle(GasValueToString(value, decimals)).value_or(value);
}

float plottedValue(float value, const GasSlot& gas)
{
    if (!isReading(value))
        return GraphNoDataValue;
    // With a full scale of 100, 130 is plotted at 100. The scale must be a reading itself, or a
    // code in its place would pull readings down to it.
    const bool clipped = gas.Enable && isReading(gas.Full) && value >= gas.Full;
    const float shown = roundedAsShown(clipped ? gas.Full : value, gas.Point);
    // A true reading of -0.01 must not pass for a missing one.
    return shown == GraphNoDataValue ? std::nextafter(shown, 0.0F) : shown;
}

void addSeries(GraphModel& graph, const GasSlot& gas, float rangeHint, const TrendGraphOptions& options)
{
    graph.AddSample(gas.Name, options.traceColor, u'#' + DecimalFormat(gas.Point), rangeHint);
    graph.setSampleVisible(0, gas.Enable);
    graph.setEventVisible(0, options.eventMarks);
}

void setTitles(GraphModel& graph, const LogRecord& log, Text kindName)
{
    // Needs the graph's sample count to be set already. An empty graph gives a default time
    // without touching a sample, as the last index is then -1.
    const auto timeOf = [&](int sample) {
        const DateTime time = graph.SampleCount() > 0 ? graph.valueX(sample) : DateTime();
        return mediumDate(time) + formatDate(time, u" hh:nn:ss");
    };
    graph.TitleTop = GetResString(Text::GraphTitle, log.header.Names) + " - " + GetResString(kindName);
    graph.TitleBottom = GetResString(Text::GraphSamplingPeriod, timeOf(0), timeOf(graph.SampleCount() - 1));
}

/// Reads the samples of an interval trend in ascending order, following the unit events between them.
class IntervalReader {
public:
    struct Sample {
        float value = 0;
        float secondChannel = 0;
        std::optional<float> asLel;

        friend bool operator==(const Sample&, const Sample&) = default;
    };

    explicit IntervalReader(const clsInterval& trend) : mTrend(trend) {}

    // Indexes must not go backwards: the event position and the unit are carried from call to
    // call. An event at 10:00:05 first counts for a sample at 10:00:06, because the comparison is
    // strict.
    Sample read(int index)
    {
        // An event takes effect after a sample of the same second.
        while (mEvent < mTrend.EventCount() && mTrend.EventDateTimes(mEvent) < mTrend.DateTimes(index))
            mUnit = unitAfterEvent(mUnit, float(mTrend.GasEvent(0, mEvent++)));
        const float value = mTrend.GasValue(0, index);
        return {value, mTrend.GasValue(1, index), volumeAsLel(value, mUnit, mTrend.gas().Ratio)};
    }

private:
    const clsInterval& mTrend;
    int mEvent = 0;
    int mUnit = GasValueCode::UnitLel;
};

void loadIntervalSamples(GraphModel& graph, const clsInterval& trend)
{
    const GasSlot& gas = trend.gas();
    const int last = trend.DataCount() - 1;
    IntervalReader reader(trend);
    IntervalReader::Sample previous;
    IntervalReader::Sample current = reader.read(0);
    int plotted = 0;
    for (int i = 0; i <= last && plotted <= GraphModel::MaxSamples; ++i) {
        const IntervalReader::Sample next = reader.read(i + 1);
        // Values 5, 5, 5, 7 plot the first, third and fourth sample, which draws the same line.
        // The comparison covers the second channel and the converted value too, so a change in
        // either also ends a run.
        if (i == 0 || i == last || current != previous || current != next) {
            // A converted value is plotted as it is, neither clipped to the full scale nor
            // rounded.
            const float value = current.asLel ? *current.asLel : plottedValue(current.value, gas);
            graph.setValueX(plotted, trend.DateTimes(i));
            graph.setValueY(0, plotted, gas.Enable ? value : GraphNoDataValue);
            ++plotted;
        }
        // Moves the window on by one, so that the reader sees each index once and in order.
        previous = std::exchange(current, next);
    }
    graph.setSampleCount(plotted);
}

void loadIntervalMarks(GraphModel& graph, const clsInterval& trend)
{
    int marks = 0;
    for (const IntervalEvent& event : trend.events) {
        // Only statuses of the first channel get a flag. Marks have their own count, so that
        // skipped events leave no holes in the numbering.
        const int code = event.GasEvent[0];
        if (code >= GasValueCode::NoData || code == GasValueCode::UnitLel || code == GasValueCode::UnitVol)
            continue;
        graph.setEventX(0, marks, event.Datetimes);
        graph.setEventFlag(0, marks, GasValueToString(float(code), trend.gas().Point));
        ++marks;
    }
}

void loadAlarmSamples(GraphModel& graph, const clsAlarm& trend)
{
    for (int i = 0; i < trend.DataCount(); ++i) {
        graph.setValueX(i, trend.DateTimes(i));
        graph.setValueY(0, i, plottedValue(trend.Value(0, i), trend.gas()));
    }
    graph.setSampleCount(trend.DataCount());
    // The label needs at least one sample after that of the alarm.
    if (trend.DataCount() > clsAlarm::kAlarmSample + 1)
        graph.setEventFlag(kSampleLabels, clsAlarm::kAlarmSample, kAlarmMomentLabel);
}

} // namespace

TrendGraphOptions TrendGraphOptions::screen(const Settings& settings, bool events, bool cursor)
{
    return {.traceColor = settings.gTraceColors[0], .eventMarks = events, .alarmMoment = events, .cursor = cursor};
}

TrendGraphOptions TrendGraphOptions::paper(const Settings& settings)
{
    return {.traceColor = settings.gTraceColors[0],
            .eventMarks = false,
            .alarmMoment = true,
            .cursor = false,
            .traceWidth = settings.gPrtWidth[0],
            .scaleWidth = settings.gPrtWidth[1]};
}

void loadTrend(GraphModel& graph, const LogRecord& log, const TrendGraphOptions& options)
{
    // Must come first, as it also drops the options and the series of the log shown before.
    graph = GraphModel();
    graph.FontBold = true;
    graph.CursorVisible = options.cursor;
    graph.DrawLineWidth = options.traceWidth;
    graph.ScaleLineWidth = options.scaleWidth;
    graph.setEventVisible(kSampleLabels, options.alarmMoment);

    if (log.kind() == LogKind::IntervalTrend) {
        const auto& trend = static_cast<const clsInterval&>(log);
        addSeries(graph, log.gas(), GraphSeries().RangeHint, options);
        loadIntervalSamples(graph, trend);
        loadIntervalMarks(graph, trend);
        setTitles(graph, log, Text::IntervalTrend);
    } else if (log.kind() == LogKind::AlarmTrend) {
        addSeries(graph, log.gas(), log.gas().Full, options);
        loadAlarmSamples(graph, static_cast<const clsAlarm&>(log));
        setTitles(graph, log, Text::AlarmTrend);
    }
}

QList<int> zoomFactors(int sampleCount)
{
    constexpr int kFewestSamplesInView = 10;
    QList<int> factors = {1};
    // A factor must leave more than ten samples in view: 100 samples offer 1, 3 and 5, and 101
    // offer 10 as well.
    for (const int factor : {3, 5, 10, 20, 30, 50}) {
        if (sampleCount > factor * kFewestSamplesInView)
            factors.append(factor);
    }
    return factors;
}

int CountGasValues(const clsInterval& trend)
{
    if (!trend.gas().Enable)
        return 0;
    int count = 0;
    for (int i = 0, samples = trend.DataCount(); i < samples; ++i) {
        const float value = trend.GasValue(0, i);
        // OVER is a code, not a number from 0 upwards, so it has to be let in by name.
        count += value >= 0 || value == GasValueCode::Over;
    }
    return count;
}

void SetGraphEvent(GraphModel& graph, const LogRecord& trend, int gas, int sample, float value)
{
    const GasSlot& slot = trend.gas(gas);
    // The levels are clipped and rounded like readings. Normal has no level of its own and repeats
    // the sample before it, or 0 at the start, so samples have to be set in ascending order.
    const struct {
        int code;
        float level;
        Text label;
    } statuses[] = {
        {GasValueCode::Over, plottedValue(slot.Full, slot), Text::MarkOver},
        {GasValueCode::Warning, plottedValue(slot.Warning, slot), Text::MarkWarning},
        {GasValueCode::Alarm, plottedValue(slot.Alarm, slot), Text::MarkAlarm},
        {GasValueCode::Stel, plottedValue(slot.Stel, slot), Text::MarkStel},
        {GasValueCode::Twa, plottedValue(slot.Twa, slot), Text::MarkTwa},
        {GasValueCode::Normal, sample > 0 ? graph.valueY(gas, sample - 1) : 0, Text::MarkNormal},
    };
    for (const auto& status : statuses) {
        if (value == float(status.code)) {
            graph.setValueY(gas, sample, status.level);
            graph.setEventFlag(gas, sample, GetResString(status.label));
            return;
        }
    }
    graph.setValueY(gas, sample, classOfGasValue(value) == GasValueClass::NoData ? GraphNoDataValue : value);
}

int unitAfterEvent(int unit, float eventCode)
{
    for (const int candidate : {GasValueCode::UnitLel, GasValueCode::UnitPpm, GasValueCode::UnitVol}) {
        if (eventCode == float(candidate))
            return candidate;
    }
    return unit;
}

std::optional<float> volumeAsLel(float reading, int unit, float ratio)
{
    // At a ratio of 50,000, a reading of 2.5 gives 50. The test of the ratio also keeps the
    // division from a zero.
    if (unit == GasValueCode::UnitVol && ratio > 0 && isReading(reading))
        return float(reading * kPpmPerWhole / ratio);
    return std::nullopt;
}

} // namespace kt410
