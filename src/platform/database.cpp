#include "platform/database.h"

#include "platform/cause_wording.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include <csignal>

#include <sqlite3.h>
#include <sys/stat.h>

namespace kt410 {

double shortestDecimal(float value)
{
    char text[32];
    const char* end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    double result = value;
    std::from_chars(text, end, result);
    return result;
}

SqlValue::SqlValue(double number)
{
    if (std::isfinite(number))
        mValue = number;
}

SqlValue SqlValue::fromStored(QVariant stored)
{
    SqlValue value;
    if (!stored.isNull())
        value.mValue = std::move(stored);
    return value;
}

int Row::indexOf(const QString& column) const
{
    const int index = mColumns->value(column, -1);
    return index >= 0 ? index : mColumns->value(column.toLower(), -1);
}

const QVariant& Row::at(const QString& column) const
{
    const int index = indexOf(column);
    if (index < 0)
        throw Failure("no such column: " + column);
    return mValues[index];
}

std::optional<double> Row::number(const QString& column) const
{
    const QVariant& stored = at(column);
    bool ok = false;
    const double result = stored.toDouble(&ok);
    return ok && !stored.isNull() ? std::optional(result) : std::nullopt;
}

QString Row::text(const QString& column, const QString& fallback) const
{
    const QVariant& stored = at(column);
    return stored.isNull() ? fallback : stored.toString();
}

qint64 Row::integer(const QString& column, qint64 fallback) const
{
    // An integer is taken as it is: through a double, one above 2^53 would come back as another.
    const QVariant& stored = at(column);
    if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
        return stored.toLongLong();
    // 2^63 itself is a double but no qint64: the bound excludes it.
    constexpr double kBound = 9223372036854775808.0;
    const auto real = number(column);
    return real && std::abs(*real) < kBound ? std::llround(*real) : fallback;
}

int Row::smallInteger(const QString& column, int fallback) const
{
    const qint64 stored = integer(column, fallback);
    return stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max() ? int(stored)
                                                                                                  : fallback;
}

float Row::single(const QString& column, float fallback) const
{
    const auto stored = number(column);
    return stored && std::abs(*stored) <= std::numeric_limits<float>::max() ? float(*stored) : fallback;
}

std::optional<DateTime> Row::dateIfAny(const QString& column) const
{
    return DateTime::fromStorageText(text(column));
}

namespace {

/// The armed step, and where the process stands.
struct StepCount {
    StopPoint stopAfter;
    std::unique_ptr<QFile> trace;
    std::function<void(StopPoint, const QString&)> onEach;
    bool telling = false;
    int transactions = 0;
    int statements = 0;
};

StepCount& stepCount()
{
    static StepCount count;
    return count;
}

/// A statement of the current transaction has run; `first` when it was its BEGIN.
void countStatement(const QString& text, bool first)
{
    StepCount& count = stepCount();
    if (first) {
        ++count.transactions;
        count.statements = 0;
    }
    ++count.statements;
    if (count.trace)
        count.trace->write(
            QString("%1:%2 %3\n").arg(count.transactions).arg(count.statements).arg(text.simplified()).toUtf8());
    if (count.onEach && !count.telling) {
        count.telling = true;
        const auto told = qScopeGuard([&] { count.telling = false; });
        // A copy, as the action may end the telling.
        const auto action = count.onEach;
        action({count.transactions, count.statements}, text);
    }
    if (count.transactions == count.stopAfter.transaction && count.statements == count.stopAfter.statement)
        ::raise(SIGKILL);
}

/// The files that SQLite makes beside a database and opens of its own accord.
constexpr const char* kSideFileSuffixes[] = {"-journal", "-wal", "-shm"};

/// Whether the header of the database `name` says that it keeps a write-ahead log: bytes 18 and 19, the versions of
/// the format that write and read it, are 2. A file too short to say keeps none; nothing when it cannot be read. It is
/// read through SQLite's own layer over the files: closing a file of one's own would let go of every lock that the
/// process holds on it, a connection's too, and SQLite closes its file only once no connection holds any.
std::optional<bool> keepsWriteAheadLog(const QByteArray& name)
{
    constexpr qint64 kHeaderLength = 20;
    sqlite3_vfs* const files = sqlite3_vfs_find(nullptr);
    if (!files)
        return std::nullopt;
    const std::unique_ptr<void, void (*)(void*)> memory(sqlite3_malloc(files->szOsFile), sqlite3_free);
    if (!memory)
        return std::nullopt;
    std::memset(memory.get(), 0, size_t(files->szOsFile));
    auto* const file = static_cast<sqlite3_file*>(memory.get());
    const int opened = files->xOpen(files, name.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, nullptr);
    const auto closed = qScopeGuard([file] {
        if (file->pMethods)
            file->pMethods->xClose(file);
    });
    if (opened != SQLITE_OK)
        return std::nullopt;
    unsigned char header[kHeaderLength] = {};
    const int read = file->pMethods->xRead(file, header, kHeaderLength, 0);
    if (read == SQLITE_IOERR_SHORT_READ)
        return false;
    if (read != SQLITE_OK)
        return std::nullopt;
    return header[18] == 2 && header[19] == 2;
}

/// `name` is the database's as SQLite resolved it, `database` as the caller named it.
void refuseOddSideFiles(const QByteArray& name, const QString& database)
{
    struct stat status = {};
    for (const char* suffix : kSideFileSuffixes) {
        const QByteArray sideFile = name + suffix;
        if (::lstat(sideFile, &status) == 0) {
            if (const auto reason = refusalOf(status.st_mode))
                throw FileWriteRefused(QFile::decodeName(sideFile), *reason);
        }
    }
    // SQLite opens a write-ahead log that it finds beside a database in rollback mode, as if that database kept it, and
    // takes its pages for the database's: those of another database would overlay this one's and be written into it.
    // Only a database that keeps a log can tell its own. What is beside a database that is not there waits for it.
    const QByteArray log = name + "-wal";
    if (::lstat(log, &status) == 0 && status.st_size > 0 && keepsWriteAheadLog(name) == false)
        throw Failure(causeWording().foreignLog(QFile::decodeName(log), database));
}

} // namespace

void stopDeadAfter(StopPoint step)
{
    StepCount& count = stepCount();
    count.stopAfter = step;
    count.transactions = count.statements = 0;
}

void traceStatements(const QString& path)
{
    auto trace = std::make_unique<QFile>(path);
    // Unbuffered, so that a line is in the file before the stop that it may precede.
    if (!path.isEmpty() && trace->open(QIODevice::Append | QIODevice::Unbuffered))
        stepCount().trace = std::move(trace);
}

void onEachStatement(std::function<void(StopPoint step, const QString& text)> action)
{
    stepCount().onEach = std::move(action);
}

struct Database::Connection {
    explicit Connection(QString file) : path(std::move(file))
    {
        static std::atomic<quint64> count;
        name = "kt410-" + QString::number(++count);
        sql = QSqlDatabase::addDatabase("QSQLITE", name);
    }

