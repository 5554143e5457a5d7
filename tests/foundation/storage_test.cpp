#include "foundation/log_database.h"
#include "foundation/memory_image.h"
#include "foundation/schema.h"
#include "foundation/shown.h"
#include "foundation/texts.h"
#include "foundation/work_file.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>

namespace kt410 {
namespace {

auto failsWith(Text cause)
{
    return testing::ThrowsMessage<Failure>(testing::HasSubstr(GetResString(cause).toStdString()));
}

TEST(SchemaTest, TheDatabaseHasItsTablesAndFindsItemsByIndex)
{
    const Workspace workspace;
    Database database = workspace.database();
    EXPECT_EQ(workspace.rowCount("sqlite_master", "type = 'table'"), 14);
    EXPECT_EQ(database.firstRow("PRAGMA journal_mode")->text("journal_mode"), "delete");

    for (const Row& table : database.rows("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                          "WHERE m.type = 'table' AND c.name = 'RelNo'")) {
        const auto plan =
            database.firstRow("EXPLAIN QUERY PLAN SELECT * FROM " + table.text("name") + " WHERE RelNo = 1");
        EXPECT_THAT(plan->text("detail"), HasText("INDEX"));
    }
}

TEST(SchemaTest, TheDatabaseIsCreatedWholeOrNotAtAll)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(kDatabaseFileName);
    {
        const ScopedFileSizeLimit fullDisk(20'000);
        EXPECT_THROW(CreateLogDatabase(path), Failure);
    }
    EXPECT_THAT([&] { openLogDatabase(path); }, failsWith(Text::DatabaseMissing));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    // After a failed start the path is empty.
    const auto noDatabase = failsWith(Text::NoLogDatabase);
    EXPECT_THAT([] { CreateLogDatabase(""); }, noDatabase);
    EXPECT_THAT([] { openLogDatabase(""); }, noDatabase);

    CreateLogDatabase(path);
    EXPECT_NO_THROW(openLogDatabase(path));
}

TEST(SchemaTest, AnotherFileOfThatNameIsRefusedAndLeftAlone)
{
    const Workspace workspace;
    const QString path = workspace.services.database.path();
    workspace.database().execute("DROP TABLE Leak");

    for (const QByteArray& content : {readFile(path), QByteArray(), QByteArray(5000, 'x')}) {
        writeFileAtomically(path, content);
        CreateLogDatabase(path);
        EXPECT_THROW(openLogDatabase(path), Failure);
        EXPECT_TRUE(readFile(path) == content);
    }
}

TEST(SchemaTest, ADatabaseOrAFileBesideItThatIsNoFileIsRefusedByWhatItIsAndNeverOpened)
{
    const ScopedHangGuard hang;
    const auto statusOf = [](const QString& path) {
        struct stat status = {};
        ::lstat(QFile::encodeName(path), &status);
        return std::tuple(status.st_mode, status.st_ino, status.st_rdev);
    };
    // SQLite follows the links of the database's own name, but none at the files beside it.
    std::vector<NonFile> beside = nonFiles();
    beside.push_back({"link to a file",
                      [](const QString& path) {
                          writeFileAtomically(QFileInfo(path).dir().filePath("letter"), "somebody's letter");
                          return QFile::link("letter", path);
                      },
                      "", true});
    for (const QString name : {"", "-journal", "-wal", "-shm"}) {
        for (const NonFile& node : name.isEmpty() ? nonFiles() : beside) {
            SCOPED_TRACE((kDatabaseFileName + name + ", " + node.name).toStdString());
            const QTemporaryDir folder;
            const QString database = folder.filePath(kDatabaseFileName);
            const QString at = database + name;
            if (!name.isEmpty())
                CreateLogDatabase(database);
            if (!node.make(at))
                continue;
            const QString cause = !name.isEmpty() && node.link ? "it is a symbolic link, not a file" : node.cause;
            const auto refusal = testing::ThrowsMessage<Failure>(testing::StrEq((at + ": " + cause).toStdString()));
            const auto before = statusOf(at);
            const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System);
            const FolderEvents events(folder.path());

            EXPECT_THAT([&] { openLogDatabase(database); }, refusal);
            EXPECT_THAT([&] { CreateLogDatabase(database); }, refusal);
            if (!name.isEmpty()) {
                // Nor is a new database made beside it.
                removeFile(database);
                EXPECT_THAT([&] { CreateLogDatabase(database); }, refusal);
                EXPECT_FALSE(QFileInfo::exists(database));
            }
            EXPECT_EQ(statusOf(at), before);
            EXPECT_THAT(events.read(), testing::Not(testing::Contains("closed " + QFileInfo(at).fileName())));
            EXPECT_THAT(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System), testing::IsSubsetOf(entries));
        }
    }
}

TEST(LogDatabaseTest, OneThatIsUnavailableSaysWhyAndRefusesEveryUse)
{
    const auto noDatabase = failsWith(Text::NoLogDatabase);
    const std::function<void(LogDatabase&)> makers[] = {
        [](LogDatabase&) {}, [](LogDatabase& none) { none.close("the folder could not be made"); }};
    for (const auto& make : makers) {
        LogDatabase none;
        make(none);
        EXPECT_FALSE(none.available());
        EXPECT_EQ(none.path(), "");
        EXPECT_THAT([&] { none.connection(); }, noDatabase);
    }
    EXPECT_EQ(LogDatabase().cause(), GetResString(Text::NoLogDatabase));
    LogDatabase closed;
    closed.close("the folder could not be made");
    EXPECT_EQ(closed.cause(), "the folder could not be made");
    EXPECT_THAT([] { LogDatabase(""); }, noDatabase);

    const Workspace workspace;
    EXPECT_TRUE(workspace.services.database.available());
    EXPECT_EQ(workspace.services.database.cause(), "");
}

TEST(LogDatabaseTest, AFilePutInItsPlaceIsCheckedAsAtTheStartAndThenRead)
{
    const Workspace workspace;
    LogDatabase& logs = workspace.services.database;
    const QString path = logs.path();
    const QString empty = workspace.path("empty.mdb");
    const QString foreign = workspace.path("foreign.mdb");
    ASSERT_TRUE(QFile::copy(path, empty));
    CreateLogDatabase(foreign);
    openLogDatabase(foreign).execute("DROP TABLE Leak");
    logs.connection()->insert("Power_Event", {{"SeqNo", 1}});

    const struct {
        const char* name;
        std::function<void()> change;
        QString cause;
    } changes[] = {
        {"removed", [&] { removeFile(path); }, GetResString(Text::DatabaseMissing)},
        {"a letter", [&] { writeFileAtomically(path, "somebody's letter"); }, "not a database"},
        {"foreign", [&] { writeFileAtomically(path, readFile(foreign, 1 << 20)); },
         GetResString(Text::NotALogDatabase)},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.change();
        EXPECT_THAT([&] { logs.connection(); },
                    testing::ThrowsMessage<Failure>(testing::AllOf(testing::HasSubstr((path + ": ").toStdString()),
                                                                   testing::HasSubstr(change.cause.toStdString()))));
        EXPECT_TRUE(logs.available()) << "a file may come back while the program runs";
    }

    writeFileAtomically(path, readFile(empty, 1 << 20));
    EXPECT_EQ(logs.connection()->firstRow("SELECT count(*) AS n FROM Power_Event")->integer("n"), 0);

    // What stands beside the new file is looked at as well, before it is opened.
    const ScopedHangGuard hang;
    writeFileAtomically(path, readFile(empty, 1 << 20));
    ::mkfifo(QFile::encodeName(path + "-journal"), 0600);
    EXPECT_THAT([&] { logs.connection(); }, testing::ThrowsMessage<Failure>(testing::StrEq(
                                                (path + "-journal: " + GetResString(Text::FileIsFifo)).toStdString())));
}

// SQLite looks for a journal left behind before each statement outside a transaction, and opens one that it finds:
// a FIFO put there while the program runs would keep it waiting for ever, and it would write into a device.
TEST(LogDatabaseTest, WhatIsPutBesideTheOpenFileIsRefusedBeforeAnyStatementLooksForAJournal)
{
    const ScopedHangGuard hang;
    for (const NonFile& node : nonFiles()) {
        SCOPED_TRACE(node.name);
        const Workspace workspace;
        LogDatabase& logs = workspace.services.database;
        const std::shared_ptr<Database> held = logs.connection();
        const quint64 generation = logs.generation();
        const QString journal = logs.path() + "-journal";
        if (!node.make(journal))
            continue;
        struct stat before = {};
        ::lstat(QFile::encodeName(journal), &before);
        const QString cause = node.link ? "it is a symbolic link, not a file" : node.cause;
        const std::string refusal = (journal + ": " + cause).toStdString();

        // Whether the watch on the folder or the next use finds it first.
        QCoreApplication::processEvents();
        EXPECT_THAT([&] { logs.connection(); }, testing::ThrowsMessage<Failure>(testing::StrEq(refusal)));
        // A connection that somebody kept is held back the same way, for a read and for a write.
        EXPECT_THROW(held->firstRow("SELECT count(*) AS n FROM Log_head"), Failure);
        EXPECT_THROW(held->execute("DELETE FROM Log_head"), Failure);

        struct stat after = {};
        ::lstat(QFile::encodeName(journal), &after);
        EXPECT_EQ(std::tuple(after.st_mode, after.st_ino), std::tuple(before.st_mode, before.st_ino));
        if (std::string(node.name) == "device") {
            EXPECT_TRUE(isTestDevice(journal));
        }

        // Gone again, it leaves the same file, read as before.
        QDir().rmdir(journal);
        QFile::remove(journal);
        EXPECT_EQ(logs.connection()->firstRow("SELECT count(*) AS n FROM Log_head")->integer("n"), 0);
        EXPECT_EQ(logs.generation(), generation);
    }
}

/// What a connection of another program's to another database in WAL mode leaves in its write-ahead log while it is
/// open: a head row named "left".
QByteArray writeAheadLogOfAnotherDatabase(const QString& folder)
{
    const QString other = joinPath(folder, "other.mdb");
    CreateLogDatabase(other);
    return unfinishedChangesOf(other, true);
}

int headsNamed(Database& database, const QString& name)
{
    return int(database.firstRow("SELECT count(*) AS n FROM Log_head WHERE Names = ?", {name})->integer("n"));
}

// SQLite would take such a log for the database's own wherever it opens the file, and before each statement outside a
// transaction: the other database's pages would be read as this one's and written into it when the log is played.
TEST(LogDatabaseTest, AnotherDatabasesWriteAheadLogBesideOneInRollbackModeIsRefusedAtEveryOpenAndNothingIsMerged)
{
    constexpr qint64 kLargest = 1 << 26;
    const Workspace workspace;
    LogDatabase& logs = workspace.services.database;
    const QString path = logs.path();
    const QString log = path + "-wal";
    std::shared_ptr<Database> held = logs.connection();
    const QByteArray file = readFile(path, kLargest);
    const QByteArray changes = writeAheadLogOfAnotherDatabase(workspace.folder.path());
    ASSERT_FALSE(changes.isEmpty());
    writeFileAtomically(log, changes);

    const std::string refusal = GetResString(Text::ChangesOfAnotherDatabase, log, path).toStdString();
    const struct {
        const char* name;
        std::function<void()> open;
    } opens[] = {
        {"the run's connection", [&] { logs.connection(); }},
        {"a connection kept, at its next statement", [&] { held->firstRow("SELECT 1 AS n FROM Log_head"); }},
        {"the read afresh after a store", [&] { logs.freshConnection(); }},
        {"the start", [&] { LogDatabase{path}; }},
        {"the start, which makes a database that is missing", [&] { CreateLogDatabase(path); }},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        // Whether the watch on the folder or the next use finds it first.
        QCoreApplication::processEvents();
        EXPECT_THAT(open.open, testing::ThrowsMessage<Failure>(testing::StrEq(refusal)));
    }
    held.reset();
    logs.close();
    EXPECT_TRUE(readFile(path, kLargest) == file);
    EXPECT_TRUE(readFile(log, kLargest) == changes);
    EXPECT_FALSE(QFileInfo::exists(path + "-shm"));

    // Nor does a file too short for a header take it, which SQLite would delete.
    writeFileAtomically(path, "");
    EXPECT_THAT([&] { openLogDatabase(path); }, testing::ThrowsMessage<Failure>(testing::StrEq(refusal)));
    EXPECT_TRUE(readFile(log, kLargest) == changes);

    // Moved away, it leaves the file as it was.
    writeFileAtomically(path, file);
    removeFile(log);
    logs.open(path);
    EXPECT_EQ(headsNamed(*logs.connection(), "left"), 0);
}

// A database that another program has put in WAL mode keeps its latest changes in its log until they are played.
TEST(LogDatabaseTest, ADatabaseInWalModeIsOpenedWithWhatItsOwnLogHolds)
{
    constexpr qint64 kLargest = 1 << 26;
    const QTemporaryDir folder;
    const QString path = folder.filePath(kDatabaseFileName);
    const QString log = path + "-wal";
    CreateLogDatabase(path);
    QByteArray file;
    QByteArray changes;
    {
        Database other(path);
        other.execute("PRAGMA journal_mode = WAL");
        file = readFile(path, kLargest);
        other.insert("Log_head", {{"SeqNo", 1}, {"Names", "logged"}});
        changes = readFile(log, kLargest);
    }
    ASSERT_EQ(file.mid(18, 2), QByteArray("\x02\x02", 2));
    ASSERT_FALSE(changes.isEmpty());
    // As that program leaves them when it stops before it has played its log.
    writeFileAtomically(path, file);
    writeFileAtomically(log, changes);

    {
        LogDatabase logs(path);
        EXPECT_EQ(headsNamed(*logs.connection(), "logged"), 1);
        Database fresh = logs.freshConnection();
        EXPECT_EQ(headsNamed(fresh, "logged"), 1);
    }
    Database reopened = openLogDatabase(path);
    EXPECT_EQ(headsNamed(reopened, "logged"), 1);
}

// The run's one log database is closed and opened in place: what was handed out before stays safe to hold.
TEST(LogDatabaseTest, ClosedAndOpenedAgainItKeepsItsNoticesAndRefusesWhatWasHandedOutBefore)
{
    const Workspace workspace;
    const QString path = workspace.path(kDatabaseFileName);
    QObject receiver;
    int told = 0;
    std::shared_ptr<Database> held;
    {
        LogDatabase logs(path);
        const auto notice = logs.whenReplaced(&receiver, [&] { ++told; });
        held = logs.connection();
        const quint64 generation = logs.generation();
        logs.close();
        EXPECT_THROW(held->execute("DELETE FROM Log_head"), DatabaseReplaced);

        logs.open(path);
        EXPECT_THROW(logs.connection(generation), DatabaseReplaced) << "a key of before the close";
        EXPECT_THROW(held->execute("DELETE FROM Log_head"), DatabaseReplaced);
        openLogDatabase(path).insert("Power_Event", {{"SeqNo", 1}});
        logs.probe();
        EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; })) << "the notice of before the close";
        held = logs.connection();
    }
    // Gone, it leaves no connection writing in its name.
    EXPECT_THROW(held->execute("DELETE FROM Log_head"), DatabaseReplaced);
}

