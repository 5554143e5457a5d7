/*
 * Declares two read-only Qt models, each of which owns the data it shows and takes new data only
 * as a whole, through its setter. References from nodeAt and indexes from indexOf point into the
 * tree held here, so they must not be kept across setTree.
 */
#pragma once

#include "navigator/log_list.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace kt410 {

/// A LogTree as a tree view wants it.
class LogTreeModel : public QAbstractItemModel {
public:
    explicit LogTreeModel(QObject* parent);

    const LogTree& tree() const { return mTree; }
    void setTree(LogTree tree);
    const LogNode& nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const LogNode& node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override { return int(nodeAt(parent).children.size()); }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    LogTree mTree;
    QIcon mModelIcon;
    QIcon mFolderIcon;
};

/// A LogList as a list view wants it.
class LogListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const LogList& list() const { return mList; }
    void setList(LogList list);

    // A valid parent is a cell of this flat table, and cells have no rows beneath them.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(mList.items.size()); }
    int columnCount(const QModelIndex&) const override { return int(mList.columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    LogList mList;
    // Filled from data(), which is const, and kept when the list is replaced.
    mutable QHash<QString, QIcon> mIcons;
};

} // namespace kt410
