/*
 * Exercises writing, appending, reading, renaming, making folders and locking against real entries
 * in a temporary folder. The file tests put a FIFO, socket, folder, link or device at a name, call
 * one function on it, and then check both the exception and that the entry is still the same one.
 * The inode and mode from statusOf and the folder listing taken by expectRefused are the evidence
 * for that. Calls that could block on a FIFO run under a ScopedHangGuard where they append or
 * read. The lock tests check when a lock file is held, rewritten, removed or refused.
 */
#include "platform/file_lock.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt410 {
namespace {

/// What stands at a path, to see that it is left as it was: its kind, its inode and what a device it is.
std::tuple<quint32, quint64, quint64> statusOf(const QString& path)
{
    // lstat describes a link itself and not its target, so a link swapped for a regular file shows
    // up as another mode and inode.
    struct stat status = {};
    ::lstat(QFile::encodeName(path), &status);
    return {quint32(status.st_mode), quint64(status.st_ino), quint64(status.st_rdev)};
}

/// Writes over `path`, which must be refused for `reason` and left as it was, with no draft left behind.
void expectRefused(const QString& path, const std::function<void()>& write, FileRefused::Reason reason)
{
    // The listing is of the parent folder. Hidden brings in dot files, where a draft could sit,
    // and System brings in FIFOs, sockets, devices and dangling links, which QDir leaves out by
    // default.
    const QDir folder = QFileInfo(path).dir();
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const auto status = statusOf(path);
    try {
        write();
        // ADD_FAILURE records the failure and goes on, so the comparisons below still tell what
        // the write did. An exception of another type isn't caught here and fails the test by
        // itself.
        ADD_FAILURE() << "written over";
    } catch (const FileWriteRefused& refused) {
        EXPECT_EQ(refused.reason, reason);
        // The message has to hold the path the caller gave, which for a link is the link's own
        // name and not its target's.
        EXPECT_THAT(refused.message(), HasText(path));
    }
    EXPECT_EQ(statusOf(path), status);
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

TEST(FilesTest, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.txt");
    writeFileAtomically(path, "old");

    // Smaller and larger than any buffer a writer might keep.
    for (const int size : {100, 100'000}) {
        // The limit object lives for one pass of the loop, so it is gone before the old file is
        // read back below.
        const ScopedFileSizeLimit fullDisk(10);
        EXPECT_THAT([&] { writeFileAtomically(path, QByteArray(size, 'x')); },
                    testing::ThrowsMessage<Failure>(testing::HasSubstr("a.txt")));
    }
    EXPECT_EQ(readFile(path), "old");
    // Hidden is needed here, or a leftover draft with a leading dot would go unnoticed.
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), testing::ElementsAre("a.txt"));
}

TEST(FilesTest, AWriteGoesThroughALinkToTheFileItLeadsTo)
{
    const QTemporaryDir folder;
    const QString real = folder.filePath("real");
    writeFileAtomically(real, "old");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    // The permissions are read back instead of being compared with the flags set above, because Qt
    // also reports the rights of the current user and the two sets would differ.
    const QFile::Permissions permissions = QFile::permissions(real);
    QFile::link("real", folder.filePath("link"));
    // Link targets are relative to the folder that holds the link. The folder "sub" is made only
    // on the next line, but it must exist before the write through "dangling", which creates
    // "made" inside it.
    QFile::link("sub/made", folder.filePath("dangling"));
    makeFolder(folder.filePath("sub"));

    writeFileAtomically(folder.filePath("link"), "new");
    writeFileAtomically(folder.filePath("dangling"), "made");
    EXPECT_EQ(readFile(real), "new");
    EXPECT_EQ(QFile::permissions(real), permissions);
    // A rename onto the link's own name would have put a regular file in its place; this shows
    // that the target was replaced instead.
    EXPECT_TRUE(QFileInfo(folder.filePath("link")).isSymLink());
    EXPECT_EQ(readFile(folder.filePath("sub/made")), "made");
}

TEST(FilesTest, NothingButARegularFileIsWrittenOver)
{
    using enum FileRefused::Reason;
    const QTemporaryDir folder;
    ::mkfifo(QFile::encodeName(folder.filePath("fifo")), 0600);
    makeSocket(folder.filePath("socket"));
    makeFolder(folder.filePath("folder"));
    QFile::link("fifo", folder.filePath("link to a FIFO"));
    QFile::link("folder", folder.filePath("link to a folder"));
    // For a link, the expected reason is the kind of what it leads to, so "link to a FIFO" gives
    // Fifo and not Link.
    const std::pair<const char*, FileRefused::Reason> cases[] = {
        {"fifo", Fifo}, {"socket", Socket}, {"folder", Folder}, {"link to a FIFO", Fifo}, {"link to a folder", Folder}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        expectRefused(
            path, [&] { writeFileAtomically(path, "x"); }, reason);
    }

    // What takes the name while the file is being written is looked at again right before the rename.
    const QString late = folder.filePath("late");
    EXPECT_THAT(
        [&] {
            // The order matters: the name is still free when the file is opened and written, and
            // the FIFO takes it only before commit. The refusal can therefore come only from a
            // check made during commit.
            AtomicFile file(late);
            file.write("x");
            ::mkfifo(QFile::encodeName(late), 0600);
            file.commit();
        },
        testing::Throws<FileWriteRefused>(testing::Field(&FileWriteRefused::reason, Fifo)));
    // A plain rename would replace a FIFO without complaint, so its survival has to be checked
    // apart from the exception.
    EXPECT_TRUE(S_ISFIFO(std::get<0>(statusOf(late))));
    // The five entries of the table and "late" make six. A draft left by the refused commit would
    // be a seventh.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
        std::size(cases) + 1);
}

