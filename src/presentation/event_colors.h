#pragma once

#include <QColor>

namespace kt410 {

/// Which codes have a colour.
enum class EventPalette {
    MainWindow,
    DataViewWindow, ///< none for DOWN, PANIC, the alarm releases and Fail(Fol.)
};

/// The background of a cell that shows a GasValueCode; invalid, the grid's own colour, for a code that has none.
/// "No data" and 0 are grey only with `greyNoData`.
QColor GetEventColor(int code, bool greyNoData = false, EventPalette palette = EventPalette::MainWindow);

/// Whether a recording goes on after an event. A failure of the instrument's body ends it; so does a sensor failure,
/// unless it comes before the first sample.
bool fix001(int code, int samplesBefore);

} // namespace kt410
