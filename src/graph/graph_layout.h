#pragma once

#include "graph/graph_model.h"

#include <QFontMetricsF>
#include <QRectF>

#include <optional>

class QPaintDevice;

namespace kt410 {

/// What a graph is drawn on. Lengths are in the painter's own units.
struct GraphSurface {
    static GraphSurface screen(const QColor& background = Qt::white);
    /// For a painter that counts in the dots of `printer`.
    static GraphSurface paper(const QPaintDevice& printer);

    double twip = 0;
    /// The width of a pen of 1, and the finest detail worth drawing: a pixel on the screen, 1/300 inch on paper.
    double dot = 0;
    QColor background = Qt::white; ///< the grid fades towards it
};

/// Where the parts of a graph lie within its area, and the way between data and positions.
class GraphLayout {
public:
    /// Each axis has this many divisions.
    static constexpr int kDivisions = 10;

    struct ValueAxis {
        GraphRange range;
        double labelRight = 0; ///< where its labels end

        double PosYStp() const { return range.size() / kDivisions; }
    };

    /// The layout of an empty graph.
    GraphLayout() = default;
    GraphLayout(const GraphModel& model, const QRectF& area, const QFontMetricsF& metrics, const GraphSurface& surface);

    /// Without a stretch of time there is nothing to draw.
    bool isEmpty() const { return mTime.size() <= 0; }
    QRectF area() const { return mArea; }
    QRectF plot() const { return mPlot; }
    GraphRange timeRange() const { return mTime; }
    double PosXStp() const { return mTime.size() / kDivisions; }
    ValueAxis axis(int series) const { return size_t(series) < mAxes.size() ? mAxes[series] : ValueAxis(); }
    /// The first half of the series is labelled left of the plot and marked at its top.
    bool isLeft(int series) const { return series < mLeftCount; }

    double xPos(double seconds) const { return mPlot.left() + (seconds - mTime.min) * mScaleX; }
    double xData(double x) const { return mScaleX == 0 ? mTime.min : (x - mPlot.left()) / mScaleX + mTime.min; }
    double yPos(double value, int series = 0) const;
    double yData(double y, int series = 0) const;
    /// The y that the marks of the series, or kSampleLabels, point at.
    double MarkRow(int series) const;

    /// The event of a series that is nearest in time, if it is within 1/40 of the window and `y` is near its row.
    std::optional<GraphEvent> SearchEvent(const GraphModel& model, double seconds, double y) const;

private:
    void placeValueAxes(const GraphModel& model, const QFontMetricsF& metrics);

    double mTwip = 1;
    QRectF mArea;
    QRectF mPlot;
    GraphRange mTime;
    double mScaleX = 0;
    int mLeftCount = 0;
    std::vector<ValueAxis> mAxes;
};

} // namespace kt410
