/*
 * Maps a record's header to its row of Log_head and back. A HeaderRow copies what it needs from
 * the record, lets the caller adjust that copy, and then adds a new row or finds and refreshes a
 * running log. The SeqNo it returns is what the item rows carry as their RelNo, so the header has
 * to be stored before its items. insertItemIfNew() then adds those items without doubling the ones
 * already there.
 */
#include "records/header_row.h"

#include "foundation/dates.h"
#include "foundation/schema.h"
#include "foundation/texts.h"

namespace kt410 {
namespace {

// The placeholders are filled by position from identity(), so the two must change together.
// findDatedLog() appends two more conditions and their values at the end.
const QString kFindLog = QStringLiteral(
    "SELECT SeqNo FROM Log_head WHERE SerialNo = ? AND Types = ? AND StationID = ? AND UserID = ? AND Model = ?");

std::optional<qint64> seqNoOf(const std::optional<Row>& row)
{
    return row ? std::optional(row->integer("SeqNo")) : std::nullopt;
}

QString blankIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Builds the column names from the channel, so one function serves both gases. A Null number
// becomes NoData rather than 0, which could pass for a reading, and a Null Enable counts as
// enabled.
GasSlot readGasSlot(const Row& row, int channel)
{
    const auto column = [channel](const char* item) { return gasColumn(channel, item); };
    const auto single = [&](const char* item) { return row.single(column(item), GasValueCode::NoData); };
    return {.Name = row.text(column("Name")),
            .Full = single("Full"),
            .Desit = single("Desit"),
            .Point = row.smallInteger(column("Point"), GasValueCode::NoData),
            .Unit = row.text(column("Unit")),
            .Max = single("Max"),
            .Min = single("Min"),
            .Avr = single("Avr"),
            .MaxDate = row.date(column("MaxDate"), kNullGasDate),
            .MinDate = row.date(column("MinDate"), kNullGasDate),
            .Enable = row.isNull(column("Enable")) || row.yesNo(column("Enable")),
            .Warning = single("Warning"),
            .Alarm = single("Alarm"),
            .Stel = single("STEL"),
            .Twa = single("TWA"),
            .Ratio = single("Ratio"),
            .Change = single("Change"),
            .Factor = single("Factor"),
            .Full_l = single("Full_l"),
            .Desit_l = single("Desit_l"),
            .Point_l = row.smallInteger(column("Point_l"), GasValueCode::NoData),
            .Unit_l = row.text(column("Unit_l"), GasSlot().Unit_l)};
}

} // namespace

// Works on a copy of the header, so later adjustments don't reach the record. The clock is read
// once, which gives the log and the items of one store the same time. The IDs pass through
// DashIfBlank() here, before identity() and fields() use them, so that the search and the stored
// row agree.
HeaderRow::HeaderRow(const LogRecord& record)
    : header(record.header), writeDate(record.now()), mKind(record.kind()), mModel(record.ModelName),
      mRomNumber(record.Instrument->RomNumber), mRecordHasError(record.Error)
{
    header.UserID = DashIfBlank(header.UserID, IdKind::User);
    header.StationID = DashIfBlank(header.StationID, IdKind::Station);
    header.SerialNo = DashIfBlank(header.SerialNo, IdKind::Serial);
}

void HeaderRow::fileUnder(const clsInstrument& instrument)
{
    // Assigning a fresh header resets everything that isn't named here, such as Interval and the
    // alarm ranges, to its default. The right side is built completely before the assignment, so
    // the gases survive it. Call this before storing, as the IDs decide which log is found.
    header = {.UserID = instrument.UserID(),
              .StationID = instrument.StationID(),
              .SerialNo = instrument.SerialNo(),
              .gases = header.gases};
    writesLogNo = false;
}

SqlValues HeaderRow::identity() const
{
    // In the order of the placeholders in kFindLog.
    return {header.SerialNo, mKind, header.StationID, header.UserID, mModel};
}

SqlFields HeaderRow::fields(qint64 seqNo) const
{
    // Only the first gas goes into the row. LogNo and Last are written as empty values unless
    // their flags ask for them.
    const GasSlot& gas = header.gases[0];
    return {{"SeqNo", seqNo},
            {"Model", mModel},
            {"Types", mKind},
            {"RomNum", mRomNumber},
            {"Names", header.Names},
            {"LogNo", writesLogNo ? SqlValue(header.LogNo) : SqlValue()},
            {"Dates", header.Dates},
            {"Last", writesLast ? SqlValue(header.Last) : SqlValue()},
            {"UserID", header.UserID},
            {"StationID", header.StationID},
            {"SerialNo", header.SerialNo},
            {"FolderID", header.FolderID},
            {"Interval", header.Interval},
            {"Sampling", header.Sampling},
            {"Dcount", header.Dcount},
            {"LunchBreak", header.LunchBreak},
            {"LEL_lo", header.LEL_lo},
            {"LEL_hi", header.LEL_hi},
            {"ppm_lo", header.ppm_lo},
            {"ppm_hi", header.ppm_hi},
            {"vol_lo", header.vol_lo},
            {"vol_hi", header.vol_hi},
            {"Gas1Name", blankIfEmpty(gas.Name)},
            {"Gas1Full", gas.Full},
            {"Gas1Desit", gas.Desit},
            {"Gas1Enable", gas.Enable},
            {"Gas1Point", gas.Point},
            {"Gas1Unit", blankIfEmpty(gas.Unit)},
            {"Gas1Max", gas.Max},
            {"Gas1Avr", gas.Avr},
            {"Gas1Min", gas.Min},
            {"Gas1MaxDate", gas.MaxDate},
            {"Gas1MinDate", gas.MinDate},
            {"Gas1Warning", gas.Warning},
            {"Gas1Alarm", gas.Alarm},
            {"Gas1STEL", gas.Stel},
            {"Gas1TWA", gas.Twa},
            {"Gas1Ratio", gas.Ratio}};
}

std::optional<qint64> HeaderRow::findDatedLog(Database& database) const
{
    SqlValues values = identity();
    // Must follow the order in which the two conditions are appended below.
    values.insert(values.end(), {header.Dates, header.LogNo});
    return seqNoOf(database.firstRow(kFindLog + " AND Dates = ? AND LogNo = ?", values));
}

qint64 HeaderRow::insert(Database& database) const
{
    if (mRecordHasError)
        throw Failure(GetResString(Text::StoreWithImproperDate));
    // The number is fetched first because the caller needs it to link the item rows to this log.
    const qint64 seqNo = database.nextSeqNo("Log_head");
    database.insert("Log_head", fields(seqNo));
    return seqNo;
}

qint64 HeaderRow::storeRunningLog(Database& database, const QString& name, Refresh refresh)
{
    header.Names = name;
    header.Dates = writeDate;
    header.FolderID = "-----";

    // The name, date and folder set above are not part of identity(), so a log from an earlier
    // store is still found although its date differs.
    const auto seqNo = seqNoOf(database.firstRow(kFindLog, identity()));
    if (!seqNo)
        return insert(database);
    if (refresh == Refresh::DateOnly) {
        // Most records of a download find the date as the one before has left it.
        const SqlValue date = header.Dates;
        // IS NOT treats Null as an ordinary value, so a row without a date is updated too; with <>
        // the comparison would yield Null and skip it. A row that already has this date is not
        // written again. Columns other than Dates keep what they had.
        database.execute("UPDATE Log_head SET Dates = ? WHERE SeqNo = ? AND Dates IS NOT ?", {date, *seqNo, date});
    } else {
        // The new row takes over the old SeqNo. With another number, the items stored earlier
        // would no longer belong to this log, since their RelNo points to it.
        database.execute("DELETE FROM Log_head WHERE SeqNo = ?", {*seqNo});
        database.insert("Log_head", fields(*seqNo));
    }
    return *seqNo;
}

LogHeader readHeaderRow(const Row& row, DateTime now)
{
    const auto range = [&](const char* column) { return row.smallInteger(column, GasValueCode::NoData); };
    return {.Names = row.text("Names", "Name None"),
            .LogNo = row.smallInteger("LogNo"),
            .Dates = row.date("Dates", now),
            .Last = row.date("Last", kNoDate),
            .UserID = DashIfBlank(row.text("UserID"), IdKind::User),
            .StationID = DashIfBlank(row.text("StationID"), IdKind::Station),
            .SerialNo = DashIfBlank(row.text("SerialNo"), IdKind::Serial),
            .FolderID = row.text("FolderID", "00/00"),
            .Interval = row.smallInteger("Interval"),
            .Sampling = row.smallInteger("Sampling"),
            .Dcount = row.smallInteger("Dcount"),
            .LunchBreak = row.smallInteger("LunchBreak"),
            .LEL_lo = range("LEL_lo"),
            .LEL_hi = range("LEL_hi"),
            .ppm_lo = range("ppm_lo"),
            .ppm_hi = range("ppm_hi"),
            .vol_lo = range("vol_lo"),
            .vol_hi = range("vol_hi"),
            .gases = {readGasSlot(row, 0), readGasSlot(row, 1)}};
}

QString folderIdOf(DateTime date)
{
    return formatDate(date, u"mm/yy");
}

QString datedName(const QString& prefix, DateTime date)
{
    // The name holds day, hour, minute and second but neither month nor year: the 5th at 14:03:09
    // gives "05140309" after the prefix. Dates in different months can therefore share a name.
    return prefix + formatDate(date, u"ddhhnnss");
}

// Looks for a row that matches all of `identity`, and inserts only when there is none. A row that
// is found stays as it is, even if `rest` differs. `identity` must not be empty: without a WHERE,
// any row in the table would count as a match.
bool insertItemIfNew(Database& database, const QString& table, SqlFields identity, const SqlFields& rest)
{
    QString find = "SELECT 1 FROM " + table;
    SqlValues values;
    values.reserve(identity.size());
    for (const auto& [column, value] : identity) {
        // For RelNo and Dates this builds " WHERE RelNo = ? AND Dates = ?". Whether `values` is
        // empty tells the first column from the others, so the value may be added only afterwards.
        // Table and column names go into the SQL as they are, while values are bound.
        find += values.empty() ? u" WHERE " : u" AND ";
        find += column;
        find += u" = ?";
        values.push_back(value);
    }
    if (database.firstRow(find, values))
        return false;

    // Left to itself, SQLite makes the key the table's largest + 1.
    identity.insert(identity.end(), rest.begin(), rest.end());
    database.insert(table, identity);
    return true;
}

SqlFields idAndScaleFields(const LogHeader& header, DateTime writeDate)
{
    const GasSlot& gas = header.gases[0];
    return {{"UserID", header.UserID}, {"StationID", header.StationID}, {"SerialNo", header.SerialNo},
            {"WriteDates", writeDate}, {"Gas1Name", gas.Name},          {"Gas1Full", gas.Full},
            {"Gas1Desit", gas.Desit},  {"Gas1Point", gas.Point},        {"Gas1Unit", gas.Unit},
            {"Gas1Enable", gas.Enable}};
}

} // namespace kt410
