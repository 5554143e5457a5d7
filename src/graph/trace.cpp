#include "graph/trace.h"

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

/// A pen that collects its strokes column by column.
class Envelope {
public:
    explicit Envelope(double columnWidth) : mColumnWidth(columnWidth) {}

    void moveTo(QPointF point)
    {
        if (!mColumn || !holds(point.x())) {
            closeColumn();
            const double left = std::floor(point.x() / mColumnWidth) * mColumnWidth;
            mColumn = Column{.left = left, .x = point.x(), .top = point.y(), .bottom = point.y()};
        }
        reach(point.y());
        mPen = point;
    }

    void lineTo(QPointF point)
    {
        const QPointF from = mPen;
        const bool sameColumn = holds(point.x());
        const bool nextColumn = holds(point.x() - mColumnWidth);
        moveTo(point);
        if (nextColumn)
            reach(from.y());
        else if (!sameColumn)
            mLines.append({from, point});
    }

    QList<QLineF> finish()
    {
        closeColumn();
        return std::move(mLines);
    }

private:
    struct Column {
        double left;
        double x; ///< of its first sample
        double top;
        double bottom;
    };

    bool holds(double x) const { return x >= mColumn->left && x < mColumn->left + mColumnWidth; }

    void reach(double y)
    {
        mColumn->top = std::min(mColumn->top, y);
        mColumn->bottom = std::max(mColumn->bottom, y);
    }

    void closeColumn()
    {
        if (mColumn)
            mLines.append({mColumn->x, mColumn->top, mColumn->x, mColumn->bottom});
    }

    double mColumnWidth;
    std::optional<Column> mColumn;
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
