/*
 * Builds small graphs with known contents for the tests and finds what was drawn in an image.
 * Samples and events take their times from timeAt, so an event at second 3 falls on sample 3.
 */
#pragma once

#include "graph/graph_model.h"
#include "support/fixtures.h"

#include <QImage>

namespace kt410 {

inline constexpr QColor kTraceColor(0, 0, 255);
inline constexpr float kMissing = GraphNoDataValue;

// GoogleTest finds this through the namespace of its argument, so it must stay beside GraphRange.
inline void PrintTo(const GraphRange& range, std::ostream* out)
{
    *out << range.min << " to " << range.max;
}

// Starts a minute before the new year: timeAt(60) is already in 2025.
inline DateTime timeAt(int seconds)
{
    return dateOf("2024-12-31 23:59:00").addSecs(seconds);
}

/// One series with a sample every second.
inline GraphModel graphOf(const std::vector<float>& values, float rangeHint = 10)
{
    GraphModel graph;
    graph.AddSample("CH4", kTraceColor, "##0.0", rangeHint);
    for (int i = 0; i < int(values.size()); ++i) {
        graph.setValueX(i, timeAt(i));
        graph.setValueY(0, i, values[i]);
    }
    graph.setSampleCount(int(values.size()));
    return graph;
}

inline GraphModel flatGraph(int samples)
{
    return graphOf(std::vector<float>(samples, 5));
}

inline void addEvent(GraphModel& graph, int series, int seconds, const QString& text)
{
    const int index = graph.EventCount(series);
    graph.setEventX(series, index, timeAt(seconds));
    graph.setEventFlag(series, index, text);
    graph.setEventVisible(series, true);
}

/// The smallest rectangle around the pixels of this colour within `area`.
inline QRect boundsOf(const QImage& image, const QColor& color, const QRectF& area)
{
    // Clipped to the image, so that pixel() is never asked for a point outside it.
    const QRect searched = area.toAlignedRect() & image.rect();
    QRect bounds;
    for (int y = searched.top(); y <= searched.bottom(); ++y) {
        for (int x = searched.left(); x <= searched.right(); ++x) {
            // Alpha counts too: only fully opaque pixels of exactly this colour match. With none,
            // the result is a null rectangle.
            if (image.pixel(x, y) == color.rgb())
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace kt410