// Another program's lock goes when that program lets it go: until then each use says what to do, and then the file is
// opened as one newly found, which takes no key of before.
TEST(LogDatabaseTest, AFileThatAnotherProgramHoldsLockedIsOpenedAtTheFirstUseAfterTheLockHasGone)
{
    const Workspace workspace;
    const QString path = workspace.path(kDatabaseFileName);
    LogDatabase logs(path);
    const quint64 before = logs.generation();
    Database holder = openLogDatabase(path);
    holder.execute("BEGIN EXCLUSIVE");
    const auto held = failsWith(Text::DatabaseHeldElsewhere);
    EXPECT_THAT([&] { logs.open(path); }, held);
    EXPECT_TRUE(logs.available());
    EXPECT_THAT([&] { logs.connection(); }, held);

    holder.execute("ROLLBACK");
    EXPECT_THROW(logs.connection(before), DatabaseReplaced);
    EXPECT_NE(logs.generation(), before);
    EXPECT_NO_THROW(logs.connection(logs.generation())->insert("Power_Event", {{"SeqNo", 1}}));
    EXPECT_EQ(openLogDatabase(path).firstRow("SELECT count(*) AS n FROM Power_Event")->integer("n"), 1);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// However many pages a transaction changes, the file stays as it was until the COMMIT: only so can a look at the file
// right before the COMMIT tell another program's change from the connection's own.
TEST(LogDatabaseTest, ATransactionWritesNothingIntoTheFileBeforeItsCommit)
{
    const Workspace workspace;
    LogDatabase& logs = workspace.services.database;
    const std::shared_ptr<Database> connection = logs.connection();
    connection->execute("PRAGMA cache_size = 2");
    const std::optional<FileStatus> before = fileStatus(logs.path());
    constexpr int kRows = 5000;
    {
        Transaction transaction(*connection);
        for (int i = 1; i <= kRows; ++i)
            connection->insert("Power_Event", {{"SeqNo", i}, {"RelNo", i}, {"Dates", QString(200, u'x')}});
        EXPECT_EQ(fileStatus(logs.path()), before);
        transaction.commit();
    }
    EXPECT_NE(fileStatus(logs.path()), before);
    EXPECT_EQ(workspace.rowCount("Power_Event"), kRows);
}

// Another file renamed over it, or another content written into it, while a transaction is open: the COMMIT is
// refused, and nothing is written into what is there now.
TEST(LogDatabaseTest, ACommitIsRefusedWhenTheFileWasChangedDuringTheTransaction)
{
    const struct {
        const char* name;
        void (*change)(const QString& path, const QString& copy);
        /// Another file at the path is seen whenever it is looked at; another content in the file, at the COMMIT.
        bool seenAtOnce;
    } changes[] = {
        {"renamed over",
         [](const QString& path, const QString& copy) {
             const QString other = copy + ".other";
             ASSERT_TRUE(QFile::copy(copy, other));
             ASSERT_EQ(std::rename(QFile::encodeName(other), QFile::encodeName(path)), 0);
         },
         true},
        {"written over in place", [](const QString& path, const QString& copy) { writeOverInPlace(path, copy); },
         false},
        {"written over with the same change counter",
         [](const QString& path, const QString& copy) { writeOverInPlace(path, copy, true); }, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const Workspace workspace;
        LogDatabase& logs = workspace.services.database;
        const QString copy = workspace.path("copy.mdb");
        ASSERT_TRUE(QFile::copy(logs.path(), copy));
        openLogDatabase(copy).insert("Power_Event", {{"SeqNo", 7}});
        const std::shared_ptr<Database> connection = logs.connection();
        const quint64 generation = logs.generation();
        QByteArray putThere;
        {
            Transaction transaction(*connection);
            connection->insert("Power_Event", {{"SeqNo", 1}});
            change.change(logs.path(), copy);
            putThere = bytesOf(logs.path());
            EXPECT_EQ(logs.replacedSince(generation), change.seenAtOnce);
            EXPECT_THROW(transaction.commit(), DatabaseReplaced);
        }
        // The rollback is no change of the connection's own: whatever the file is now, it is another's.
        EXPECT_TRUE(logs.replacedSince(generation));
        EXPECT_TRUE(bytesOf(logs.path()) == putThere) << "written into";
        EXPECT_EQ(logs.connection()->firstRow("SELECT group_concat(SeqNo) AS n FROM Power_Event")->text("n"), "7");
    }
}

// A removal is a change like any other: the watch drops the connection and tells the views at once.
TEST(LogDatabaseTest, ARemovalSeenByTheWatchIsToldAsAChange)
{
    const Workspace workspace;
    LogDatabase& logs = workspace.services.database;
    QObject receiver;
    int told = 0;
    const auto notice = logs.whenReplaced(&receiver, [&] { ++told; });
    logs.connection();
    const quint64 generation = logs.generation();

    removeFile(logs.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; }));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(logs.replacedSince(generation));
    EXPECT_THAT([&] { logs.connection(); }, failsWith(Text::DatabaseMissing));
    EXPECT_EQ(told, 1) << "one removal, one notice";
}

