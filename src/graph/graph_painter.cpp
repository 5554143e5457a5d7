#include "graph/graph_painter.h"

#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "graph/trace.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <optional>

namespace kt410 {
namespace {

// In twips.
constexpr double kTimeTick = 40;
constexpr double kTimeLabelDrop = 80;
constexpr double kValueTick = 60;
constexpr double kNameTop = 30;
constexpr double kMarkHalfWidth = 41.5;
constexpr double kMarkHeight = 110;
constexpr double kLabelAboveMark = 240;
constexpr double kLabelBelowMark = 120;
constexpr double kLabelGap = 60;     ///< between two labels of marks in a row
constexpr double kAxisLabelGap = 60; ///< between two labels of the axes that one was moved away from

constexpr double kTitleDistance = 1.5; ///< from the plot, in lines
constexpr double kGridFade = 0.8;
constexpr double kMarkFontReduction = 3.5; ///< in points
constexpr QColor kSampleLabelColor(1, 0, 0);

enum class Pointing { Down, Up };

/// A label and the line box that it is printed in.
struct PlacedText {
    QString text;
    QRectF box;
};

class GraphPainter {
public:
    GraphPainter(QPainter& painter, const GraphModel& model, const GraphLayout& layout, const GraphSurface& surface)
        : mPainter(painter), mModel(model), mLayout(layout), mSurface(surface), mPlot(layout.plot()),
          mMetrics(painter.font(), painter.device())
    {
    }

    void DrawScale();
    void DrawSamples();
    void DrawEvents();

private:
    double twips(double length) const { return length * mSurface.twip; }
    double TextWidth(const QString& text) const { return mMetrics.horizontalAdvance(text); }
    double centredLeft(const QString& text, double x) const;
    void print(const QString& text, double left, double top, const QColor& color);
    QPen scalePen() const;
    QPen gridPen() const;
    QPen tracePen(const QColor& color) const;
    void drawLine(const QLineF& line, const QPen& pen);

    void drawTitles();
    void drawTimeAxis();
    void drawValueGrid();
    std::vector<PlacedText> valueLabels(int series) const;
    std::vector<QRectF> visibleValueLabels() const;
    std::optional<double> clearOfValueLabels(QRectF box, double x, const std::vector<QRectF>& values) const;
    void drawValueLabels(int series);
    void DrawEventMark(QPointF apex, Pointing pointing, const QColor& color);

