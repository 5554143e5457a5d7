// Faults at every step of an automatic run. Whatever strikes, and wherever, the database stays whole, the logger
// keeps its logs until every one of them is committed, and once the fault is gone the next run leaves each log in the
// database exactly once.

#include "main_window_fixture.h"

#include "platform/files.h"
#include "sample_data/image_builder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include <csignal>
#include <cstdio>

#include <sqlite3.h>

namespace kt410 {
namespace {

using testing::IsEmpty;

/// The columns that the database fills in by itself, and those that hold the time of a download.
const QStringList kGivenColumns = {"SeqNo", "RelNo", "WriteDates", "Log_head.Dates", "Log_head.Last"};

QStringList tablesOf(Database& database)
{
    QStringList tables;
    database.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {},
                        [&](const Row& row) { tables += row.text("name"); });
    return tables;
}

QStringList columnsOf(Database& database, const QString& table)
{
    QStringList columns;
    database.forEachRow("SELECT name FROM pragma_table_info(?)", {table},
                        [&](const Row& row) { columns += row.text("name"); });
    return columns;
}

/// An SQL expression that gives a row's own values as one text, "Column=value" for each that is not Null.
QString valuesOf(Database& database, const QString& table, const QString& alias)
{
    QStringList values;
    for (const QString& column : columnsOf(database, table)) {
        if (!kGivenColumns.contains(column, Qt::CaseInsensitive) &&
            !kGivenColumns.contains(table + '.' + column, Qt::CaseInsensitive))
            values += QString("coalesce('%2=' || quote(%1.%2) || ' ', '')").arg(alias, column);
    }
    return values.isEmpty() ? "''" : values.join(" || ");
}

/// The tables whose rows are the items of a log, under a Log_head.
QStringList itemTablesOf(Database& database)
{
    QStringList items;
    for (const QString& table : tablesOf(database)) {
        if (columnsOf(database, table).contains("RelNo", Qt::CaseInsensitive))
            items += table;
    }
    return items;
}

/// Every row of the database, sorted, with an item's header in place of the number that points to it. Two databases
/// with the same content hold the same logs, each of them as often.
QStringList contentOf(const QString& path)
{
    Database database(path);
    const QString head = valuesOf(database, "Log_head", "h");
    QStringList lines;
    for (const QString& table : tablesOf(database)) {
        const QString own = valuesOf(database, table, "i");
        const QString sql = columnsOf(database, table).contains("RelNo", Qt::CaseInsensitive)
                                ? QString("SELECT (%1) || ' / ' || (%2) AS line FROM %3 AS i "
                                          "LEFT JOIN Log_head AS h ON h.SeqNo = i.RelNo")
                                      .arg(head, own, table)
                                : QString("SELECT %1 AS line FROM %2 AS i").arg(own, table);
        database.forEachRow(sql, {}, [&](const Row& row) { lines += table + ": " + row.text("line"); });
    }
    lines.sort();
    return lines;
}

/// The lines that one content lacks or has in excess of the other.
QStringList differences(const QStringList& expected, const std::optional<QStringList>& actual)
{
    if (!actual)
        return {"nothing"};
    QStringList differing;
    std::ranges::set_difference(expected, *actual, std::back_inserter(differing));
    for (QString& line : differing)
        line.prepend("missing ");
    QStringList extra;
    std::ranges::set_difference(*actual, expected, std::back_inserter(extra));
    for (const QString& line : extra)
        differing += "extra " + line;
    return differing;
}

/// What is wrong with the file as an SQLite database, and every item without its header or header without items.
QStringList damageIn(const QString& path)
{
    Database database(path);
    QStringList damage;
    for (const Row& row : database.rows("PRAGMA integrity_check")) {
        if (row.text("integrity_check") != "ok")
            damage += row.text("integrity_check");
    }
    QStringList hasItems;
    for (const QString& table : itemTablesOf(database)) {
        const int orphans =
            database
                .firstRow("SELECT count(*) AS n FROM " + table + " WHERE RelNo NOT IN (SELECT SeqNo FROM Log_head)")
                ->integer("n");
        if (orphans > 0)
            damage += QString("%1 items of %2 without a header").arg(orphans).arg(table);
        hasItems += QString("SeqNo IN (SELECT RelNo FROM %1)").arg(table);
    }
    for (const Row& row : database.rows("SELECT SeqNo, Types FROM Log_head WHERE NOT (" + hasItems.join(" OR ") + ")"))
        damage += QString("header %1 of type %2 without items").arg(row.text("SeqNo"), row.text("Types"));
    return damage;
}

/// One request of a run: the nth with this very text, since the instrument came.
struct Step {
    QString request;
    int nth = 1;
    int index = 0; ///< its place among all requests of a clean run
};

void PrintTo(const Step& step, std::ostream* out)
{
    *out << step.request.toStdString() << " #" << step.nth;
}

/// The main window in automatic mode, with download and data removal on, and an instrument with six days of logs.
struct FaultRig : MainWindowRig {
    explicit FaultRig(bool dumpList)
    {
        simulator.instrument.memory = sample::realisticImage();
        settings.gAutoLoadMode = settings.gAutoDataRemoval = true;
        run.gDumpListMode = dumpList;
    }