TEST(FilesTest, ADeviceIsNeverWrittenOver)
{
    if (!ownsTestDevice())
        GTEST_SKIP() << "only root may make a device node of its own, and the machine's devices are never written to";
    const QTemporaryDir folder;
    const QString device = folder.filePath("device");
    ASSERT_TRUE(makeDevice(device));
    // This link leads out of the temporary folder to the shared test device, so both a direct node
    // and a linked one are tried.
    QFile::link(testDevice(), folder.filePath("link"));
    for (const char* name : {"device", "link"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        expectRefused(
            path, [&] { writeFileAtomically(path, "x"); }, FileRefused::Reason::Device);
    }
    // expectRefused compares what stands at each path, which for "link" is the link itself. The
    // device behind it needs this separate check.
    EXPECT_TRUE(isTestDevice(device));
    EXPECT_TRUE(isTestDevice(testDevice()));
}

TEST(FilesTest, AnAppendGoesOnlyToARegularFileAndNeverWaits)
{
    using enum FileRefused::Reason;
    const QTemporaryDir folder;
    const QString real = folder.filePath("real");
    // The file doesn't exist yet, so the first append also has to create it.
    appendToFile(real, "one ");
    QFile::link("real", folder.filePath("link"));
    appendToFile(folder.filePath("link"), "two");
    QFile::link("made", folder.filePath("dangling"));
    // Appending through a link whose target is missing creates the target, here "made", next to
    // the link.
    appendToFile(folder.filePath("dangling"), "new");
    EXPECT_EQ(readFile(real), "one two");
    EXPECT_EQ(readFile(folder.filePath("made")), "new");

    // Opening a FIFO for writing blocks until somebody reads it, so an append that opened "fifo"
    // the plain way would hang the test run.
    const ScopedHangGuard hang;
    ::mkfifo(QFile::encodeName(folder.filePath("fifo")), 0600);
    ::mkfifo(QFile::encodeName(folder.filePath("read fifo")), 0600);
    // A FIFO that somebody reads opens at once; it is refused all the same.
    const int reader = ::open(QFile::encodeName(folder.filePath("read fifo")), O_RDONLY | O_NONBLOCK);
    makeSocket(folder.filePath("socket"));
    makeFolder(folder.filePath("folder"));
    QFile::link("fifo", folder.filePath("link to a FIFO"));
    // A vector and not an array, since the device case is added only where a device node can be
    // made.
    std::vector<std::pair<QString, FileRefused::Reason>> cases = {
        {"fifo", Fifo}, {"read fifo", Fifo}, {"socket", Socket}, {"folder", Folder}, {"link to a FIFO", Fifo}};
    if (ownsTestDevice() && makeDevice(folder.filePath("device")))
        cases.push_back({"device", Device});
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        expectRefused(
            path, [&] { appendToFile(path, "x"); }, reason);
    }
    char byte = 0;
    // Zero means end of file: nothing was written and no writer still has the FIFO open. A byte
    // that slipped through would give 1, and a writer left open would give -1 because the reader
    // doesn't block.
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);
    if (ownsTestDevice()) {
        EXPECT_TRUE(isTestDevice(folder.filePath("device")));
    }
}