    ~Connection()
    {
        idle.clear();
        sql.close();
        sql = {};
        QSqlDatabase::removeDatabase(name);
    }

    [[noreturn]] void fail(const QSqlError& error) const { throw Failure(path, causeOf(error)); }

    /// SQLite's code and words for the error, which the texts word for the user. The driver passes on the primary
    /// code at least; SQLite itself still holds the extended one, and the errno of a failed read, write or open.
    SystemCause causeOf(const QSqlError& error) const
    {
        SystemCause cause{.source = SystemCause::Source::Sqlite,
                          .text = error.databaseText().isEmpty() ? error.text() : error.databaseText()};
        bool given = false;
        cause.code = error.nativeErrorCode().toInt(&given);
        sqlite3* const handle = connectionHandle();
        if (!handle)
            return cause;
        const int extended = sqlite3_extended_errcode(handle);
        if (!given || (extended & 0xff) == cause.code)
            cause.code = extended;
        const int primary = cause.code & 0xff;
        if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)
            cause.systemCode = sqlite3_system_errno(handle);
        return cause;
    }

    sqlite3* connectionHandle() const
    {
        const QVariant handle = sql.driver() ? sql.driver()->handle() : QVariant();
        return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                   ? *static_cast<sqlite3* const*>(handle.constData())
                   : nullptr;
    }

    /// Takes the prepared statement out of `idle` while it runs, so that the same text can be run inside its own walk.
    std::unique_ptr<QSqlQuery> start(const QString& text, const SqlValues& values)
    {
        refuseOddSideFiles();
        if (transactionLost)
            throw DatabaseRefused(path, DatabaseRefused::Reason::TransactionLost);
        std::unique_ptr<QSqlQuery> query = std::move(idle[text]);
        if (!query) {
            query = std::make_unique<QSqlQuery>(sql);
            query->setForwardOnly(true);
            if (!query->prepare(text))
                fail(query->lastError());
        }
        for (int i = 0; i < int(values.size()); ++i)
            query->bindValue(i, values[i].stored());
        if (!query->exec())
            fail(query->lastError());
        if (transactionDepth > 0)
            countStatement(text, false);
        return query;
    }

