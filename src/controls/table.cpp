/*
 * Builds the rows of a CellTable; they are added through setRows(), which makes each new row as
 * wide as the table has columns.
 */
#include "controls/table.h"

namespace kt410 {

QStringList Table::rowTexts(int row) const
{
    QStringList texts;
    for (int col = 0; col < Cols(); ++col)
        texts += text(row, col);
    return texts;
}

CellTable::CellTable(int rows, int cols, int fixedRows) : mColumns(cols), mFixedRows(fixedRows)
{
    setRows(rows);
}

CellTable::CellTable(const QStringList& titles) : CellTable(0, int(titles.size()))
{
    addRow(titles);
}

void CellTable::setRows(int rows)
{
    mRows.resize(rows, {std::vector<Cell>(mColumns.size())});
}

int CellTable::addRow(const QStringList& texts)
{
    const int row = int(mRows.size());
    setRows(row + 1);
    SetGridRow(row, 0, false, texts);
    return row;
}

void CellTable::SetGridRow(int row, int startCol, bool fill, const QStringList& texts)
{
    const int count = int(texts.size());
    const int end = fill ? int(mColumns.size()) : std::min(startCol + count, int(mColumns.size()));
    // With `fill` the last text repeats to the end: A, B from column 1 of 5 gives A, B, B, B.
    // Without it, texts beyond the last column are dropped.
    for (int col = startCol; col < end; ++col)
        at(row, col).text = texts.value(std::min(col - startCol, count - 1));
}

void CellTable::setAlignment(Qt::Alignment alignment)
{
    for (Column& column : mColumns)
        column.alignment = alignment;
}

} // namespace kt410