// A view says that the file was replaced only where it held something read from the file before, and says it once.
TEST(LogDatabaseTest, AViewIsToTellAReplacementOnlyOfWhatItHeldOfTheFileBefore)
{
    const Workspace workspace;
    LogDatabase& logs = workspace.services.database;
    const QString copy = workspace.path("copy.mdb");
    ASSERT_TRUE(QFile::copy(logs.path(), copy));
    QObject receiver;
    int stored = 0;

    enum Step { Read, Clear, Replace };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool told;
    } cases[] = {
        {"read again from the new file", {Read, Replace, Read}, true},
        {"dropped", {Read, Replace, Clear}, true},
        {"dropped, then read from the new file", {Read, Replace, Clear, Read}, true},
        {"cleared before", {Read, Clear, Replace, Read}, false},
        {"nothing read before", {Replace, Read}, false},
        {"the same file", {Read, Clear, Read}, false},
    };
    const auto replace = [&] {
        // Another file each time, as its change counter tells.
        openLogDatabase(copy).insert("Power_Event", {{"SeqNo", ++stored}});
        writeOverInPlace(logs.path(), copy);
    };
    int says = 0;
    std::optional<Text> said;
    const LogDatabase::Shown::Telling telling{.inView = [] { return false; },
                                              .say =
                                                  [&](Text why) {
                                                      ++says;
                                                      said = why;
                                                  },
                                              .found = Text::ListReadAgain};
    for (const auto& [name, steps, told] : cases) {
        SCOPED_TRACE(name);
        LogDatabase::Shown shown(
            logs, &receiver, [] {}, telling);
        for (const Step step : steps) {
            if (step == Read) {
                logs.connection();
                shown.read();
            } else if (step == Clear) {
                shown.clear();
            } else {
                replace();
            }
        }
        says = 0;
        shown.tell(Text::ListReadAgain);
        shown.tell(Text::ListReadAgain);
        EXPECT_EQ(says, told ? 1 : 0);
    }

    // One change is told once, by whichever view tells it first; the next change is told again.
    LogDatabase::Shown first(
        logs, &receiver, [] {}, telling);
    LogDatabase::Shown second(
        logs, &receiver, [] {}, telling);
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change);
        logs.connection();
        first.read();
        second.read();
        replace();
        first.clear();
        second.clear();
        says = 0;
        second.tell(Text::ListReadAgain);
        first.tell(Text::ListReadAgain);
        EXPECT_EQ(says, 1);
        EXPECT_EQ(said, Text::ListReadAgain);
    }

    // A file changed and then taken away is told as gone, whatever the words of the command.
    logs.connection();
    first.read();
    replace();
    logs.probe();
    removeFile(logs.path());
    first.clear();
    says = 0;
    first.tell(Text::ReplacedNotPrinted);
    EXPECT_EQ(says, 1);
    EXPECT_EQ(said, Text::DatabaseRemoved);
}

