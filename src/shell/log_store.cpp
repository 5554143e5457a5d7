#include "shell/log_store.h"

#include "foundation/dates.h"
#include "foundation/delimited.h"
#include "foundation/texts.h"
#include "records/events/gas_events.h"
#include "records/events/power_events.h"
#include "records/events/setting_events.h"
#include "records/history/history.h"
#include "records/trend/alarm.h"
#include "records/trend/interval.h"
#include "records/trend/snapshot.h"
#include "shell/serial_log_files.h"

#include <stdexcept>
#include <string>

namespace kt410 {
namespace {

struct ScreenTexts {
    Text start, storing, complete, noData, failed;
};

struct SerialTexts {
    Text start, finished;
    std::optional<Text> failLine, failed;
};

struct StoreRoutine {
    StoredKind kind;
    std::unique_ptr<LogRecordCollection> (*makeCollection)(const RunState&, RunServices&);
    std::optional<ScreenTexts> screen;
    std::optional<SerialTexts> serial;
    bool quiet = false;          ///< without -410 only its failure shows on the screen
    bool keepsErrorLogs = false; ///< a record that fails sets the serial log aside
};

template <typename Collection>
std::unique_ptr<LogRecordCollection> make(const RunState& run, RunServices& services)
{
    return std::make_unique<Collection>(run, services);
}

const StoreRoutine& routineOf(StoredKind kind)
{
    using enum Text;
    static const StoreRoutine kRoutines[] = {
        {StoredKind::SnapShots, make<clsSnapShots>,
         ScreenTexts{SnapShotStart, SnapShotStoring, SnapShotComplete, SnapShotNoData, SnapShotFailed},
         SerialTexts{SerialSnapShotStart, SerialSnapShotFinished}},
        {StoredKind::TroubleEvents, make<clsTroubleEvents>,
         ScreenTexts{TroubleEventsStart, TroubleEventsStoring, TroubleEventsComplete, TroubleEventsNoData,
                     TroubleEventsFailed},
         SerialTexts{SerialTroubleEventsStart, SerialTroubleEventsFinished, SerialTroubleEventsFailLine,
                     SerialTroubleEventsFailed}},
        {.kind = StoredKind::PowerEvents,
         .makeCollection = make<clsPowerEvents>,
         .screen = ScreenTexts{PowerEventsStart, PowerEventsStoring, PowerEventsComplete, PowerEventsNoData,
                               PowerEventsFailed},
         .serial = SerialTexts{SerialPowerEventsStart, SerialPowerEventsFinished, SerialPowerEventsFailLine,
                               SerialPowerEventsFailed},
         .quiet = true},
        // No control reaches this routine: a download stores only the three kinds above. Tests store with it.
        {StoredKind::AlarmEvents, make<clsAlarmEvents>,
         ScreenTexts{AlarmEventsStart, AlarmEventsStoring, AlarmEventsComplete, AlarmEventsNoData, AlarmEventsFailed},
         SerialTexts{SerialAlarmEventsStart, SerialAlarmEventsFinished, SerialAlarmEventsFailLine,
                     SerialAlarmEventsFailed}},
        // No control reaches this routine: a download stores only the three kinds above. Tests store with it.
        {.kind = StoredKind::IntervalTrend,
         .makeCollection = make<clsIntervals>,
         .screen = ScreenTexts{IntervalTrendStart, IntervalTrendStoring, IntervalTrendComplete, IntervalTrendNoData,
                               IntervalTrendFailed},
         .serial = SerialTexts{SerialIntervalTrendStart, SerialIntervalTrendFinished, SerialIntervalTrendFailLine,
                               SerialIntervalTrendFailed},
         .keepsErrorLogs = true},
        // No control reaches this routine: a download stores only the three kinds above. Tests store with it.
        {.kind = StoredKind::AlarmTrend,
         .makeCollection = make<clsAlarms>,
         .screen =
             ScreenTexts{AlarmTrendStart, AlarmTrendStoring, AlarmTrendComplete, AlarmTrendNoData, AlarmTrendFailed},
         .serial = SerialTexts{SerialAlarmTrendStart, SerialAlarmTrendFinished, SerialAlarmTrendFailLine,
                               SerialAlarmTrendFailed},
         .keepsErrorLogs = true},
        // No control reaches this routine: a download stores only the three kinds above. Tests store with it.
        {.kind = StoredKind::CalHistory, .makeCollection = make<clsHistorys>, .keepsErrorLogs = true},
        // No control reaches this routine: a download stores only the three kinds above. Tests store with it.
        {.kind = StoredKind::SettingEvents,
         .makeCollection = make<clsSettingEvents>,
         .screen = ScreenTexts{SettingEventsStart, SettingEventsStoring, SettingEventsComplete, SettingEventsNoData,
                               SettingEventsFailed},
         .serial = SerialTexts{SerialSettingEventsStart, SerialSettingEventsFinished, SerialSettingEventsFailLine,
                               SerialSettingEventsFailed},
         .quiet = true},
    };
    const auto found = std::ranges::find(kRoutines, kind, &StoreRoutine::kind);
    // Every kind has its row above: one without is a mistake in this table, which no download may run into.
    if (found == std::end(kRoutines))
        throw std::logic_error("no store routine for the kind " + std::to_string(int(kind)));
    return *found;
}

/// The lines of one run of a routine, in both logs.
class StoreLines {
public:
    StoreLines(const StoreRoutine& routine, InstrumentSession& session, const RunState& run, const Clock& clock)
        : mRoutine(routine), mSession(session), mShowsProgress(routine.screen && (!routine.quiet || run.gDumpListMode)),
          mClock(clock), mStart(mClock.now())
    {
    }

