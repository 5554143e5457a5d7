/*
 * Finds a window's widgets by name and works them as a user would, with F2, the paste key and the
 * clipboard.
 */
#pragma once

#include "settings_editor/column_widths.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace kt410 {

template <typename Control = QWidget>
Control* control(const QWidget& parent, const QString& name)
{
    auto* found = parent.findChild<Control*>(name);
    // Throwing with the name ends the test before a null pointer is used.
    if (!found)
        throw std::logic_error("no control " + name.toStdString());
    return found;
}

/// The cell's open editor; null when the cell cannot be edited.
inline QLineEdit* openEditor(Grid* grid, int row, int col)
{
    // F2 edits the current cell, so that is set first. A cell edited in a combo box gives null
    // here too.
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

inline void pasteInto(QLineEdit* box, const QString& text)
{
    // Going through the paste key makes the box filter the text like a user's paste.
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

inline const QColor kRed(255, 0, 0);

/// The shown columns that are narrower than their texts.
inline QList<int> cutColumns(Grid* grid)
{
    QList<int> cut;
    for (int col = 0; col < grid->table().Cols(); ++col) {
        if (!grid->table().ColHidden(col) && grid->ColWidth(col) < neededWidth(grid, col))
            cut += col;
    }
    return cut;
}

} // namespace kt410