TEST(HistoryUpdateTest, ReplacesTheInstrumentsOwnRowOrChangesNothing)
{
    const Workspace workspace;
    Database database = workspace.database();
    clsInstrument blank;
    clsInstrument other;
    other.setUserID("x' OR '1'='1");

    blank.HistoryUpdate(database, dateOf("2024-03-05 14:07:09"));
    other.HistoryUpdate(database, dateOf("2024-03-05 14:07:09"));
    blank.setCalibAfter(0, 50.1f);
    blank.HistoryUpdate(database, dateOf("2024-03-06 08:00:00"));
    EXPECT_EQ(workspace.rowCount("cLatestHist"), 2);
    EXPECT_EQ(workspace.rowCount("cLatestHist", "UserID = '----------------' AND Gas1After = 50.1 AND "
                                                "WriteDates = '2024-03-06 08:00:00'"),
              1);

    workspace.database().execute(
        "CREATE TRIGGER stop BEFORE INSERT ON cLatestHist BEGIN SELECT raise(ABORT, 'no'); END");
    EXPECT_THROW(blank.HistoryUpdate(database, dateOf("2024-03-07 08:00:00")), Failure);
    EXPECT_EQ(workspace.rowCount("cLatestHist"), 2);
}

TEST(MemoryImageTest, NothingIsReadFromOutsideTheFileOrTheBlock)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("image");
    EXPECT_THROW(MemoryImageFile{path}, Failure);

    writeFileAtomically(path, QByteArray::fromHex("ff 18 03 05 0e 07 09 41 00 e9"));
    const MemoryImageFile image(path);
    EXPECT_FALSE(image.ReadDumpBytes(2, 9));

    const QByteArrayView block = *image.ReadDumpBytes(1, 9);
    EXPECT_EQ(BytesToDate(block, 0), dateOf("2024-03-05 14:07:09"));
    EXPECT_EQ(BytesToDate(block, 3), kNoDate);
    EXPECT_EQ(BytesToString(block, 6, 3), "A é");
    EXPECT_EQ(wordAt(block, 0), 0x1803);
    EXPECT_THROW(BytesToDate(block, 4), Failure);
    EXPECT_THROW(wordAt(block, 8), Failure);
}