    void started() const
    {
        progress(&ScreenTexts::start, LogColor::Green);
        if (mRoutine.serial)
            serial(mRoutine.serial->start);
    }

    void storing() const { progress(&ScreenTexts::storing, LogColor::Green); }

    void finished(int recordCount) const
    {
        if (recordCount > 0)
            progress(&ScreenTexts::complete, LogColor::Green);
        else
            progress(&ScreenTexts::noData, LogColor::MutedRed);
        if (mRoutine.serial)
            serial(mRoutine.serial->finished);
    }

    /// `causes` are the scan's and the store's for the screen; `loggedCauses` the store's as the serial log has them,
    /// with the system's or SQLite's own words.
    void failed(const QStringList& causes, const QStringList& loggedCauses, const QString& failLine) const
    {
        for (const QString& cause : causes)
            mSession.AddLog(cause, LogColor::Red);
        if (mRoutine.screen)
            mSession.AddLog(GetResString(mRoutine.screen->failed), LogColor::Red);

        const SerialTexts texts = mRoutine.serial.value_or(SerialTexts());
        if (texts.failLine)
            serial(*texts.failLine);
        // A scan's causes are its fail line, which follows in full.
        mSession.link().AddLog(loggedCauses.join("\r\n") + failLine + "\r\n");
        if (texts.failed)
            serial(*texts.failed);
    }

private:
    void progress(Text ScreenTexts::*text, LogColor color) const
    {
        if (mShowsProgress)
            mSession.AddLog(GetResString(*mRoutine.screen.*text), color);
    }

    void serial(Text text) const
    {
        const DateTime now = mClock.now();
        mSession.link().AddLog(GetResString(text, now, elapsedSince(mStart, now)));
    }

    const StoreRoutine& mRoutine;
    InstrumentSession& mSession;
    bool mShowsProgress;
    const Clock& mClock;
    DateTime mStart;
};

} // namespace

bool storeLogs(StoredKind kind, const MemoryImageFile& image, InstrumentSession& session, const RunState& run,
               RunServices& services, StoredRows* stored)
{
    const StoreRoutine& routine = routineOf(kind);
    const StoreLines lines(routine, session, run, services.clock);
    const std::unique_ptr<LogRecordCollection> logs = routine.makeCollection(run, services);
    logs->ModelName = session.link().ModelName();
    lines.started();

    QStringList causes;
    const bool scanned = session.link().ReadBinDump(image, *logs);
    // Each bad block on a line of its own, as in the serial log.
    if (!scanned)
        causes += logs->FailLine.split(kLineEnd.toString(), Qt::SkipEmptyParts);

    StoreReport report;
    if (logs->Count() > 0) {
        lines.storing();
        report = logs->storeAll(session.confirmedInstrument());
        if (stored)
            stored->add(report.rows);
    }
    if (scanned && report.ok()) {
        lines.finished(logs->Count());
        return true;
    }

    lines.failed(causes + report.causes, report.loggedCauses, logs->FailLine);
    try {
        if (routine.keepsErrorLogs && !report.ok())
            SaveSerialErrorLog(run.gProgramFolder, services.clock.now());
    } catch (const Failure& failure) {
        session.reportFileProblem(errorLogFolder(run.gProgramFolder),
                                  GetResString(Text::ErrorLogNotKept, failure.message()),
                                  GetResString(Text::ErrorLogNotKept, failure.loggedMessage()));
    }
    return false;
}

} // namespace kt410
