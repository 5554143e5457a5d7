/*
 * Draws report bodies as rows of text, or as a graph, on one ReportSurface. The property block
 * comes first when the sections ask for it, then at most one body. The table bodies here set
 * column positions, have FitColumns measure titles and rows, and then print through a PagedTable
 * whose callbacks redo titles and alignment. The layout and the surface's current position are
 * shared by all routines, so each routine sets the alignment it needs and continues from where the
 * last row ended. Event and history reports read the database while the latest tests come from the
 * request's table.
 */
#include "printing/reports.h"

#include "foundation/dates.h"
#include "foundation/gas.h"
#include "foundation/schema.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "graph/graph_painter.h"
#include "platform/failure.h"
#include "presentation/event_table.h"
#include "presentation/reading_cell.h"
#include "presentation/summary.h"
#include "printing/report_kinds.h"
#include "records/browse_datas.h"
#include "records/log_kinds.h"

#include <QPainter>

#include <optional>

namespace kt410 {
namespace {

using enum LogKind;

constexpr double kBlockTop = 1.0 / 20;
constexpr double kClosingRuleWidth = 4;
// A report font of 10 points, for example, becomes 6.5 points.
constexpr double kLatestPortraitFont = 0.65;
/// The latest tests print ten columns: the number, the three IDs, then the date of each of five gases and that of the
/// last download, which are dates alike. Only the views by instrument can be printed, and both have these columns.
constexpr int kLatestColumns = 10;
constexpr int kFirstLatestDate = 4;

struct GraphPlace {
    double left, top, width, height;
};
// Fractions of the drawable area: the graph reaches from 0.4 to 0.4 + 0.45 = 0.85 of the height
// and from 0.02 to 0.97 of the width.
constexpr GraphPlace kGraphPlace{0.02, 0.4, 0.95, 0.45};

// Only horizontal centring is carried over; every other alignment, right included, prints at the
// left.
int codeOf(Qt::Alignment alignment)
{
    return alignment & Qt::AlignHCenter ? PrintCentred : PrintLeft;
}

} // namespace

ReportBody::ReportBody(const PrintRequest& request, const RunState& run, RunServices& services, ReportSurface& surface)
    : mRequest(request), mRun(run), mServices(services), mSurface(surface)
{
}

QString ReportBody::kindText() const
{
    // An alarm trend that no alarm has started is presented as an interval trend.
    const bool sampled = mRequest.record && isSampledAlarmTrend(mRequest.DataType, mRequest.record->header.Sampling);
    // Only the caption changes for such a trend; mRequest.DataType itself is kept for the other
    // routines.
    const ReportKind& report = reportOf(sampled ? IntervalTrend : mRequest.DataType);
    const QString caption =
        report.translatedCaption ? GetResString(*report.translatedCaption) : QString::fromLatin1(report.caption);
    // Without a caption the brackets are dropped too, so the title line gets nothing added.
    return caption.isEmpty() ? QString() : "  (" + caption + ")";
}

void ReportBody::PrintHeader()
{
    // The namespace is needed because this member hides the free function of the same name. The
    // clock is asked again for each header.
    kt410::PrintHeader(mSurface, kindText(), mServices.clock.now());
}

void ReportBody::print(const ReportSections& sections, const GraphModel& graph)
{
    // The block must precede the body, as both move the same current position downwards.
    if (sections.property)
        PrintProperty();
    switch (sections.body) {
    case ReportSections::BrowseList: PrintBrowseList(); break;
    case ReportSections::EventList: PrintEventList(); break;
    case ReportSections::Latest: PrintLatest(); break;
    case ReportSections::History: PrintHistory(); break;
    case ReportSections::Graph: PrintGraph(graph); break;
    case ReportSections::Nothing: break;
    }
}

const Table& ReportBody::table() const
{
    // The request may come without a table; throwing here spares the callers a null check. The
    // reference returned lives as long as the request's table.
    if (!mRequest.table)
        throw Failure(GetResString(Text::ReportTableMissing));
    return *mRequest.table;
}

QString ReportBody::gasTitle(int channel) const
{
    return mRequest.record ? GasTitleText(*mRequest.record, channel) : kNoGasTitle;
}

void ReportBody::PrintProperty()
{
    // Checked before anything is drawn, since the summary below dereferences the record.
    if (!mRequest.record)
        throw Failure(GetResString(Text::ReportLogMissing));
    mLayout.setPositions(mSurface, {0, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00});
    const CellTable summary = summaryTable(summaryOf(*mRequest.record), kReportSummary);
    const ReportKind& report = reportOf(mRequest.DataType);
    const bool trend = report.trend;
    // A trend's summary holds two tables in one: the rows before kSummaryGasRow are label and
    // value pairs, and the rest is the gas table printed below. The minimum covers a summary that
    // ends before the gas table; other kinds print all their rows as properties.
    printProperties(summary, trend ? std::min(kSummaryGasRow, summary.Rows()) : summary.Rows(), {});

    if (trend) {
        PrintRule(mSurface);
        mLayout.setAlign(PrintCentred);
        // The gas table's row labels stay at the left while its value columns are centred.
        mLayout.ColumnAlign[0] = PrintLeft;
        PrintBlankRow(mSurface, mLayout);
        // The row at kSummaryGasRow serves as the titles and is not counted as data: a summary of
        // kSummaryGasRow + 6 rows has 5 gas rows.
        FitColumns(mSurface, mLayout, summary.Rows() - kSummaryGasRow - 1,
                   [&](int index) { return summary.rowTexts(kSummaryGasRow + 1 + index); },
                   kSummaryGasRow < summary.Rows() ? summary.rowTexts(kSummaryGasRow) : QStringList(),
                   {columnsFrom(1, kGasColumns)});
        if (kSummaryGasRow < summary.Rows())
            PrintTitleRow(mSurface, mLayout, summary.rowTexts(kSummaryGasRow));
        for (int row = kSummaryGasRow + 1; row < summary.Rows(); ++row)
            PrintRow(mSurface, mLayout, summary.rowTexts(row));
    } else if (report.ruleUnderProperties) {
        PrintRule(mSurface);
    }
    PrintRule(mSurface, kClosingRuleWidth);
    // The draw width is state of the surface, so it goes back to its initial value and later lines
    // do not inherit the closing rule's.
    mSurface.setDrawWidth(1);
}

// The caller sets the column positions first. Since `rows` includes the heading, 8 prints the
// heading and 7 properties.
void ReportBody::printProperties(const CellTable& summary, int rows, const PropertyBlock& block)
{
    mLayout.setAlign(PrintLeft);
    // On a page 15840 twips high this is 15840 / 20 = 792 twips from the top.
    if (block.fromBlockTop)
        mSurface.CurrentY = mSurface.ScaleHeight() * kBlockTop;
    const auto propertyRow = [&](int row) {
        // Row 0 of the summary is replaced by the Property and Value heading, so its own text is
        // not printed.
        QStringList cells = row == 0 ? QStringList{GetResString(Text::Property), GetResString(Text::Value)}
                                     : QStringList{summary.text(row, 0), summary.text(row, 1)};
        // The empty cell pushes the value from column 1 to column 2, which leaves the date column
        // of the following list blank.
        if (block.valueColumn == ValueColumn::AfterDates)
            cells.insert(1, QString());
        return cells;
    };
    FitColumns(
        mSurface, mLayout, rows - 1, [&](int index) { return propertyRow(1 + index); }, propertyRow(0));
    // The heading's alignment holds for the title row only; the property rows go back to the left.
    mLayout.setAlign(block.headingAlign);
    PrintTitleRow(mSurface, mLayout, propertyRow(0));
    mLayout.setAlign(PrintLeft);
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);
    for (int row = 1; row < rows; ++row)
        PrintRow(mSurface, mLayout, propertyRow(row));
}

