#include "printing/reports.h"

#include "foundation/dates.h"
#include "foundation/schema.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "graph/graph_painter.h"
#include "platform/failure.h"
#include "presentation/event_table.h"
#include "presentation/reading_cell.h"
#include "presentation/summary.h"
#include "records/browse_datas.h"
#include "records/log_kinds.h"

#include <QPainter>

namespace kt410 {
namespace {

using enum LogKind;

constexpr double kBlockTop = 1.0 / 20;
constexpr double kClosingRuleWidth = 4;
/// The preview shows the start of a long trend table.
constexpr int kPreviewTrendRows = 30;
/// The row of an alarm trend's alarm moment, under which a line is drawn.
constexpr int kAlarmMomentRow = 360;
constexpr double kLatestPortraitFont = 0.65;

struct GraphPlace {
    double left, top, width, height;
};
constexpr GraphPlace kGraphPlace{0.02, 0.4, 0.95, 0.45};

/// Which grid columns make the printed cells of a data row.
QList<int> columnRange(int count)
{
    QList<int> cols;
    for (int col = 0; col < count; ++col)
        cols += col;
    return cols;
}

QStringList textsOf(const Table& table, int row, const QList<int>& cols)
{
    QStringList texts;
    for (const int col : cols)
        texts += table.text(row, col);
    return texts;
}

int codeOf(Qt::Alignment alignment)
{
    return alignment & Qt::AlignHCenter ? PrintCentred : PrintLeft;
}

} // namespace

ReportBody::ReportBody(const PrintRequest& request, const RunState& run, ReportSurface& surface)
    : mRequest(request), mRun(run), mSurface(surface)
{
}

QString ReportBody::kindText() const
{
    const auto bracketed = [](const QString& text) { return "  (" + text + ")"; };
    switch (mRequest.DataType) {
    case IntervalTrend: return bracketed("Interval Trend");
    case AlarmTrend: {
        const bool sampled = mRequest.record && mRequest.record->header.Sampling == kIntervalSampling;
        return bracketed(sampled ? "Interval Trend" : "Alarm Trend");
    }
    case CalibrationHistory: return bracketed("Calibration History");
    case LastCalibration: return bracketed("Last Calibration");
    case AlarmEvents: return bracketed("Alarm Event");
    case TroubleEvents: return bracketed("Trouble Event");
    case PowerEvents: return bracketed("Power Event");
    case SensorHistory: return bracketed("Sensor History");
    case BarHole: return bracketed("Bar Hole");
    case BumpTest: return bracketed("Bump Test");
    case SnapShot: return bracketed(GetResString(Text::NormalSnapLog));
    case LastBumpTest: return bracketed("Last Bump Test");
    case LeakCheck: return bracketed(GetResString(Text::LeakCheckSnapLog));
    case SettingChanges: return bracketed("Setting Event");
    default: return {};
    }
}

void ReportBody::PrintHeader()
{
    kt410::PrintHeader(mSurface, kindText(), mRun.clock->now());
}

const Table& ReportBody::table() const
{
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
    if (!mRequest.record)
        throw Failure(GetResString(Text::ReportLogMissing));
    mLayout.setPositions(mSurface, {0, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00});
    mLayout.setAlign(PrintLeft);
    mSurface.CurrentY = mSurface.ScaleHeight() * kBlockTop;
    const CellTable summary = summaryTable(summaryOf(*mRequest.record), kReportSummary);

    const bool trend =
        mRequest.DataType == IntervalTrend || mRequest.DataType == AlarmTrend || mRequest.DataType == BarHole;
    const int properties = trend ? std::min(kSummaryGasRow, summary.Rows()) : summary.Rows();
    const auto propertyRow = [&](int row) -> QStringList {
        if (row == 0)
            return {GetResString(Text::Property), GetResString(Text::Value)};
        return {summary.text(row, 0), summary.text(row, 1)};
    };
    FitColumns(mSurface, mLayout, properties - 1, [&](int index) { return propertyRow(1 + index); });
    PrintTitleRow(mSurface, mLayout, propertyRow(0));
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);
    for (int row = 1; row < properties; ++row)
        PrintRow(mSurface, mLayout, propertyRow(row));

