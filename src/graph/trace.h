#pragma once

#include "graph/graph_layout.h"

#include <QLineF>
#include <QList>

namespace kt410 {

/// The lines that show a series within the window; one without length is a dot. All samples that share a column of
/// `columnWidth` become one upright line from their lowest to their highest, so that the work of drawing depends on
/// the width of the plot, not on the number of samples, and no peak is lost.
QList<QLineF> traceLines(const GraphModel& model, const GraphLayout& layout, int series, double columnWidth);

} // namespace kt410
