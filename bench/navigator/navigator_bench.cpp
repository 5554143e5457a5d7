/*
 * Sets up the Data page on a small and on a large sample database and times opening it and
 * selecting a log. Opening is held against the sqlite3 shell running one grouped query on the same
 * large database, selecting against the same step on the small one. A page has to be opened before
 * a selection can be timed, because selecting looks for its folder in the tree.
 */
#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "navigator/data_page.h"
#include "platform/files.h"
#include "sample_data/sample_folder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>

namespace kt410 {
namespace {

/// A sample data folder, and the Data page on it with all three grouping boxes ticked.
class Rig {
public:
    explicit Rig(sample::SampleLogs (*write)(const RunState&, RunServices&)) : mSample(mFolder.path())
    {
        write(mSample.run, mSample.services);
        mSettings.dataSelect = {true, true, true};
        mPage =
            std::make_unique<DataPage>(AppContext{mSettings, mSample.run, mSample.services, mDialogs}, DeletionGate());
        mPage->resize(1000, 700);
    }

    // The yardstick includes starting the shell process, as every run launches a new one.
    double groupedQuerySeconds() const
    {
        const QString script = mFolder.filePath("query.sql");
        writeFileAtomically(script, "SELECT Model, SerialNo, StationID, UserID, FolderID, Types FROM Log_head "
                                    "GROUP BY Model, SerialNo, StationID, UserID, FolderID, Types;");
        return bench::seconds([&] { bench::runSqliteShell(mSample.database.path(), script); }, 10);
    }

    double openSeconds()
    {
        const auto open = [this] {
            mPage->MakeLogTree();
            mPage->RefreshLogPanel();
            mPage->show();
            QApplication::processEvents();
        };
        // Runs untimed before every opening, so that each one starts from a hidden page and a tree
        // marked stale.
        const auto leave = [this] {
            mPage->hide();
            mPage->markTreeStale();
        };
        return bench::seconds(open, 10, leave);
    }

    /// From a click on the folder of the first instrument's snapshots until its first log is painted.
    double selectSeconds()
    {
        auto* tree = mPage->findChild<QTreeView*>("tvwLog");
        const QAbstractItemModel* model = tree->model();
        const QModelIndex root = model->index(0, 0);
        // Stops at the first match in the tree. at(0) requires that there is one, so the sample
        // data must contain such a folder.
        const QModelIndex folder =
            model->match(root, Qt::DisplayRole, GetResString(Text::NormalSnapLog), 1, Qt::MatchRecursive).at(0);
        const auto select = [&](const QModelIndex& index) {
            tree->setCurrentIndex(index);
            QApplication::processEvents();
        };
        // Moving to the parent first, untimed, makes the timed step a real change; setting an
        // index that is already current would do nothing.
        return bench::seconds([&] { select(folder); }, 30, [&] { select(folder.parent()); });
    }

private:
    QTemporaryDir mFolder;
    sample::SampleFolder mSample;
    Settings mSettings;
    SystemDialogs mDialogs;
    // Declared last and so destroyed first, while the settings, sample and dialogs that it was
    // built with still exist.
    std::unique_ptr<DataPage> mPage;
};

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    using namespace kt410;
    const QApplication application(argc, argv);
    Rig small(sample::writeSampleData);
    Rig large(sample::writeLargeSampleData);

    // The time is not used: this call is here to build the tree that selectSeconds() searches.
    small.openSeconds();
    const double smallSelect = small.selectSeconds();
    bench::reportRatio("opening the Data page, against one grouped query", large.openSeconds(),
                       large.groupedQuerySeconds(), 3);
    bench::reportRatio("selecting a log, large database against small", large.selectSeconds(), smallSelect, 2);
}