    if (trend) {
        PrintRule(mSurface);
        mLayout.setAlign(PrintCentred);
        mLayout.ColumnAlign[0] = PrintLeft;
        PrintBlankRow(mSurface, mLayout);
        FitColumns(mSurface, mLayout, summary.Rows() - kSummaryGasRow - 1,
                   [&](int index) { return summary.rowTexts(kSummaryGasRow + 1 + index); });
        if (kSummaryGasRow < summary.Rows())
            PrintTitleRow(mSurface, mLayout, summary.rowTexts(kSummaryGasRow));
        for (int row = kSummaryGasRow + 1; row < summary.Rows(); ++row)
            PrintRow(mSurface, mLayout, summary.rowTexts(row));
    } else if (mRequest.DataType == SnapShot || mRequest.DataType == LeakCheck) {
        PrintRule(mSurface);
    }
    PrintRule(mSurface, kClosingRuleWidth);
    mSurface.setDrawWidth(1);
}

void ReportBody::PrintBrowseList()
{
    const Table& grid = table();
    mLayout.setPositions(mSurface, {0, 0.05, 0.25, 0.37, 0.49, 0.61, 0.73, 0.85, 1.00});
    mLayout.setAlign(PrintCentred);
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);

    QStringList titles = {GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime)};
    const auto addGasTitles = [&] {
        for (int channel = 0; channel < kGasColumns; ++channel)
            titles += gasTitle(channel);
    };
    QList<int> cols;
    std::vector<int> dataCodes;
    std::function<void(int row)> alignRow;
    std::function<void(int index)> afterRow;
    switch (mRequest.DataType) {
    case IntervalTrend:
        addGasTitles();
        cols = columnRange(8);
        alignRow = [&](int row) {
            // The event cells are the coloured ones.
            mLayout.setAlign(PrintNumberCentred);
            for (int col = 0; col < std::min(grid.Cols(), ColumnLayout::kColumns); ++col)
                mLayout.ColumnAlign[col] = grid.cell(row, col).back.isValid() ? PrintLeft : PrintCentred;
        };
        break;
    case CalibrationHistory:
    case BumpTest: {
        const double width = std::round(mSurface.ScaleWidth());
        const double fractions[] = {0, 0.05, 0.19, 0.30, 0.42, 0.54, 0.66, 0.78, 0.90, 1.00};
        for (int col = 0; col < int(std::size(fractions)); ++col)
            mLayout.ColumnX[col] = float(fractions[col] * width);
        titles += {QString(), "Ch1", "Ch2", "Ch3", "Ch4", "Ch5", "Ch6"};
        cols = columnRange(9);
        dataCodes = {PrintCentred, PrintLeft, PrintLeft};
        break;
    }
    case SnapShot:
        mLayout.setPositions(mSurface, {0, 0.05, 0.17, 0.29, 0.43, 0.52, 0.61, 0.70, 0.80, 0.90, 1.00});
        titles = {GetResString(Text::ColumnNo), GetResString(Text::UserId), GetResString(Text::StationId),
                  GetResString(Text::ColumnDateTime)};
        addGasTitles();
        cols = columnRange(10);
        dataCodes = {PrintCentred, PrintCentred, PrintCentred, PrintLeft};
        break;
    case LeakCheck:
        titles = textsOf(grid, 0, columnRange(7));
        // The bar mark is a picture on the screen; its value is in the hidden last column.
        cols = grid.Cols() == 7 ? columnRange(7) : QList<int>{0, 1, 2, 3, 4, 7, 6};
        dataCodes = {PrintCentred, PrintLeft, PrintLeft, PrintCentred, PrintLeft};
        break;
    case SettingChanges:
        titles = textsOf(grid, 0, columnRange(4));
        cols = columnRange(4);
        dataCodes = {PrintCentred, PrintLeft, PrintLeft};
        break;
    default:
        addGasTitles();
        cols = columnRange(8);
        dataCodes = {PrintCentred, PrintLeft};
        afterRow = [&](int index) {
            if (index == kAlarmMomentRow)
                mSurface.Line(0, mSurface.CurrentY, mSurface.ScaleWidth(), mSurface.CurrentY);
        };
        break;
    }

    const int firstRow = 1;
    int count = std::max(0, grid.Rows() - firstRow);
    const auto* trend = dynamic_cast<const TrendRecord*>(mRequest.record.get());
    if (!mSurface.isPrinter() && (mRequest.DataType == IntervalTrend || mRequest.DataType == AlarmTrend) && trend &&
        trend->DataCount() > kPreviewTrendRows)
        count = std::min(count, kPreviewTrendRows);

    const auto alignData = [&] {
        mLayout.setAlign(PrintCentred);
        for (int col = 0; col < int(dataCodes.size()); ++col)
            mLayout.ColumnAlign[col] = dataCodes[col];
    };
    FitColumns(mSurface, mLayout, count, [&](int index) {
        const int row = firstRow + index;
        alignData();
        if (alignRow)
            alignRow(row);
        return textsOf(grid, row, cols);
    });
    const PagedTable paged{
        .pageHeader = [this] { PrintHeader(); },
        .titles =
            [&] {
                mLayout.setAlign(PrintCentred);
                PrintTitleRow(mSurface, mLayout, titles);
                PrintRule(mSurface);
                alignData();
            },
    };
    paged.print(mSurface, count, [&](int index) {
        const int row = firstRow + index;
        if (alignRow)
            alignRow(row);
        PrintRow(mSurface, mLayout, textsOf(grid, row, cols));
        if (afterRow)
            afterRow(index);
    });
}

