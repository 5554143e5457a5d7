#pragma once

#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "printing/page_layout.h"
#include "printing/print_request.h"

namespace kt410 {

class GraphModel;
struct BrowseListReport;
struct ReportSections;

/// Draws one report on a surface: the page header and the body of the request's kind. Every routine sets the columns
/// that it uses; a failure of the record, the table, the database or the surface is thrown on.
class ReportBody {
public:
    ReportBody(const PrintRequest& request, const RunState& run, RunServices& services, ReportSurface& surface);

    /// What the title line says after the program's name.
    QString kindText() const;
    void PrintHeader();
    /// The sections of the body, in their order.
    void print(const ReportSections& sections, const GraphModel& graph);

    /// The Property/Value block of a log, with the gas table of a trend.
    void PrintProperty();
    /// The table that the view shows, from the request.
    void PrintBrowseList();
    /// An event log, read from the database, newest first.
    void PrintEventList();
    /// The latest calibrations or bump tests, from the request's table.
    void PrintLatest();
    /// A calibration or bump-test log, read from the database, with two rows a test (three for a bump test). No control
    /// reaches it: only the preview of a calibration history prints it, and only tests open the preview.
    void PrintHistory();
    /// The loaded trend, in the lower half of the page.
    void PrintGraph(const GraphModel& graph);

private:
    /// Where a property's value stands: in the column after its label, or in the one after that, past the dates of
    /// the list that follows.
    enum class ValueColumn { BesideLabel, AfterDates };
    /// How a Property/Value block stands on the page.
    struct PropertyBlock {
        ValueColumn valueColumn = ValueColumn::BesideLabel;
        /// One twentieth down the page, where a report opens with its block; else below what is printed already.
        bool fromBlockTop = true;
        /// Of the heading; the rows start at their columns' start.
        PrintColumnAlign headingAlign = PrintLeft;
    };

    const Table& table() const;
    QString gasTitle(int channel) const;
    QStringList listTitles(const BrowseListReport& list, const Table& grid) const;
    /// The Property/Value block: its heading, a rule and the first `rows` rows of a log's summary, the heading
    /// included.
    void printProperties(const CellTable& summary, int rows, const PropertyBlock& block);

    const PrintRequest& mRequest;
    const RunState& mRun;
    RunServices& mServices;
    ReportSurface& mSurface;
    ColumnLayout mLayout;
};

} // namespace kt410
