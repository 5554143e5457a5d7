#pragma once

#include "controls/grid.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kt410 {

/// The size of every page in the main window at its minimum size.
inline constexpr QSize kSmallestPage(667, 538);

/// Clicks as a user would, and fails the test when a user could not see the widget.
void click(QWidget* widget);
void clickCell(Grid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton);
/// Opens the cell's editor, types over its text and presses Enter.
void typeIntoCell(Grid* grid, int row, int col, const QString& text);

/// Runs `action` once, as soon as a modal window or a pop-up menu is open. Call it before what opens that.
void whenModal(std::function<void(QWidget*)> action);

/// Visible captions that do not fit their control, and visible controls that overlap or stick out of their parent.
QStringList layoutProblems(QWidget* window);

/// The frames in the window, shown or not, whose name to assistive tools is not their caption.
QStringList misnamedFrames(QWidget* window);

/// Where a control should stand: its name and its place in twips, relative to the window that is checked.
struct Place {
    QString control;
    QRectF twips;
};

/// The places whose control is missing or stands elsewhere. A pixel either way is allowed on each edge, for the
/// rounding of places that are reckoned from others.
QStringList misplaced(const QWidget* window, const std::vector<Place>& places);

/// Saves a picture of the widget as NAME.png into the folder that KT410_SCREENSHOTS names, if it names one.
void screenshot(QWidget* widget, const QString& name);

} // namespace kt410
