#pragma once

#include "controls/context.h"
#include "controls/widgets.h"
#include "foundation/log_kind.h"
#include "foundation/shown.h"
#include "foundation/texts.h"

#include <array>

class QCheckBox;
class QMenu;

namespace kt410 {

class CellTable;
class Database;
class Grid;
class ItemView;
class LogListModel;
class LogTreeModel;
struct LogListItem;
struct LogNode;

/// The stored logs: a tree of their folders, a list of what the chosen folder holds, and a look into the chosen log.
class DataPage : public Frame {
    Q_OBJECT

public:
    DataPage(AppContext context, DeletionGate deletionGate, QWidget* parent = nullptr);

    /// Call it when logs may have been stored.
    void markTreeStale() { mLogTreeStale = true; }
    /// Call these two before the page is shown. The tree is read again only when it is stale; a failure is reported.
    void MakeLogTree();
    void RefreshLogPanel();
    /// The page that the chosen log was handed to has found it no longer in the file as it was listed, and said so;
    /// or listed from a file that has been replaced since, which this page says. The list, or with a replaced file the
    /// whole tree, is read again.
    void logRefused(bool replaced);

signals:
    void viewRequested(const kt410::LogRef& log);
    /// Names no log when none has been chosen yet.
    void instrumentRequested(const kt410::LogRef& log);
    /// Whether a trend that is opened from now on also writes its raw data.
    void exportRawDataChanged(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void connectControls();
    void layOut();
    void setListColumnWidths();
    void setDetailColumnWidths();

    void tvwLog_NodeClick(const QModelIndex& index);
    void lvwLog_ItemClick(const QModelIndex& index);
    void lvwLog_DblClick(const QModelIndex& index);
    void lvwLog_ColumnClick();
    void chkLog_Click();
    void cmdDetail_Click();
    void mnuDelete_Click();

    /// Runs the reading part of a command. After a failure, which it reports, no log is chosen. When another log
    /// database file has been found in place of the one that the tree was read from, it reads the tree again instead.
    /// Having read from another file than before, it says so once, with `why`.
    void readLogs(const std::function<void()>& steps, Text why = Text::ListReadAgain);
    /// Whether the file that the tree was read from has been replaced.
    bool treeReplaced() const { return mShown.replaced(); }
    /// Drops everything that was read from the file before, reads the tree from the one now there and says `why`.
    void readAgain(Text why);
    /// Whether the chosen log is still the one shown under its SeqNo; if not, says so and reads the list again.
    bool isStillShown(Text title);
    /// The list of the chosen folder, read again with the same row chosen.
    void readListAgain();
    // These throw Failure.
    void rebuildTree();
    void openNode(const LogNode& node);
    /// Then chooses the item in `row`, or the last one. `order` is that of a list of logs.
    void ShowLogList(const LogNode& node, Qt::SortOrder order = Qt::AscendingOrder, int row = 0);
    void ShowLogData(int row);

    void deleteNode(const LogNode& node);
    void deleteSample(int row);
    /// Asks for the password and the confirmation, and deletes from the file of that generation, where the logs were
    /// chosen. Whether the deletion has taken place.
    bool deleteIfConfirmed(const QString& question, Text title, quint64 generation,
                           const std::function<QStringList(Database&)>& deletion);

    void clearList();
    void showDetail(CellTable table, const LogRef& log = {});
    const LogNode* folderOf(const LogListItem& item) const;

    AppContext mContext;
    DeletionGate mDeletionGate;
    bool mLogTreeStale = true;
    /// Of what the tree, the list and the detail were read from.
    LogDatabase::Shown mShown;
    /// The log that the buttons open.
    LogRef mBrowseDatas;
    /// Whether the user has clicked an item since the list was filled.
    bool mItemClicked = false;
    /// The view whose selected row the menu was opened on.
    const ItemView* mMenuOwner = nullptr;

    LogTreeModel* mTreeModel = nullptr;
    LogListModel* mListModel = nullptr;
    ItemView* tvwLog = nullptr;
    Frame* fraLog = nullptr;
    Frame* fraLogCenter = nullptr;
    std::array<QCheckBox*, 3> chkLog = {};
    ItemView* lvwLog = nullptr;
    Grid* vfgLog = nullptr;
    Button* cmdDetail = nullptr;
    Button* cmdLogInst = nullptr;
    QCheckBox* chkRawData = nullptr;
    QMenu* mnuDeletes = nullptr;
    QAction* mnuDelete = nullptr;
};

} // namespace kt410
