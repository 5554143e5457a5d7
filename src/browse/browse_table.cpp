/*
 * Keeps the columns of a log table and puts the title row above its data rows, so the dataCell of
 * a derived class gets an index one lower than the grid's row.
 */
#include "browse/browse_table.h"

namespace kt410 {

BrowseTable::BrowseTable(const QStringList& titles, const QList<int>& leftAligned)
{
    for (int col = 0; col < titles.size(); ++col)
        mColumns.push_back({titles[col], leftAligned.contains(col) ? Qt::AlignLeft : Qt::AlignHCenter});
}

void BrowseTable::addGasColumns(const LogRecord& record)
{
    for (int channel = 0; channel < kGasColumns; ++channel)
        mColumns.push_back({GasTitleText(record, channel)});
}

Cell BrowseTable::makeCell(int row, int col) const
{
    return row == 0 ? Cell{.text = mColumns[col].title, .alignment = Qt::AlignHCenter} : dataCell(row - 1, col);
}

} // namespace kt410
