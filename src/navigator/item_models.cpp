/*
 * Hands a tree of folders and a list of logs to Qt views. A tree index carries the address of its
 * node and an invalid index stands for the top node, so rows, parents and texts are all found
 * through nodeAt. The list finds its item by row number and loads icons as they are asked for.
 */
#include "navigator/item_models.h"

#include "presentation/log_images.h"

namespace kt410 {

LogTreeModel::LogTreeModel(QObject* parent)
    : QAbstractItemModel(parent), mModelIcon(logIcon("KT410")), mFolderIcon(logIcon("CloseFolder"))
{
    const QIcon open = logIcon("OpenFolder");
    for (const QSize size : open.availableSizes())
        mFolderIcon.addPixmap(open.pixmap(size), QIcon::Selected);
}

void LogTreeModel::setTree(LogTree tree)
{
    // Existing indexes hold addresses of nodes in the old tree; the reset makes views drop them
    // before they are used again.
    beginResetModel();
    mTree = std::move(tree);
    endResetModel();
}

const LogNode& LogTreeModel::nodeAt(const QModelIndex& index) const
{
    return index.isValid() ? *static_cast<const LogNode*>(index.constInternalPointer()) : mTree.top();
}

QModelIndex LogTreeModel::indexOf(const LogNode& node) const
{
    // node.row must be the node's place among its parent's children, because index() finds it
    // again by that number.
    return node.parent ? createIndex(node.row, 0, &node) : QModelIndex();
}

QModelIndex LogTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks the row against rowCount before children is read.
    return hasIndex(row, column, parent) ? indexOf(*nodeAt(parent).children[row]) : QModelIndex();
}

QModelIndex LogTreeModel::parent(const QModelIndex& child) const
{
    // Valid indexes are made only for nodes with a parent, so the pointer can be followed.
    return child.isValid() ? indexOf(*nodeAt(child).parent) : QModelIndex();
}

QVariant LogTreeModel::data(const QModelIndex& index, int role) const
{
    const LogNode& node = nodeAt(index);
    switch (role) {
    case Qt::DisplayRole: return node.text;
    case Qt::DecorationRole: return node.level == NodeLevel::Model ? mModelIcon : mFolderIcon;
    default: return {};
    }
}

void LogListModel::setList(LogList list)
{
    beginResetModel();
    mList = std::move(list);
    endResetModel();
}

QVariant LogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const LogListItem& item = mList.items[index.row()];
    if (role == Qt::DisplayRole)
        return item.cellText(index.column());
    if (role != Qt::DecorationRole || index.column() != 0)
        return {};
    QIcon& icon = mIcons[item.imageKey];
    // The lookup has just added a null icon if the key is new.
    if (icon.isNull())
        icon = logIcon(item.imageKey);
    return icon;
}

QVariant LogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool wantsCaption = role == Qt::DisplayRole && orientation == Qt::Horizontal;
    return wantsCaption && section >= 0 && section < columnCount({}) ? mList.columns[section].caption : QVariant();
}

} // namespace kt410
