#pragma once

#include "browse/browse_table.h"
#include "presentation/event_colors.h"
#include "records/trend/alarm.h"
#include "records/trend/interval.h"

#include <memory>

namespace kt410 {

/// Which of an interval trend's entries are listed, and how.
struct TableOptions {
    bool eventOnly = false;
    /// A change of unit always shows in the readings after it; with this it also has a row of its own.
    bool listsUnitEvents = false;
    /// Nothing is listed after the second in which a failure has ended the measurement.
    bool endsAtFatalFailure = false;
    EventPalette eventPalette = EventPalette::MainWindow;
};

constexpr bool isUnitEvent(int code)
{
    return code == GasValueCode::UnitLel || code == GasValueCode::UnitPpm || code == GasValueCode::UnitVol;
}

/// The samples and events of an interval trend in time order.
class IntervalTable : public BrowseTable {
public:
    IntervalTable(std::shared_ptr<const clsInterval> trend, const TableOptions& options);

    /// The samples and the events, but for the changes of unit that have no row.
    int dataCount() const { return mTrend->DataCount() + mTrend->EventCount() - mHiddenEvents; }
    /// The time after which entries have been left out, if any have.
    std::optional<DateTime> cutOff() const { return mCutOff; }
    /// Nothing unless the row is that of an event.
    std::optional<DateTime> eventTime(int row) const;

private:
    struct Line {
        TrendWalk::Entry entry;
        int unit; ///< in force at the entry
    };

    int dataRows() const override { return int(mLines.size()); }
    Cell dataCell(int index, int col) const override;
    DateTime timeOf(TrendWalk::Entry entry) const;
    Cell eventCell(int event) const;

    std::shared_ptr<const clsInterval> mTrend;
    EventPalette mPalette;
    std::vector<Line> mLines;
    int mHiddenEvents = 0;
    std::optional<DateTime> mCutOff;
};

/// The samples of an alarm trend, with the moment of the alarm in red.
class AlarmTable : public BrowseTable {
public:
    static constexpr int kAlarmRow = 1 + clsAlarm::kAlarmSample;

    explicit AlarmTable(std::shared_ptr<const clsAlarm> trend);

    std::optional<int> AlarmRow() const override { return kAlarmRow; }

private:
    int dataRows() const override { return mTrend->DataCount(); }
    Cell dataCell(int index, int col) const override;

    std::shared_ptr<const clsAlarm> mTrend;
};

} // namespace kt410
