#pragma once

#include "foundation/log_kind.h"
#include "foundation/texts.h"

#include <QList>
#include <QPageLayout>

#include <optional>
#include <span>
#include <vector>

namespace kt410 {

/// What a report draws below its page header: the property block when it is asked for, then one body.
struct ReportSections {
    enum Body { Nothing, BrowseList, EventList, Latest, History, Graph };

    bool property = false;
    Body body = Nothing;
};

/// How a table report copies the view's table. The defaults are those of an alarm trend, whose layout every kind
/// without one of its own shares.
struct BrowseListReport {
    enum Titles {
        GasTitles,     ///< No, Date/Time and the gas of each channel
        HistoryTitles, ///< No, Date/Time, an empty title and the channels by number
        SnapTitles,    ///< No, User ID, Station ID, Date/Time and the gas of each channel
        GridTitles,    ///< the table's own title row
    };

    /// As fractions of the page's width; none: the common layout of every table report.
    std::vector<double> positions;
    /// The fractions are taken of the page's width rounded to a whole number.
    bool roundedWidth = false;
    Titles titles = GasTitles;
    /// The cells of a printed row.
    int columns = 8;
    /// The data cells that start at their column's start; the others are centred.
    QList<int> leftCells = {1};
    /// The event cells start at their column's start, and every other cell is centred.
    bool eventsLeft = false;
    /// How many rows a preview shows at most of a longer log; 0 for all.
    int previewRows = 0;
};

/// Everything that decides how one kind of log is printed and previewed.
struct ReportKind {
    LogKind kind = LogKind::None;
    /// In the header after the program's name, as it stands; none for a kind that the table does not list.
    const char* caption = nullptr;
    /// The header's caption in the user's language, in place of `caption`.
    std::optional<Text> translatedCaption;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    /// A trend: its graph report draws it, and its property block ends in the table of its gases.
    bool trend = false;
    /// The property block has a second rule above its closing one.
    bool ruleUnderProperties = false;
    /// The event list reads the log's events from the database; for other kinds it stays empty.
    bool readsEvents = false;

    ReportSections table{.body = ReportSections::EventList};
    ReportSections graph{.body = ReportSections::Graph};
    ReportSections tablePreview;
    ReportSections graphPreview;
    BrowseListReport list;

    const ReportSections& sections(bool graphReport, bool preview) const
    {
        if (preview)
            return graphReport ? graphPreview : tablePreview;
        return graphReport ? graph : table;
    }
};

/// One entry for each kind that has a report of its own.
std::span<const ReportKind> reportKinds();

/// The entry of the kind, or that of every kind without one: an event list without a caption.
const ReportKind& reportOf(LogKind kind);

} // namespace kt410
