#pragma once

#include "navigator/log_tree.h"

namespace kt410 {

/// A line of the list: a folder, a log, or a run of snapshots or leak checks that is named after its first log.
struct LogListItem {
    QString text;
    QString imageKey;
    /// Of a folder only the model.
    LogRef log;
    /// Some columns of the log's header; nothing for a folder.
    std::optional<Row> head;

    /// Column 0 is `text`.
    QString cellText(int col) const;
    /// Selects, among the logs of its model, what goes when the line is deleted. Empty for a folder.
    LogFilter sampleFilter() const;
};

/// What lies directly under a node of the tree.
struct LogList {
    struct Column {
        QString caption;
        double share; ///< of the list's width
    };

    NodePath path;
    std::vector<Column> columns;
    std::vector<LogListItem> items;
    /// Nothing until it is sorted.
    std::optional<Qt::SortOrder> order;

    /// By the first column.
    void sort(Qt::SortOrder newOrder);
};

/// The folders under a model or a group.
LogList listFolders(const LogNode& node);
/// The logs in a kind's folder, not yet sorted. Alarm trends that interval sampling has recorded are listed only with
/// `withSampledAlarmTrends`. Throws Failure.
LogList listLogs(Database& database, const LogNode& node, bool withSampledAlarmTrends);

} // namespace kt410
