#include "platform/file_lock.h"
#include "platform/files.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

TEST(FilesTest, AFailedWriteLeavesTheOldFileAndNothingElse)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.txt");
    writeFileAtomically(path, "old");

    // The small one fails only when the buffer is flushed.
    for (const int size : {100, 100'000}) {
        const ScopedFileSizeLimit fullDisk(10);
        EXPECT_THAT([&] { writeFileAtomically(path, QByteArray(size, 'x')); },
                    testing::ThrowsMessage<Failure>(testing::HasSubstr("a.txt")));
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), testing::ElementsAre("a.txt"));
}

TEST(FilesTest, RenamingNeverReplacesAndFoldersAreMadeOneLevelDeep)
{
    const QTemporaryDir folder;
    writeFileAtomically(folder.filePath("a"), "a");
    writeFileAtomically(folder.filePath("b"), "b");

    EXPECT_THROW(renameFile(folder.filePath("a"), folder.filePath("b")), Failure);
    EXPECT_EQ(readFile(folder.filePath("b")), "b");
    EXPECT_THROW(makeFolder(folder.filePath("x/y")), Failure);
    EXPECT_THROW(makeFolder(folder.filePath("a")), Failure);
}

TEST(FilesTest, ReadsOnlyRegularFilesAndNoMoreThanTheLimit)
{
    const QTemporaryDir folder;
    constexpr qint64 kLimit = 16;
    writeFileAtomically(folder.filePath("real"), "sixteen bytes ok");
    QFile::link(folder.filePath("real"), folder.filePath("link"));
    EXPECT_EQ(readFile(folder.filePath("link"), kLimit), "sixteen bytes ok");
    EXPECT_EQ(readFile(folder.filePath("link"), 7, BeyondLimit::Ignore), "sixteen");

    const ScopedHangGuard hang;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const QString path = folder.filePath(odd.name);
        odd.make(path, kLimit);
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
    writeFileAtomically(path, "left behind by a crash");

    auto first = FileLock::tryLock(path, "first");
    ASSERT_TRUE(first);
    EXPECT_FALSE(FileLock::tryLock(path, "second"));
    EXPECT_EQ(readFile(path), "first");

    first.reset();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(FileLock::tryLock(path));
    EXPECT_THROW(FileLock::tryLock(folder.filePath("missing/a.LCK")), Failure);
}

} // namespace
} // namespace kt410
