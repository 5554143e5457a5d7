#pragma once

#include "records/log_queries.h"

#include <array>

namespace kt410 {

/// From the top of the tree down.
enum class NodeLevel { Top, Model, SerialNo, StationId, UserId, Folder, Kind };

/// The texts of the nodes from a model's root down to one of them. It still names that node in a rebuilt tree.
using NodePath = QStringList;

struct LogNode {
    NodeLevel level = NodeLevel::Top;
    /// No sibling has the same.
    QString text;
    /// The stored values that are shown as that text. There are several where IDs are Null, blank or padded.
    SqlValues values;
    LogKind kind = LogKind::None; ///< of a kind's folder

    const LogNode* parent = nullptr;
    int row = 0; ///< among its siblings
    std::vector<std::unique_ptr<LogNode>> children;

    NodePath path() const;
};

/// Selects, among the logs of the node's model, those under the node. Empty for a model's root.
LogFilter GetNodeFilter(const LogNode& node);
/// The model that a node belongs to.
QString NodePathItem(const LogNode& node);

struct TreeOptions {
    /// Whether there is a level for the serial number, the station ID and the user ID.
    std::array<bool, 3> groupBy = {};
    /// Whether power events and setting changes have their folders.
    bool dumpListMode = false;
};

/// The folders of the stored logs: by model, by the chosen IDs, by month and by kind. The logs themselves are not in
/// it.
class LogTree {
public:
    /// Without a root.
    LogTree() = default;
    /// A database without logs gives a root for the program's own model. Throws Failure.
    LogTree(Database& database, const TreeOptions& options);

    /// Not a folder itself: its children are the models' roots.
    const LogNode& top() const { return *mTop; }
    /// Null when the tree has no such node.
    const LogNode* find(const NodePath& path) const;
    /// All nodes from the first root on, each before its children.
    std::vector<const LogNode*> nodes() const;

private:
    std::unique_ptr<LogNode> mTop = std::make_unique<LogNode>();
};

} // namespace kt410
