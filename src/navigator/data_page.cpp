#include "navigator/data_page.h"

#include "controls/grid.h"
#include "foundation/log_database.h"
#include "navigator/item_models.h"
#include "navigator/item_view.h"
#include "navigator/log_detail.h"
#include "records/deletion.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>

namespace kt410 {
namespace {

constexpr qsizetype kMostFilesNamed = 10;

} // namespace

DataPage::DataPage(AppContext context, DeletionGate deletionGate, QWidget* parent)
    : Frame(parent, GetResString(Text::DataPageTitle)), mContext(context), mDeletionGate(std::move(deletionGate)),
      // A page in view learns it at once; one out of view when it is opened again, and one under a dialog of its own
      // command when that is over.
      mShown(
          context.services.database, this,
          [this] {
              if (isInView(this))
                  MakeLogTree();
          },
          warningBoxTelling(this, context, GetResString(Text::DataPageTitle), Text::ListReadAgain))
{
    createControls();
    connectControls();
    vfgLog->setTable(emptyDetail());
}

void DataPage::connectControls()
{
    connect(tvwLog, &ItemView::chosen, this, &DataPage::tvwLog_NodeClick);
    connect(lvwLog, &ItemView::chosen, this, &DataPage::lvwLog_ItemClick);
    connect(lvwLog, &ItemView::leftDoubleClicked, this, &DataPage::lvwLog_DblClick);
    connect(lvwLog->header(), &QHeaderView::sectionClicked, this, &DataPage::lvwLog_ColumnClick);
    for (const ItemView* view : {tvwLog, lvwLog}) {
        connect(view, &ItemView::menuRequested, this, [this, view](const QPoint& globalPos) {
            mMenuOwner = view;
            mnuDeletes->popup(globalPos);
        });
    }
    connect(mnuDelete, &QAction::triggered, this, &DataPage::mnuDelete_Click);
    for (const QCheckBox* box : chkLog)
        connect(box, &QCheckBox::toggled, this, &DataPage::chkLog_Click);
    connect(cmdDetail, &Button::clicked, this, &DataPage::cmdDetail_Click);
    connect(cmdLogInst, &Button::clicked, this, [this] {
        // As for View Data: a log of the file before is told here, with the list read again.
        if (treeReplaced())
            return readAgain(Text::ReplacedNotOpened);
        if (mBrowseDatas.Types == LogKind::None || isStillShown(Text::NoViewDataTitle))
            emit instrumentRequested(LogRef(mBrowseDatas));
    });
    connect(chkRawData, &QCheckBox::toggled, this, &DataPage::exportRawDataChanged);
}

void DataPage::MakeLogTree()
{
    if (treeReplaced())
        readAgain(Text::ListReadAgain);
    else if (mLogTreeStale)
        readLogs([this] { rebuildTree(); });
}

void DataPage::logRefused(bool replaced)
{
    if (replaced)
        readAgain(Text::ReplacedNotOpened);
    else
        readListAgain();
}

void DataPage::RefreshLogPanel()
{
    tvwLog->viewport()->update();
    lvwLog->viewport()->update();
    vfgLog->Refresh();
}

void DataPage::tvwLog_NodeClick(const QModelIndex& index)
{
    readLogs([&] { ShowLogList(mTreeModel->nodeAt(index)); });
}

void DataPage::lvwLog_ItemClick(const QModelIndex& index)
{
    mItemClicked = true;
    readLogs([&] { ShowLogData(index.row()); });
}

void DataPage::lvwLog_DblClick(const QModelIndex& index)
{
    // Over empty space it acts on the item that was clicked last.
    const QModelIndex current = lvwLog->currentIndex();
    if (!current.isValid() || !(index.isValid() || mItemClicked))
        return;
    if (const LogNode* folder = folderOf(mListModel->list().items[current.row()]))
        readLogs([&] { openNode(*folder); });
    else if (mBrowseDatas.Types != LogKind::None)
        cmdDetail_Click();
}

void DataPage::lvwLog_ColumnClick()
{
    LogList list = mListModel->list();
    const int row = lvwLog->currentIndex().row();
    if (row < 0)
        return;
    const LogListItem chosen = list.items[row];
    list.sort(list.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    const auto place = std::ranges::find_if(
        list.items, [&](const LogListItem& item) { return item.text == chosen.text && item.log == chosen.log; });
    const int newRow = int(place - list.items.begin());
    mListModel->setList(std::move(list));
    lvwLog->select(mListModel->index(newRow, 0));
    lvwLog->scrollToTop();
}

void DataPage::chkLog_Click()
{
    std::ranges::transform(chkLog, mContext.settings.dataSelect.begin(), &QCheckBox::isChecked);
    mLogTreeStale = true;
    if (!mContext.services.database.available())
        return;
    // Nothing yields while the tree is built, so no other command can come in meanwhile: the boxes and the main
    // menu keep the states they have.
    readLogs([this] {
        rebuildTree();
        openNode(*mTreeModel->tree().top().children.front());
    });
}

void DataPage::cmdDetail_Click()
{
    if (mBrowseDatas.Types == LogKind::None) {
        mContext.dialogs.message(this, GetResString(Text::NoViewData), GetResString(Text::NoViewDataTitle),
                                 MessageIcon::Information);
        return;
    }
    // Told here, with the list read again, rather than by the view. The view's own reading asks again.
    if (treeReplaced())
        return readAgain(Text::ReplacedNotOpened);
    if (isStillShown(Text::NoViewDataTitle))
        emit viewRequested(LogRef(mBrowseDatas));
}

void DataPage::mnuDelete_Click()
{
    const QModelIndex target = mMenuOwner ? mMenuOwner->currentIndex() : QModelIndex();
    if (!target.isValid())
        return;
    if (mMenuOwner == tvwLog) {
        deleteNode(mTreeModel->nodeAt(target));
    } else {
        const LogListItem& item = mListModel->list().items[target.row()];
        if (item.head)
            deleteSample(target.row());
        else if (const LogNode* folder = folderOf(item))
            deleteNode(*folder);
    }
    // A replacement found while the dialogs were open, and not by the deletion itself.
    if (treeReplaced())
        readAgain(Text::ListReadAgain);
}

void DataPage::readLogs(const std::function<void()>& steps, Text why)
{
    try {
        const OverridePointer busy;
        steps();
    } catch (const DatabaseReplaced&) {
        readAgain(Text::ListReadAgain);
        return;
    } catch (const FileReadFailure& failure) {
        // A trend's work file, which is no part of the database.
        showDetail(emptyDetail());
        mContext.dialogs.error(this, GetResString(Text::FileReadFailed, failure.message()));
    } catch (const Failure& failure) {
        showDetail(emptyDetail());
        mShown.cannotRead(
            [&] { mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message())); });
        return;
    }
    mShown.tell(why);
}

