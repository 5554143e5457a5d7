#pragma once

#include "platform/date_time.h"
#include "platform/failure.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kt410 {

/// The double that has a Single's shortest decimal form: 0.1f gives 0.1, not 0.10000000149.
double shortestDecimal(float value);

/// A value in its stored form. A default one, and a number that is not finite, is Null.
class SqlValue {
public:
    SqlValue() = default;
    SqlValue(bool yes) : mValue(qint64(yes)) {}
    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T> SqlValue(T number) : mValue(qint64(number)) {}
    SqlValue(float number) : SqlValue(shortestDecimal(number)) {}
    SqlValue(double number);
    SqlValue(const QString& text) : mValue(text.isNull() ? QString("") : text) {}
    SqlValue(const char* text) : SqlValue(QString(text)) {}
    SqlValue(DateTime date) : mValue(date.storageText()) {}
    template <typename T>
    SqlValue(const std::optional<T>& value) : SqlValue(value ? SqlValue(*value) : SqlValue())
    {
    }
    static SqlValue fromStored(QVariant stored);

    bool isNull() const { return mValue.isNull(); }
    const QVariant& stored() const { return mValue; }
    friend bool operator==(const SqlValue&, const SqlValue&) = default;

private:
    QVariant mValue;
};

/// The values of a statement's "?" marks, in order. Match a value that may be Null with "column IS ?".
using SqlValues = std::vector<SqlValue>;
/// Column names with their values.
using SqlFields = std::vector<std::pair<QString, SqlValue>>;

/// One row of a result. Columns are named without regard to case; one that the result lacks throws Failure. A Null,
/// or a value that is not of the kind asked for, reads as the fallback.
class Row {
public:
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    bool isNull(const QString& column) const { return at(column).isNull(); }
    QString text(const QString& column, const QString& fallback = {}) const;
    /// 64 bits, as SQLite keeps them: item rows take SQLite's own keys, and those go past 2^31.
    qint64 integer(const QString& column, qint64 fallback = 0) const;
    /// A value that the program keeps in an int, such as a code, a flag or a number of decimals. One outside an int
    /// reads as the fallback.
    int smallInteger(const QString& column, int fallback = 0) const;
    float single(const QString& column, float fallback = 0) const;
    bool yesNo(const QString& column) const { return single(column) != 0; }
    DateTime date(const QString& column, DateTime fallback = {}) const { return dateIfAny(column).value_or(fallback); }
    std::optional<DateTime> dateIfAny(const QString& column) const;
    /// Exactly what is stored, to be bound again.
    SqlValue value(const QString& column) const { return SqlValue::fromStored(at(column)); }

private:
    friend class Database;
    int indexOf(const QString& column) const;
    const QVariant& at(const QString& column) const;
    std::optional<double> number(const QString& column) const;

    std::shared_ptr<const QHash<QString, int>> mColumns;
    std::vector<QVariant> mValues;
};

/// A step of the process's transactions on any database: its statement `statement` (the first is the BEGIN, the last
/// the COMMIT) of its transaction `transaction`, both counted from 1. Zero names none.
struct StopPoint {
    int transaction = 0;
    int statement = 0;
};

/// For tests of what a crash leaves behind: the process kills itself, with no cleanup at all, as soon as the statement
/// of that step has run. Only a test switch arms it; a program started without one never stops this way.
void stopDeadAfter(StopPoint step);

/// For tests that find a step by what it does: from now on every statement of the process's transactions is appended
/// to the file at `path` as a line "TRANSACTION:STATEMENT TEXT", numbered as a StopPoint counts, before the stop can
/// come. A test switch; nothing when `path` is empty, and a file that cannot be opened traces nothing.
void traceStatements(const QString& path);

/// For tests that do something at an exact step: from now on `action` runs right after each statement of the process's
/// transactions, with its step and text, before the stop can come; an empty one ends that. Statements that `action`
/// itself runs are not told to it. A test switch only.
void onEachStatement(std::function<void(StopPoint step, const QString& text)> action);

/// A statement that did not do its work though SQLite gave no error, or that was refused because an earlier error had
/// undone the transaction. Its cause is worded by the wording in force (causeWording()).
class DatabaseRefused : public Failure {
public:
    enum class Reason { RowNotAdded, TransactionLost, NoKeyLeft };

