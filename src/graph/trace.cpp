#include "graph/trace.h"

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

/// A pen that moves on a grid and collects its strokes column by column.
class Envelope {
public:
    explicit Envelope(double gridStep) : mStep(gridStep) {}

    void moveTo(QPointF point)
    {
        mPen = {std::floor(point.x() / mStep), std::floor(point.y() / mStep)};
        if (!mColumn || mColumn->x != mPen.x()) {
            closeColumn();
            mColumn = Column{.x = mPen.x(), .top = mPen.y(), .bottom = mPen.y()};
        }
        reach(mPen.y());
    }

    void lineTo(QPointF point)
    {
        const QPointF from = mPen;
        moveTo(point);
        // From the same or the neighbouring column, the upright line makes the join; touching corners are enough.
        if (std::abs(mPen.x() - from.x()) <= 1)
            reach(std::clamp(mPen.y(), from.y() - 1, from.y() + 1));
        else
            addLine(from, mPen);
    }

    QList<QLineF> finish()
    {
        closeColumn();
        return std::move(mLines);
    }

private:
    struct Column {
        double x;
        double top;
        double bottom;
    };

    void reach(double y)
    {
        mColumn->top = std::min(mColumn->top, y);
        mColumn->bottom = std::max(mColumn->bottom, y);
    }

    void closeColumn()
    {
        if (mColumn)
            addLine({mColumn->x, mColumn->top}, {mColumn->x, mColumn->bottom});
    }

    void addLine(QPointF from, QPointF to) { mLines.append({from * mStep, to * mStep}); }

    double mStep;
    std::optional<Column> mColumn; ///< like mPen, in steps of the grid
    QPointF mPen;
    QList<QLineF> mLines;
};

} // namespace

QList<QLineF> traceLines(const GraphModel& model, const GraphLayout& layout, int series, double columnWidth)
{
    const std::vector<float>& values = model.series(series).Values;
    const int count = std::min(model.SampleCount(), int(values.size()));
    const GraphRange window = layout.timeRange();
    const double zeroY = layout.yPos(0, series);
    const double unitY = layout.yPos(1, series) - zeroY;

    Envelope envelope(columnWidth);
    bool penDown = false; // on the sample where the next segment starts
    for (int i = 0; i + 1 < count; ++i) {
        const double start = model.Seconds(i);
        const double end = model.Seconds(i + 1);
        const bool hasStart = values[i] != GraphNoDataValue;
        const bool hasEnd = values[i + 1] != GraphNoDataValue && end >= window.min;
        const bool inWindow = start >= window.min && start < window.max;
        // After a gap the trace sets in level, one sample before its first value.
        if (inWindow && !penDown && (hasStart || hasEnd))
            envelope.moveTo({layout.xPos(start), zeroY + unitY * values[hasStart ? i : i + 1]});
        penDown = inWindow && hasEnd;
        if (penDown)
            envelope.lineTo({layout.xPos(end), zeroY + unitY * values[i + 1]});
    }
    return envelope.finish();
}

} // namespace kt410
