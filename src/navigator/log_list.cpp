#include "navigator/log_list.h"

#include "foundation/text_helpers.h"
#include "presentation/event_table.h"
#include "records/log_kinds.h"

namespace kt410 {
namespace {

enum LogColumn { NameCol, SerialNoCol, StationIdCol, UserIdCol, DateCol };

/// What the snapshots or leak checks of one line have in common.
constexpr const char* kRunColumns[] = {"SerialNo", "StationID", "UserID", "FolderID"};

bool isListedInRuns(LogKind kind)
{
    return kind == LogKind::SnapShot || kind == LogKind::LeakCheck;
}

bool inSameRun(const Row& one, const Row& other)
{
    return std::ranges::all_of(kRunColumns,
                               [&](const char* column) { return one.value(column) == other.value(column); });
}

QString captionOf(NodeLevel level)
{
    switch (level) {
    case NodeLevel::SerialNo: return GetResString(Text::SerialNo);
    case NodeLevel::StationId: return GetResString(Text::StationId);
    case NodeLevel::UserId: return GetResString(Text::UserId);
    case NodeLevel::Folder: return "(MM/YY)";
    default: return GetResString(Text::ColumnFolder);
    }
}

} // namespace

QString LogListItem::cellText(int col) const
{
    if (col == NameCol)
        return text;
    if (!head)
        return {};
    switch (col) {
    case SerialNoCol: return head->text("SerialNo");
    case StationIdCol: return head->text("StationID");
    case UserIdCol: return head->text("UserID");
    default: return dateCell(head->dateIfAny("Dates"));
    }
}

LogFilter LogListItem::sampleFilter() const
{
    if (!head)
        return {};
    LogFilter filter = LogFilter().equals("Types", log.Types);
    if (!isListedInRuns(log.Types))
        return filter.equals("SeqNo", log.SeqNo);
    for (const char* column : kRunColumns)
        filter.equals(column, head->value(column));
    return filter;
}

void LogList::sort(Qt::SortOrder newOrder)
{
    order = newOrder;
    std::ranges::stable_sort(items, [newOrder](const LogListItem& left, const LogListItem& right) {
        const int comparison = left.text.compare(right.text, Qt::CaseInsensitive);
        return newOrder == Qt::AscendingOrder ? comparison < 0 : comparison > 0;
    });
}

LogList listFolders(const LogNode& node)
{
    const QString caption = node.children.empty() ? QString("DataName") : captionOf(node.children.front()->level);
    LogList list{.path = node.path(), .columns = {{caption, 0.3}, {"Type", 0.25}, {"Date/Time", 0.44}}};
    const QString model = NodePathItem(node);
    for (const auto& child : node.children)
        list.items.push_back({.text = child->text, .imageKey = "OpenFolder", .log = {.ModelName = model}});
    return list;
}

LogList listLogs(Database& database, const LogNode& node, bool withSampledAlarmTrends)
{
    const LogKind kind = node.kind;
    LogList list{.path = node.path(),
                 .columns = {{"Name", 0.25}, {"SerialNo", 0.16}, {"StationID", 0.16}, {"UserID", 0.15}}};
    if (!isListedInRuns(kind))
        list.columns.push_back({"Date/Time", 0.27});

    const QString model = NodePathItem(node);
    const QString columns = "SeqNo, Names, SerialNo, StationID, UserID, FolderID, Dates, Sampling";
    const QString order = kind == LogKind::LeakCheck ? "Dates" : "";
    for (Row& head : OpenDistinctLogHead(database, columns, model, GetNodeFilter(node), order)) {
        const int sampling = head.smallInteger("Sampling");
        const QString imageKey = logImageKey(kind, sampling);
        const bool hidden = isSampledAlarmTrend(kind, sampling) && !withSampledAlarmTrends;
        const bool continuesRun =
            isListedInRuns(kind) && !list.items.empty() && inSameRun(*list.items.back().head, head);
        if (imageKey.isEmpty() || hidden || continuesRun)
            continue;
        const LogRef log{kind, head.integer("SeqNo"), model, 0, identityOf(head)};
        list.items.push_back({trimBlanks(head.text("Names")), imageKey, log, std::move(head)});
    }
    return list;
}

} // namespace kt410