    /// A statement outside a transaction makes SQLite look for a journal left behind or a write-ahead log, and open it
    /// if there is one. A FIFO put there while the program runs would keep it waiting for ever, and another database's
    /// log would be played into this one, so the files are looked at again first.
    void refuseOddSideFiles() const
    {
        if (transactionDepth == 0)
            kt410::refuseOddSideFiles(sideFiles, path);
    }

    void finish(const QString& text, std::unique_ptr<QSqlQuery> query)
    {
        query->finish();
        idle[text] = std::move(query);
    }

    QString path;
    /// The database's name as SQLite resolved it when it opened the file, after which it names the side files.
    QByteArray sideFiles;
    QString name;
    QSqlDatabase sql;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> idle;
    /// Runs `after` of the watch once the connection is outside any transaction.
    void afterOwnChange() const
    {
        if (transactionDepth == 0 && watch.after)
            watch.after();
    }

    int transactionDepth = 0;
    WriteWatch watch;
    /// SQLite answers some errors (disk full, I/O) by rolling back the whole transaction. Statements after that would
    /// commit one by one, so they are refused until the outermost Transaction has gone.
    bool transactionLost = false;
};

DatabaseRefused::DatabaseRefused(const QString& path, Reason reason, const QString& table)
    : Failure(path, causeWording().databaseRefusal(reason, table)), path(path), reason(reason), table(table)
{
}

QString resolvedDatabasePath(const QString& path)
{
    constexpr int kMostLinks = 40;
    QFileInfo file(QFileInfo(path).absoluteFilePath());
    for (int link = 0; link < kMostLinks && file.isSymLink(); ++link)
        file = QFileInfo(file.symLinkTarget());
    if (const QString resolved = file.canonicalFilePath(); !resolved.isEmpty())
        return resolved;
    if (const QString folder = file.absoluteDir().canonicalPath(); !folder.isEmpty())
        return joinPath(folder, file.fileName());
    return file.absoluteFilePath();
}

void refuseOddDatabaseFiles(const QString& path)
{
    struct stat status = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name, &status) == 0) {
        if (const auto reason = refusalOf(status.st_mode))
            throw FileWriteRefused(path, *reason);
    } else if (errno == ELOOP) {
        // Links that lead round in a loop name no missing file that a database could be made in.
        throw Failure(path, systemError(ELOOP));
    }
    refuseOddSideFiles(QFile::encodeName(resolvedDatabasePath(path)), path);
}

Database::Database(const QString& path) : mConnection(std::make_unique<Connection>(path))
{
    // SQLite would take an empty name for a temporary database, and what is stored there is lost.
    if (path.isEmpty())
        throw Failure("no database path");
    // Looked at right before SQLite opens them, though something may still take a name in between.
    refuseOddDatabaseFiles(path);
    mConnection->sideFiles = QFile::encodeName(resolvedDatabasePath(path));
    QSqlDatabase& sql = mConnection->sql;
    sql.setConnectOptions("QSQLITE_OPEN_URI");
    sql.setDatabaseName("file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?mode=rw");
    if (!sql.open())
        mConnection->fail(sql.lastError());
    execute("PRAGMA synchronous = FULL");
    // Dirty pages stay in memory until the COMMIT, however many: the file is then as the transaction found it right
    // up to its COMMIT, and a look at it just before tells any other writer's change from the connection's own.
    execute("PRAGMA cache_spill = OFF");
}

Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

const QString& Database::path() const
{
    return mConnection->path;
}

int Database::execute(const QString& sql, const SqlValues& values)
{
    const bool outside = mConnection->transactionDepth == 0;
    if (outside && mConnection->watch.before)
        mConnection->watch.before();
    const auto told = qScopeGuard([&] {
        if (outside)
            mConnection->afterOwnChange();
    });
    auto query = mConnection->start(sql, values);
    const int changed = query->numRowsAffected();
    mConnection->finish(sql, std::move(query));
    return changed;
}

void Database::insert(const QString& table, const SqlFields& fields)
{
    QString columns;
    SqlValues values;
    values.reserve(fields.size());
    for (const auto& [column, value] : fields) {
        columns += values.empty() ? u"[" : u",[";
        columns += column;
        columns += u']';
        values.push_back(value);
    }
    const QString marks = QString("?,").repeated(qsizetype(values.size())).chopped(1);
    // A trigger or a conflict clause can drop the row without an error, and then the caller would count it stored.
    if (execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values) == 0)
        throw DatabaseRefused(path(), DatabaseRefused::Reason::RowNotAdded, table);
}