void ReportBody::PrintEventList()
{
    mLayout.setPositions(mSurface, {0, 0.10, 0.25, 0.55, 0.70, 0.85, 1.00});
    mLayout.setAlign(PrintNumberRight);
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);
    const LogKind kind = mRequest.DataType;
    // A kind without events ends here, with just the two blank rows printed.
    if (!reportOf(kind).readsEvents)
        return;

    // The head, which is checked to be the log shown, and its events, from one state of the file.
    std::shared_ptr<const LogRecord> head;
    // Declared outside the block because EventTable is built inside it and used after it. The
    // transaction ends with the block, so it is not held open during the printing.
    std::optional<EventTable> read;
    {
        const auto connection = mServices.database.connection(mRequest.generation);
        Database& database = *connection;
        const Transaction reading(database, Transaction::Kind::Read);
        head = loadLog(mRun, mServices, database,
                       {kind, mRequest.SeqNo, mRequest.ModelName, mRequest.generation, mRequest.shown});
        // Thrown within the block, so that the transaction is closed on this path as well.
        if (!head)
            throw Failure(GetResString(Text::ReportLogMissing));
        read.emplace(database, kind, mRequest.SeqNo, EventLayout::Printed);
    }
    const EventTable& events = *read;
    // Below the two blank rows, with its heading centred.
    const CellTable summary = summaryTable(summaryOf(*head), kReportSummary);
    printProperties(summary, summary.Rows(),
                    {.valueColumn = ValueColumn::AfterDates, .fromBlockTop = false, .headingAlign = PrintCentred});
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);

    // Row 0 holds the titles, so a table of one row has no events and the report ends after the
    // property block.
    if (events.Rows() <= 1)
        return;
    const QList<int> cols = columnRange(events.Cols());
    // Needed before the fitting and again after each title row, because the titles are printed
    // centred through the same layout.
    const auto alignData = [&] {
        mLayout.setAlign(PrintLeft);
        for (const int col : cols)
            mLayout.ColumnAlign[col] = codeOf(events.ColAlignment(col));
    };
    alignData();
    // The data index is one behind the table's row: index 0 is row 1.
    FitColumns(
        mSurface, mLayout, events.Rows() - 1, [&](int index) { return textsOf(events, 1 + index, cols); },
        textsOf(events, 0, cols));
    const PagedTable paged{
        .pageHeader = [this] { PrintHeader(); },
        .titles =
            [&] {
                mLayout.setAlign(PrintCentred);
                PrintTitleRow(mSurface, mLayout, textsOf(events, 0, cols));
                alignData();
                PrintRule(mSurface);
            },
    };
    paged.print(mSurface, events.Rows() - 1,
                [&](int index) { PrintRow(mSurface, mLayout, textsOf(events, index + 1, cols)); });
}