    DatabaseRefused(const QString& path, Reason reason, const QString& table = {});

    QString path;
    Reason reason;
    QString table; ///< where a row was not added or no key is left
};

/// The name under which SQLite opens the database at `path`: with every link on the way resolved, the last one too
/// when it leads nowhere. SQLite names the files that it keeps beside a database after it.
QString resolvedDatabasePath(const QString& path);

/// Throws FileWriteRefused, naming the file, when the database at `path`, or where its links lead, is anything but a
/// regular file, or when a file that SQLite keeps beside it (its rollback journal, or the log and index of WAL mode)
/// is anything but a regular file or is a link, which SQLite would not follow. What is missing is fine. SQLite would
/// wait for ever for a writer of a FIFO there, and write into a device there and then delete it. Links at `path` that
/// lead round in a loop throw Failure with the system's cause. It throws Failure, in the words of the cause wording in
/// force (foreignLog), when a write-ahead log that is not empty stands beside a database whose header says that it
/// keeps none, as one in rollback mode does, or that is too short to say: SQLite would play that log into the
/// database and then delete it, though it holds another database's changes. A rollback journal beside the database
/// cannot be told from one of its own, and is fine.
void refuseOddDatabaseFiles(const QString& path);

/// A connection to one SQLite file. Every member throws a Failure that names the file and the cause. Values are
/// always bound; table and column names must come from the program, never from data.
class Database {
public:
    /// Opens an existing file and never creates one. Throws as refuseOddDatabaseFiles() does, and then nothing has been
    /// opened; before each later statement outside a transaction it looks at the files beside the database again.
    explicit Database(const QString& path);
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    const QString& path() const;

    /// Returns the number of rows changed.
    int execute(const QString& sql, const SqlValues& values = {});
    /// Throws also when the row was not added.
    void insert(const QString& table, const SqlFields& fields);
    /// Streams the rows of a result; `visit` may use the connection.
    void forEachRow(const QString& sql, const SqlValues& values, const std::function<void(const Row&)>& visit);
    std::vector<Row> rows(const QString& sql, const SqlValues& values = {});
    std::optional<Row> firstRow(const QString& sql, const SqlValues& values = {});
    bool hasTable(const QString& table);
    /// The table's largest SeqNo + 1, or 1.
    qint64 nextSeqNo(const QString& table);

    /// SQLite's data_version of this connection, which changes whenever another connection has committed a change to
    /// the file. Asking is no statement of any transaction: it is neither counted nor traced, nor told to a watch.
    qint64 dataVersion();
    bool inTransaction() const;

    /// Told around what this connection itself may change in the file. `before` runs ahead of every statement that
    /// starts outside any transaction (a BEGIN among them), and `beforeRead` at the start of a read transaction once
    /// it holds the state of the file that it will read; either may refuse by throwing Failure. `beforeCommit` runs
    /// ahead of the COMMIT of the outermost write transaction and may refuse it the same way, and the Transaction then
    /// rolls back when it goes. `after` runs, and must not throw, once such a statement has run or the outermost
    /// transaction has ended, whether it failed or not; not after a read transaction, which changes nothing. A
    /// connection writes nothing into the file itself before the COMMIT (its cache never spills), so that until then
    /// the file is as it was when the transaction began.
    struct WriteWatch {
        std::function<void()> before;
        std::function<void()> beforeRead;
        std::function<void()> beforeCommit;
        std::function<void()> after;
    };
    void watchWrites(WriteWatch watch);

private:
    friend class Transaction;
    struct Connection;
    void walk(const QString& sql, const SqlValues& values, const std::function<bool(const Row&)>& visit);

    std::unique_ptr<Connection> mConnection;
};

/// Everything done until commit() is undone when the object goes without it. Inside another transaction it is a
/// savepoint, which lasts only if the outer one commits.
class Transaction {
public:
    enum class Kind {
        /// Takes the file's write lock at its start, so that no other connection writes until it ends.
        Write,
        /// Writes nothing, and takes only the lock of a reader: other connections may begin to write meanwhile, but
        /// none commits until it ends, so that every read from its start to its end sees one state of the file.
        Read,
    };

    explicit Transaction(Database& database, Kind kind = Kind::Write);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    void finish();

    void beginRead();

    Database& mDatabase;
    Kind mKind;
    bool mNested;
    bool mOpen = true;
};

} // namespace kt410
