#include "navigator/log_tree.h"

#include "foundation/text_helpers.h"
#include "records/log_kinds.h"

#include <map>

namespace kt410 {
namespace {

struct GroupLevel {
    NodeLevel level;
    QString column;
    IdKind idKind;
};

/// The first three are those of TreeOptions::groupBy.
const GroupLevel kGroupLevels[] = {
    {NodeLevel::SerialNo, QStringLiteral("SerialNo"), IdKind::Serial},
    {NodeLevel::StationId, QStringLiteral("StationID"), IdKind::Station},
    {NodeLevel::UserId, QStringLiteral("UserID"), IdKind::User},
    {NodeLevel::Folder, QStringLiteral("FolderID"), IdKind::Folder},
};
const QString kModelColumn = QStringLiteral("Model");
const QString kKindColumn = QStringLiteral("Types");

std::vector<GroupLevel> chosenLevels(const TreeOptions& options)
{
    std::vector<GroupLevel> levels;
    for (size_t i = 0; i < std::size(kGroupLevels); ++i) {
        if (i >= options.groupBy.size() || options.groupBy[i])
            levels.push_back(kGroupLevels[i]);
    }
    return levels;
}

/// The child with that key, which is added in its place if there is none. `keyOf` gives a node's key.
template <typename Key, typename KeyOf>
LogNode& childWith(LogNode& parent, NodeLevel level, const Key& key, KeyOf keyOf)
{
    auto& children = parent.children;
    auto place = std::ranges::lower_bound(children, key, {}, [&](const auto& node) { return keyOf(*node); });
    if (place == children.end() || keyOf(**place) != key)
        place = children.insert(place, std::make_unique<LogNode>(LogNode{.level = level, .parent = &parent}));
    return **place;
}

LogNode& addGroup(LogNode& parent, NodeLevel level, const QString& text, const SqlValue& value)
{
    LogNode& node = childWith(parent, level, QStringView(text), [](const LogNode& n) { return QStringView(n.text); });
    node.text = text;
    if (std::ranges::find(node.values, value) == node.values.end())
        node.values.push_back(value);
    return node;
}

/// Adds the nodes that lead to one group of logs, as far as they are missing.
void AddLogTreeNodes(LogNode& top, const Row& group, const std::vector<GroupLevel>& levels, bool dumpListMode)
{
    LogNode* node = &addGroup(top, NodeLevel::Model, group.text(kModelColumn), group.value(kModelColumn));
    for (const auto& [level, column, idKind] : levels)
        node = &addGroup(*node, level, DashIfBlank(group.text(column), idKind), group.value(column));

    const LogKindInfo* info = findLogKind(LogKind(group.smallInteger(kKindColumn)));
    if (!info || (info->dumpListOnly && !dumpListMode))
        return;
    // The table of kinds is in the order of their folders.
    LogNode& folder = childWith(*node, NodeLevel::Kind, info, [](const LogNode& n) { return findLogKind(n.kind); });
    folder.kind = info->kind;
}

using Captions = std::map<LogKind, QString>;

void finishChildren(LogNode& parent, const Captions& captions)
{
    int row = 0;
    for (const auto& child : parent.children) {
        child->row = row++;
        if (child->level == NodeLevel::Kind)
            child->text = captions.at(child->kind);
        finishChildren(*child, captions);
    }
}

void collectChildren(const LogNode& parent, std::vector<const LogNode*>& nodes)
{
    for (const auto& child : parent.children) {
        nodes.push_back(child.get());
        collectChildren(*child, nodes);
    }
}

} // namespace

NodePath LogNode::path() const
{
    return parent ? parent->path() << text : NodePath();
}

LogFilter GetNodeFilter(const LogNode& node)
{
    if (node.level <= NodeLevel::Model)
        return {};
    LogFilter filter = GetNodeFilter(*node.parent);
    if (node.level == NodeLevel::Kind)
        return filter.equals(kKindColumn, node.kind);
    const QString& column = std::ranges::find(kGroupLevels, node.level, &GroupLevel::level)->column;
    return filter.where(QStringList(qsizetype(node.values.size()), column + " IS ?").join(" OR "), node.values);
}

QString NodePathItem(const LogNode& node)
{
    return node.path().value(0);
}

LogTree::LogTree(Database& database, const TreeOptions& options)
{
    const std::vector<GroupLevel> levels = chosenLevels(options);
    QStringList columns = {kModelColumn};
    for (const GroupLevel& level : levels)
        columns += level.column;
    columns += kKindColumn;

    database.forEachRow("SELECT DISTINCT " + columns.join(", ") + " FROM Log_head WHERE Model IS NOT NULL", {},
                        [&](const Row& group) { AddLogTreeNodes(*mTop, group, levels, options.dumpListMode); });
    if (mTop->children.empty())
        addGroup(*mTop, NodeLevel::Model, kModelName, kModelName);

    Captions captions;
    for (const LogKindInfo& info : logKinds())
        captions[info.kind] = GetResString(info.caption);
    finishChildren(*mTop, captions);
}

const LogNode* LogTree::find(const NodePath& path) const
{
    const LogNode* node = mTop.get();
    for (const QString& text : path) {
        const auto child = std::ranges::find_if(node->children, [&](const auto& c) { return c->text == text; });
        if (child == node->children.end())
            return nullptr;
        node = child->get();
    }
    return path.isEmpty() ? nullptr : node;
}

std::vector<const LogNode*> LogTree::nodes() const
{
    std::vector<const LogNode*> all;
    collectChildren(*mTop, all);
    return all;
}

} // namespace kt410
