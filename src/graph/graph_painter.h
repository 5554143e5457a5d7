#pragma once

#include "graph/graph_layout.h"

class QPainter;

namespace kt410 {

/// Draws scales, titles, traces and marks inside `area`, in the painter's font, and leaves the painter as it was.
/// The background and the cursor are not drawn. Returns where everything went.
GraphLayout paintGraph(QPainter& painter, const QRectF& area, const GraphModel& model, const GraphSurface& surface);

/// `factor` of the first colour and the rest of the second.
QColor BlendColor(const QColor& first, const QColor& second, double factor);

} // namespace kt410
