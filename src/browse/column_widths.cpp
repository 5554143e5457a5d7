/*
 * Sets a grid's column widths from two demands: the share of the width that a leading column
 * should have, and the pixels that its texts need. Only measureTexts reads cells, so its result
 * can serve many calls of fitColumns.
 */
#include "browse/column_widths.h"

#include <QHeaderView>
#include <QScrollBar>

#include <numeric>

namespace kt410 {
namespace {

constexpr int kRowsMeasured = 61;
constexpr int kCellPadding = 8;

int sum(const std::vector<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

/// Between the frame and the scroll bar, which a grid that is not on the screen yet has not decided on.
int roomForColumns(const Grid& grid)
{
    const int dataRows = grid.table().Rows() - grid.table().FixedRows();
    const int rowsHeight = grid.horizontalHeader()->sizeHint().height() + dataRows * grid.rowHeight(0);
    const bool scrolls = rowsHeight > grid.height() - 2 * grid.frameWidth();
    return grid.width() - 2 * grid.frameWidth() - (scrolls ? grid.verticalScrollBar()->sizeHint().width() : 0);
}

} // namespace

TextWidths measureTexts(const Grid& grid)
{
    const Table& table = grid.table();
    const QFontMetrics metrics = grid.fontMetrics();
    const int measured = std::min(table.Rows(), kRowsMeasured);
    TextWidths widths(table.Cols());
    for (int i = 0; i < measured; ++i) {
        // Spreads the samples evenly from the title row to the last row: of 121 rows, every second
        // one is read. The first is handled apart because a table of one row would divide by zero.
        const int row = i == 0 ? 0 : int(qint64(table.Rows() - 1) * i / (measured - 1));
        // The label of a merged row has its column to itself; the value has all the others.
        const int cols = table.MergeRow(row) ? 1 : table.Cols();
        for (int col = 0; col < cols; ++col) {
            const Cell cell = table.cell(row, col);
            const int needed = std::max(metrics.horizontalAdvance(cell.text), cell.picture.width()) + kCellPadding;
            if (!table.ColHidden(col))
                widths[col] = std::max(widths[col], needed);
        }
    }
    return widths;
}

void fitColumns(Grid& grid, const ColumnShares& shares, const TextWidths& texts)
{
    std::vector<int> widths = texts;
    std::vector<int> withoutShare;
    for (int col = 0; col < int(widths.size()); ++col) {
        if (col < int(shares.size()))
            widths[col] = std::max(widths[col], qRound(grid.width() * shares[col]));
        else if (!grid.table().ColHidden(col))
            withoutShare.push_back(col);
    }

    const int left = roomForColumns(grid) - sum(widths);
    // What the shares added beyond the texts. If the columns are too wide, each gives up the same
    // fraction of it: with 100 spare and 40 too many, one widened from 50 to 150 ends at 110. None
    // goes below its measured texts, even if the columns then overrun the grid.
    const int spare = sum(widths) - sum(texts);
    if (left > 0) {
        for (const int col : withoutShare)
            widths[col] += left / int(withoutShare.size());
    } else if (spare > 0) {
        for (size_t col = 0; col < widths.size(); ++col)
            widths[col] = texts[col] + (widths[col] - texts[col]) * std::max(spare + left, 0) / spare;
    }

    for (int col = 0; col < int(widths.size()); ++col)
        grid.setColumnWidth(col, widths[col]);
}

} // namespace kt410
