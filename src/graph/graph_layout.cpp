/*
 * Divides a graph's area into titles, plot and label columns, and converts between data and
 * positions. The constructor does the measuring: it fixes the plot's height, lets placeValueAxes()
 * take the labels' share of the width, and derives the time scale from what is left. The
 * conversions only read these results, so a change of model, area or font needs a new layout.
 */
#include "graph/graph_layout.h"

#include "controls/twips.h"
#include "foundation/numbers.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kPaperDotsPerInch = 300;

// In twips.
constexpr double kTopMargin = 120;
constexpr double kAxisMargin = 240;     ///< what a series takes from the plot's width beside its number format
constexpr double kLeftAxisMargin = 180; ///< the share of that which moves the plot to the right
constexpr double kLabelColumn = 530;
constexpr double kLabelGap = 90;
constexpr double kMarkRowStep = 300;
constexpr double kMarkReach = 180;

/// A mark is found within this share of the visible time.
constexpr double kMarkTimeShare = 40;

} // namespace

GraphSurface GraphSurface::screen(const QColor& background)
{
    return {.twip = 1.0 / kTwipsPerPixel, .dot = 1, .background = background};
}

// At 600 dpi a twip is 600 / 1440, about 0.42 units, and a dot is 600 / 300 = 2.
GraphSurface GraphSurface::paper(const QPaintDevice& printer)
{
    return {.twip = printer.logicalDpiX() / kTwipsPerInch, .dot = printer.logicalDpiX() / kPaperDotsPerInch};
}

// Half of the series go left, rounded to even: 2 of 3, 2 of 5, and none of 1. That count must
// stand before placeValueAxes() runs, which asks isLeft().
GraphLayout::GraphLayout(const GraphModel& model, const QRectF& area, const QFontMetricsF& metrics,
                         const GraphSurface& surface)
    : mTwip(surface.twip), mArea(area), mTime(model.timeRange()), mLeftCount(roundToEven(model.SampleDataCount() / 2.0))
{
    const int titles = !model.TitleTop.isEmpty() + !model.TitleBottom.isEmpty();
    mPlot.setTop(area.top() + (titles > 0 ? metrics.height() : 0) + kTopMargin * mTwip);
    // Follows setTop(), which keeps the bottom of a QRectF and so changes its height. The minimum
    // of one twip keeps yData() from dividing by zero.
    mPlot.setHeight(std::max(area.height() - metrics.height() * (titles + 2) - kTopMargin * mTwip, mTwip));
    placeValueAxes(model, metrics);
    mScaleX = isEmpty() ? 0 : mPlot.width() / mTime.size();
}

// Takes two passes, because the right-hand columns start at the plot's right edge, which is known
// only once all margins are summed. A hidden series still takes its margin, but its label column
// has no width.
void GraphLayout::placeValueAxes(const GraphModel& model, const QFontMetricsF& metrics)
{
    std::vector<double> columns;
    double leftMargin = 0;
    double margins = 0;
    for (int i = 0; i < model.SampleDataCount(); ++i) {
        const GraphSeries& series = model.series(i);
        const GraphRange range = model.valueRange(i);
        const auto widthOf = [&](double value) {
            return metrics.horizontalAdvance(formatNumber(float(value), series.Format));
        };
        // Large numbers and large fonts get more room than the number format promises.
        const double labels = std::max(widthOf(range.min), widthOf(range.max));
        const double text = std::max(metrics.horizontalAdvance(series.Format), labels);
        margins += text + kAxisMargin * mTwip;
        leftMargin += isLeft(i) ? text + kLeftAxisMargin * mTwip : 0;
        columns.push_back(series.Visible ? std::max(kLabelColumn * mTwip, labels + kLabelGap * mTwip) : 0);
        mAxes.push_back({.range = range});
    }
    mPlot.setLeft(mArea.left() + leftMargin);
    mPlot.setWidth(std::max(mArea.width() - margins, mTwip));

    double leftEnd = mArea.left();
    double rightEnd = mPlot.right();
    for (int i = 0; i < model.SampleDataCount(); ++i) {
        double& end = isLeft(i) ? leftEnd : rightEnd;
        end += columns[i];
        mAxes[i].labelRight = std::min(end, mArea.right());
    }
}

double GraphLayout::yPos(double value, int series) const
{
    const GraphRange range = axis(series).range;
    // A range of 0 to 50 over a height of 200 puts the value 10 at 40 above the bottom.
    return mPlot.bottom() - (range.size() == 0 ? 0 : (value - range.min) * mPlot.height() / range.size());
}

double GraphLayout::yData(double y, int series) const
{
    const GraphRange range = axis(series).range;
    return range.min + (range.size() == 0 ? 0 : (mPlot.bottom() - y) * range.size() / mPlot.height());
}

// With 4 series, 0 and 1 lie 1 and 1.5 steps below the top, 2 and 3 lie 3 and 3.5 steps above the
// bottom. An index beyond the series gets the row one step above the bottom.
double GraphLayout::MarkRow(int series) const
{
    const double step = kMarkRowStep * mTwip;
    if (size_t(series) >= mAxes.size())
        return mPlot.bottom() - step;
    return isLeft(series) ? mPlot.top() + (series / 2.0 + 1) * step : mPlot.bottom() - (series / 2.0 + 2) * step;
}

std::optional<GraphEvent> GraphLayout::SearchEvent(const GraphModel& model, double seconds, double y) const
{
    if (!mTime.contains(seconds))
        return std::nullopt;

    std::optional<GraphEvent> nearest;
    std::pair<double, double> best; // the distance in seconds; among equals, that from the row in twips
    for (int i = 0; i < model.SampleDataCount(); ++i) {
        for (const GraphEvent& event : model.series(i).Events) {
            // Pairs compare by their first member, so the row matters only between events equally
            // far off in time.
            const std::pair distance(std::abs(model.secondsOf(event.time) - seconds), std::abs(MarkRow(i) - y) / mTwip);
            if (!event.text.isEmpty() && (!nearest || distance < best)) {
                nearest = event;
                best = distance;
            }
        }
    }
    // In a window of 4000 seconds the distance must round to less than 100. If no event was found,
    // `best` is still zero, and the empty `nearest` is returned either way.
    const bool hit = std::rint(best.first) < mTime.size() / kMarkTimeShare && std::rint(best.second) < kMarkReach;
    return hit ? nearest : std::nullopt;
}

} // namespace kt410
