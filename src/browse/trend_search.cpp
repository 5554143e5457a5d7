/*
 * Leads from an event to the trend that belongs to it. linkOfMark and linkOfCell tell from an
 * event's text which kind of trend to follow, and SearchTrendSample finds the nearest alarm trend
 * in the database.
 */
#include "browse/trend_search.h"

#include "records/log_queries.h"

namespace kt410 {
namespace {

/// However wide the window is set, a trend that is this many seconds away belongs to another event.
constexpr qint64 kTooFarSeconds = 600;
constexpr int kCellPrefixLength = 4;

// Names are compared with case, and their first four characters must stay distinct, or linkOfCell
// would take the earlier entry.
constexpr std::pair<QStringView, EventLink> kLinks[] = {
    {u"MODE", EventLink::IntervalTrend}, {u"WARNING", EventLink::AlarmTrend}, {u"ALARM", EventLink::AlarmTrend},
    {u"OVER", EventLink::AlarmTrend},    {u"DOWN", EventLink::AlarmTrend},    {u"PANIC", EventLink::AlarmTrend},
};

} // namespace

std::optional<TrendSelection> SearchTrendSample(Database& database, const Settings& settings, const LogRef& from,
                                                const QString& serialNo, DateTime eventTime)
{
    // Both settings are offsets in seconds from the event, and the log that holds the event is
    // left out.
    const LogFilter filter = LogFilter()
                                 .equals("Types", LogKind::AlarmTrend)
                                 .equals("SerialNo", serialNo)
                                 .where("SeqNo <> ?", {from.SeqNo})
                                 .where("Dates BETWEEN ? AND ?", {eventTime.addSecs(settings.gTrendSearchStart),
                                                                  eventTime.addSecs(settings.gTrendSearchEnd)});

    std::optional<TrendSelection> nearest;
    qint64 nearestDistance = kTooFarSeconds;
    for (const Row& row : OpenDistinctLogHead(database, "SeqNo, Dates", from.ModelName, filter, "Dates")) {
        const qint64 distance = std::abs(eventTime.secsTo(row.date("Dates")));
        // Strictly less, so 599 seconds is accepted and 600 is not. As the rows come in order of
        // date, it also keeps the earlier of two equal distances.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = {{LogKind::AlarmTrend, row.integer("SeqNo"), from.ModelName, from.generation}, eventTime};
        }
    }
    return nearest;
}

EventLink linkOfMark(const QString& label)
{
    for (const auto& [name, link] : kLinks) {
        if (label == name)
            return link;
    }
    return EventLink::None;
}

// "WARNING 1" matches here through "WARN", but not in linkOfMark.
EventLink linkOfCell(const QString& text)
{
    for (const auto& [name, link] : kLinks) {
        if (text.startsWith(name.left(kCellPrefixLength)))
            return link;
    }
    return EventLink::None;
}

} // namespace kt410
