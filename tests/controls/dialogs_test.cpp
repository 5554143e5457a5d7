/*
 * Works the real modal dialogs of SystemDialogs. Since a dialog call returns only when its window
 * has closed, each test first registers with whenModal() what is to be done in the window, and
 * then makes the call. A handler must close the window on every path, or the call would not
 * return. OpenWatch serves the last test, which checks that listing a folder opens none of its
 * files; it relies on Linux file leases.
 */
#include "controls/dialogs.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt410 {
namespace {

/// Holds a write lease on each file, so that any opening of one is noticed: the kernel then signals the holder, which
/// lets the file go at once, and the opening goes on.
class OpenWatch {
public:
    // Installs the handler before taking a lease, because SIGIO ends the process by default. The
    // state is static, as a signal handler has no object to work on, so one watch can exist at a
    // time, with at most four files; at() throws beyond that.
    explicit OpenWatch(const QStringList& paths)
    {
        struct sigaction onBreak = {};
        onBreak.sa_handler = &OpenWatch::release;
        // Lets system calls that the signal interrupts go on where possible, instead of failing
        // with EINTR in the code under test.
        onBreak.sa_flags = SA_RESTART;
        sigaction(SIGIO, &onBreak, &mBefore);
        sOpened = 0;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            sFiles.at(i) = ::open(QFile::encodeName(paths[i]), O_RDWR);
            // The kernel grants a write lease only while nobody else has the file open, so the
            // files must be closed after writing before the watch is made.
            EXPECT_EQ(fcntl(sFiles.at(i), F_SETLEASE, F_WRLCK), 0) << paths[i].toStdString();
        }
    }
    ~OpenWatch()
    {
        for (int& file : sFiles)
            if (file >= 0)
                ::close(std::exchange(file, -1));
        sigaction(SIGIO, &mBefore, nullptr);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    static bool anyOpened() { return sOpened != 0; }

private:
    // Runs as a signal handler and keeps to a flag and fcntl(), both allowed there. It gives up
    // every lease, not just the one concerned, because the plain handler is not told which file
    // was opened. Until that happens the opening process is kept waiting.
    static void release(int)
    {
        sOpened = 1;
        for (const int file : sFiles)
            if (file >= 0)
                fcntl(file, F_SETLEASE, F_UNLCK);
    }

    // The type that a signal handler may write while the interrupted code reads it.
    static inline volatile std::sig_atomic_t sOpened = 0;
    static inline std::array<int, 4> sFiles = {-1, -1, -1, -1};
    struct sigaction mBefore = {};
};

TEST(SystemDialogsTest, OnlyYesIsYesAndTheTextIsPlain)
{
    SystemDialogs dialogs;
    whenModal([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // Escape must count as No; only the Yes button further down gives true.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.askYesNo(nullptr, "<b>ID</b>", "title"));

    whenModal([](QWidget* box) { click(qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)); });
    EXPECT_TRUE(dialogs.askYesNo(nullptr, "text", "title"));
}

TEST(SystemDialogsTest, TheSaveDialogTellsFiltersWithTheSamePatternApart)
{
    const QTemporaryDir folder;
    SystemDialogs dialogs;
    // The filters are pairs of name and pattern. "Tab" does not show its pattern and gets it
    // appended, which tells it from the other *.csv entry. The last piece is a blank without a
    // pattern and makes no filter.
    const FileRequest request = {folder.filePath("Sample.csv"), "Comma (*.csv)|*.csv|Tab|*.csv| "};

    whenModal([](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        EXPECT_THAT(dialog->nameFilters(), testing::ElementsAre("Comma (*.csv)", "Tab (*.csv)"));
        dialog->selectNameFilter("Tab (*.csv)");
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto choice = dialogs.chooseFileToSave(nullptr, request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, request.proposedPath);
    // Filters count from 1, so the second one gives 2, although both have the same pattern.
    EXPECT_EQ(choice->filterIndex, 2);

    whenModal([](QWidget* window) { window->close(); });
    EXPECT_FALSE(dialogs.chooseFileToSave(nullptr, request));
}

TEST(SystemDialogsTest, AFileDialogListsFilesWithoutOpeningThem)
{
    // Names that do not tell the type, as a kernel file whose read never returns, beside a name that does and a FIFO.
    const QTemporaryDir root;
    const QString folder = root.filePath("lists");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QStringList names = {"Station", "User.kt4", "User.csv", "pipe"};
    QStringList files;
    // Leaves out the pipe: opening a FIFO for writing would wait for a reader. It is made by
    // mkfifo() below and gets no lease.
    for (const QString& name : names.first(3)) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1,AB\r\n");
        files += file.fileName();
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe"), 0600), 0);

    const ScopedHangGuard guard;
    const OpenWatch watch(files);
    SystemDialogs dialogs;
    whenModal([&](QWidget* window) {
        auto* nameBox = window->findChild<QLineEdit*>("fileNameEdit");
        const auto* model = window->findChild<QFileSystemModel*>();
        if (!nameBox || !model) {
            ADD_FAILURE() << "the dialog has no name box or no folder model";
            window->close();
            return;
        }
        nameBox->clear();
        // The dialog starts in the parent folder, so the watched files are listed only once their
        // folder has been typed here.
        QTest::keyClicks(nameBox, folder + u'/');
        const bool listed = QTest::qWaitFor(
            [&] {
                return std::all_of(names.begin(), names.end(), [&](const QString& name) {
                    // A file counts as listed when the model also has a type text for it. Waiting
                    // for that gives the dialog its chance to look into the files, without which
                    // the final check would prove nothing.
                    const QModelIndex index = model->index(folder + u'/' + name);
                    return index.isValid() && !model->type(index).isEmpty();
                });
            },
            kPatienceMs);
        EXPECT_TRUE(listed);
        window->close();
    });
    EXPECT_FALSE(
        dialogs.chooseFileToSave(nullptr, {root.filePath("User.csv"), "All (*.*)|*.*|Comma (*.csv)|*.csv", 2}));
    EXPECT_FALSE(OpenWatch::anyOpened());
}

} // namespace
} // namespace kt410