void ReportBody::printLogProperties(const CellTable& summary)
{
    const QStringList heading = {GetResString(Text::Property), QString(), GetResString(Text::Value)};
    mLayout.setAlign({PrintLeft, PrintLeft, PrintLeft});
    FitColumns(mSurface, mLayout, summary.Rows() - 1, [&](int index) {
        return QStringList{summary.text(1 + index, 0), QString(), summary.text(1 + index, 1)};
    });
    mLayout.setAlign({PrintCentred, PrintCentred, PrintCentred});
    PrintTitleRow(mSurface, mLayout, heading);
    mLayout.setAlign({PrintLeft, PrintLeft, PrintLeft});
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);
    for (int row = 1; row < summary.Rows(); ++row)
        PrintRow(mSurface, mLayout, {summary.text(row, 0), QString(), summary.text(row, 1)});
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);
}

void ReportBody::PrintEventList()
{
    mLayout.setPositions(mSurface, {0, 0.10, 0.25, 0.55, 0.70, 0.85, 1.00});
    mLayout.setAlign(PrintNumberRight);
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);
    const LogKind kind = mRequest.DataType;
    if (kind != AlarmEvents && kind != TroubleEvents && kind != PowerEvents && kind != SensorHistory)
        return;

    const LogRef ref{kind, mRequest.SeqNo, mRequest.ModelName};
    const std::shared_ptr<const LogRecord> head = loadLog(mRun, ref);
    if (!head)
        throw Failure(GetResString(Text::ReportLogMissing));
    printLogProperties(summaryTable(summaryOf(*head), kReportSummary));

    const auto connection = mRun.database->connection();
    Database& database = *connection;
    const EventTable events(database, kind, mRequest.SeqNo, EventLayout::Printed);
    if (events.Rows() <= 1)
        return;
    const QList<int> cols = columnRange(events.Cols());
    const auto alignData = [&] {
        mLayout.setAlign(PrintLeft);
        for (const int col : cols)
            mLayout.ColumnAlign[col] = codeOf(events.ColAlignment(col));
    };
    alignData();
    FitColumns(mSurface, mLayout, events.Rows() - 1, [&](int index) { return textsOf(events, 1 + index, cols); });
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
    setFont();
    mLayout.setPositions(mSurface, {0, 0.04, 0.17, 0.27, 0.37, 0.47, 0.57, 0.67, 0.77, 0.87, 1.00});
    const auto dataAlign = [this] {
        mLayout.setAlign(PrintLeft);
        mLayout.ColumnAlign[0] = PrintCentred;
    };
    dataAlign();
    mSurface.CurrentY = mSurface.ScaleHeight() * kBlockTop;
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);

    const QList<int> cols = columnRange(10);
    FitColumns(mSurface, mLayout, grid.Rows() - 1, [&](int index) { return textsOf(grid, 1 + index, cols); });
    const auto titles = [&] {
        mLayout.setAlign(PrintCentred);
        PrintTitleRow(mSurface, mLayout, textsOf(grid, 0, cols));
    };
    bool firstPage = true;
    const PagedTable paged{
        .pageHeader =
            [&] {
                PrintHeader();
                setFont();
            },
        .titles =
            [&] {
                titles();
                // On the first page the rule is above the titles.
                if (!std::exchange(firstPage, false))
                    PrintRule(mSurface);
                dataAlign();
            },
    };
    paged.print(mSurface, std::max(0, grid.Rows() - 1),
                [&](int index) { PrintRow(mSurface, mLayout, textsOf(grid, index + 1, cols)); });
    PrintRule(mSurface, kClosingRuleWidth);
    mSurface.setDrawWidth(1);
}

