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
