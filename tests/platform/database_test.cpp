#include "platform/database.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kt410 {
namespace {

using testing::ElementsAre;

struct DatabaseTest : testing::Test {
    DatabaseTest() { database.execute("CREATE TABLE t (SeqNo INTEGER PRIMARY KEY, a)"); }

    static QString emptyFile(const QString& path)
    {
        writeFileAtomically(path, {});
        return path;
    }

    void add(const SqlValue& value) { database.insert("t", {{"SeqNo", database.nextSeqNo("t")}, {"a", value}}); }

    QStringList stored()
    {
        QStringList texts;
        for (const Row& row : Database(path).rows("SELECT quote(a) AS a FROM t ORDER BY SeqNo"))
            texts += row.text("a");
        return texts;
    }

    QTemporaryDir folder;
    // These characters mean something in the URI by which the file is opened.
    QString path = emptyFile(folder.filePath("a b?mode=memory#%41.db"));
    Database database{path};
};

TEST_F(DatabaseTest, ValuesTakeTheirStoredFormAndCannotChangeAStatement)
{
    for (const SqlValue& value : SqlValues{"O'NEIL", QString(), 0.1f, true, 70'000, dateOf("2024-03-31 02:30:00"),
                                           std::nanf(""), std::optional<int>()})
        add(value);

    EXPECT_EQ(database.execute("DELETE FROM t WHERE a = ?", {"x' OR '1'='1"}), 0);
    EXPECT_THAT(stored(), ElementsAre("'O''NEIL'", "''", "0.1", "1", "70000", "'2024-03-31 02:30:00'", "NULL", "NULL"));
}

TEST_F(DatabaseTest, KeysGoOnPastSixteenAndThirtyTwoBitsUntilNoneIsLeft)
{
    database.insert("t", {{"SeqNo", 70'000}});
    EXPECT_EQ(database.nextSeqNo("t"), 70'001);
    EXPECT_EQ(database.firstRow("SELECT SeqNo FROM t")->integer("SeqNo"), 70'000);

    database.insert("t", {{"SeqNo", std::numeric_limits<int>::max()}});
    EXPECT_EQ(database.nextSeqNo("t"), 2'147'483'648);
    database.insert("t", {{"SeqNo", std::numeric_limits<qint64>::max()}});
    EXPECT_THROW(database.nextSeqNo("t"), Failure);
}

TEST_F(DatabaseTest, KeysAndCountsReadWholeBeyondThirtyTwoBits)
{
    // Item rows take SQLite's own keys: the one after 2^31 - 1 is 2^31, and they go on far past what a double holds.
    database.insert("t", {{"SeqNo", std::numeric_limits<int>::max()}});
    database.execute("INSERT INTO t (a) VALUES (1)");
    database.execute("INSERT INTO t (SeqNo) VALUES (9007199254740993)");
    std::vector<qint64> keys;
    for (const Row& row : database.rows("SELECT SeqNo FROM t ORDER BY SeqNo"))
        keys.push_back(row.integer("SeqNo"));
    EXPECT_THAT(keys, ElementsAre(2147483647, 2147483648, 9007199254740993));
    EXPECT_EQ(database.firstRow("SELECT count(*) * 1000000000 AS n FROM t")->integer("n"), 3'000'000'000);

    // Nor is the next key rounded.
    EXPECT_EQ(database.nextSeqNo("t"), 9'007'199'254'740'994);
    // What the program keeps in an int reads as the fallback when it does not fit one.
    EXPECT_EQ(database.firstRow("SELECT 2147483648 AS n")->smallInteger("n", 7), 7);
    EXPECT_EQ(database.firstRow("SELECT -5 AS n")->smallInteger("n", 7), -5);
}

TEST_F(DatabaseTest, AnInsertThatAddsNoRowFails)
{
    database.execute("CREATE TABLE u (a UNIQUE ON CONFLICT IGNORE)");
    database.insert("u", {{"a", 1}});
    database.execute("CREATE TRIGGER quiet BEFORE INSERT ON t WHEN NEW.a = 'dropped' BEGIN SELECT RAISE(IGNORE); END");

    EXPECT_THROW(database.insert("u", {{"a", 1}}), Failure);
    EXPECT_THROW(add("dropped"), Failure);
    add("kept");
    EXPECT_THAT(stored(), ElementsAre("'kept'"));
}

TEST_F(DatabaseTest, NullAndUnfitValuesReadAsTheFallback)
{
    const Row row = *database.firstRow("SELECT NULL AS Blank, 'x' AS Word, 1e300 AS Huge, -1 AS Yes");

    EXPECT_TRUE(row.isNull("BLANK"));
    EXPECT_EQ(row.text("blank", "none"), "none");
    EXPECT_FALSE(row.yesNo("Blank"));
    EXPECT_TRUE(row.yesNo("Yes"));
    for (const char* column : {"Blank", "Word", "Huge"}) {
        EXPECT_EQ(row.integer(column, 7), 7) << column;
        EXPECT_EQ(row.single(column, -101), -101) << column;
        EXPECT_EQ(row.date(column, kNoDate), kNoDate) << column;
    }
    EXPECT_THROW(row.text("Missing"), Failure);
}

TEST_F(DatabaseTest, OnlyWhatEveryEnclosingTransactionCommitsIsKept)
{
    {
        Transaction outer(database);
        for (const int n : {1, 2, 3}) {
            Transaction inner(database);
            add(n);
            if (n != 2)
                inner.commit();
        }
        outer.commit();
    }
    {
        Transaction outer(database);
        Transaction inner(database);
        add(4);
        inner.commit();
    }
    EXPECT_THAT(stored(), ElementsAre("1", "3"));
}

TEST_F(DatabaseTest, NothingIsWrittenAfterAnErrorThatEndedTheWholeTransaction)
{
    database.execute("CREATE TRIGGER stop BEFORE INSERT ON t WHEN new.a = 2 BEGIN SELECT raise(ROLLBACK, 'no'); END");
    {
        Transaction outer(database);
        for (const int n : {1, 2, 3}) {
            try {
                Transaction inner(database);
                add(n);
                inner.commit();
                EXPECT_EQ(n, 1);
            } catch (const Failure&) {
                EXPECT_NE(n, 1);
            }
        }
        EXPECT_THROW(outer.commit(), Failure);
    }
    add(4);
    EXPECT_THAT(stored(), ElementsAre("4"));
}

// A read takes no write lock: another connection may begin to write while it runs, but commits only once it has
// ended, so that every read of it sees one state. The watch looks at the file once that state is held: nothing that
// another commits after the look is read unseen. A read changes nothing, so nothing is noted after it.
TEST_F(DatabaseTest, AReadHoldsOneStateFromItsStartAndLetsAnotherConnectionBeginToWrite)
{
    add("kept");
    Database other(path);
    other.execute("PRAGMA busy_timeout = 0");
    const auto otherCommits = [&](int seqNo) {
        Transaction writing(other);
        other.insert("t", {{"SeqNo", seqNo}, {"a", "other"}});
        try {
            writing.commit();
            return true;
        } catch (const Failure&) {
            return false;
        }
    };
    std::optional<bool> committedAfterTheLook;
    int notedAfter = 0;
    int toldOfWrites = 0;
    database.watchWrites({.before = [&] { ++toldOfWrites; },
                          .beforeRead = [&] { committedAfterTheLook = otherCommits(2); },
                          .after = [&] { ++notedAfter; }});
    {
        const Transaction reading(database, Transaction::Kind::Read);
        EXPECT_EQ(committedAfterTheLook, false);
        EXPECT_THAT(stored(), ElementsAre("'kept'"));
        EXPECT_FALSE(otherCommits(3));
        EXPECT_EQ(database.firstRow("SELECT count(*) AS n FROM t")->integer("n"), 1);
    }
    EXPECT_EQ(notedAfter, 0);
    EXPECT_EQ(toldOfWrites, 0);
    EXPECT_TRUE(otherCommits(4));
    EXPECT_THAT(stored(), ElementsAre("'kept'", "'other'"));

    // A write holds the file against other writers from its start.
    database.watchWrites({});
    const Transaction writing(database);
    EXPECT_THROW(Transaction{other}, Failure);
}

TEST_F(DatabaseTest, ACommitOnAFullDiskFails)
{
    add(1);
    {
        const ScopedFileSizeLimit fullDisk(64 * 1024);
        Transaction transaction(database);
        add(QString(200'000, u'x'));
        EXPECT_THROW(transaction.commit(), Failure);
    }
    EXPECT_THAT(stored(), ElementsAre("1"));
}

TEST_F(DatabaseTest, AnErrorInTheMiddleOfAResultIsNotItsEnd)
{
    add(1);
    add(std::numeric_limits<qint64>::min());
    EXPECT_THROW(database.rows("SELECT abs(a) FROM t ORDER BY SeqNo"), Failure);
}

/// Whether a process other than this one finds a lock of a reader held on the database at `path`, where SQLite takes
/// it on Unix: on the 510 bytes two past the one at 1 GiB.
bool anotherProcessSeesAReader(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int file = ::open(name, O_RDONLY);
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000000 + 2;
        probe.l_len = 510;
        ::_exit(file >= 0 && ::fcntl(file, F_GETLK, &probe) == 0 && probe.l_type == F_RDLCK ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The header is looked at when a write-ahead log stands beside the file. A file of the process's own that is closed
// would let go of every lock that it holds on the database, and another program would take this one's reader for gone.
TEST_F(DatabaseTest, LookingAtTheHeaderBesideAWriteAheadLogKeepsTheLocksOfTheProcess)
{
    add(1);
    database.execute("PRAGMA journal_mode = WAL");
    add(2);
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);
    const Transaction reading(database, Transaction::Kind::Read);
    ASSERT_TRUE(anotherProcessSeesAReader(path));
    Database other(path);
    EXPECT_EQ(other.firstRow("SELECT count(*) AS n FROM t")->integer("n"), 2);
    EXPECT_TRUE(anotherProcessSeesAReader(path));
}

TEST_F(DatabaseTest, OpeningNeverCreates)
{
    EXPECT_THROW(Database(folder.filePath("missing.db")), Failure);
    EXPECT_FALSE(QFile::exists(folder.filePath("missing.db")));
    EXPECT_THROW(Database(""), Failure);
}

TEST(DateTimeTest, CountsDaysFromDayZeroAndRefusesWhatIsNoDate)
{
    EXPECT_EQ(DateTime().storageText(), "1899-12-30 00:00:00");
    EXPECT_EQ(kNoDate.storageText(), "1900-01-01 00:00:00");
    EXPECT_EQ(DateTime().addSecs(-1).storageText(), "1899-12-29 23:59:59");
    EXPECT_EQ(DateTime::fromDays(45356.5), dateOf("2024-03-05 12:00:00"));

    for (const char* text : {"", "2023-02-29", "2024-03-05 24:00:00", "2024-03-05 1x:00:00", "2024/03/05"})
        EXPECT_FALSE(DateTime::fromStorageText(QString(text))) << text;
    for (const double days : {std::nan(""), 1e18, -1e18})
        EXPECT_FALSE(DateTime::fromDays(days)) << days;
}

} // namespace
} // namespace kt410