TEST(FilesTest, RenamingNeverReplacesAndFoldersAreMadeOneLevelDeep)
{
    const QTemporaryDir folder;
    writeFileAtomically(folder.filePath("a"), "a");
    writeFileAtomically(folder.filePath("b"), "b");

    // The rename call of POSIX replaces an existing target, so this refusal has to be provided by
    // renameFile.
    EXPECT_THROW(renameFile(folder.filePath("a"), folder.filePath("b")), Failure);
    EXPECT_EQ(readFile(folder.filePath("b")), "b");
    // The parent "x" is missing and is not made along the way.
    EXPECT_THROW(makeFolder(folder.filePath("x/y")), Failure);
    EXPECT_THROW(makeFolder(folder.filePath("a")), Failure);
}

TEST(FilesTest, WhatHoldsTheNameOfAFolderOrOfARenamedFileIsToldByItsKindAndLeftAlone)
{
    using enum FileRefused::Reason;
    const QTemporaryDir folder;
    // Gives the full path of a name in the folder; the exceptions are later compared with exactly
    // this path.
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    writeFileAtomically(at("file"), "x");
    writeFileAtomically(at("source"), "source");
    ::mkfifo(QFile::encodeName(at("fifo")), 0600);
    makeSocket(at("socket"));
    makeFolder(at("folder"));
    QFile::link("file", at("link to a file"));
    QFile::link("fifo", at("link to a FIFO"));
    QFile::link("folder", at("link to a folder"));
    QFile::link("missing", at("link to nothing"));
    // Remembered because both tables below get a device row only if the node was really made.
    const bool device = ownsTestDevice() && makeDevice(at("device"));

    // A folder is used through a link, so that is what tells; a link that leads nowhere is no folder.
    std::vector<std::pair<QString, FileRefused::Reason>> folders = {
        {"file", File},           {"fifo", Fifo},           {"socket", Socket},
        {"link to a file", File}, {"link to a FIFO", Fifo}, {"link to nothing", Link}};
    // A rename never goes through a link: the link itself holds the name.
    std::vector<std::pair<QString, FileRefused::Reason>> renames = {
        {"folder", Folder}, {"fifo", Fifo}, {"socket", Socket}, {"link to a folder", Link}, {"link to nothing", Link}};
    if (device) {
        folders.push_back({"device", Device});
        renames.push_back({"device", Device});
    }
    for (const auto& [name, reason] : folders) {
        SCOPED_TRACE("folder at " + name.toStdString());
        const auto before = statusOf(at(name));
        // The path in the exception is the name asked for, even where the reason comes from the
        // target of a link.
        EXPECT_THAT([&] { makeFolder(at(name)); },
                    testing::Throws<FolderRefused>(testing::AllOf(testing::Field(&FolderRefused::reason, reason),
                                                                  testing::Field(&FolderRefused::path, at(name)))));
        EXPECT_EQ(statusOf(at(name)), before);
    }
    for (const auto& [name, reason] : renames) {
        SCOPED_TRACE("rename onto " + name.toStdString());
        const auto before = statusOf(at(name));
        EXPECT_THAT(
            [&] { renameFile(at("source"), at(name)); },
            testing::Throws<FileWriteRefused>(testing::AllOf(testing::Field(&FileWriteRefused::reason, reason),
                                                             testing::Field(&FileWriteRefused::path, at(name)))));
        EXPECT_EQ(statusOf(at(name)), before);
        // A refused rename must leave the source in place too, and the next case needs it again.
        EXPECT_EQ(readFile(at("source")), "source");
    }
    // A link to a folder counts as the folder being there already, which is why it has no row in
    // the table of refusals.
    EXPECT_NO_THROW(makeFolder(at("link to a folder")));
    // Making a folder at the dangling link must not create the link's target either.
    EXPECT_FALSE(QFileInfo::exists(at("missing")));
    EXPECT_EQ(readFile(at("file")), "x");
}

