/*
 * Loads and stores the events that go with a trend's samples, and merges both into one sequence by
 * time. The walk compares only the next event with the next sample, so it relies on both being in
 * time order.
 */
#include "records/trend/interval.h"

#include "foundation/schema.h"
#include "records/items.h"

namespace kt410 {

std::optional<TrendWalk::Entry> TrendWalk::next()
{
    const bool samplesLeft = mSample < mTrend->DataCount();
    const bool eventsLeft = mEvent < mTrend->EventCount();
    // The strict comparison lets the sample go first at equal times. Once the samples are used up,
    // the remaining events follow without a comparison.
    if (eventsLeft && (!samplesLeft || mTrend->events[mEvent].Datetimes < mTrend->DateTimes(mSample)))
        return Entry{.isEvent = true, .index = mEvent++};
    if (samplesLeft)
        return Entry{.isEvent = false, .index = mSample++};
    return std::nullopt;
}

DateTime clsInterval::EventDateTimes(int event) const
{
    return itemOrDefault(events, event).Datetimes;
}

int clsInterval::GasEvent(int channel, int event) const
{
    // The channel is tested here because GasEvent is a plain array, while itemOrDefault() takes
    // care of the event's index.
    return channel >= 0 && channel < kGasSlots ? itemOrDefault(events, event).GasEvent[channel] : GasValueCode::NoData;
}

QString clsInterval::ComEvent(int event) const
{
    return itemOrDefault(events, event).ComEvent;
}

void clsInterval::clearItems()
{
    TrendRecord::clearItems();
    barHole = false;
    events.clear();
}

void clsInterval::loadItems(Database& database, const Row& headerRow)
{
    // kind() answers from this flag, so it is set before the samples are loaded.
    barHole = LogKind(headerRow.smallInteger("Types")) == LogKind::BarHole;
    TrendRecord::loadItems(database, headerRow);
    // With gCondensedView off, a Dcount of 54000 stays as it is and 54001 is condensed.
    if (options.gCondensedView || header.Dcount > kMostUncondensedSamples)
        condense();

    // This order is what keeps events fit for TrendWalk; SeqNo settles events of the same time.
    database.forEachRow("SELECT Datetimes, Gas1Event, Gas2Event, ComEvent FROM Interval_Event WHERE RelNo = ? "
                        "ORDER BY Datetimes, SeqNo",
                        {SeqNo}, [this](const Row& row) {
                            events.push_back({.Datetimes = row.date("Datetimes", kNoDate),
                                              .GasEvent = {row.smallInteger("Gas1Event", GasValueCode::NoData),
                                                           row.smallInteger("Gas2Event", GasValueCode::NoData)},
                                              .ComEvent = row.text("ComEvent")});
                        });
}

void clsInterval::storeEvents(Database& database, qint64 relNo) const
{
    for (const IntervalEvent& event : events) {
        SqlFields fields = {{"RelNo", relNo}, {"Datetimes", event.Datetimes}, {"ComEvent", event.ComEvent}};
        // The table's gas columns are filled up to kGasColumns, with NoData for those beyond the
        // record's slots.
        for (int channel = 0; channel < kGasColumns; ++channel)
            fields.emplace_back(gasColumn(channel, "Event"),
                                channel < kGasSlots ? event.GasEvent[channel] : GasValueCode::NoData);
        database.insert("Interval_Event", fields);
    }
}

} // namespace kt410
