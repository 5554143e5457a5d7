#pragma once

#include "controls/table.h"

namespace kt410 {

/// Each row as its cells with "|" between them. Equal cells at the row's end are given once.
inline QStringList tableLines(const Table& table)
{
    QStringList lines;
    for (int row = 0; row < table.Rows(); ++row) {
        QStringList cells = table.rowTexts(row);
        while (cells.size() > 1 && cells.last() == cells[cells.size() - 2])
            cells.removeLast();
        lines += cells.join(u'|');
    }
    return lines;
}

} // namespace kt410
