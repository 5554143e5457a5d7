/*
 * Prints the rows of a browse view's grid as a table with titles, paged on a printer. The report's
 * list description chooses the titles, positions and alignments; the column widths and sizes are
 * then fitted to the rows that will be printed, before the first of them is drawn. Measuring and
 * printing share one column layout, whose alignments are set again as the rows go by.
 */
#include "foundation/gas.h"
#include "platform/failure.h"
#include "printing/report_kinds.h"
#include "printing/reports.h"
#include "records/trend/trend_record.h"

#include <cmath>

namespace kt410 {

QStringList ReportBody::listTitles(const BrowseListReport& list, const Table& grid) const
{
    const QString number = GetResString(Text::ColumnNo);
    const QString date = GetResString(Text::ColumnDateTime);
    const auto gases = [this] {
        QStringList titles;
        for (int channel = 0; channel < kGasColumns; ++channel)
            titles += gasTitle(channel);
        return titles;
    };
    switch (list.titles) {
    case BrowseListReport::GasTitles: return QStringList{number, date} + gases();
    case BrowseListReport::HistoryTitles: return {number, date, QString(), "Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6"};
    case BrowseListReport::SnapTitles:
        return QStringList{number, GetResString(Text::UserId), GetResString(Text::StationId), date} + gases();
    case BrowseListReport::GridTitles: return textsOf(grid, 0, columnRange(list.columns));
    }
    return {};
}

namespace {

/// The printed columns of the gases, one for each channel, after those that the titles put before them.
std::vector<ColumnKind> gasColumnsOf(const BrowseListReport& list)
{
    // The first column of each case equals the number of titles that listTitles() puts before the
    // gases, so the two must change together. Columns named here end up in one common text size.
    switch (list.titles) {
    case BrowseListReport::GasTitles: return {columnsFrom(2, kGasColumns)};
    case BrowseListReport::HistoryTitles: return {columnsFrom(3, kGasColumns)};
    case BrowseListReport::SnapTitles: return {columnsFrom(4, kGasColumns)};
    case BrowseListReport::GridTitles: return {};
    }
    return {};
}

} // namespace

void ReportBody::PrintBrowseList()
{
    const Table& grid = table();
    const BrowseListReport& list = reportOf(mRequest.DataType).list;
    mLayout.setPositions(mSurface, {0, 0.05, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00});
    mLayout.setAlign(PrintCentred);
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);

    const double width = list.roundedWidth ? std::round(mSurface.ScaleWidth()) : mSurface.ScaleWidth();
    // Replaces the positions set above, as far as the list has its own; the others stay.
    for (int col = 0; col < int(list.positions.size()); ++col)
        mLayout.ColumnX.at(col) = float(list.positions[col] * width);
    const QStringList titles = listTitles(list, grid);
    const QList<int> order = grid.PrintOrder();
    // Without a print order, the grid's first columns are taken from left to right. The order may
    // be shorter than the list asks for, hence the minimum.
    const QList<int> cols =
        order.isEmpty() ? columnRange(list.columns) : order.first(std::min(list.columns, int(order.size())));

    const auto alignData = [&] {
        mLayout.setAlign(PrintCentred);
        for (const int col : list.leftCells)
            mLayout.ColumnAlign.at(col) = PrintLeft;
    };
    // Events are set left because a left-aligned text may run on over the empty cells after it.
    const auto alignRow = [&](int row) {
        if (!list.eventsLeft)
            return;
        mLayout.setAlign(PrintNumberCentred);
        for (int col = 0; col < std::min(grid.Cols(), ColumnLayout::kColumns); ++col)
            mLayout.ColumnAlign[col] = grid.cell(row, col).event ? PrintLeft : PrintCentred;
    };

    const int firstRow = 1;
    // Row 0 holds the grid's titles; a grid without rows gives 0 here, not -1.
    int count = std::max(0, grid.Rows() - firstRow);
    const auto* trend = dynamic_cast<const TrendRecord*>(mRequest.record.get());
    // Shortens only what is not sent to a printer, and only for a trend with more samples than the
    // limit; for any other record the cast gives null.
    if (!mSurface.isPrinter() && list.previewRows > 0 && trend && trend->DataCount() > list.previewRows)
        count = std::min(count, list.previewRows);

    // The fitting calls this function several times for a row and reads the layout's alignments
    // after it, so each call has to set them anew as well as return the texts.
    FitColumns(
        mSurface, mLayout, count,
        [&](int index) {
            const int row = firstRow + index;
            alignData();
            alignRow(row);
            return textsOf(grid, row, cols);
        },
        titles, gasColumnsOf(list));
    const PagedTable paged{
        .pageHeader = [this] { PrintHeader(); },
        .titles =
            [&] {
                // Runs before the first row and again after each page break. The titles are
                // centred, so the alignment of the data has to be restored after them.
                mLayout.setAlign(PrintCentred);
                PrintTitleRow(mSurface, mLayout, titles);
                PrintRule(mSurface);
                alignData();
            },
    };
    const std::optional<int> alarmRow = grid.AlarmRow();
    // The line is drawn after the row has moved the position down, and so lies below the alarm's
    // row. Without an alarm row the comparison is never true.
    paged.print(mSurface, count, [&](int index) {
        const int row = firstRow + index;
        alignRow(row);
        PrintRow(mSurface, mLayout, textsOf(grid, row, cols));
        if (row == alarmRow)
            mSurface.Line(0, mSurface.CurrentY, mSurface.ScaleWidth(), mSurface.CurrentY);
    });
}

} // namespace kt410
