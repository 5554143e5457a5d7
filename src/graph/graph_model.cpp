/*
 * Stores the data of a trend graph and works out the visible window, the value ranges, the
 * cursor's place and the read-out. Writes grow the vectors as far as the index needs, and reads
 * beyond them give a neutral value. Positions in time are seconds from sample 0, so the times must
 * be written before setZoom() or scrollTo() turns indexes into MinX and MaxX. Those two fields
 * carry the window to timeRange(), and the cursor follows it when keepCursorInWindow() is called.
 */
#include "graph/graph_model.h"

#include "foundation/dates.h"
#include "foundation/gas.h"
#include "foundation/numbers.h"

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

constexpr char kDefaultReadoutFormat[] = "##0.0";
/// The room above the highest value of an automatic range.
constexpr double kHeadroom = 1.2;

bool isIndex(int index, int highest)
{
    return index >= 0 && index <= highest;
}

// The index must not be negative; callers check it first. Growing may move the items, so the
// reference holds only until the next growth.
template <typename T>
T& grownTo(std::vector<T>& items, int index, const T& filler = {})
{
    if (size_t(index) >= items.size())
        items.resize(index + 1, filler);
    return items[index];
}

} // namespace

int roundToEven(double value)
{
    return int(std::lrint(value));
}

void GraphModel::Clear()
{
    mSeries.assign(1, {});
    mSampleLabels.clear();
    mSampleCount = CursorIndex = ReadoutOffset = 0;
}

int GraphModel::AddSample(const QString& name, const QColor& color, const QString& format, float rangeHint)
{
    // Series 0 exists from the start, so the first call names it instead of adding a second.
    // Values and events already written to it stay.
    GraphSeries& added = mSeries.front().Name.isEmpty() ? mSeries.front() : mSeries.emplace_back();
    added.Name = name;
    added.Color = color;
    if (!format.isEmpty())
        added.Format = format;
    added.RangeHint = rangeHint;
    added.Visible = true;
    added.EventVisible = false;
    return int(&added - mSeries.data());
}

// An index without a series gives a shared empty one, so that valueY() and valueRange() need no
// check. A negative index becomes a huge size_t and ends up there too.
const GraphSeries& GraphModel::series(int index) const
{
    static const GraphSeries none;
    return hasSeries(index) ? mSeries[index] : none;
}

void GraphModel::setValueName(int series, const QString& name)
{
    if (hasSeries(series))
        mSeries[series].Name = name;
}

void GraphModel::setValueColor(int series, const QColor& color)
{
    if (hasSeries(series))
        mSeries[series].Color = color;
}

void GraphModel::setFormatY(int series, const QString& format)
{
    if (hasSeries(series))
        mSeries[series].Format = format;
}

void GraphModel::setSampleVisible(int series, bool visible)
{
    if (hasSeries(series))
        mSeries[series].Visible = visible;
}

void GraphModel::setRangeY(int series, float minY, float maxY)
{
    if (!hasSeries(series))
        return;
    mSeries[series].MinY = minY;
    mSeries[series].MaxY = maxY;
}

void GraphModel::setValueX(int index, DateTime time)
{
    if (isIndex(index, MaxSamples))
        grownTo(mTimes, index) = time;
}

// Writing index 5 makes the count at least 5, which puts samples 0 to 4 in use.
void GraphModel::setDataX(int index, DateTime time)
{
    if (!isIndex(index, MaxSamples - 1))
        return;
    setValueX(index, time);
    mSampleCount = std::max(mSampleCount, index);
}

float GraphModel::valueY(int series, int index) const
{
    const std::vector<float>& values = this->series(series).Values;
    return size_t(index) < values.size() ? values[index] : GraphNoDataValue;
}

// Skipped indexes are filled with GraphNoDataValue. A NaN or an infinity is stored as that too, as
// it would upset the comparisons in valueRange().
void GraphModel::setValueY(int series, int index, float value)
{
    if (hasSeries(series) && isIndex(index, MaxSamples))
        grownTo(mSeries[series].Values, index, GraphNoDataValue) = std::isfinite(value) ? value : GraphNoDataValue;
}

// Creates the missing events up to the index; those in between have no text. The pointer lasts
// until the events grow again.
GraphEvent* GraphModel::eventToWrite(int series, int index)
{
    return hasSeries(series) && isIndex(index, MaxEvents) ? &grownTo(mSeries[series].Events, index) : nullptr;
}

void GraphModel::setEventX(int series, int index, DateTime time)
{
    if (GraphEvent* event = eventToWrite(series, index))
        event->time = time;
}

void GraphModel::setEventFlag(int series, int index, const QString& text)
{
    if (GraphEvent* event = eventToWrite(series, index))
        event->text = text;
    else if (series >= SampleDataCount() && isIndex(index, MaxEvents))
        mSampleLabels[index] = text;
}

QString GraphModel::EventFlag(int series, int index) const
{
    if (series >= SampleDataCount())
        return mSampleLabels.contains(index) ? mSampleLabels.at(index) : QString();
    return isIndex(index, EventCount(series) - 1) ? mSeries[series].Events[index].text : QString();
}

void GraphModel::setEventCount(int series, int count)
{
    if (hasSeries(series))
        mSeries[series].Events.resize(std::clamp(count, 0, MaxEvents + 1));
}

bool GraphModel::EventVisible(int series) const
{
    return series >= SampleDataCount() ? mSampleLabelsVisible : this->series(series).EventVisible;
}

