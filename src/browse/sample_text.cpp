/*
 * Turns one loaded log into delimited text. MakeDataSample looks up a name for the kind of log,
 * returns an empty string when there is none, and otherwise lets a SampleWriter write the title
 * and then the blocks of that kind. Text reaches the result through line(), which appends to
 * mText, so the order of the calls is the order of the output. Trends, test histories, snap shots
 * and leak checks are read from the record, while events and setting changes come from the table
 * that was built for the view.
 */
#include "browse/sample_text.h"

#include "browse/log_tables.h"
#include "foundation/dates.h"
#include "foundation/delimited.h"
#include "foundation/numbers.h"
#include "presentation/event_table.h"
#include "presentation/trend_loader.h"

namespace kt410 {
namespace {

/// Empty for a kind that has no text. Most names are the same in every language.
QString nameOf(LogKind kind)
{
    using enum LogKind;
    // A kind named here must also be handled by the switch in MakeDataSample, whose default case
    // treats it as a table of events.
    switch (kind) {
    case IntervalTrend: return "Interval Trend";
    case BarHole: return "Bar Hole";
    case AlarmTrend: return "Alarm Trend";
    case CalibrationHistory: return "Cal. History";
    case BumpTest: return "Bump Test";
    case AlarmEvents: return "Alarm Events";
    case TroubleEvents: return "Trouble Events";
    case PowerEvents: return "Power Events";
    case SettingChanges: return "Change Setting Events";
    case SensorHistory: return "Sensor History";
    case SnapShot: return GetResString(Text::NormalSnapLog);
    case LeakCheck: return GetResString(Text::LeakCheckSnapLog);
    default: return {};
    }
}

QString dateField(DateTime date)
{
    return formatDate(date, kExportDatePattern);
}

// For dates that may be missing: kNoDate becomes an empty field, so the columns after it keep
// their places.
QString dateFieldIfAny(DateTime date)
{
    return date == kNoDate ? QString() : dateField(date);
}

QStringList labels(std::initializer_list<Text> ids)
{
    QStringList texts;
    for (const Text id : ids)
        texts += GetResString(id);
    return texts;
}

/// Only channel 0 is written, although the titles name more.
class SampleWriter {
public:
    // Keeps references to the record and the format, so both must outlive the writer.
    SampleWriter(const LogRecord& record, const SampleTextFormat& format)
        : mRecord(record), mHeader(record.header), mGas(record.gas().shown()), mScale(scaleOf(mGas)), mFormat(format)
    {
    }

    // Without fields it only ends a line, which is how the blocks are set apart.
    void line(const QStringList& fields = {})
    {
        mText += delimitedLine(fields, mFormat.delimiter);
        mText += kLineEnd;
    }

    QString text() const { return mText; }

    // Walks samples and events together in the order of getOrder(), because an event can change
    // the unit in which the samples after it are read.
    void intervalTrend(const clsInterval& trend)
    {
        intervalHeader(GetResString(Text::DataCount), QString::number(trend.DataCount() + trend.EventCount()));
        trendTitles();
        int unit = GasValueCode::UnitLel;
        int number = 0;
        for (TrendWalk walk = trend.getOrder(); const auto entry = walk.next();) {
            if (!entry->isEvent) {
                sample(++number, trend.DateTimes(entry->index), trend.GasValue(0, entry->index), unit);
                continue;
            }
            const int code = trend.GasEvent(0, entry->index);
            // Done before the test below, so a change of unit takes effect even where it gets no
            // line of its own.
            unit = unitAfterEvent(unit, float(code));
            // The number goes up only when a line is written. A sample, an unlisted change of unit
            // and a sample are numbered 1 and 2; with the change listed they are 1, 2 and 3.
            if (!isUnitEvent(code) || mFormat.listsUnitEvents)
                trendLine(++number, trend.EventDateTimes(entry->index), {}, GasValueToString(float(code), mGas.Point));
        }
    }

    // Has a header but no samples, so the count line is filled with placeholders for both label
    // and value.
    void barHole()
    {
        intervalHeader(kNoValueText, kNoValueText);
        line();
    }

    void alarmTrend(const clsAlarm& trend)
    {
        trendProperties(Text::AlarmDateTime, dateField(mHeader.Dates),
                        {GetResString(Text::DataCount), QString::number(trend.DataCount())});
        line(labels({Text::Gas, Text::Warning, Text::Alarm, Text::Stel, Text::Twa}));
        // One title and four alarm points, to match the five labels above.
        line(QStringList{mGas.title()} + alarmPoints(mGas.Enable));
        line();
        trendTitles();
        // No events are walked here, so the unit stays at %LEL for the whole trend.
        for (int index = 0; index < trend.DataCount(); ++index)
            sample(index + 1, trend.DateTimes(index), trend.Value(0, index), GasValueCode::UnitLel);
    }

