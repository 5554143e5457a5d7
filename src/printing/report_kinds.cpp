/*
 * Holds one constant table that says how each kind of log is printed and previewed, and looks
 * entries up in it. reportKinds() builds the table on its first call and returns a view of it;
 * reportOf() searches that view and falls back on a default entry. Callers then pick the sections
 * to draw from the entry with sections().
 */
#include "printing/report_kinds.h"

#include <algorithm>

namespace kt410 {

std::span<const ReportKind> reportKinds()
{
    using enum LogKind;
    using enum ReportSections::Body;
    using Orientation = QPageLayout::Orientation;
    constexpr ReportSections kBrowseList{.property = true, .body = BrowseList};
    constexpr ReportSections kTrendGraph{.property = true, .body = Graph};
    constexpr ReportSections kEventList{.body = EventList};
    constexpr ReportSections kLatest{.body = Latest};
    constexpr ReportSections kHistory{.body = History};
    constexpr int kPreviewTrendRows = 30;
    // Positions are column edges, so there is one more of them than columns: ten edges for nine
    // cells. Cell 1 runs from 0.05 to 0.19, which is 0.14 of the width.
    const BrowseListReport historyList{.positions = {0, 0.05, 0.19, 0.30, 0.42, 0.54, 0.66, 0.78, 0.90, 1.00},
                                       .roundedWidth = true,
                                       .titles = BrowseListReport::HistoryTitles,
                                       .columns = 9,
                                       .leftCells = {1, 2}};

    // Static, as the returned span points into it. The initialisers must follow the order in which
    // ReportKind declares its members, and a member left out keeps its default there.
    // SensorHistory names no sections, so its table report prints an event list while its previews
    // have no body. The same holds inside `list`: IntervalTrend has to give an empty leftCells, or
    // cell 1 would stay a left cell.
    static const ReportKind kinds[] = {
        {.kind = IntervalTrend,
         .caption = "Interval Trend",
         .trend = true,
         .table = kBrowseList,
         .graph = kTrendGraph,
         .tablePreview = kBrowseList,
         .graphPreview = kTrendGraph,
         .list = {.leftCells = {}, .eventsLeft = true, .previewRows = kPreviewTrendRows}},
        {.kind = AlarmTrend,
         .caption = "Alarm Trend",
         .trend = true,
         .table = kBrowseList,
         .graph = kTrendGraph,
         .tablePreview = kBrowseList,
         .graphPreview = kTrendGraph,
         .list = {.previewRows = kPreviewTrendRows}},
        {.kind = CalibrationHistory,
         .caption = "Calibration History",
         .table = kBrowseList,
         .tablePreview = kHistory,
         .graphPreview = kHistory,
         .list = historyList},
        {.kind = LastCalibration,
         .caption = "Last Calibration",
         .orientation = Orientation::Landscape,
         .table = kLatest,
         .tablePreview = kLatest,
         .graphPreview = kLatest},
        {.kind = AlarmEvents,
         .caption = "Alarm Event",
         .readsEvents = true,
         .tablePreview = kEventList,
         .graphPreview = kEventList},
        {.kind = TroubleEvents,
         .caption = "Trouble Event",
         .readsEvents = true,
         .tablePreview = kEventList,
         .graphPreview = kEventList},
        {.kind = PowerEvents,
         .caption = "Power Event",
         .readsEvents = true,
         .tablePreview = kEventList,
         .graphPreview = kEventList},
        {.kind = SensorHistory, .caption = "Sensor History", .readsEvents = true},
        {.kind = BarHole, .caption = "Bar Hole", .trend = true, .table = {.property = true}},
        {.kind = BumpTest, .caption = "Bump Test", .table = kBrowseList, .list = historyList},
        {.kind = SnapShot,
         .translatedCaption = Text::NormalSnapLog,
         .orientation = Orientation::Landscape,
         .ruleUnderProperties = true,
         .table = kBrowseList,
         .list = {.positions = {0, 0.05, 0.17, 0.29, 0.43, 0.52, 0.61, 0.70, 0.80, 0.90, 1.00},
                  .titles = BrowseListReport::SnapTitles,
                  .columns = 10,
                  .leftCells = {3}}},
        {.kind = LastBumpTest, .caption = "Last Bump Test", .orientation = Orientation::Landscape, .table = kLatest},
        {.kind = LeakCheck,
         .translatedCaption = Text::LeakCheckSnapLog,
         .ruleUnderProperties = true,
         .table = kBrowseList,
         .list = {.titles = BrowseListReport::GridTitles, .columns = 7, .leftCells = {1, 2, 4}}},
        {.kind = SettingChanges,
         .caption = "Setting Event",
         .table = kBrowseList,
         .tablePreview = kEventList,
         .graphPreview = kEventList,
         .list = {.titles = BrowseListReport::GridTitles, .columns = 4, .leftCells = {1, 2}}},
    };
    return kinds;
}

const ReportKind& reportOf(LogKind kind)
{
    // Its table report is an event list that stays empty, since readsEvents is false, and its
    // previews draw no body.
    static const ReportKind kOther;
    const auto kinds = reportKinds();
    // The first match wins, so a second entry for the same kind would never be found.
    const auto found = std::ranges::find(kinds, kind, &ReportKind::kind);
    // Both branches are const ReportKind objects with static storage, so this yields a reference
    // to the entry itself, which callers may keep, and not to a temporary copy.
    return found == kinds.end() ? kOther : *found;
}

} // namespace kt410
