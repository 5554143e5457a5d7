/*
 * Reads one of the two latest-history tables, lays its rows out for the view asked for, and
 * deletes the rows of one owner. The two LatestSource constants hold what differs between
 * calibrations and bump tests, so the same functions serve both. LatestPane::refill() passes the
 * rows from readLatest() to listLatest(), which hands them to listDates() or listRecords(). The
 * owners that listDates() gathers beside its rows later come back to deleteLatest().
 */
#include "history_views/latest_table.h"

#include "foundation/gas.h"
#include "foundation/schema.h"
#include "foundation/text_helpers.h"

#include <algorithm>

namespace kt410 {

const LatestSource kLatestCalibrations = {.table = "cLatestHist",
                                          .intervalColumn = "CalLimit",
                                          .dateItem = "CalDate",
                                          .valueItems = {"Before", "After", "AutoCal"},
                                          .recordTitles = Text::LatestCalRecordHeader};

const LatestSource kLatestBumpTests = {.table = "cLatestBumpHist",
                                       .intervalColumn = "BumpLimit",
                                       .dateItem = "BumpDate",
                                       .valueItems = {"Result", "Concentration"},
                                       .recordTitles = Text::LatestBumpRecordHeader};

namespace {

constexpr int kShownGases = 5;
constexpr int kFirstGasColumn = 4; ///< after the number and the three IDs
// 4 + 5 = 9, so a dates table has ten columns, 0 to 9, and its titles must come to the same
// number.
constexpr int kLastDownloadColumn = kFirstGasColumn + kShownGases;

constexpr int kDownloadIntervalDays = 91;
constexpr QColor kDownloadDueColor(255, 64, 224);

/// One gas of one instrument.
struct LatestGas {
    QString name;
    bool enabled = false;
    DateTime date;
    int interval = 0;
};

// The interval belongs to the instrument and is the same for each of its gases; the other values
// come from the channel's own columns.
LatestGas gasOf(const Row& instrument, const LatestSource& source, int channel)
{
    return {.name = instrument.text(gasColumn(channel, "Name")),
            .enabled = instrument.yesNo(gasColumn(channel, "Enable")),
            .date = instrument.date(gasColumn(channel, source.dateItem)),
            .interval = instrument.smallInteger(source.intervalColumn)};
}

QString shownSerialNo(const Row& instrument)
{
    return DashIfBlank(instrument.text("SerialNo"), IdKind::Serial);
}

QStringList numberAndIds(int number, const Row& instrument)
{
    return {QString::number(number), shownSerialNo(instrument), DashIfBlank(instrument.text("UserID"), IdKind::User),
            DashIfBlank(instrument.text("StationID"), IdKind::Station)};
}

/// The gases are titled after the newest instrument's; without one the titles are blank.
QStringList dateTitles(const std::vector<Row>& instruments)
{
    if (instruments.empty())
        return QStringList(kLastDownloadColumn + 1);
    QStringList gasNames;
    for (int channel = 0; channel < kShownGases; ++channel)
        gasNames += instruments.front().text(gasColumn(channel, "Name"));
    // Split before the names go in, as one may hold a "|".
    QStringList titles = textPattern(Text::LatestDatesHeader).split(u'|');
    for (QString& title : titles)
        title = expandPlaceholders(title, gasNames);
    return titles;
}

LatestListing listDates(const std::vector<Row>& instruments, const LatestSource& source, bool neededOnly,
                        const DueRules& rules)
{
    LatestListing listing{CellTable(dateTitles(instruments))};
    int number = 0;
    for (const Row& instrument : instruments) {
        // Counted before the filter below, so with only the first and third instruments due, the
        // Needed view numbers its rows 1 and 3.
        QStringList texts = numberAndIds(++number, instrument);
        std::array<QColor, kShownGases> colors;
        for (int channel = 0; channel < kShownGases; ++channel) {
            const LatestGas gas = gasOf(instrument, source, channel);
            texts += gas.enabled ? GetDateText(gas.date) : kNoValueText;
            colors[channel] = rules.GetDueColor(gas.date, gas.interval, gas.enabled);
        }
        // Only the gases decide: an instrument whose download alone is overdue stays out of the
        // Needed view.
        if (neededOnly && std::ranges::none_of(colors, &QColor::isValid))
            continue;

        const DateTime downloaded = instrument.date("WriteDates");
        const int row = listing.table.addRow(texts << GetDateText(downloaded));
        for (int channel = 0; channel < kShownGases; ++channel)
            listing.table.at(row, kFirstGasColumn + channel).back = colors[channel];
        // The rules only tell whether the download is due; the colour they return is not the one
        // shown.
        if (rules.GetDueColor(downloaded, kDownloadIntervalDays).isValid())
            listing.table.at(row, kLastDownloadColumn).back = kDownloadDueColor;
        // Added exactly when a row is, as LatestPane::deleteCurrentRow() takes the place of a data
        // row as the index of its owner.
        listing.owners.push_back({instrument.value("SerialNo"), instrument.value("UserID"), shownSerialNo(instrument)});
    }
    return listing;
}

CellTable listRecords(const std::vector<Row>& instruments, const LatestSource& source, const DueRules& rules)
{
    CellTable table(GetResString(source.recordTitles).split(u'|'));
    int number = 0;
    for (const Row& instrument : instruments) {
        const QStringList ids = numberAndIds(++number, instrument);
        for (int channel = 0; channel < kShownGases; ++channel) {
            const LatestGas gas = gasOf(instrument, source, channel);
            // Each instrument takes five rows, with its number and IDs beside the first gas only;
            // the second instrument has data rows 6 to 10.
            const int row = table.addRow(channel == 0 ? ids : QStringList());
            if (!gas.enabled) {
                table.SetGridRow(row, kFirstGasColumn, true, {gas.name, kNoValueText});
                continue;
            }
            QStringList texts = {gas.name};
            const int decimals = instrument.smallInteger(gasColumn(channel, "Point"));
            for (const char* item : source.valueItems)
                texts += GasValueToString(instrument.single(gasColumn(channel, item)), decimals);
            table.SetGridRow(row, kFirstGasColumn, false, texts << rules.GetDueText(gas.date, gas.interval));
            // With three value items the due text lands in column 4 + 1 + 3 = 8, with two in
            // column 7. The colour goes to the last column, so recordTitles must hold nine or
            // eight titles for the two to meet.
            table.at(row, table.Cols() - 1).back = rules.GetDueColor(gas.date, gas.interval);
        }
    }
    return table;
}

} // namespace

std::vector<Row> readLatest(Database& database, const LatestSource& source)
{
    // dateTitles() relies on this order, as it takes the gas names from the first row. SeqNo
    // settles equal download dates.
    return database.rows(QString("SELECT * FROM %1 ORDER BY WriteDates DESC, SeqNo DESC").arg(source.table));
}

LatestListing listLatest(const std::vector<Row>& instruments, const LatestSource& source, LatestHistView view,
                         const DueRules& rules)
{
    // The owners stay empty here, so LatestPane::deleteCurrentRow() finds none for a row of this
    // view.
    if (view == LatestHistView::Record)
        return {listRecords(instruments, source, rules)};
    return listDates(instruments, source, view == LatestHistView::Needed, rules);
}

LatestNotStored::LatestNotStored(const QString& shownSerialNo)
    : Failure(GetResString(Text::LatestNoLongerStored, shownSerialNo))
{
}

void deleteLatest(Database& database, const LatestSource& source, const LatestOwner& owner)
{
    Transaction transaction(database);
    // IS also matches a stored Null, which = never does, so an owner without a user ID can be
    // deleted too. When no row matches, the exception leaves before the commit.
    if (database.execute(QString("DELETE FROM %1 WHERE SerialNo IS ? AND UserID IS ?").arg(source.table),
                         {owner.SerialNo, owner.UserID}) == 0)
        throw LatestNotStored(owner.shownSerialNo);
    transaction.commit();
}

} // namespace kt410