void ReportBody::PrintLatest()
{
    const Table& grid = table();
    const auto setFont = [this] {
        // Ten columns need landscape; on a portrait page they fit in a smaller font.
        if (mSurface.orientation() == ReportSurface::Portrait)
            mSurface.setFontSize(kLatestPortraitFont * reportFont().pointSizeF());
    };
    // The size has to be set before FitColumns measures, or the columns would be fitted to a font
    // other than the printed one.
    setFont();
    // Eleven positions bound ten columns; the last one is the right edge.
    mLayout.setPositions(mSurface, {0, 0.04, 0.17, 0.27, 0.37, 0.47, 0.57, 0.67, 0.77, 0.87, 1.00});
    const auto dataAlign = [this] {
        mLayout.setAlign(PrintLeft);
        mLayout.ColumnAlign[0] = PrintCentred;
    };
    dataAlign();
    mSurface.CurrentY = mSurface.ScaleHeight() * kBlockTop;
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);

    const QList<int> cols = columnRange(kLatestColumns);
    // The dates are columns 4 to 9, which is 10 - 4 = 6 columns, handed to FitColumns as one kind.
    const ColumnKind dates = columnsFrom(kFirstLatestDate, kLatestColumns - kFirstLatestDate);
    FitColumns(mSurface, mLayout, grid.Rows() - 1, [&](int index) { return textsOf(grid, 1 + index, cols); },
               textsOf(grid, 0, cols), {dates});
    const auto titles = [&] {
        mLayout.setAlign(PrintCentred);
        PrintTitleRow(mSurface, mLayout, textsOf(grid, 0, cols));
    };
    bool firstPage = true;
    const PagedTable paged{
        .pageHeader =
            [&] {
                // The font is set again after the header, so that the rows keep the size they were
                // measured in whatever font the header used.
                PrintHeader();
                setFont();
            },
        .titles =
            [&] {
                titles();
                // On the first page the rule is above the titles.
                if (!std::exchange(firstPage, false))
                    PrintRule(mSurface);
                // The titles have just centred every column; the rows need their own alignment
                // back.
                dataAlign();
            },
    };
    // A table without even a title row would give -1, so the count is held at 0.
    paged.print(mSurface, std::max(0, grid.Rows() - 1),
                [&](int index) { PrintRow(mSurface, mLayout, textsOf(grid, index + 1, cols)); });
    PrintRule(mSurface, kClosingRuleWidth);
    mSurface.setDrawWidth(1);
}

