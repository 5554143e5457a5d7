#pragma once

#include "controls/table.h"
#include "platform/date_time.h"
#include "printing/report_surface.h"

#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace kt410 {

/// Where a cell's text goes in its column.
enum PrintColumnAlign {
    PrintLeft = 0,
    PrintCentred = 1,
    PrintRight = 2,         ///< ending at 0.8 of the column
    PrintNumberRight = 3,   ///< right for a number, else centred
    PrintNumberCentred = 4, ///< centred for a number or dashes, else left
};

/// The columns that rows are printed in. Column k runs from ColumnX[k] to ColumnX[k + 1].
struct ColumnLayout {
    static constexpr int kColumns = 11;

    std::array<double, kColumns + 1> ColumnX{};
    std::array<int, kColumns> ColumnAlign{};
    /// The size in points of each column's text, which FitColumns sets for a whole table; 0 for the surface's own.
    std::array<double, kColumns> ColumnSize{};

    /// From `first` on, as fractions of the surface's width. The columns start with the surface's size again.
    void setPositions(const ReportSurface& surface, std::initializer_list<double> fractions, int first = 0);
    void setAlign(int code) { ColumnAlign.fill(code); }
    /// The codes of the first columns; the others keep theirs.
    void setAlign(std::initializer_list<int> codes);
};

/// The font of every report: it has the Japanese glyphs that labels and IDs may hold, in both languages.
QFont reportFont();

/// The title line with the kind of the report and today's date at the right. Leaves the surface in the report font
/// at 9 points, not bold, at the start of the next line.
void PrintHeader(ReportSurface& surface, const QString& kindText, DateTime today);

/// Columns 0 to count - 1, the printed cells of most rows.
QList<int> columnRange(int count);
/// Columns first to first + count - 1.
QList<int> columnsFrom(int first, int count);
/// The texts of a table's row in those columns; a cell outside the table is empty.
QStringList textsOf(const Table& table, int row, const QList<int>& cols);

/// One row of cells in the columns of `layout`, each in the size of its column, then down by a row step. A text that
/// would still touch its neighbour is drawn smaller until it fits; the positions stay.
void PrintRow(ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells);
/// The title row of a table: a heading, each cell in the largest size up to the surface's at which it fits, whatever
/// the size of its column.
void PrintTitleRow(ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells);
/// Columns of a table that show the same sort of value, such as the date of each gas, by their printed position.
using ColumnKind = QList<int>;

/// Gives each column of a table one size, so that its rows never mix sizes: the largest, up to the surface's, at
/// which every one of its cells fits. `row` gives the cells of each of the `count` rows under the titles, after
/// setting the codes with which that row is printed. Before that, a column whose cells would be drawn smaller takes
/// the width that the page beside the table and the other columns leave unused, first up to 8 points, then up to the
/// surface's size; a column that gives width keeps room for its cells and for its title in `titles` at the
/// surface's size. A table whose cells all fit keeps its columns.
///
/// The columns of each of `kinds` then print in one size, so that like values look alike: the largest at which all
/// of them fit when the width of those columns is shared out among them anew, the other columns kept as they are.
void FitColumns(const ReportSurface& surface, ColumnLayout& layout, int count,
                const std::function<QStringList(int index)>& row, const QStringList& titles = {},
                const std::vector<ColumnKind>& kinds = {});
/// A row of one empty text.
void PrintBlankRow(ReportSurface& surface, const ColumnLayout& layout);
/// A line across the page 30 twips below the current position, where the next row then starts.
void PrintRule(ReportSurface& surface, double width = 1);

/// The one way in which reports print rows over pages. On the printer, after an item that ends below 0.95 of the
/// page with another to come, a new page starts with the page header and the titles again, 0.1 of the page's width
/// from its top. An item may be several rows, which then stay together.
struct PagedTable {
    std::function<void()> pageHeader;
    /// The title row and the rule under it, with the alignment of the titles; then that of the data rows.
    std::function<void()> titles;

    void print(ReportSurface& surface, int count, const std::function<void(int index)>& item) const;
};

} // namespace kt410