    QPainter& mPainter;
    const GraphModel& mModel;
    const GraphLayout& mLayout;
    const GraphSurface& mSurface;
    const QRectF mPlot;
    QFontMetricsF mMetrics;
};

/// Where a text that is centred on `x` starts, moved in from an edge of the area that would cut it.
double GraphPainter::centredLeft(const QString& text, double x) const
{
    const double width = TextWidth(text);
    return std::max(std::min(x - width / 2, mLayout.area().right() - width), mLayout.area().left());
}

void GraphPainter::print(const QString& text, double left, double top, const QColor& color)
{
    mPainter.setPen(color);
    mPainter.drawText(QPointF(left, top + mMetrics.ascent()), text);
}

QPen GraphPainter::scalePen() const
{
    return {mModel.ScaleColor, std::max(mModel.ScaleLineWidth, 1.0F) * mSurface.dot};
}

QPen GraphPainter::gridPen() const
{
    QPen pen = scalePen();
    pen.setColor(BlendColor(mSurface.background, mModel.ScaleColor, kGridFade));
    pen.setStyle(Qt::DashDotDotLine);
    return pen;
}

QPen GraphPainter::tracePen(const QColor& color) const
{
    // The round cap joins the separate lines of a trace, and makes a dot of one without length.
    return {color, std::max(mModel.DrawLineWidth, 1.0F) * mSurface.dot, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

void GraphPainter::drawLine(const QLineF& line, const QPen& pen)
{
    mPainter.setPen(pen);
    mPainter.drawLine(line);
}

void GraphPainter::DrawScale()
{
    drawTitles();
    drawTimeAxis();
    drawValueGrid();
    // After the grid, whose pale lines would break it.
    mPainter.setPen(scalePen());
    mPainter.setBrush(Qt::NoBrush);
    mPainter.drawRect(mPlot);
    for (int i = 0; i < mModel.SampleDataCount(); ++i) {
        if (mModel.series(i).Visible)
            drawValueLabels(i);
    }
}

void GraphPainter::drawTitles()
{
    const QRectF area = mLayout.area();
    const double distance = kTitleDistance * mMetrics.height();
    print(mModel.TitleTop, centredLeft(mModel.TitleTop, area.center().x()),
          std::max(mPlot.top() - distance, area.top()), mModel.ScaleColor);
    print(mModel.TitleBottom, centredLeft(mModel.TitleBottom, area.center().x()), mPlot.bottom() + distance,
          mModel.ScaleColor);
}

void GraphPainter::drawTimeAxis()
{
    const GraphRange window = mLayout.timeRange();
    const int divisions = GraphLayout::kDivisions * mModel.Zoom();
    const int step = std::max(roundToEven(double(mModel.SampleCount()) / divisions), 1);
    const std::vector<QRectF> values = visibleValueLabels();
    const double top = mPlot.bottom() + twips(kTimeLabelDrop);
    double takenUpTo = mLayout.area().left();
    for (int i = 0; i < mModel.SampleCount(); i += step) {
        const double seconds = mModel.Seconds(i);
        if (!window.contains(seconds))
            continue;
        const double x = mLayout.xPos(seconds);
        const QString label = formatDate(mModel.valueX(i), kGraphTimePattern);
        const std::optional<double> left =
            clearOfValueLabels(QRectF(centredLeft(label, x), top, TextWidth(label), mMetrics.height()), x, values);
        if (!left || *left <= takenUpTo)
            continue;
        takenUpTo = *left + TextWidth(label) * (1 + 1.0 / 16);

        drawLine({x, mPlot.bottom(), x, mPlot.bottom() + twips(kTimeTick)}, scalePen());
        print(label, *left, top, mModel.ScaleColor);
        if (seconds != window.min && seconds != window.max)
            drawLine({x, mPlot.top(), x, mPlot.bottom()}, gridPen());
    }
}

/// The boxes of the labels of every visible series.
std::vector<QRectF> GraphPainter::visibleValueLabels() const
{
    std::vector<QRectF> boxes;
    for (int i = 0; i < mModel.SampleDataCount(); ++i) {
        if (!mModel.series(i).Visible)
            continue;
        for (const PlacedText& label : valueLabels(i))
            boxes.push_back(label.box);
    }
    return boxes;
}

/// Where a time label in `box`, for the tick at `x`, starts clear of the value labels. At an end of the time axis
/// it would run into the lowest value label beside the plot: it moves away from that label as far as it must, while
/// it still spans its tick and stays in the area; none where it cannot.
std::optional<double> GraphPainter::clearOfValueLabels(QRectF box, double x, const std::vector<QRectF>& values) const
{
    const double gap = twips(kAxisLabelGap);
    for (const QRectF& value : values) {
        if (!box.intersects(value))
            continue;
        if (value.center().x() > x)
            box.moveRight(value.left() - gap);
        else
            box.moveLeft(value.right() + gap);
    }
    const QRectF area = mLayout.area();
    const bool clear = std::ranges::none_of(values, [&](const QRectF& value) { return box.intersects(value); });
    if (!clear || x < box.left() || x > box.right() || box.left() < area.left() || box.right() > area.right())
        return std::nullopt;
    return box.left();
}

void GraphPainter::drawValueGrid()
{
    for (int i = 1; i < GraphLayout::kDivisions; ++i) {
        const double y = mPlot.top() + mPlot.height() / GraphLayout::kDivisions * i;
        drawLine({mPlot.left() - twips(kValueTick), y, mPlot.left(), y}, scalePen());
        drawLine({mPlot.right(), y, mPlot.right() + twips(kValueTick), y}, scalePen());
        drawLine({mPlot.left(), y, mPlot.right(), y}, gridPen());
    }
}

/// The name of a series over its column, then the value at each division, right-aligned in the column.
std::vector<PlacedText> GraphPainter::valueLabels(int series) const
{
    const GraphSeries& data = mModel.series(series);
    const GraphLayout::ValueAxis axis = mLayout.axis(series);
    std::vector<PlacedText> labels;
    const auto place = [&](const QString& text, double top) {
        const double width = TextWidth(text);
        labels.push_back({text, QRectF(axis.labelRight - width, top, width, mMetrics.height())});
    };
    const int steps = axis.PosYStp() == 0 ? 0 : GraphLayout::kDivisions;
    for (int i = 0; i <= steps; ++i) {
        const double value = axis.range.min + i * axis.PosYStp();
        place(formatNumber(float(value), data.Format), mLayout.yPos(value, series) - mMetrics.height() / 2);
    }
    // The name stands above the highest value, and rises towards the area's top where it would touch it.
    const double highest =
        std::ranges::min(labels, {}, [](const PlacedText& label) { return label.box.top(); }).box.top();
    const double top = mLayout.area().top();
    place(data.Name,
          std::max(top, std::min(top + twips(kNameTop), highest - twips(kAxisLabelGap) - mMetrics.height())));
    std::rotate(labels.begin(), labels.end() - 1, labels.end());
    return labels;
}

void GraphPainter::drawValueLabels(int series)
{
    for (const PlacedText& label : valueLabels(series))
        print(label.text, label.box.left(), label.box.top(), mModel.series(series).Color);
}

void GraphPainter::DrawSamples()
{
    for (int i = 0; i < mModel.SampleDataCount(); ++i) {
        if (!mModel.series(i).Visible)
            continue;
        mPainter.setPen(tracePen(mModel.series(i).Color));
        mPainter.drawLines(traceLines(mModel, mLayout, i, mSurface.dot));
    }
}

void GraphPainter::DrawEvents()
{
    QFont font = mPainter.font();
    font.setBold(false);
    if (font.pointSizeF() > kMarkFontReduction)
        font.setPointSizeF(font.pointSizeF() - kMarkFontReduction);
    mPainter.setFont(font);
    mMetrics = QFontMetricsF(font, mPainter.device());

    // Each row's labels come in the order of time. One that would run into the label before it is left out, while
    // its mark stays to be seen and clicked.
    std::map<int, double> rowTakenUpTo;
    const auto drawEvent = [&](int series, double seconds, const QString& text, Pointing pointing, QColor color) {
        if (text.isEmpty() || !mModel.EventVisible(series) || !mLayout.timeRange().contains(seconds))
            return;
        const QPointF apex(mLayout.xPos(seconds), mLayout.MarkRow(series));
        const double drop = mLayout.isLeft(series) ? -kLabelAboveMark : kLabelBelowMark;
        DrawEventMark(apex, pointing, color);
        const double left = centredLeft(text, apex.x());
        const auto [taken, isFirst] = rowTakenUpTo.try_emplace(series, left);
        if (!isFirst && left <= taken->second)
            return;
        taken->second = left + TextWidth(text) + twips(kLabelGap);
        print(text, left, apex.y() + twips(drop), color);
    };
    for (int i = 0; i < mModel.SampleDataCount(); ++i) {
        for (const GraphEvent& event : mModel.series(i).Events)
            drawEvent(i, mModel.secondsOf(event.time), event.text, Pointing::Down, mModel.series(i).Color);
    }
    for (const auto& [sample, text] : mModel.sampleLabels()) {
        if (sample < mModel.SampleCount())
            drawEvent(kSampleLabels, mModel.Seconds(sample), text, Pointing::Up, kSampleLabelColor);
    }
}

void GraphPainter::DrawEventMark(QPointF apex, Pointing pointing, const QColor& color)
{
    const double away = pointing == Pointing::Up ? 1 : -1;
    const double base = apex.y() + away * twips(kMarkHeight);
    const QPointF corners[] = {{apex.x(), apex.y() + away * mSurface.dot},
                               {apex.x() - twips(kMarkHalfWidth), base},
                               {apex.x() + twips(kMarkHalfWidth), base}};
    mPainter.setPen(tracePen(color));
    mPainter.setBrush(color);
    mPainter.drawPolygon(corners, std::size(corners));
}

} // namespace

GraphLayout paintGraph(QPainter& painter, const QRectF& area, const GraphModel& model, const GraphSurface& surface)
{
    painter.save();
    QFont font = painter.font();
    font.setBold(font.bold() || model.FontBold);
    painter.setFont(font);

    const GraphLayout layout(model, area, QFontMetricsF(font, painter.device()), surface);
    if (!layout.isEmpty()) {
        GraphPainter graph(painter, model, layout, surface);
        graph.DrawScale();
        // A value outside a fixed range leaves the plot, but must not run across the rest of a page.
        painter.setClipRect(area.toAlignedRect(), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        graph.DrawSamples();
        graph.DrawEvents();
    }
    painter.restore();
    return layout;
}

QColor BlendColor(const QColor& first, const QColor& second, double factor)
{
    const auto blend = [factor](int a, int b) { return roundToEven((a - b) * factor + b); };
    return {blend(first.red(), second.red()), blend(first.green(), second.green()), blend(first.blue(), second.blue())};
}

} // namespace kt410
