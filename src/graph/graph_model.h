#pragma once

#include "platform/date_time.h"

#include <QColor>

#include <map>
#include <vector>

namespace kt410 {

/// The value of a missing sample, for which nothing is drawn.
inline constexpr float GraphNoDataValue = -0.01F;

/// In place of a series index: the labels that belong to a sample of the time axis and to no series.
inline constexpr int kSampleLabels = 1000;

/// The times on the axis and in the read-out.
inline constexpr QStringView kGraphTimePattern = u"mm/dd hh:nn:ss";

/// To the nearest whole number, halves to even: how every count of the graph is rounded.
int roundToEven(double value);

struct GraphRange {
    double min = 0;
    double max = 0;

    double size() const { return max - min; }
    bool contains(double value) const { return min <= value && value <= max; }
    friend bool operator==(const GraphRange&, const GraphRange&) = default;
};

/// A mark on a series. One without a text is neither drawn nor found.
struct GraphEvent {
    DateTime time;
    QString text;

    friend bool operator==(const GraphEvent&, const GraphEvent&) = default;
};

struct GraphSeries {
    QString Name;
    QColor Color = Qt::black;
    QString Format; ///< of the axis labels and the read-out, such as "##0.0"
    float MinY = 0;
    float MaxY = 0;       ///< 0 asks for an automatic range
    float RangeHint = 10; ///< below 10 an automatic range ends on a whole number, else on a multiple of 10
    bool Visible = false;
    bool EventVisible = false;
    std::vector<float> Values; ///< indexed like the time axis
    std::vector<GraphEvent> Events;
};

/// What a trend graph shows: series of values over one time axis, their marks, the zoom window and the cursor.
/// A write to a series, sample or event that cannot exist is ignored, and reading one gives an empty value.
class GraphModel {
public:
    static constexpr int MaxSamples = 16360; ///< the highest sample index
    static constexpr int MaxEvents = 2048;   ///< the highest event index

    QString TitleTop;
    QString TitleBottom;
    bool FontBold = false;
    QColor ScaleColor = Qt::black;
    float DrawLineWidth = 1;  ///< of traces and marks: pixels on the screen, 1/300 inch on paper
    float ScaleLineWidth = 1; ///< of frame, ticks and grid
    double MinX = 0;          ///< the visible window, in seconds from sample 0
    double MaxX = 0;          ///< 0 means up to the last sample
    bool CursorVisible = true;
    int CursorIndex = 0;
    int ReadoutOffset = 0; ///< pixels by which the user has moved the read-out down

    /// Leaves one nameless series and no samples or labels, and puts the cursor back. Titles and window stay.
    void Clear();

    /// Adds a visible series with hidden marks and returns its index. A nameless series 0 is taken first.
    int AddSample(const QString& name, const QColor& color = Qt::black, const QString& format = {},
                  float rangeHint = 10);
    /// The number of series; at least 1.
    int SampleDataCount() const { return int(mSeries.size()); }
    const GraphSeries& series(int index) const;
    void setValueName(int series, const QString& name);
    void setValueColor(int series, const QColor& color);
    void setFormatY(int series, const QString& format);
    void setSampleVisible(int series, bool visible);
    void setRangeY(int series, float minY, float maxY);

    /// The number of samples in use. It never exceeds the times that have been written.
    int SampleCount() const { return std::min(mSampleCount, int(mTimes.size())); }
    void setSampleCount(int count) { mSampleCount = std::max(count, 0); }
    DateTime valueX(int index) const { return size_t(index) < mTimes.size() ? mTimes[index] : DateTime(); }
    void setValueX(int index, DateTime time);
    /// setValueX() that also raises SampleCount() to the index.
    void setDataX(int index, DateTime time);
    float valueY(int series, int index) const;
    void setValueY(int series, int index, float value);
    /// From the time of sample 0.
    double secondsOf(DateTime time) const { return double(valueX(0).secsTo(time)); }
    double Seconds(int index) const { return secondsOf(valueX(index)); }

    void setEventX(int series, int index, DateTime time);
    /// For kSampleLabels, or any other index beyond the series, `index` is that of a sample.
    void setEventFlag(int series, int index, const QString& text);
    QString EventFlag(int series, int index) const;
    int EventCount(int series) const { return int(this->series(series).Events.size()); }
    void setEventCount(int series, int count);
    bool EventVisible(int series) const;
    void setEventVisible(int series, bool visible);
    const std::map<int, QString>& sampleLabels() const { return mSampleLabels; }

    /// 1 while there is nothing to zoom into.
    int Zoom() const { return SampleCount() > 1 ? mZoom : 1; }
    /// Shows the first 1/`zoom` of the samples, and never fewer than two.
    void setZoom(int zoom);
    /// The first sample of the zoom window, from 0 to scrollMaximum(), where the window ends on the last sample.
    int scrollPosition() const { return mScrollPosition; }
    void scrollTo(int position);
    int scrollMaximum() const;
    int scrollPage() const;

    /// MinX and MaxX with their defaults filled in.
    GraphRange timeRange() const;
    /// MinY and MaxY of the series, or the range that fits its values.
    GraphRange valueRange(int series) const;

    /// The first sample later than `seconds`; 0 up to the first sample, and the last one when there is none.
    int SearchSampleIndex(double seconds) const;
    /// Moves a cursor that is outside the window to its nearer end.
    void keepCursorInWindow();
    /// The cursor's time and a line for each visible series, each ending in CR LF. Empty without samples.
    QString readoutText() const;

private:
    bool hasSeries(int index) const { return size_t(index) < mSeries.size(); }
    GraphEvent* eventToWrite(int series, int index);
    double samplesPerWindow() const { return double(SampleCount()) / Zoom(); }

    std::vector<DateTime> mTimes;
    int mSampleCount = 0;
    std::vector<GraphSeries> mSeries = std::vector<GraphSeries>(1);
    std::map<int, QString> mSampleLabels;
    bool mSampleLabelsVisible = false;
    int mZoom = 1;
    int mScrollPosition = 0;
};

} // namespace kt410