    // Each test takes one line for every item that historyLines() gives for the kind, with the
    // values of channel 0.
    void history(const clsHistory& tests, LogKind kind)
    {
        runningLogHeader();
        line(historyTitles());
        const auto reading = [](float value, const GasScale& scale) { return sampleCell(value, scale); };
        for (int test = 0; test < tests.DataCount(); ++test) {
            QStringList numberAndDate = {QString::number(test + 1), dateFieldIfAny(tests.Dates(test))};
            for (const HistoryLine& item : historyLines(kind)) {
                line(numberAndDate + QStringList{GetResString(item.label), item.text(tests.cell(0, test), reading)});
                // Number and date stand only on a test's first line. fill() keeps the list at two
                // fields, now empty, so labels and values stay in their columns on the lines
                // below.
                numberAndDate.fill({});
            }
        }
    }

    void events(const EventTable& table)
    {
        runningLogHeader();
        line(table.rowTexts(0));
        // Row 0 holds the titles and is already written.
        for (int row = 1; row < table.Rows(); ++row) {
            QStringList fields = table.rowTexts(row);
            // The table's own date text is replaced by the export pattern, or by an empty field
            // when the row has no date.
            fields[table.dateCol()] = table.date(row) ? dateField(*table.date(row)) : QString();
            line(fields);
        }
    }

    void settingChanges(const Table& table)
    {
        for (const QString& title : table.rowTexts(0))
            line({title});
        line();
        // Starts at row 0, so the titles, listed one to a line above, also head the columns of the
        // rows.
        for (int row = 0; row < table.Rows(); ++row)
            line(table.rowTexts(row));
    }

    void snapShots(const SpotRecord& month)
    {
        monthHeader();
        QStringList titles = labels({Text::ColumnNo, Text::UserId, Text::StationId, Text::ColumnDateTime});
        // Taken before the gas titles are added, so it holds four empty fields, just enough to
        // indent a line to the first gas column.
        const QStringList beforeTheGases(titles.size());
        for (int channel = 0; channel < kGasColumns; ++channel)
            titles += GasTitleText(month, channel);
        line(titles);

        int number = 0;
        for (const SpotRow& snap : month.rows()) {
            const QString reading = readingText(snap.value, scaleOf(snap));
            // A snap shot takes two lines: this one with the reading in the first gas column, and
            // the next with the status text beneath it. The unit is added only to a reading that
            // ParseSingle accepts; other text stands alone.
            line({QString::number(++number), snap.UserID, snap.StationID, dateFieldIfAny(snap.Dates),
                  ParseSingle(reading) ? reading + snap.Unit : reading, QString()});
            line(beforeTheGases + QStringList{snapStatusText(snap)});
        }
    }

    void leakChecks(const SpotRecord& month)
    {
        monthHeader();
        line(leakCheckTitles());
        int number = 0;
        for (const SpotRow& check : month.rows()) {
            line({QString::number(++number), check.UserID, check.StationID, check.Name, dateFieldIfAny(check.Dates),
                  leakLevelText(check), leakModeText(check.Mode)});
        }
    }

private:
    void property(Text label, const QString& value) { line({GetResString(label), value}); }

    void ids()
    {
        property(Text::SerialNo, mHeader.SerialNo);
        property(Text::StationId, mHeader.StationID);
        property(Text::UserId, mHeader.UserID);
    }

    void runningLogHeader()
    {
        ids();
        property(Text::LastDownload, dateFieldIfAny(mHeader.Dates));
        line();
    }

    void monthHeader()
    {
        line(labels({Text::Property, Text::Value}));
        property(Text::SamplingMonth, mHeader.FolderID);
        ids();
        line();
    }

    // The count line comes as finished fields, not as a label id, because a bar hole log has a
    // placeholder where the label would be.
    void trendProperties(Text dateLabel, const QString& date, const QStringList& countLine)
    {
        line(labels({Text::Property, Text::Value}));
        property(Text::Name, mHeader.Names);
        property(dateLabel, date);
        ids();
        line(countLine);
        property(Text::IntervalTime, QString::number(mHeader.Interval));
    }

