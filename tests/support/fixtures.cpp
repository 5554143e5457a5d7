/*
 * Supplies what the tests run the program against: odd files and devices, a folder's events,
 * process limits, a clock that stands still, scripted dialogs and a temporary workspace. A
 * scripted question or file request is recorded first, then the test's hook runs if it is set, and
 * the answer is taken from a queue last. One test device is created on first use and shared until
 * the program ends. The alarm and the file size limit belong to the whole process, not to the
 * object that sets them.
 */
#include "support/fixtures.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstring>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace kt410 {
namespace {

// GCC 12 at -O2 takes the moved-from optional<FileChoice> for uninitialised, wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <typename T>
T nextAnswer(std::deque<T>& answers, const QString& dialog)
{
    // The failure does not stop the test. The empty value is false for a yes/no question and
    // nullopt for the other dialogs, so the caller carries on as if refused.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << dialog.toStdString();
        return {};
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
#pragma GCC diagnostic pop

} // namespace

DateTime dateOf(const QString& text)
{
    return DateTime::fromStorageText(text).value();
}

std::vector<OddFile> oddFiles()
{
    return {
        {"oversized",
         [](const QString& path, qint64 size) {
             // Growing a file by resize writes no data, so a large limit costs little disk space.
             // A limit of 100 gives 101 bytes, the smallest size above it.
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.resize(size + 1);
         },
         [](qint64 size) { return QString("holds %1 bytes, more than the %2").arg(size + 1).arg(size); }},
        {"link to a device", [](const QString& path, qint64) { QFile::link(testDevice(), path); },
         [](qint64) { return QString("it is a device, not a file"); }},
        {"FIFO", [](const QString& path, qint64) { ::mkfifo(QFile::encodeName(path), 0600); },
         [](qint64) { return QString("it is a FIFO, not a file"); }},
        {"socket", [](const QString& path, qint64) { makeSocket(path); },
         [](qint64) { return QString("it is a socket, not a file"); }},
        {"folder", [](const QString& path, qint64) { QDir().mkdir(path); },
         [](qint64) { return QString("it is a folder, not a file"); }},
    };
}

std::vector<NonFile> nonFiles()
{
    const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path), 0600) == 0; };
    return {
        {"FIFO", fifo, "it is a FIFO, not a file"},
        {"link to a FIFO",
         [fifo](const QString& path) {
             // The pipe lies in the link's own folder: a link at /tmp/a/log gets /tmp/a/pipe. A
             // second one there returns false, because mkfifo refuses a name that exists.
             const QString pipe = QFileInfo(path).absolutePath() + "/pipe";
             return fifo(pipe) && QFile::link(pipe, path);
         },
         "it is a FIFO, not a file", true},
        {"socket",
         [](const QString& path) {
             makeSocket(path);
             return true;
         },
         "it is a socket, not a file"},
        {"folder", [](const QString& path) { return QDir().mkdir(path); }, "it is a folder, not a file"},
        {"device", makeDevice, "it is a device, not a file"},
    };
}

void makeSocket(const QString& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path), sizeof(address.sun_path) - 1);
    // Binding creates the name in the file system, and closing the socket does not remove it.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(socket);
}