void DataPage::readAgain(Text why)
{
    mTreeModel->setTree({});
    mShown.clear();
    mLogTreeStale = true;
    clearList();
    showDetail(emptyDetail());
    // Told once the tree of the file now there has been read.
    readLogs([this] { rebuildTree(); }, why);
}

bool DataPage::isStillShown(Text title)
{
    try {
        const OverridePointer busy;
        const auto connection = mContext.services.database.connection(mBrowseDatas.generation);
        checkShownLog(*connection, mBrowseDatas);
        return true;
    } catch (const LogNotAsShown& gone) {
        mContext.dialogs.message(this, gone.message(), GetResString(title), MessageIcon::Information);
        readListAgain();
    } catch (const DatabaseReplaced&) {
        readAgain(Text::ReplacedNotOpened);
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message()));
    }
    return false;
}

void DataPage::readListAgain()
{
    const NodePath folderPath = mListModel->list().path;
    const Qt::SortOrder order = mListModel->list().order.value_or(Qt::AscendingOrder);
    const int row = std::max(0, lvwLog->currentIndex().row());
    clearList();
    showDetail(emptyDetail());
    if (const LogNode* folder = mTreeModel->tree().find(folderPath))
        readLogs([&] { ShowLogList(*folder, order, row); });
}

void DataPage::rebuildTree()
{
    const auto connection = mContext.services.database.connection();
    Database& database = *connection;
    mTreeModel->setTree(LogTree(database, {mContext.settings.dataSelect, mContext.run.gDumpListMode}));
    mShown.read();
    mLogTreeStale = false;

    const auto& roots = mTreeModel->tree().top().children;
    tvwLog->setRootIsDecorated(roots.size() > 1);
    for (const auto& root : roots)
        tvwLog->expand(mTreeModel->indexOf(*root));
}

void DataPage::openNode(const LogNode& node)
{
    tvwLog->select(mTreeModel->indexOf(node));
    ShowLogList(node);
}

void DataPage::ShowLogList(const LogNode& node, Qt::SortOrder order, int row)
{
    clearList();
    if (node.level == NodeLevel::Kind) {
        const auto connection = mContext.services.database.connection(mShown.generation());
        Database& database = *connection;
        LogList logs = listLogs(database, node, mContext.run.NewDataMessageSwitch);
        logs.sort(order);
        mListModel->setList(std::move(logs));
    } else {
        mListModel->setList(listFolders(node));
    }
    setListColumnWidths();
    ShowLogData(std::min(row, mListModel->rowCount({}) - 1));
}

