#pragma once

#include "records/trend/trend_record.h"

namespace kt410 {

class clsInterval;

struct IntervalEvent {
    DateTime Datetimes;
    /// A GasValueCode per channel; NoData where the channel has no event.
    std::array<int, kGasSlots> GasEvent = {GasValueCode::NoData, GasValueCode::NoData};
    QString ComEvent; ///< the new station ID of a station change
};

/// A walk over an interval trend's samples and events in time order; a sample comes before an event of the same
/// second. Each walk has its own position. The record must outlive it.
///
///     for (TrendWalk walk = trend.getOrder(); const auto entry = walk.next();)
class TrendWalk {
public:
    struct Entry {
        bool isEvent = false;
        int index = 0; ///< of the sample or of the event
    };

    TrendWalk(const clsInterval& trend, int start) : mTrend(&trend), mSample(start), mEvent(start) {}

    /// Nothing once both are used up.
    std::optional<Entry> next();

private:
    const clsInterval* mTrend;
    int mSample;
    int mEvent;
};

/// An interval trend or a bar-hole recording.
class clsInterval : public TrendRecord {
public:
    /// A log whose Dcount is above this is always loaded condensed.
    static constexpr int kMostUncondensedSamples = 54000;

    clsInterval(const RunState& run, RunServices& services) : TrendRecord(run, services) {}

    bool barHole = false;
    /// In time order.
    std::vector<IntervalEvent> events;

    LogKind kind() const override { return barHole ? LogKind::BarHole : LogKind::IntervalTrend; }

    int EventCount() const { return int(events.size()); }
    // For an event that is not held these give day 0, NoData and the empty text.
    DateTime EventDateTimes(int event) const;
    int GasEvent(int channel, int event) const;
    QString ComEvent(int event) const;

    /// Starts at this sample and at this event.
    TrendWalk getOrder(int start = 0) const { return {*this, std::max(start, 0)}; }

private:
    InfoRange infoRange() const override { return {.hasLast = true}; }
    void clearItems() override;
    void loadItems(Database& database, const Row& headerRow) override;
    void storeEvents(Database& database, qint64 relNo) const override;
};

class clsIntervals : public CollectionOf<clsInterval> {
public:
    clsIntervals(const RunState& run, RunServices& services) : CollectionOf(run, services, kNoArea, SlotTest::HasMarker)
    {
    }
};

} // namespace kt410