bool makeDevice(const QString& path)
{
    // The numbers of the system's zero device.
    return ::geteuid() == 0 && ::mknod(QFile::encodeName(path), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

bool isTestDevice(const QString& path)
{
    // lstat looks at the path itself, so a link to the device does not count.
    struct stat status = {};
    return ::lstat(QFile::encodeName(path), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 5);
}

namespace {

struct TestDevice {
    TestDevice() : path(folder.filePath("zero")), own(makeDevice(path))
    {
        if (!own)
            path = "/dev/zero";
    }

    // Members are initialised in this order: the path needs the folder, and `own` needs the path.
    QTemporaryDir folder;
    QString path;
    bool own;
};

const TestDevice& theTestDevice()
{
    // Built on the first call only, so testDevice() and ownsTestDevice() speak of the same device.
    // Its destruction at exit removes the temporary folder with the node.
    static const TestDevice device;
    return device;
}

} // namespace

QString testDevice()
{
    return theTestDevice().path;
}

bool ownsTestDevice()
{
    return theTestDevice().own;
}

// Without IN_NONBLOCK, read() would hang once the queue is empty instead of ending its loop.
FolderEvents::FolderEvents(const QString& folder) : mHandle(inotify_init1(IN_NONBLOCK))
{
    // IN_CLOSE covers files opened for reading as well as for writing.
    EXPECT_GE(inotify_add_watch(mHandle, QFile::encodeName(folder), IN_CLOSE | IN_DELETE), 0);
}

FolderEvents::~FolderEvents()
{
    ::close(mHandle);
}

QStringList FolderEvents::read() const
{
    QStringList events;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(mHandle, buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event about the watched folder itself has no name, and its `len` is 0.
            const QString name = QFile::decodeName(event->len ? event->name : "");
            events += ((event->mask & IN_DELETE) ? "deleted " : "closed ") + name;
            // `len` counts the name with its padding, so a 16-byte header with a `len` of 16 puts
            // the next event 32 bytes on.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return events;
}

ScopedHangGuard::ScopedHangGuard()
{
    constexpr unsigned kSeconds = 120;
    // The default action of SIGALRM ends the process. A process has one alarm, so guards do not
    // nest: the inner one's end cancels the outer one's too.
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(kSeconds);
}

ScopedHangGuard::~ScopedHangGuard()
{
    ::alarm(0);
}

ScopedFileSizeLimit::ScopedFileSizeLimit(qint64 bytes)
{
    // With the signal ignored, a write beyond the limit fails with EFBIG instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &mBefore);
    // Only the soft limit changes. A lowered hard limit could not be raised again without
    // privileges.
    const rlimit limit = {rlim_t(bytes), mBefore.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

std::unique_ptr<Timer> StillClock::makeTimer(std::function<void()>)
{
    struct NeverDue : Timer {
        void start(Duration) override {}
        void stop() override {}
    };
    return std::make_unique<NeverDue>();
}

void StillClock::waitUntil(const Condition& done)
{
    // Events already queued may still fulfil the condition. After them nothing more will come from
    // this clock, so the wait fails at once instead of looping.
    QCoreApplication::processEvents();
    if (!done())
        ADD_FAILURE() << "a wait on a clock that stands still";
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &mBefore);
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const Box& box : messages)
        texts += box.text;
    return texts;
}

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title, MessageIcon icon)
{
    messages.push_back({text, title, icon});
    if (whileTelling)
        whileTelling();
}

bool ScriptedDialogs::askYesNo(QWidget*, const QString& text, const QString& title, MessageIcon icon)
{
    // Recorded before the hook and answered after it, so the hook can inspect the question and
    // even queue its answer.
    questions.push_back({text, title, icon});
    if (whileAsking)
        whileAsking();
    return nextAnswer(answers, text);
}

std::optional<FileChoice> ScriptedDialogs::chooseFileToOpen(QWidget* parent, const FileRequest& request)
{
    // Opening and saving share one record and one queue, so answers must be queued in the order in
    // which the dialogs come.
    return chooseFileToSave(parent, request);
}

std::optional<FileChoice> ScriptedDialogs::chooseFileToSave(QWidget*, const FileRequest& request)
{
    fileRequests.push_back(request);
    if (whileChoosingFile)
        whileChoosingFile();
    return nextAnswer(files, request.proposedPath);
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont&)
{
    return nextAnswer(fonts, "font");
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QColor&)
{
    return nextAnswer(colors, "colour");
}

Workspace::Workspace() : run{.gProgramFolder = folder.path(), .gTrendFolder = path(kTrendFolderName)}
{
    makeFolder(run.gTrendFolder);
    CreateLogDatabase(path(kDatabaseFileName));
    logDatabase.open(path(kDatabaseFileName));
}

std::unique_ptr<Timer> RunClock::makeTimer(std::function<void()> onTimeout)
{
    return current->makeTimer(std::move(onTimeout));
}

int Workspace::rowCount(const QString& table, const QString& condition) const
{
    // A connection of its own sees only what the run has committed. An aggregate gives one row
    // even for an empty table, so there is always a first row.
    return database().firstRow("SELECT count(*) AS n FROM " + table + " WHERE " + condition)->integer("n");
}

QByteArray unfinishedChangesOf(const QString& path, bool wal)
{
    constexpr qint64 kLargest = 1 << 26;
    Database database(path);
    const QString insert = "INSERT INTO Log_head (SeqNo, Names) VALUES ((SELECT count(*) + 1 FROM Log_head), 'left')";
    if (!wal) {
        // The journal has to be read while this transaction is open, since its end discards the
        // journal.
        const Transaction unfinished(database);
        database.execute(insert);
        return readFile(path + "-journal", kLargest);
    }
    database.execute("PRAGMA journal_mode = WAL");
    // Outside a transaction the insert commits at once, into the log. It is read before `database`
    // closes, because the last connection to close normally folds the log into the database and
    // deletes it.
    database.execute(insert);
    return readFile(path + "-wal", kLargest);
}

void writeOverInPlace(const QString& path, const QString& from, bool sameChangeCounter)
{
    constexpr qint64 kLargest = 1 << 26;
    // Both files are read before the target is opened, as opening it with Truncate empties it.
    QByteArray bytes = readFile(from, kLargest);
    if (sameChangeCounter)
        bytes.replace(24, 4, readFile(path, kLargest).mid(24, 4));
    const std::optional<FileIdentity> before = fileIdentity(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(fileIdentity(path), before) << "written over in place";
}

} // namespace kt410