TEST(FilesTest, ANewFileTakesOnlyAFreeNameAndLeavesNoDraft)
{
    const QTemporaryDir folder;
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    writeFileAtomically(at("file"), "x");
    QFile::link("file", at("link to a file"));
    ::mkfifo(QFile::encodeName(at("fifo")), 0600);
    makeFolder(at("folder"));
    const auto names = [&] {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    };
    const QStringList before = names();

    // A link to a regular file is refused here, whereas writeFileAtomically would write through
    // it: any entry at all makes the name taken.
    for (const char* name : {"file", "link to a file", "fifo", "folder"}) {
        SCOPED_TRACE(name);
        const auto status = statusOf(at(name));
        // Told by the name asked for: the draft's means nothing to whoever reads it.
        EXPECT_THAT([&] { writeNewFile(at(name), "new"); },
                    testing::ThrowsMessage<Failure>(testing::StartsWith((at(name) + ": ").toStdString())));
        EXPECT_EQ(statusOf(at(name)), status);
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(readFile(at("file")), "x");

    writeNewFile(at("new"), "new");
    EXPECT_EQ(readFile(at("new")), "new");
}

TEST(FilesTest, ReadsOnlyRegularFilesAndNoMoreThanTheLimit)
{
    const QTemporaryDir folder;
    // The text written below is exactly 16 bytes long, so a file that just reaches the limit must
    // still be read whole.
    constexpr qint64 kLimit = 16;
    writeFileAtomically(folder.filePath("real"), "sixteen bytes ok");
    QFile::link(folder.filePath("real"), folder.filePath("link"));
    EXPECT_EQ(readFile(folder.filePath("link"), kLimit), "sixteen bytes ok");
    EXPECT_EQ(readFile(folder.filePath("link"), 7, BeyondLimit::Ignore), "sixteen");

    const ScopedHangGuard hang;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const QString path = folder.filePath(odd.name);
        // The limit is passed on so that an entry can be made to exceed it, as "oversized" does.
        odd.make(path, kLimit);
        // The same call is checked twice because its exception must be catchable both as
        // FileRefused and as FileReadFailure, the second with the path in its message.
        EXPECT_THAT([&] { readFile(path, kLimit); }, testing::Throws<FileRefused>());
        EXPECT_THAT([&] { readFile(path, kLimit); },
                    testing::ThrowsMessage<FileReadFailure>(testing::HasSubstr(path.toStdString())));
    }
    // The part that fits is all that is read of a file that goes on.
    EXPECT_EQ(readFile(folder.filePath("oversized"), kLimit, BeyondLimit::Ignore), QByteArray(kLimit, '\0'));
    EXPECT_THROW(readFile(folder.filePath("missing")), FileReadFailure);
}

TEST(FileLockTest, OnlyTheOpenHandleHolds)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.LCK");
    // Leftover content doesn't mean the lock is held. The file exists here, and the first attempt
    // still succeeds.
    writeFileAtomically(path, "left behind by a crash");

    auto first = FileLock::tryLock(path, "first");
    ASSERT_TRUE(first);
    // A lock held elsewhere gives an empty result and not an exception, and the loser must not
    // overwrite the holder's text, as the next line checks.
    EXPECT_FALSE(FileLock::tryLock(path, "second"));
    EXPECT_EQ(readFile(path), "first");

    first.reset();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(FileLock::tryLock(path));
    // A lock file that can't be created is an error and throws, so callers can tell it from a lock
    // that is taken.
    EXPECT_THROW(FileLock::tryLock(folder.filePath("missing/a.LCK")), Failure);
}

TEST(FileLockTest, NeverGoesThroughALink)
{
    const QTemporaryDir folder;
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    writeFileAtomically(at("letter"), "somebody's letter");
    ::mkfifo(QFile::encodeName(at("fifo")), 0600);
    // A regular file, a FIFO and a missing target all give Link, so the refusal doesn't depend on
    // what the link leads to.
    for (const char* target : {"letter", "fifo", "missing"}) {
        SCOPED_TRACE(target);
        const QString lock = at(QString("to ") + target + ".LCK");
        QFile::link(target, lock);
        EXPECT_THAT(
            [&] { FileLock::tryLock(lock, "holder"); },
            testing::Throws<FileWriteRefused>(testing::Field(&FileWriteRefused::reason, FileRefused::Reason::Link)));
        EXPECT_TRUE(QFileInfo(lock).isSymLink());
    }
    EXPECT_EQ(readFile(at("letter")), "somebody's letter");
    EXPECT_FALSE(QFileInfo::exists(at("missing")));
}

} // namespace
} // namespace kt410