void ReportBody::PrintHistory()
{
    clsHistory history(mRun);
    history.SeqNo = mRequest.SeqNo;
    history.ModelName = mRequest.ModelName;
    if (!history.ReLoad())
        throw Failure(GetResString(Text::ReportLogMissing));

    mLayout.setPositions(mSurface, {0, 0.05, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    mLayout.setAlign(PrintLeft);
    mSurface.CurrentY = mSurface.ScaleHeight() * kBlockTop;
    const CellTable summary = summaryTable(summaryOf(history), kReportSummary);
    const auto propertyRow = [&](int row) -> QStringList {
        if (row == 0)
            return {GetResString(Text::Property), QString(), GetResString(Text::Value)};
        return {summary.text(row, 0), QString(), summary.text(row, 1)};
    };
    FitColumns(mSurface, mLayout, summary.Rows() - 1, [&](int index) { return propertyRow(1 + index); });
    PrintTitleRow(mSurface, mLayout, propertyRow(0));
    PrintRule(mSurface);
    PrintBlankRow(mSurface, mLayout);
    for (int row = 1; row < summary.Rows(); ++row)
        PrintRow(mSurface, mLayout, propertyRow(row));
    PrintBlankRow(mSurface, mLayout);
    PrintBlankRow(mSurface, mLayout);

    // The titles and the scales are those of the loaded tests, the newest of which names each gas.
    const int count = history.DataCount();
    const auto holds = [&](int gas) {
        if (gas >= kGasSlots || count == 0)
            return false;
        const QString name = TextBeforeParen(history.GasName(gas, 0)).trimmed();
        return !name.isEmpty() && name.count(u'-') != name.size();
    };
    QStringList titles = {GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime), QString()};
    for (int gas = 0; gas < kGasColumns; ++gas)
        titles += holds(gas) ? history.GasName(gas, 0) : kNoGasTitle;

    const bool bump = mRequest.DataType == BumpTest;
    const bool calibration = mRequest.DataType == CalibrationHistory;
    const auto values = [&](int test, float (clsHistory::*value)(int, int) const) {
        QStringList cells;
        for (int gas = 0; gas < kGasColumns - 1; ++gas) {
            if (!holds(gas)) {
                cells += kNoValueText;
                continue;
            }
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
            return QStringList{QString::number(test + 1), generalDate(history.Dates(test)),
                               GetResString(calibration ? Text::CalBefore : Text::BumpTestResult)} +
                   values(test, &clsHistory::Before);
        case 1:
            return QStringList{QString(), QString(),
                               GetResString(calibration ? Text::CalAfter : Text::BumpConcentration)} +
                   values(test, &clsHistory::After);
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
    FitColumns(mSurface, mLayout, count * rowsPerTest,
               [&](int index) { return testRow(index / rowsPerTest, index % rowsPerTest); });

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
    const QRectF area(
        kGraphPlace.left * mSurface.ScaleWidth() * scale, kGraphPlace.top * mSurface.ScaleHeight() * scale,
        kGraphPlace.width * mSurface.ScaleWidth() * scale, kGraphPlace.height * mSurface.ScaleHeight() * scale);
    painter.save();
    painter.setFont(reportFont());
    const GraphSurface surface =
        mSurface.isPrinter() ? GraphSurface::paper(*painter.device()) : GraphSurface::screen(Qt::white);
    paintGraph(painter, area, graph, surface);
    painter.restore();
}

} // namespace kt410
