#pragma once

#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QClipboard>
#include <QLineEdit>

namespace kt410 {

template <typename Control = QWidget>
Control* control(const QWidget& parent, const QString& name)
{
    auto* found = parent.findChild<Control*>(name);
    if (!found)
        throw std::logic_error("no control " + name.toStdString());
    return found;
}

/// The cell's open editor; null when the cell cannot be edited.
inline QLineEdit* openEditor(Grid* grid, int row, int col)
{
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

inline void pasteInto(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

inline const QColor kRed(255, 0, 0);

} // namespace kt410