void Database::walk(const QString& sql, const SqlValues& values, const std::function<bool(const Row&)>& visit)
{
    auto query = mConnection->start(sql, values);
    Row row;
    while (query->next()) {
        if (!row.mColumns) {
            const QSqlRecord record = query->record();
            auto columns = std::make_shared<QHash<QString, int>>();
            for (int i = record.count() - 1; i >= 0; --i) {
                columns->insert(record.fieldName(i), i);
                columns->insert(record.fieldName(i).toLower(), i);
            }
            row.mColumns = std::move(columns);
            row.mValues.resize(record.count());
        }
        for (int i = 0; i < int(row.mValues.size()); ++i)
            row.mValues[i] = query->value(i);
        if (!visit(row))
            break;
    }
    // A damaged page ends next() just as the last row does.
    if (query->lastError().isValid())
        mConnection->fail(query->lastError());
    mConnection->finish(sql, std::move(query));
}

void Database::forEachRow(const QString& sql, const SqlValues& values, const std::function<void(const Row&)>& visit)
{
    walk(sql, values, [&](const Row& row) {
        visit(row);
        return true;
    });
}

std::vector<Row> Database::rows(const QString& sql, const SqlValues& values)
{
    std::vector<Row> result;
    forEachRow(sql, values, [&](const Row& row) { result.push_back(row); });
    return result;
}

std::optional<Row> Database::firstRow(const QString& sql, const SqlValues& values)
{
    std::optional<Row> result;
    walk(sql, values, [&](const Row& row) {
        result = row;
        return false;
    });
    return result;
}

bool Database::hasTable(const QString& table)
{
    return firstRow("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table})
        .has_value();
}

qint64 Database::nextSeqNo(const QString& table)
{
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    const qint64 largest = firstRow("SELECT ifnull(max(SeqNo), 0) AS n FROM " + table).value().integer("n", kLargest);
    if (largest >= kLargest)
        throw DatabaseRefused(path(), DatabaseRefused::Reason::NoKeyLeft, table);
    return largest + 1;
}

qint64 Database::dataVersion()
{
    mConnection->refuseOddSideFiles();
    QSqlQuery query(mConnection->sql);
    if (!query.exec("PRAGMA data_version") || !query.next())
        mConnection->fail(query.lastError());
    return query.value(0).toLongLong();
}

bool Database::inTransaction() const
{
    return mConnection->transactionDepth > 0;
}

void Database::watchWrites(WriteWatch watch)
{
    mConnection->watch = std::move(watch);
}

Transaction::Transaction(Database& database, Kind kind)
    : mDatabase(database), mKind(kind), mNested(database.mConnection->transactionDepth > 0)
{
    if (mNested) {
        mDatabase.execute("SAVEPOINT nested");
    } else if (kind == Kind::Read) {
        beginRead();
    } else {
        mDatabase.execute("BEGIN IMMEDIATE");
        countStatement("BEGIN IMMEDIATE", true);
    }
    ++mDatabase.mConnection->transactionDepth;
}

/// A deferred BEGIN takes no lock: the first read takes the reader's lock, which SQLite then keeps until the end. It is
/// taken here, and only then is the watch told, so that the file that the watch looks at is the state that every
/// read of the transaction sees, and no change made by another between the look and the first read goes unseen.
void Transaction::beginRead()
{
    Database::Connection& connection = *mDatabase.mConnection;
    const auto run = [&](const QString& text) { connection.finish(text, connection.start(text, {})); };
    run("BEGIN DEFERRED");
    countStatement("BEGIN DEFERRED", true);
    try {
        run("PRAGMA schema_version");
        countStatement("PRAGMA schema_version", false);
        if (connection.watch.beforeRead)
            connection.watch.beforeRead();
    } catch (const Failure&) {
        try {
            run("ROLLBACK");
        } catch (const Failure&) {
            // Nothing is left to roll back when SQLite has ended the transaction itself.
        }
        throw;
    }
}

Transaction::~Transaction()
{
    if (!mOpen)
        return;
    bool& lost = mDatabase.mConnection->transactionLost;
    try {
        if (mNested) {
            mDatabase.execute("ROLLBACK TO nested");
            mDatabase.execute("RELEASE nested");
        } else {
            lost = false;
            mDatabase.execute("ROLLBACK");
        }
    } catch (const Failure&) {
        lost = mNested;
    }
    finish();
}

void Transaction::commit()
{
    if (!mNested && mKind == Kind::Write && mDatabase.mConnection->watch.beforeCommit)
        mDatabase.mConnection->watch.beforeCommit();
    mDatabase.execute(mNested ? "RELEASE nested" : "COMMIT");
    finish();
}

void Transaction::finish()
{
    mOpen = false;
    --mDatabase.mConnection->transactionDepth;
    // After a read, noting the file as this connection's own would take a change that another made for one.
    if (mNested || mKind == Kind::Write)
        mDatabase.mConnection->afterOwnChange();
}

} // namespace kt410