TEST(WorkFileTest, SamplesKeepTheirBytesAndAReadingOfZero)
{
    const Workspace workspace;
    const QString path = TrendWorkFile::path(workspace.run.gTrendFolder, "03/24", "a/../b");
    EXPECT_EQ(path, workspace.path("Data/24/03/a_.._b.Das"));

    const TrendSample sample = {dateOf("2024-03-05 12:00:00"), {0, 1.5f, -101, -101, -101, -107}};
    TrendWorkFile::write(path, {&sample, 1});
    EXPECT_EQ(readFile(path).toHex(), "000000009025e640"
                                      "0000c8c20000c03f0000cac20000cac20000cac20000d6c2"
                                      "0000");

    // A record that was never written, and half of another.
    writeFileAtomically(path, readFile(path) + QByteArray(50, '\0'));
    const TrendWorkFile file(path);
    ASSERT_EQ(file.count(), 2);
    EXPECT_EQ(file.sample(0), sample);
    EXPECT_EQ(file.ReadTrendValue(2, 1), GasValueCode::NoData);
    EXPECT_EQ(file.ReadTrendValue(3, 1), GasValueCode::NoData);
}

TEST(WorkFileTest, NoMoreIsReadThanTheLongestTrendHoldsAndOnlyFromAFile)
{
    const QTemporaryDir folder;
    const ScopedHangGuard hang;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const QString path = folder.filePath(odd.name);
        // Gigabytes, but sparse: reading them whole would exhaust the memory.
        constexpr qint64 kHuge = qint64(3) << 30;
        odd.make(path, kHuge);
        if (QString(odd.name) == "oversized") {
            EXPECT_EQ(TrendWorkFile(path).count(), TrendWorkFile::kMostSamples);
            continue;
        }
        EXPECT_THAT([&] { TrendWorkFile{path}; },
                    testing::ThrowsMessage<FileReadFailure>(testing::AllOf(
                        testing::HasSubstr(path.toStdString()), testing::HasSubstr(odd.cause(0).toStdString()))));
    }
}