void GraphModel::setEventVisible(int series, bool visible)
{
    if (hasSeries(series))
        mSeries[series].EventVisible = visible;
    else if (series >= 0)
        mSampleLabelsVisible = visible;
}

// 100 samples at zoom 4 show samples 0 to 24. The zoom stops at one less than the sample count and
// the page is at least 1, so two samples remain.
void GraphModel::setZoom(int zoom)
{
    if (SampleCount() <= 1)
        return;
    mZoom = std::clamp(zoom, 1, SampleCount() - 1);
    mScrollPosition = 0;
    MinX = 0;
    MaxX = Seconds(scrollPage());
}

int GraphModel::scrollPage() const
{
    return std::max(roundToEven(samplesPerWindow() - 1), 1);
}

// 100 samples at zoom 4 give 100 - 25 - 1 = 74, from where the window runs to sample 99.
int GraphModel::scrollMaximum() const
{
    if (Zoom() == 1)
        return 0;
    return std::max(roundToEven(SampleCount() - samplesPerWindow() - 1), 1);
}

void GraphModel::scrollTo(int position)
{
    mScrollPosition = std::clamp(position, 0, scrollMaximum());
    const int last = std::max(SampleCount() - 1, 0);
    // Window and scroll range are rounded separately, so their sum can miss the last sample either way.
    const int end = mScrollPosition == scrollMaximum() ? last : roundToEven(samplesPerWindow() + mScrollPosition);
    MinX = Seconds(mScrollPosition);
    MaxX = Seconds(std::min(end, last));
}

// A MaxX of 0 sets MinX aside as well. A window that would end at or before its start runs to the
// latest time instead, which is searched for and need not be that of the last sample.
GraphRange GraphModel::timeRange() const
{
    if (SampleCount() == 0)
        return {};
    const double start = MaxX == 0 ? 0 : MinX;
    if (MaxX > 0 && start < MaxX)
        return {start, MaxX};
    return {start, secondsOf(*std::max_element(mTimes.begin(), mTimes.begin() + SampleCount()))};
}

// A fixed range needs a MaxY above both 0 and MinY. Otherwise the top comes from the values, and
// the bottom is MinY or, with a MaxY of 0, the lowest value rounded, but at most 0.
GraphRange GraphModel::valueRange(int series) const
{
    const GraphSeries& data = this->series(series);
    if (data.MaxY > 0 && data.MinY < data.MaxY)
        return {data.MinY, data.MaxY};

    const size_t count = std::min<size_t>(SampleCount(), data.Values.size());
    float lowest = count > 0 ? data.Values.front() : GraphNoDataValue;
    float highest = lowest;
    for (size_t i = 1; i < count; ++i) {
        lowest = std::min(lowest, data.Values[i]);
        highest = std::max(highest, data.Values[i]);
    }

    GraphRange range{data.MinY, 0};
    // A missing sample takes part as -0.01, which rounds to 0 and so does not pull the bottom
    // down.
    if (data.MaxY == 0)
        range.min = std::min(std::rint(double(lowest)), 0.0);
    // A highest value of 37 gives 44.4, rounded to 44; that holds 4 whole tens, and one more ends
    // the range at 50. With a hint below 10 it ends at 45. If nothing lies above GraphNoDataValue,
    // the top stays 0.
    const double unit = data.RangeHint < 10 ? 1 : 10;
    if (highest > GraphNoDataValue)
        range.max = (std::trunc(std::rint(kHeadroom * highest) / unit) + 1) * unit;
    return range;
}

// Scans from the front and relies on ascending times. With samples at 0, 10 and 20 seconds, 10
// gives index 2, and so does 25, as the last.
int GraphModel::SearchSampleIndex(double seconds) const
{
    int index = 0;
    while (seconds > 0 && index < SampleCount() - 1 && Seconds(index) <= seconds)
        ++index;
    return index;
}

void GraphModel::keepCursorInWindow()
{
    CursorIndex = std::clamp(CursorIndex, 0, std::max(SampleCount() - 1, 0));
    const GraphRange window = timeRange();
    if (window.contains(Seconds(CursorIndex)))
        return;
    const double edge = Seconds(CursorIndex) < window.min ? window.min : window.max;
    // The search gives the sample after the edge, so a step back leads to the one at or before it.
    // With a sample every 10 seconds and a window of 20 to 40, a cursor at 70 goes to index 5,
    // then back to 4.
    CursorIndex = SearchSampleIndex(edge);
    if (CursorIndex > 0 && Seconds(CursorIndex) > edge)
        --CursorIndex;
}

QString GraphModel::readoutText() const
{
    if (SampleCount() == 0)
        return {};
    QString text = u'[' + formatDate(valueX(CursorIndex), kGraphTimePattern) + "]\r\n";
    for (int i = 0; i < SampleDataCount(); ++i) {
        const GraphSeries& data = mSeries[i];
        if (!data.Visible)
            continue;
        // A series with fewer values than the time axis reads as missing here and shows
        // kNoValueText.
        const float value = valueY(i, CursorIndex);
        const QString format = data.Format.isEmpty() ? kDefaultReadoutFormat : data.Format;
        text += data.Name + " : " + (value == GraphNoDataValue ? kNoValueText : formatNumber(value, format)) + "\r\n";
    }
    return text;
}

} // namespace kt410
