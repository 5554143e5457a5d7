/*
 * Supplies the cells of the tables for interval and alarm trends. IntervalTable walks its trend
 * once, in the constructor, and keeps a line for each entry to be listed; cells are then made from
 * these lines on request. AlarmTable needs no such list, since its rows are the samples
 * themselves.
 */
#include "browse/trend_tables.h"

#include "foundation/dates.h"
#include "foundation/texts.h"
#include "presentation/reading_cell.h"
#include "presentation/trend_loader.h"

namespace kt410 {
namespace {

// The first two match the titles given to BrowseTable; the gas columns follow, so a channel is the
// column less FirstGasCol.
enum TrendColumn { NumberCol, DateCol, FirstGasCol };

/// A longer table keeps its events centred like the readings, unless it is condensed.
constexpr int kMostRowsWithEventsLeft = 5400;
constexpr QRgb kAlarmMomentRed = qRgb(255, 0, 0);

/// A later date is not one that the instrument's clock has shown.
DateTime lastPlausibleDate()
{
    return {QDate(2099, 1, 1), QTime(0, 0)};
}

} // namespace

IntervalTable::IntervalTable(std::shared_ptr<const clsInterval> trend, const TableOptions& options)
    : BrowseTable({GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime)}, {DateCol}),
      mTrend(std::move(trend)), mPalette(options.eventPalette)
{
    addGasColumns(*mTrend);
    mLines.reserve((options.eventOnly ? 0 : mTrend->DataCount()) + mTrend->EventCount());

    // The limit starts at the last plausible date and is pulled in when a failure ends the
    // measurement.
    DateTime limit = lastPlausibleDate();
    int unit = GasValueCode::UnitLel;
    int sampleRows = 0;
    for (TrendWalk walk = mTrend->getOrder(); const auto entry = walk.next();) {
        if (options.eventOnly && !entry->isEvent)
            continue;
        const DateTime time = timeOf(*entry);
        // Only a later time ends the list. After a failure at 10:00:05, another entry of that
        // second is still listed, while one at 10:00:06 stops the walk and sets mCutOff to
        // 10:00:05.
        if (time > limit) {
            mCutOff = limit;
            break;
        }
        if (entry->isEvent) {
            const int code = mTrend->GasEvent(0, entry->index);
            // Followed before the event may be hidden, so that the readings after it show the new
            // unit.
            unit = unitAfterEvent(unit, float(code));
            if (isUnitEvent(code) && !options.listsUnitEvents) {
                ++mHiddenEvents;
                continue;
            }
            // The samples listed so far are part of the decision; with eventOnly that number stays
            // 0.
            if (options.endsAtFatalFailure && !fix001(code, sampleRows))
                limit = time;
        } else {
            ++sampleRows;
        }
        // The unit is stored with the line because dataCell is given just an index and cannot
        // follow earlier events.
        mLines.push_back({*entry, unit});
    }
}

std::optional<DateTime> IntervalTable::eventTime(int row) const
{
    // Row 0 is the title row, so row 1 is mLines[0].
    if (row < 1 || row >= Rows() || !mLines[row - 1].entry.isEvent)
        return std::nullopt;
    return timeOf(mLines[row - 1].entry);
}

DateTime IntervalTable::timeOf(TrendWalk::Entry entry) const
{
    return entry.isEvent ? mTrend->EventDateTimes(entry.index) : mTrend->DateTimes(entry.index);
}

Cell IntervalTable::dataCell(int index, int col) const
{
    const auto [entry, unit] = mLines[index];
    if (col == NumberCol)
        return {QString::number(index + 1)};
    if (col == DateCol)
        return {generalDate(timeOf(entry))};

    const int channel = col - FirstGasCol;
    // An event's text stands in the first gas column, and the other gas columns stay empty.
    if (entry.isEvent)
        return channel == 0 ? eventCell(entry.index) : Cell();
    return {sampleCell(mTrend->GasValue(channel, entry.index), scaleOf(mTrend->gas(channel)), unit)};
}

Cell IntervalTable::eventCell(int event) const
{
    const int code = mTrend->GasEvent(0, event);
    Cell cell{.text = code == GasValueCode::Station ? "S ID Change:" + trimBlanks(mTrend->ComEvent(event))
                                                    : GasValueToString(float(code), mTrend->gas().Point),
              .back = GetEventColor(code, false, mPalette)};
    // An event that the palette leaves without a colour reads as a plain cell, on the screen and on paper.
    cell.event = cell.back.isValid();
    if (cell.event && (Rows() <= kMostRowsWithEventsLeft || mTrend->isCondensed()))
        cell.alignment = Qt::AlignLeft;
    return cell;
}

AlarmTable::AlarmTable(std::shared_ptr<const clsAlarm> trend)
    : BrowseTable({GetResString(Text::ColumnNo), GetResString(Text::ColumnDateTime)}, {DateCol}),
      mTrend(std::move(trend))
{
    addGasColumns(*mTrend);
}

Cell AlarmTable::dataCell(int index, int col) const
{
    if (col == NumberCol)
        return {QString::number(index + 1)};

    // Date and gas cells of the alarm sample get the red; an invalid QColor leaves the other rows
    // without a colour.
    const QColor back = index == clsAlarm::kAlarmSample ? QColor(kAlarmMomentRed) : QColor();
    if (col == DateCol)
        return {generalDate(mTrend->DateTimes(index)), back};

    const int channel = col - FirstGasCol;
    const GasSlot& gas = mTrend->gas(channel);
    // A channel with a blank gas name shows the placeholder, whatever value the trend holds for
    // it.
    const bool fitted = !trimBlanks(gas.Name).isEmpty();
    return {fitted ? sampleCell(mTrend->Value(channel, index), scaleOf(gas)) : kNoValueText, back};
}

} // namespace kt410