    void intervalHeader(const QString& countLabel, const QString& count)
    {
        QString period = dateField(mHeader.Dates);
        if (mFormat.style.notesLunchBreak && mHeader.LunchBreak != 0)
            period += u' ' + GetResString(Text::AfterLunchBreak) + u' ';
        // The period stays open after the separator when the header has no end date.
        period += GetResString(Text::PeriodSeparator) + dateFieldIfAny(mHeader.Last);
        trendProperties(Text::SamplingDateTime, period, {countLabel, count});

        // A maximum of NoData marks a log without readings; the five statistics, the warning and
        // the alarm point then show the placeholder.
        const bool measured = mGas.Max != GasValueCode::NoData;
        QStringList statistics = {readingCell(mGas.Avr, mScale), readingCell(mGas.Max, mScale),
                                  FormatEventTime(mGas.Max, mGas.MaxDate), readingCell(mGas.Min, mScale),
                                  FormatEventTime(mGas.Min, mGas.MinDate)};
        if (!measured)
            statistics.fill(kNoValueText);
        line(labels({Text::Gas, Text::Average, Text::Maximum, Text::MaxDateTime, Text::Minimum, Text::MinDateTime,
                     Text::Warning, Text::Alarm, Text::Stel, Text::Twa}));
        // Gas title, five statistics and four alarm points make the ten fields that the labels
        // above name. A change to either list needs the same change in the other.
        line(QStringList{mGas.title()} + statistics + alarmPoints(measured));
        line();
    }

    // Gives warning, alarm, STEL and TWA in that order, which the label lists of both callers
    // follow.
    QStringList alarmPoints(bool enabled) const
    {
        const auto point = [&](float value) {
            return enabled ? readingCell(value, mScale, OutOfRange::ShowNumber) : kNoValueText;
        };
        // The style is asked first: where it leaves out STEL and TWA, both get the same text
        // whether or not the gas is enabled.
        const auto exposureLimit = [&](float value) {
            if (!mFormat.style.listsStelAndTwa)
                return kNotApplicableText;
            return value == GasValueCode::NotApplicable ? kNoValueText : point(value);
        };
        return {point(mGas.Warning), point(mGas.Alarm), exposureLimit(mGas.Stel), exposureLimit(mGas.Twa)};
    }

    void trendTitles()
    {
        QStringList titles = labels({Text::ColumnNo, Text::ColumnDateTime});
        for (int channel = 0; channel < mFormat.style.gasTitles; ++channel) {
            // With separate units a blank title stands over the unit field of the gas before. Two
            // gases give number, date, first gas, blank, second gas.
            if (channel > 0 && mFormat.separateUnits)
                titles += QString();
            titles += GasTitleText(mRecord, channel);
        }
        line(titles);
    }

    // `unit` is the one in force at the sample. A converted reading is labelled %LEL instead, and
    // a reading that is not a number gets no unit.
    void sample(int number, DateTime time, float value, int unit)
    {
        const auto converted = mFormat.volumeAsLel ? volumeAsLel(value, unit, mGas.Ratio) : std::nullopt;
        // The vol% range begins where the %LEL scale ends, so a converted reading is not held against that.
        const QString reading =
            converted ? readingText(*converted, mScale, OutOfRange::ShowNumber) : readingText(value, mScale);
        const QString suffix =
            GasUnitString(converted ? GasValueCode::UnitLel : unit, mGas.Ratio, value, mGas.Full, {}, mGas.Unit);
        trendLine(number, time, reading, ParseSingle(reading) ? suffix : QString());
    }

    // An event passes an empty reading, so its text lands in the fourth field when units are
    // separate and in the third when they are not.
    void trendLine(int number, DateTime time, const QString& reading, const QString& unitOrEvent)
    {
        if (mFormat.separateUnits)
            line({QString::number(number), dateField(time), reading, unitOrEvent});
        else
            line({QString::number(number), dateField(time), reading + unitOrEvent});
    }

    const LogRecord& mRecord;
    const LogHeader& mHeader;
    const GasSlot mGas; ///< as shown
    // Must stay declared after mGas, from which it is built, since members are initialised in the
    // order of declaration.
    const GasScale mScale;
    const SampleTextFormat& mFormat;
    QString mText;
};

} // namespace

QString MakeDataSample(const BrowseDatasType& log, const Table& table, const SampleTextFormat& format)
{
    const QString name = nameOf(log.Types);
    if (name.isEmpty())
        return {};
    // The record is dereferenced here, so a log of a named kind must have one loaded.
    SampleWriter writer(*log.record, format);
    writer.line({QString("%1 Data Sample (%2)").arg(kModelName, name)});

    using enum LogKind;
    switch (log.Types) {
    case IntervalTrend: writer.intervalTrend(*log.IntervalData()); break;
    case BarHole: writer.barHole(); break;
    case AlarmTrend: writer.alarmTrend(*log.AlarmData()); break;
    case CalibrationHistory:
    case BumpTest: writer.history(*log.HistData(), log.Types); break;
    case SettingChanges: writer.settingChanges(table); break;
    case SnapShot: writer.snapShots(*log.SnapData()); break;
    case LeakCheck: writer.leakChecks(*log.LeakData()); break;
    // Reached by alarm, trouble and power events and by the sensor history. The cast throws
    // std::bad_cast if the table is not an EventTable.
    default: writer.events(dynamic_cast<const EventTable&>(table)); break;
    }
    return writer.text();
}

} // namespace kt410