    QStringList verdicts() const { return screenLog().filter("KT-410 Automatic Download "); }
    bool lastRunCompleted() const { return verdicts().value(verdicts().size() - 1).endsWith("Complete."); }
    void waitForRuns(int count)
    {
        ASSERT_TRUE(waitFor([&] { return verdicts().size() >= count; })) << screenLog().join('\n').toStdString();
    }

    /// Does something once, just before the instrument gets the request of a step.
    void atStep(const Step& step, std::function<void()> action)
    {
        // The simulator calls a copy of the hook, so the count lives outside it.
        simulator.onRequest = [=, this, seen = std::make_shared<int>(0)](const QString& request) {
            if (request == step.request && ++*seen == step.nth) {
                simulator.onRequest = nullptr;
                struck = true;
                action();
            }
        };
    }

    bool struck = false;

    void putAsideStampedCopies()
    {
        QDir folder(run.gProgramFolder);
        makeFolder(folder.filePath("earlier"));
        for (const QString& name : folder.entryList({"*.dat2*", "*.DAT2*"}, QDir::AllEntries | QDir::NoDotAndDotDot))
            renameFile(folder.filePath(name), folder.filePath("earlier/" + name));
    }

    /// The database's content when the instrument was asked to clear its memory, if it was.
    std::optional<QStringList> contentAtClear;
    void watchTheClear()
    {
        simulator.onCarriedOut = [this](const QString& request) {
            if (request == "XC,W,")
                contentAtClear = contentOf(services.database.path());
        };
    }
};

/// The requests of a clean run, and what it stores.
struct CleanRun {
    QStringList requests;
    QStringList content;
};

const CleanRun& cleanRun(bool dumpList)
{
    static std::map<bool, CleanRun> runs;
    if (!runs.contains(dumpList)) {
        FaultRig rig(dumpList);
        rig.open();
        rig.waitForRuns(1);
        EXPECT_TRUE(rig.lastRunCompleted()) << rig.screenLog().join('\n').toStdString();
        EXPECT_THAT(damageIn(rig.services.database.path()), IsEmpty());
        runs[dumpList] = {rig.simulator.requests, contentOf(rig.services.database.path())};
    }
    return runs[dumpList];
}

/// Steps across a whole run: every request but the connection polls, and of each numbered series (the ID lists, the
/// memory blocks) the first two, every 256th and the last two.
std::vector<Step> stepsAcross(const QStringList& requests)
{
    constexpr int kSpacing = 256;
    static const QRegularExpression numbered("^(..,R,)\\d{4},$");
    const auto seriesOf = [&](const QString& request) { return numbered.match(request).captured(1); };
    std::vector<Step> steps;
    QHash<QString, int> seen;
    QHash<QString, int> members;
    for (int index = 0; index < requests.size(); ++index) {
        const QString& request = requests[index];
        const int nth = ++seen[request];
        if (request.startsWith("MD,R,"))
            continue;
        if (const QString series = seriesOf(request); !series.isEmpty()) {
            const int member = members[series]++;
            const bool nearTheEnd = seriesOf(requests.value(index + 2)) != series;
            if (member >= 2 && member % kSpacing != 0 && !nearTheEnd)
                continue;
        }
        steps.push_back({request, nth, index});
    }
    return steps;
}

/// A fault that strikes at one step of the first run, and is gone before the next.
struct RunFault {
    const char* name;
    bool dumpList;
    void (*strike)(FaultRig&);
    void (*remove)(FaultRig&);
    bool cutsTheLine = false;
    /// It harms only the image file, which the logs are no longer read from once the transfer has written it.
    bool onlyTheImageFile = false;
};

/// Inserts into the tables of a log's items fail, so that a log would be cut in half unless its header goes too.
void refuseItems(FaultRig& rig)
{
    Database database(rig.services.database.path());
    for (const QString& table : itemTablesOf(database))
        database.execute(
            QString("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(table));
}

void acceptItems(FaultRig& rig)
{
    Database database(rig.services.database.path());
    for (const QString& table : itemTablesOf(database))
        database.execute(QString("DROP TRIGGER refuse_%1").arg(table));
}

std::optional<ScopedFileSizeLimit> fullDisk;

const RunFault kFaults[] = {
    {"LineCut", true, [](FaultRig& rig) { rig.simulator.vanish(); }, [](FaultRig& rig) { rig.simulator.comeBack(); },
     true},
    {"InsertsRefused", false, refuseItems, acceptItems},
    {"DiskFull", true, [](FaultRig&) { fullDisk.emplace(0); }, [](FaultRig&) { fullDisk.reset(); }},
    {"ImageNotWritable", true,
     [](FaultRig& rig) {
         removeFile(rig.path(kImageFileName));
         makeFolder(rig.path(kImageFileName));
     },
     [](FaultRig& rig) { QDir(rig.path(kImageFileName)).removeRecursively(); }, false, true},
};

void PrintTo(const RunFault& fault, std::ostream* out)
{
    *out << fault.name;
}

struct FaultAtEachStep : testing::TestWithParam<RunFault> {};

TEST_P(FaultAtEachStep, KeepsTheDatabaseWholeAndTheLoggerFullUntilTheNextRunStoresEveryLogOnce)
{
    const RunFault& fault = GetParam();
    const CleanRun& clean = cleanRun(fault.dumpList);
    ASSERT_FALSE(HasFailure());
    // The logs are stored after the serial number has been read again at the end of the transfer. A fault in the
    // image file can keep them from it only until the file has been written, after the last block.
    const int storeIndex =
        fault.onlyTheImageFile
            ? int(clean.requests.lastIndexOf(QString("MB,R,%1,").arg(kLastLogBlock, 4, 10, QChar('0'))))
            : int(clean.requests.indexOf("IN,R,", clean.requests.indexOf("IN,R,") + 1));
    const int clearIndex = int(clean.requests.indexOf("XC,W,"));
    ASSERT_GT(clearIndex, storeIndex);
    ASSERT_GT(storeIndex, 0);

    for (const Step& step : stepsAcross(clean.requests)) {
        SCOPED_TRACE(testing::PrintToString(step));
        FaultRig rig(fault.dumpList);
        rig.watchTheClear();
        rig.atStep(step, [&] { fault.strike(rig); });
        rig.open();
        rig.waitForRuns(1);
        fault.remove(rig);

        const bool cleared = rig.simulator.instrument.clearCount > 0;
        EXPECT_TRUE(rig.struck);
        EXPECT_THAT(damageIn(rig.services.database.path()), IsEmpty());
        if (step.index <= storeIndex) {
            EXPECT_FALSE(cleared) << "cleared although the fault struck before the logs were stored";
        }
        if (cleared) {
            EXPECT_THAT(differences(clean.content, rig.contentAtClear), IsEmpty()) << "cleared too early";
        }
        if (rig.lastRunCompleted()) {
            EXPECT_TRUE(cleared) << "a run that did not clear the logger was reported complete";
        }
        if (fault.cutsTheLine) {
            EXPECT_EQ(cleared, step.index > clearIndex);
        }

        // Both runs start within one second of the wall clock, and so would name their copies alike.
        rig.putAsideStampedCopies();
        rig.simulator.instrument.poweredOn = true;
        rig.waitForRuns(2);
        EXPECT_TRUE(rig.lastRunCompleted()) << rig.screenLog().join('\n').toStdString();
        EXPECT_THAT(damageIn(rig.services.database.path()), IsEmpty());
        EXPECT_THAT(differences(clean.content, contentOf(rig.services.database.path())), IsEmpty());
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, FaultAtEachStep, testing::ValuesIn(kFaults), testing::PrintToStringParamName());

/// Another program at the log database while the logs are stored: at the first insert of items into `table`, when
/// the transaction that stores them is open and its journal is there, or right after that transaction's COMMIT.
struct ChangeWhileStoring {
    const char* name;
    const char* table;
    bool atCommit;
    /// `copy` is a copy of the database as it was before the run, with no logs in it.
    void (*change)(const QString& database, const QString& copy);
    /// The item table that the file at the path is left without.
    const char* lacking;
    /// The serial log's line that would tell the kind of those items stored.
    const char* finished;
    /// The file at the path is then the copy and nothing else: nothing was written into it.
    bool leavesTheCopyAsItWas = false;
    /// With the Complete Download button, and not by an automatic run.
    bool manual = false;
};

void PrintTo(const ChangeWhileStoring& change, std::ostream* out)
{
    *out << change.name;
}

void renameOver(const QString& database, const QString& copy)
{
    const QString other = copy + ".other";
    if (!QFile::copy(copy, other) || std::rename(QFile::encodeName(other), QFile::encodeName(database)) != 0)
        throw Failure(database, "not renamed over");
}

/// As cp does it: the same file, truncated and written again.
void copyInPlace(const QString& database, const QString& copy)
{
    QFile from(copy);
    QFile file(database);
    if (!from.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(from.readAll()) < 0)
        throw Failure(database, "not written over");
}

/// Every log with items in `table`, through a connection of another program's.
void takeAway(const QString& database, const QString& table)
{
    Database other(database);
    other.execute("DELETE FROM Log_head WHERE SeqNo IN (SELECT RelNo FROM " + table + ")");
    other.execute("DELETE FROM " + table);
}

const char kSnapShotsFinished[] = "Snap Shot finished";
const char kTroubleEventsFinished[] = "---Trouble Events Download Finished---";
const char kPowerEventsFinished[] = "---Power Events Download Finished---";

const ChangeWhileStoring kChangesWhileStoring[] = {
    {"RenamedOverAsTheLastKindIsStored", "Power_Event", false, renameOver, "Power_Event", kPowerEventsFinished, true},
    {"RenamedOverAsAnEarlierKindIsStored", "SnapShot", false, renameOver, "SnapShot", kSnapShotsFinished},
    {"CopiedOverInPlaceAsTheLastKindIsStored", "Power_Event", false, copyInPlace, "Power_Event", kPowerEventsFinished,
     true},
    {"CopiedOverInPlaceAsAnEarlierKindIsStoredInAManualDownload", "Trouble_Event", false, copyInPlace, "Trouble_Event",
     kTroubleEventsFinished, false, true},
    // Another connection's write, found by the read of the file afresh after the commit.
    {"ItsLogsTakenAwayByAnotherConnectionAfterItsCommit", "Power_Event", true,
     [](const QString& database, const QString&) { takeAway(database, "Power_Event"); }, "Power_Event",
     kPowerEventsFinished},
    // The snapshots were found after their own commit; only the read of all kinds after the last one finds them gone.
    {"AnEarlierKindTakenAwayBetweenTheKinds", "Trouble_Event", true,
     [](const QString& database, const QString&) { takeAway(database, "SnapShot"); }, "SnapShot", nullptr},
};

struct ChangedWhileStoring : testing::TestWithParam<ChangeWhileStoring> {};

TEST_P(ChangedWhileStoring, TheKindIsNotToldStoredTheRunFailsAndTheLoggerKeepsItsLogs)
{
    const ChangeWhileStoring& change = GetParam();
    FaultRig rig(false);
    rig.settings.gAutoLoadMode = !change.manual;
    const QString database = rig.services.database.path();
    const QString copy = rig.path("before.mdb");
    ASSERT_TRUE(QFile::copy(database, copy));

    const QString items = QString("INSERT INTO ") + change.table;
    int transaction = 0;
    bool journalWasThere = false;
    onEachStatement([&](StopPoint step, const QString& text) {
        if (transaction == 0 && text.startsWith(items))
            transaction = step.transaction;
        if (step.transaction != transaction || text.startsWith("COMMIT") != change.atCommit)
            return;
        onEachStatement({});
        journalWasThere = QFileInfo::exists(database + "-journal");
        change.change(database, copy);
    });
    const auto ended = qScopeGuard([] { onEachStatement({}); });
    if (change.manual) {
        rig.openConnected();
        rig.press(DownloadCommand::Complete);
        screenshot(rig.window.get(), QString("download-changed-while-storing-") + change.name);
    } else {
        rig.open();
        rig.waitForRuns(1);
        EXPECT_FALSE(rig.lastRunCompleted());
    }

    ASSERT_NE(transaction, 0) << "nothing was stored in " << change.table;
    EXPECT_EQ(journalWasThere, !change.atCommit);
    EXPECT_EQ(rig.simulator.instrument.clearCount, 0);
    const QString words = GetResString(Text::DatabaseChangedWhileStoring, database);
    EXPECT_FALSE(rig.screenLog().filter(words).isEmpty()) << rig.screenLog().join('\n').toStdString();
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr(words.toStdString()));
    if (change.finished) {
        EXPECT_THAT(rig.serialLog().toStdString(), testing::Not(testing::HasSubstr(change.finished)));
    }
    EXPECT_THAT(damageIn(database), IsEmpty());
    EXPECT_EQ(Database(database).firstRow(QString("SELECT count(*) AS n FROM ") + change.lacking)->integer("n"), 0);
    if (change.leavesTheCopyAsItWas) {
        EXPECT_TRUE(contentOf(copy) == contentOf(database)) << "the file put there was written into";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ChangedWhileStoring, testing::ValuesIn(kChangesWhileStoring),
                         testing::PrintToStringParamName());

/// The read of the log database afresh after a COMMIT, which tells whether the logs are in the file, cannot be made:
/// right after the COMMIT of the items of `table`, another program takes the file's lock until the kind has been told
/// failed, or changes a table that the read of all kinds after the last one needs.
struct UncheckedStore {
    const char* name;
    const char* table;
    const char* language;
    /// The change, or none for the lock.
    void (*change)(const QString& database);
    /// The cause, without the file's name, in the user's language.
    QString (*cause)();
    /// The table whose items were stored all the same.
    const char* stored;
    bool manual = false;
};

void PrintTo(const UncheckedStore& store, std::ostream* out)
{
    *out << store.name;
}

const UncheckedStore kUncheckedStores[] = {
    {"LockedForTheReadAfterAnEarlierKind", "SnapShot", "en_US", nullptr, [] { return GetResString(Text::CauseInUse); },
     "SnapShot"},
    {"LockedForTheReadAfterTheLastKindInAManualDownloadInJapanese", "Power_Event", "ja_JP", nullptr,
     [] { return GetResString(Text::CauseInUse); }, "Power_Event", true},
    // The snapshots were found after their own commit; only the read of all kinds after the last one needs the column.
    {"ATableChangedForTheReadAfterTheLastKind", "Trouble_Event", "en_US",
     [](const QString& database) { Database(database).execute("ALTER TABLE SnapShot RENAME COLUMN RelNo TO Owner"); },
     [] { return GetResString(Text::CauseUnexpectedContent, SQLITE_ERROR); }, "SnapShot"},
};

struct StoreNotChecked : testing::TestWithParam<UncheckedStore> {};

TEST_P(StoreNotChecked, TheKindIsNotToldStoredNorItsLogsMissingAndTheLoggerKeepsThem)
{
    const UncheckedStore& store = GetParam();
    const ScopedLocale locale(store.language);
    FaultRig rig(false);
    rig.settings.gAutoLoadMode = !store.manual;
    const QString database = rig.services.database.path();
    Database holder(database);
    bool holding = false;

    const QString items = QString("INSERT INTO ") + store.table;
    int transaction = 0;
    onEachStatement([&](StopPoint step, const QString& text) {
        if (transaction == 0 && text.startsWith(items))
            transaction = step.transaction;
        if (step.transaction != transaction || !text.startsWith("COMMIT"))
            return;
        onEachStatement({});
        if (store.change) {
            store.change(database);
        } else {
            holder.execute("BEGIN EXCLUSIVE");
            holding = true;
        }
    });
    const auto ended = qScopeGuard([] { onEachStatement({}); });
    const QString notChecked = GetResString(Text::LogsNotChecked, "").trimmed();
    // The lock is let go once the kind has been told failed, before anything else reads the file.
    const auto letGoWhenTold = [&] {
        QObject::connect(&rig.window->session(), &InstrumentSession::AddLog, [&](const QString& text) {
            if (holding && text.contains(notChecked)) {
                holder.execute("ROLLBACK");
                holding = false;
            }
        });
    };
    if (store.manual) {
        rig.openConnected();
        letGoWhenTold();
        rig.press(DownloadCommand::Complete);
        screenshot(rig.window.get(), QString("download-not-checked-") + store.name);
    } else {
        rig.open();
        letGoWhenTold();
        rig.waitForRuns(1);
        EXPECT_FALSE(rig.lastRunCompleted());
    }

    ASSERT_NE(transaction, 0) << "nothing was stored in " << store.table;
    EXPECT_FALSE(holding);
    EXPECT_EQ(rig.simulator.instrument.clearCount, 0);
    const QString cause = database + ": " + store.cause();
    const std::string screen = rig.screenLog().join('\n').toStdString();
    const std::string serial = rig.serialLog().toStdString();
    EXPECT_THAT(screen, testing::HasSubstr(notChecked.toStdString()));
    EXPECT_THAT(screen, testing::HasSubstr(cause.toStdString()));
    EXPECT_THAT(serial, testing::HasSubstr(notChecked.toStdString()));
    // With SQLite's own words after the cause.
    EXPECT_THAT(serial, testing::HasSubstr((cause + " [").toStdString()));
    const std::string missing = GetResString(Text::DatabaseChangedWhileStoring, database).toStdString();
    EXPECT_THAT(screen, testing::Not(testing::HasSubstr(missing)));
    EXPECT_THAT(serial, testing::Not(testing::HasSubstr(missing)));
    EXPECT_GT(Database(database).firstRow(QString("SELECT count(*) AS n FROM ") + store.stored)->integer("n"), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, StoreNotChecked, testing::ValuesIn(kUncheckedStores), testing::PrintToStringParamName());

/// The real program, unattended in automatic mode with download, data removal and termination on. It runs in real
/// time, about twelve seconds a run. With `tracePath` it writes the statements of its transactions there.
struct UnattendedProgram {
    UnattendedProgram(Workspace& workspace, Simulator& simulator, StopPoint stop = {}, const QString& tracePath = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KT410_PORT", simulator.portPath());
        if (stop.transaction > 0)
            environment.insert("KT410_STOP_AFTER", QString("%1:%2").arg(stop.transaction).arg(stop.statement));
        if (!tracePath.isEmpty())
            environment.insert("KT410_TRACE_STATEMENTS", tracePath);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workspace.folder.path());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(PROGRAM_PATH, {"-D:logs"});
    }
    ~UnattendedProgram()
    {
        process.kill();
        process.waitForFinished();
    }
    bool running() const { return process.state() != QProcess::NotRunning; }

    QProcess process;
};

/// A workspace with the settings of the unattended run, and an instrument full of logs.
struct UnattendedRig {
    UnattendedRig()
    {
        simulator.instrument.memory = sample::realisticImage();
        writeFileAtomically(workspace.path(kSettingsFileName), "Auto Load Mode\tTRUE\tTRUE\tTRUE\nTimeout\t60\n");
    }
    QString databasePath() const { return workspace.path("logs/" + QString(kDatabaseFileName)); }
    QString tracePath() const { return workspace.path("statements.txt"); }

    Workspace workspace;
    SystemClock clock;
    Simulator simulator{clock};
};

/// A statement of the program's transactions, as its trace gives it.
struct Statement {
    StopPoint at;
    QString text;
};

std::vector<Statement> traceIn(const QString& path)
{
    std::vector<Statement> statements;
    static const QRegularExpression line("^(\\d+):(\\d+) (.*)$");
    for (const QString& text : QString::fromUtf8(readFile(path)).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            statements.push_back({{match.captured(1).toInt(), match.captured(2).toInt()}, match.captured(3)});
    }
    return statements;
}

/// "TRANSACTION:STATEMENT TEXT" of each statement, up to and with `last` when it is given.
QStringList linesOf(const std::vector<Statement>& statements, std::optional<StopPoint> last = std::nullopt)
{
    QStringList lines;
    for (const Statement& statement : statements) {
        lines += QString("%1:%2 %3").arg(statement.at.transaction).arg(statement.at.statement).arg(statement.text);
        if (last && statement.at.transaction == last->transaction && statement.at.statement == last->statement)
            break;
    }
    return lines;
}

/// The statements of an unattended run on a new database that nothing stops, as the program itself traces them. A
/// run that is killed repeats them up to its stop.
const std::vector<Statement>& tracedRun()
{
    static const std::vector<Statement> trace = [] {
        UnattendedRig rig;
        UnattendedProgram program(rig.workspace, rig.simulator, {}, rig.tracePath());
        const bool ended = rig.clock.waitFor([&] { return !program.running(); }, std::chrono::minutes(2));
        EXPECT_TRUE(ended && program.process.exitStatus() == QProcess::NormalExit && program.process.exitCode() == 0)
            << "the traced run failed";
        return traceIn(rig.tracePath());
    }();
    return trace;
}

/// One transaction of a trace, and the steps in it that a kill names.
class TracedTransaction {
public:
    /// The first transaction of the trace with a statement that begins with `statement`.
    TracedTransaction(const std::vector<Statement>& trace, const QString& statement)
    {
        const auto found =
            std::ranges::find_if(trace, [&](const Statement& s) { return s.text.startsWith(statement); });
        if (found == trace.end())
            throw std::runtime_error(("no transaction runs " + statement).toStdString());
        std::ranges::copy_if(trace, std::back_inserter(mStatements),
                             [&](const Statement& s) { return s.at.transaction == found->at.transaction; });
    }

    /// The step after which the `occurrence`th statement that begins with `statement` has run; throws when there is
    /// none, or when `next` is given and the statement that follows it does not begin with that.
    StopPoint after(const QString& statement, int occurrence = 1, const QString& next = {}) const
    {
        for (size_t i = 0; i < mStatements.size(); ++i) {
            if (!mStatements[i].text.startsWith(statement) || --occurrence > 0)
                continue;
            if (!next.isEmpty() && (i + 1 == mStatements.size() || !mStatements[i + 1].text.startsWith(next)))
                throw std::runtime_error(("what follows " + statement + " is not " + next).toStdString());
            return mStatements[i].at;
        }
        throw std::runtime_error(("too few of " + statement).toStdString());
    }

private:
    std::vector<Statement> mStatements;
};

/// Where the program dies: it kills itself right after the step that `after` finds in the traced run, whatever the
/// load. A kill past the end of its transaction would let the program run on, and the test fail.
struct Killing {
    const char* name;
    std::function<StopPoint(const std::vector<Statement>& trace)> after;
};

void PrintTo(const Killing& killing, std::ostream* out)
{
    *out << killing.name;
}

// A run on a new database stores the latest calibration, then the snapshots with the leak checks, the trouble events
// and the power events, each kind in one transaction and each log in a savepoint of it: the search for its header,
// the next key and the header, or the update of a header that is there already, and then its items.
const Killing kKillings[] = {
    {"AsItStartsToStore",
     [](const auto& trace) { return TracedTransaction(trace, "INSERT INTO cLatestHist").after("BEGIN"); }},
    {"WhileTheLatestCalibrationIsStored",
     [](const auto& trace) {
         return TracedTransaction(trace, "INSERT INTO cLatestHist").after("INSERT INTO cLatestHist", 1, "COMMIT");
     }},
    {"ShortlyAfterItStartsToStore",
     [](const auto& trace) { return TracedTransaction(trace, "INSERT INTO SnapShot").after("SAVEPOINT"); }},
    // Between the sixth snapshot's header and its reading, where only the transaction keeps a header without its
    // reading out.
    {"WhileTheSnapShotsAreStored",
     [](const auto& trace) {
         return TracedTransaction(trace, "INSERT INTO SnapShot")
             .after("INSERT INTO Log_head", 6, "INSERT INTO SnapShot");
     }},
    // In the second trouble record, whose header was brought up to date, between the search for its first event and
    // the event.
    {"WhileTheTroubleEventsAreStored",
     [](const auto& trace) {
         return TracedTransaction(trace, "INSERT INTO Trouble_Event")
             .after("SELECT 1 FROM Trouble_Event", 2, "INSERT INTO Trouble_Event");
     }},
    // Half-way, once the sixth power record is done but not yet committed.
    {"WhileThePowerEventsAreStored",
     [](const auto& trace) { return TracedTransaction(trace, "INSERT INTO Power_Event").after("RELEASE", 6); }},
};

struct KilledWhileStoring : testing::TestWithParam<Killing> {};

TEST_P(KilledWhileStoring, LeavesTheDatabaseWholeAndTheLoggerFullAndTheRestartStoresEveryLogOnce)
{
    const QStringList cleanContent = cleanRun(false).content;
    const std::vector<Statement>& trace = tracedRun();
    const StopPoint stop = GetParam().after(trace);
    UnattendedRig rig;
    const QString databasePath = rig.databasePath();
    {
        UnattendedProgram program(rig.workspace, rig.simulator, stop, rig.tracePath());
        ASSERT_TRUE(rig.clock.waitFor([&] { return !program.running(); }, std::chrono::minutes(2)));
        ASSERT_EQ(program.process.exitStatus(), QProcess::CrashExit) << "the program ended before it was killed";
        ASSERT_EQ(program.process.exitCode(), SIGKILL);
        // It went as the traced run did, up to the named step, and no further.
        EXPECT_EQ(linesOf(traceIn(rig.tracePath())), linesOf(trace, stop));
    }

    EXPECT_EQ(rig.simulator.instrument.clearCount, 0);
    EXPECT_THAT(damageIn(databasePath), IsEmpty());

    UnattendedProgram program(rig.workspace, rig.simulator);
    ASSERT_TRUE(rig.clock.waitFor([&] { return !program.running(); }, std::chrono::minutes(2)));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(rig.simulator.instrument.clearCount, 1);
    EXPECT_THAT(damageIn(databasePath), IsEmpty());
    EXPECT_THAT(differences(cleanContent, contentOf(databasePath)), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Each, KilledWhileStoring, testing::ValuesIn(kKillings), testing::PrintToStringParamName());

// The journal of a store that was killed, once its database has been taken away, holds pages of that database, which
// SQLite would play into a new one of that name.
TEST(KilledWhileStoringAndTheDatabaseTakenAway, TheNextStartMakesNoDatabaseAndLeavesTheJournalAsItIs)
{
    const StopPoint stop = kKillings[3].after(tracedRun());
    UnattendedRig rig;
    const QString databasePath = rig.databasePath();
    const QString journal = databasePath + "-journal";
    {
        UnattendedProgram program(rig.workspace, rig.simulator, stop);
        ASSERT_TRUE(rig.clock.waitFor([&] { return !program.running(); }, std::chrono::minutes(2)));
        ASSERT_EQ(program.process.exitCode(), SIGKILL);
    }
    const QByteArray left = readFile(journal, 1 << 26);
    ASSERT_FALSE(left.isEmpty());
    removeFile(databasePath);
    const std::optional<FileIdentity> before = fileIdentity(journal);
    const QString serialLogPath = rig.workspace.path(kSerialLogFileName);
    removeFile(serialLogPath);

    // Without the instrument: the window stands by once it has told what went wrong at the start, and then waits for
    // somebody to close the box.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", rig.workspace.folder.path());
    environment.insert("KT410_IRDA_PORT", "");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(rig.workspace.folder.path());
    program.start(PROGRAM_PATH, {"-D:logs"});
    const auto serialLog = [&] { return QString::fromUtf8(readFile(serialLogPath)); };
    EXPECT_TRUE(rig.clock.waitFor([&] { return QFileInfo::exists(serialLogPath) && serialLog().contains("Standby"); },
                                  std::chrono::milliseconds(kPatienceMs)));
    program.kill();
    program.waitForFinished();

    EXPECT_THAT(serialLog(), HasText(journal + " holds changes to a log database that were never finished"));
    EXPECT_FALSE(QFileInfo::exists(databasePath));
    EXPECT_EQ(fileIdentity(journal), before);
    EXPECT_EQ(readFile(journal, 1 << 26), left);
}

} // namespace
} // namespace kt410
