#pragma once

#include "controls/context.h"
#include "foundation/schema.h"
#include "platform/cause_wording.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <ostream>

#include <sys/resource.h>

// So that a failed expectation shows its values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

namespace kt410 {

/// How long a test waits for what another process or a queued event does, in milliseconds: only a safety net, long
/// enough for a sanitizer build on a machine whose every core is busy, and shorter than the time limit of a test.
constexpr int kPatienceMs = 120'000;

inline void PrintTo(DateTime date, std::ostream* out)
{
    *out << date.storageText().toStdString();
}

/// From "2024-03-05 14:07:09".
DateTime dateOf(const QString& text);

MATCHER_P(HasText, part, "")
{
    return QString(arg).contains(QString(part));
}

/// A clock that shows the time that a test gives it and lets none pass: its timers never go off, so a test on it must
/// not wait for one.
class StillClock : public Clock {
public:
    explicit StillClock(DateTime time) : time(time) {}

    DateTime now() const override { return time; }
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
    void waitUntil(const Condition& done) override;

    DateTime time;
};

/// The user's locale, and with it the language, for as long as the object lives.
class ScopedLocale {
public:
    explicit ScopedLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~ScopedLocale() { QLocale::setDefault(mBefore); }

private:
    QLocale mBefore;
};

/// `wording` words every cause for as long as the object lives; then the one before it does again.
class ScopedCauseWording {
public:
    explicit ScopedCauseWording(const CauseWording& wording) : mBefore(causeWording()) { wordCausesWith(wording); }
    ~ScopedCauseWording() { wordCausesWith(mBefore); }

private:
    const CauseWording& mBefore;
};

/// A full disk that stops root too: while the object lives, no file of this process grows beyond `bytes`.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 bytes);
    ~ScopedFileSizeLimit();

private:
    rlimit mBefore = {};
};

/// What can stand where a file belongs, for the readers to refuse.
struct OddFile {
    const char* name;
    /// Makes it at the path: a sparse file above `size` bytes is "oversized".
    std::function<void(const QString& path, qint64 size)> make;
    /// What the refusal says besides the path, in English.
    std::function<QString(qint64 size)> cause;
};
/// An oversized file, a link to testDevice(), a FIFO, a socket and a folder.
std::vector<OddFile> oddFiles();

/// Something other than a file, to be made where a file of the program belongs.
struct NonFile {
    const char* name;
    /// Makes it at the path; false where this test may not (a device, but as root).
    std::function<bool(const QString& path)> make;
    /// What the refusal says besides the path, in English.
    const char* cause;
    /// It is a link to such a thing.
    bool link = false;
};
/// A FIFO, a link to a FIFO beside it, a socket, a folder and a device like testDevice().
std::vector<NonFile> nonFiles();

/// A character device that reads as zeros. As root it is the test program's own node, so that no fault of the program
/// can ever reach the machine's devices; otherwise it is /dev/zero, which a test may read but must never write to.
QString testDevice();
/// Whether testDevice() is the test program's own, and a test may try to write over a device.
bool ownsTestDevice();
/// Makes a socket's name at `path`, with nobody listening.
void makeSocket(const QString& path);
/// Makes a node like testDevice() at `path`, where the test may (as root).
bool makeDevice(const QString& path);
/// Whether `path` itself is still that device.
bool isTestDevice(const QString& path);

/// The files of a folder that are closed or deleted, as "closed NAME" and "deleted NAME", in the order that it
/// happens. Every file that was opened is closed, unless the opening still waits.
class FolderEvents {
public:
    explicit FolderEvents(const QString& folder);
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;
    ~FolderEvents();

    /// What has happened since the last read.
    QStringList read() const;

private:
    int mHandle;
};

/// A read that would wait for ever ends the test program instead, after this bound.
class ScopedHangGuard {
public:
    ScopedHangGuard();
    ~ScopedHangGuard();
};

/// The object name of the window that stands for a scripted box while it is open.
inline constexpr const char* kScriptedBoxName = "scriptedBox";

/// Records what the program shows and answers from queues. A dialog that no answer was queued for fails the test.
/// While one is open, a modal window of its own stands for it over the program's windows, as the real one would.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        QString title;
        MessageIcon icon;
    };

    std::vector<Box> messages;
    std::vector<Box> questions;
    std::vector<FileRequest> fileRequests;

    std::deque<bool> answers;
    std::deque<std::optional<FileChoice>> files;
    std::deque<std::optional<QFont>> fonts;
    std::deque<std::optional<QColor>> colors;
    /// Runs while a message is open, for what can happen meanwhile and what the user sees behind it.
    std::function<void()> whileShowing;
    /// Runs while a question is open, for what can happen meanwhile.
    std::function<void()> whileAsking;
    /// Runs while a file is being chosen, for what can happen meanwhile.
    std::function<void()> whileChoosingFile;

    QStringList messageTexts() const;

    void message(QWidget*, const QString& text, const QString& title, MessageIcon icon) override;
    bool askYesNo(QWidget*, const QString& text, const QString& title, MessageIcon icon) override;
    std::optional<FileChoice> chooseFileToOpen(QWidget* parent, const FileRequest& request) override;
    std::optional<FileChoice> chooseFileToSave(QWidget*, const FileRequest& request) override;
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override;
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override;
};

/// The clock of a workspace's run: the PC's, unless a test puts another in `current`, which then must outlive its
/// use.
class RunClock : public Clock {
public:
    DateTime now() const override { return current->now(); }
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
    void waitUntil(const Condition& done) override { current->waitUntil(done); }

    Clock* current = &systemClock();
};

/// Writes the bytes of the file `from` over the file at `path` in place, as cp does: the same inode, the new content.
/// With `sameChangeCounter` the copy keeps the change counter of the file written over (bytes 24 to 27 of an SQLite
/// header), so that SQLite alone would take the pages that it has cached for current.
void writeOverInPlace(const QString& path, const QString& from, bool sameChangeCounter = false);

/// What a writer that dies in the middle of its work leaves beside the SQLite database at `path`: the content of its
/// rollback journal while a transaction is open or, with `wal`, of its write-ahead log after a commit. The database
/// itself keeps its rows, and with `wal` is left in WAL mode.
QByteArray unfinishedChangesOf(const QString& path, bool wal);

/// A program folder of its own with an empty log database, default settings and scripted dialogs.
struct Workspace {
    Workspace();

    QString path(const QString& name) const { return folder.filePath(name); }
    /// A connection of the test's own, to check rows beside the one that the run uses.
    Database database() const { return openLogDatabase(logDatabase.path()); }
    /// The run's own connection, through which its views read.
    Database& connection() { return *logDatabase.connection(); }
    int rowCount(const QString& table, const QString& condition = "1") const;

    QTemporaryDir folder;
    Settings settings{folder.path()};
    RunState run;
    RunClock runClock;
    LogDatabase logDatabase;
    RunServices services{runClock, logDatabase};
    ScriptedDialogs dialogs;
    AppContext context{settings, run, services, dialogs};
};

} // namespace kt410