void ReportBody::PrintHistory()
{
    clsHistory history(mRun, mServices);
    // These fields name the log to load and must be filled in before ReLoad.
    history.SeqNo = mRequest.SeqNo;
    history.ModelName = mRequest.ModelName;
    if (mRequest.shown)
        history.shown =
            LogRef{mRequest.DataType, mRequest.SeqNo, mRequest.ModelName, mRequest.generation, mRequest.shown};
    // A log that cannot be loaded ends the report before any of its rows are drawn.
    if (!history.ReLoad(*mServices.database.connection(mRequest.generation)))
        throw Failure(GetResString(Text::ReportLogMissing));

    mLayout.setPositions(mSurface, {0, 0.05, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    const CellTable summary = summaryTable(summaryOf(history), kReportSummary);
    printProperties(summary, summary.Rows(), {.valueColumn = ValueColumn::AfterDates});
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);

    // The titles and the scales are those of the loaded tests, the newest of which names each gas.
    const int count = history.DataCount();
    // Tells whether a column has a gas. The slot and count checks come first because the name is
    // read from test 0. A blank name or one of dashes alone, such as "---", counts as no gas; a
    // name with a dash among other characters does count.
    const auto holds = [&](int gas) {
        if (gas >= kGasSlots || count == 0)
            return false;
        const QString name = TextBeforeParen(history.GasName(gas, 0)).trimmed();
        return !name.isEmpty() && name.count(u'-') != name.size();
    };
    // The third title is empty, as that column holds the labels of each test's rows.
    QStringList titles = {GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime), QString()};
    for (int gas = 0; gas < kGasColumns; ++gas)
        titles += holds(gas) ? history.GasName(gas, 0) : kNoGasTitle;

    const bool bump = mRequest.DataType == BumpTest;
    const bool calibration = mRequest.DataType == CalibrationHistory;
    // The member pointer selects the Before or After readings, so both rows share the same scaling
    // and the same placeholder for a column without a gas.
    const auto values = [&](int test, float (clsHistory::*value)(int, int) const) {
        QStringList cells;
        for (int gas = 0; gas < kGasColumns - 1; ++gas) {
            if (!holds(gas)) {
                cells += kNoValueText;
                continue;
            }
            // Full scale, decimals and unit are taken from the test being printed, not from the
            // newest one.
            const GasScale scale{history.FullScale(gas, test), history.Points(gas, test), history.Unit(gas, test)};
            cells += readingCell((history.*value)(gas, test), scale);
        }
        return cells;
    };

    // The two rows of a test, three of a bump test.
    const int rowsPerTest = bump ? 3 : 2;
    const auto testRow = [&](int test, int part) {
        switch (part) {
        case 0:
            // Tests count from 0 inside and from 1 on paper. Number and date stand on the first
            // row only; the other rows leave both cells empty.
            return QStringList{QString::number(test + 1), generalDate(history.Dates(test)),
                               GetResString(calibration ? Text::CalBefore : Text::BumpTestResult)} +
                   values(test, &clsHistory::Before);
        case 1:
            return QStringList{QString(), QString(),
                               GetResString(calibration ? Text::CalAfter : Text::BumpConcentration)} +
                   values(test, &clsHistory::After);
        // Reached only for a bump test, the one kind with a third row.
        default: {
            QStringList judges = {QString(), QString(), GetResString(Text::BumpJudge)};
            for (int gas = 0; gas < kGasColumns; ++gas)
                judges += holds(gas) ? judgeText(history.Judge(gas, test)) : kNoValueText;
            return judges;
        }
        }
    };
    const auto alignData = [&] {
        mLayout.setAlign(PrintCentred);
        mLayout.ColumnAlign[1] = PrintLeft;
        mLayout.ColumnAlign[2] = PrintLeft;
    };
    alignData();
    // Every row of every test is measured. With three rows a test, index 7 is test 7 / 3 = 2, part
    // 7 % 3 = 1.
    FitColumns(mSurface, mLayout, count * rowsPerTest,
               [&](int index) { return testRow(index / rowsPerTest, index % rowsPerTest); }, titles,
               {columnsFrom(3, kGasColumns)});

    bool firstPage = true;
    const PagedTable paged{
        .pageHeader = [this] { PrintHeader(); },
        .titles =
            [&] {
                mLayout.setAlign(PrintCentred);
                PrintTitleRow(mSurface, mLayout, titles);
                alignData();
                PrintRule(mSurface);
                // After a page break the tests follow the rule at once.
                if (std::exchange(firstPage, false))
                    PrintBlankRow(mSurface, mLayout);
            },
    };
    // The items are tests, not rows: one call draws all rows of a test, so a break between items
    // cannot separate them.
    paged.print(mSurface, count, [&](int test) {
        for (int part = 0; part < rowsPerTest; ++part)
            PrintRow(mSurface, mLayout, testRow(test, part));
    });
    PrintRule(mSurface, kClosingRuleWidth);
    mSurface.setDrawWidth(1);
}

void ReportBody::PrintGraph(const GraphModel& graph)
{
    QPainter& painter = mSurface.painter();
    const double scale = mSurface.scale();
    // The rectangle is in device units, as the graph is drawn by the painter directly, and it
    // ignores the current position. At 600 dpi, 12240 twips of width are 5100 units, so the left
    // edge is at 102.
    const QRectF area(
        kGraphPlace.left * mSurface.ScaleWidth() * scale, kGraphPlace.top * mSurface.ScaleHeight() * scale,
        kGraphPlace.width * mSurface.ScaleWidth() * scale, kGraphPlace.height * mSurface.ScaleHeight() * scale);
    // The graph shares the surface's painter; saving and restoring keeps its font and other
    // settings from reaching what is drawn later.
    painter.save();
    painter.setFont(reportFont());
    const GraphSurface surface =
        mSurface.isPrinter() ? GraphSurface::paper(*painter.device()) : GraphSurface::screen(Qt::white);
    paintGraph(painter, area, graph, surface);
    painter.restore();
}

} // namespace kt410