TEST(MemoryImageTest, AnImageFileIsRefusedByNameWhenItIsNoFileOrTooLarge)
{
    const QTemporaryDir folder;
    const ScopedLocale japanese("ja_JP");
    const ScopedHangGuard hang;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const QString path = folder.filePath(odd.name);
        odd.make(path, kImageFileLimit);
        EXPECT_THAT([&] { MemoryImageFile{path}; },
                    testing::ThrowsMessage<FileReadFailure>(testing::HasSubstr(path.toStdString())));
    }
    EXPECT_THAT([&] { MemoryImageFile{folder.filePath("FIFO")}; },
                testing::ThrowsMessage<FileReadFailure>(testing::HasSubstr("ファイルではなく FIFO です")));
    EXPECT_THAT([&] { MemoryImageFile{folder.filePath("oversized")}; },
                testing::ThrowsMessage<FileReadFailure>(testing::HasSubstr(
                    GetResString(Text::FileTooLarge, kImageFileLimit + 1, kImageFileLimit).toStdString())));
}

TEST(WorkFileTest, AFolderIdCannotLeadOutOfTheTrendFolder)
{
    for (const char* folderId : {"../..", "-----", "3/24", "03/2024", ""})
        EXPECT_THROW(TrendWorkFile::path("Data", folderId, "x"), Failure) << folderId;
}

} // namespace
} // namespace kt410