/// A list without that row shows what a folder does.
void DataPage::ShowLogData(int row)
{
    const QModelIndex index = mListModel->index(row, 0);
    if (index.isValid() && lvwLog->currentIndex().row() != row)
        lvwLog->select(index);
    if (!index.isValid() || !mListModel->list().items[row].head)
        return showDetail(folderDetail());

    LogRef log = mListModel->list().items[row].log;
    log.generation = mShown.generation();
    const auto connection = mContext.services.database.connection(log.generation);
    Database& database = *connection;
    showDetail(logDetail(database, log, mContext.run.gTrendFolder), log);
}

void DataPage::deleteNode(const LogNode& node)
{
    // The node may be gone by the time the dialogs have been answered, so all that is needed of it is taken first.
    const QString model = NodePathItem(node);
    const LogFilter filter = GetNodeFilter(node);
    const bool wholeModel = node.level == NodeLevel::Model;
    const auto before = mTreeModel->tree().nodes();
    const size_t nextPlace = wholeModel ? 0 : std::ranges::find(before, node.parent) - before.begin();
    const quint64 generation = mShown.generation();

    const auto deletion = [&](Database& database) {
        const QString& folder = mContext.run.gTrendFolder;
        return (wholeModel ? DeleteModelSamples(database, model, folder) : deleteLogs(database, model, filter, folder))
            .filesLeft;
    };
    if (!deleteIfConfirmed(GetResString(wholeModel ? Text::ConfirmDeleteAll : Text::ConfirmDeleteFolder),
                           wholeModel ? Text::DeleteAllTitle : Text::DeleteFolderTitle, generation, deletion))
        return;

    // On to the parent or, when that has gone too, to whatever has moved into its place.
    readLogs([&] {
        rebuildTree();
        const auto after = mTreeModel->tree().nodes();
        openNode(*after[nextPlace < after.size() ? nextPlace : 0]);
    });
}

void DataPage::deleteSample(int row)
{
    const LogListItem item = mListModel->list().items[row];
    const NodePath folderPath = mListModel->list().path;
    const Qt::SortOrder order = mListModel->list().order.value_or(Qt::AscendingOrder);
    const quint64 generation = mShown.generation();

    // Checked in the deletion's transaction: the log of that SeqNo must still be the one in the list.
    const auto deletion = [&](Database& database) {
        return deleteLogs(database, item.log.ModelName, item.sampleFilter(), mContext.run.gTrendFolder, item.log)
            .filesLeft;
    };
    if (!deleteIfConfirmed(GetResString(Text::ConfirmDeleteSample, item.text), Text::DeleteSampleTitle, generation,
                           deletion))
        return;

    // The tree waits for the next visit, so that the user keeps the place in it and can go on with the next log.
    if (const LogNode* folder = mTreeModel->tree().find(folderPath))
        readLogs([&] { ShowLogList(*folder, order, row); });
}

bool DataPage::deleteIfConfirmed(const QString& question, Text title, quint64 generation,
                                 const std::function<QStringList(Database&)>& deletion)
{
    if (!mDeletionGate())
        return false;
    // A change made while the password was asked for is told at once, without asking about logs of the file before.
    if (mContext.services.database.replacedSince(generation)) {
        readAgain(Text::ReplacedNothingDeleted);
        return false;
    }
    if (!mContext.dialogs.askYesNo(this, question, GetResString(title)))
        return false;

    QStringList filesLeft;
    try {
        const OverridePointer busy;
        // The deletion's transaction runs on this connection, and so on the file that the choice was made in, even
        // if another takes its place meanwhile.
        const auto connection = mContext.services.database.connection(generation);
        Database& database = *connection;
        filesLeft = deletion(database);
    } catch (const DatabaseReplaced&) {
        readAgain(Text::ReplacedNothingDeleted);
        return false;
    } catch (const LogNotAsShown& gone) {
        // Nothing was deleted; the list that named it is read again as after a deletion.
        mContext.dialogs.message(this, gone.message(), GetResString(title), MessageIcon::Information);
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::DeleteFailed, failure.message()));
        return false;
    }

    mLogTreeStale = true;
    clearList();
    showDetail(emptyDetail());
    if (!filesLeft.isEmpty()) {
        mContext.dialogs.error(
            this, GetResString(Text::WorkFilesLeft, filesLeft.size(), filesLeft.mid(0, kMostFilesNamed).join(u'\n')));
    }
    return true;
}

void DataPage::clearList()
{
    mListModel->setList({});
    mItemClicked = false;
}

void DataPage::showDetail(CellTable table, const LogRef& log)
{
    mBrowseDatas = log;
    cmdDetail->setEnabled(log.Types != LogKind::None);
    cmdLogInst->setEnabled(log.Types != LogKind::None);
    vfgLog->setTable(std::move(table));
    setDetailColumnWidths();
}

/// Null for a log, and for a folder that a rebuilt tree no longer has.
const LogNode* DataPage::folderOf(const LogListItem& item) const
{
    return item.head ? nullptr : mTreeModel->tree().find(NodePath(mListModel->list().path) << item.text);
}

} // namespace kt410
