/*
 * Extends the small sample data to a fixed number of log headers, spread over many instruments.
 * For each instrument a LogWriter stores its events, its latest tests and one model each of a
 * snapshot and a leak check, and SQL then multiplies the models. The temporary table `wanted`
 * carries the number and date of each copy from repeatSpot() to copyRows(). All of this runs on
 * one connection and in one transaction, so the extension is committed as a whole or not at all.
 */
#include "foundation/schema.h"
#include "sample_data/log_writer.h"
#include "sample_data/sample_folder.h"

namespace kt410::sample {
namespace {

constexpr int kSmallInstrumentCount = 3;
constexpr int kEventsPerInstrument = 50;
// Not a multiple of 24, so each spot falls 11 hours later in the day than the one before.
constexpr int kHoursBetweenSpots = 35;

/// Adds a copy of a log's row, with these columns changed, for each row of the table `wanted`.
void copyRows(Database& database, const QString& table, const QString& logColumn, qint64 seqNo,
              const QHash<QString, QString>& changes)
{
    QStringList columns;
    QStringList values;
    // The columns are read from the table itself, so a new column is copied without a change here.
    // The values in `changes` are SQL expressions, not plain text. A column without one takes the
    // model's value.
    for (const Row& column : database.rows("SELECT name FROM pragma_table_info(?)", {table})) {
        columns += u'[' + column.text("name") + u']';
        values += changes.value(column.text("name"), "model." + columns.last());
    }
    // The join has no condition between the two tables, so one model row and 90 wanted rows give
    // 90 new rows.
    database.execute(QString("INSERT INTO %1 (%2) SELECT %3 FROM %1 AS model, wanted WHERE model.%4 = ?")
                         .arg(table, columns.join(u','), values.join(u','), logColumn),
                     {seqNo});
}

/// Repeats a snapshot or leak check at later times. Storing each by itself would take ten times as long.
void repeatSpot(Database& database, const LogRef& log, DateTime date, int copies, int hoursApart)
{
    // The table is shared by all calls and still holds the copies of the previous one.
    database.execute("DELETE FROM wanted");
    // If the next number is 500, three copies at 35 hours get the numbers 500 to 502 and dates 35,
    // 70 and 105 hours after the model. The recursion starts with row 1 in any case, so `copies`
    // has to be at least 1.
    database.execute("WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < ?) "
                     "INSERT INTO wanted SELECT ? + n - 1, n, datetime(?, (n * ?) || ' hours') FROM copy",
                     {copies, database.nextSeqNo("Log_head"), date, hoursApart});

    // Month and two-digit year, worked out for each row: a date in January 2022 gives "01/22".
    const QString folder = "strftime('%m/', wanted.date) || substr(wanted.date, 3, 2)";
    copyRows(database, "Log_head", "SeqNo", log.SeqNo,
             {{"SeqNo", "wanted.head"},
              {"LogNo", "wanted.n"},
              {"Dates", "wanted.date"},
              {"FolderID", folder},
              {"Names", "substr(model.Names, 1, 2) || strftime('%d%H%M%S', wanted.date)"}});
    // Uses the same `wanted.head` as the copied header, which ties each reading to its header.
    copyRows(database, log.Types == LogKind::LeakCheck ? "Leak" : "SnapShot", "RelNo", log.SeqNo,
             {{"SeqNo", "NULL"},
              {"RelNo", "wanted.head"},
              {"Dates", "wanted.date"},
              {"FolderID", folder},
              {"Gas1val", "wanted.n % 9"}});
}

void writeInstrument(LogWriter& writer, int number, int headers)
{
    writer.ids = {QString::asprintf("410L%04d", number), QString::asprintf("AREA-%02d", number % 20),
                  QString::asprintf("USER-%02d", number % 50)};
    const DateTime start = at(2022, 1, 3, 8).addSecs(number * 60);

    std::vector<EventItem> troubles;
    std::vector<PowerEventItem> switchings;
    for (int i = 0; i < kEventsPerInstrument; ++i) {
        troubles.push_back({0, start.addDays(14 * i + 1), GasValueCode::SensorFailure});
        switchings.push_back({i + 1, start.addDays(14 * i), i % 2 == 0});
    }
    writer.troubleEvents(troubles);
    writer.powerEvents(switchings);
    // The minus binds before the remainder, so the result is 0 or negative: number 125 gives a
    // date 5 days before now.
    writer.latestCalibration({writer.now().addDays(-number % 120), 47, 50});
    writer.latestBumpTest({writer.now().addDays(-number % 40), 48, 50});

    constexpr int kLeakEvery = 10;
    // The other two headers are the trouble and power events. The latest tests add none. With 102
    // headers there are 100 spots: 10 leak checks and 90 snapshots, the stored model being one of
    // each.
    const int spots = headers - 2;
    const int leaks = spots / kLeakEvery;
    repeatSpot(*writer.database, writer.snapShot(start, 1), start, spots - leaks - 1, kHoursBetweenSpots);
    // Leak checks are ten times rarer but also ten times further apart, so both kinds cover about
    // the same period.
    repeatSpot(*writer.database, writer.leakCheck(start, 4, 2), start, leaks - 1, kHoursBetweenSpots * kLeakEvery);
}

} // namespace

SampleLogs writeLargeSampleData(const RunState& run, RunServices& services)
{
    SampleLogs logs = writeSampleData(run, services);

    const auto connection = services.database.connection();
    Database& database = *connection;
    // A temporary table exists for its own connection only, so all the copying has to stay on this
    // one.
    database.execute("CREATE TEMP TABLE wanted (head INTEGER, n INTEGER, date TEXT)");
    Transaction transaction(database);
    LogWriter writer(run, services);
    // Makes the writer store through this connection, inside the open transaction.
    writer.database = &database;
    logs.longTrend = writer.intervalTrend(
        {.Dates = at(2024, 4, 20, 6), .Interval = 10, .values = wave(kLongTrendSamples, writer.gas, 9000, 45)});

    for (int number = kSmallInstrumentCount + 1; number <= kLargeInstrumentCount; ++number) {
        // Worked out anew for each instrument, so remainders are not lost: 10 headers for 3
        // instruments become 3, 3 and 4. It takes the highest SeqNo as the number of headers.
        const int headersLeft = kLargeHeaderCount - int(database.nextSeqNo("Log_head") - 1);
        writeInstrument(writer, number, headersLeft / (kLargeInstrumentCount - number + 1));
    }
    transaction.commit();
    return logs;
}

} // namespace kt410::sample
