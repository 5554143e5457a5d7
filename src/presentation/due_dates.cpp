/*
 * Turns a calibration or bump test date and its interval into a due state, and that state into a
 * cell colour or text. The colour and text methods of DueRules first drop dates before 2000, then
 * pass the rest through cautiousState(), which overrules CheckCalDue() for dates after `now`.
 * Cells judged by the same object share one `now` and so agree with each other.
 */
#include "presentation/due_dates.h"

#include "foundation/dates.h"
#include "foundation/texts.h"

#include <cmath>

namespace kt410 {
namespace {

constexpr QColor kOverdueColor(255, 0, 0);
constexpr QColor kDueSoonColor(255, 128, 0);

bool isPresent(DateTime date)
{
    constexpr int kFirstYear = 2000;
    return date.date().year() >= kFirstYear;
}

/// A date in the future comes from a wrong clock, so nobody knows how old the calibration really is.
CalDueState cautiousState(const DueRules& rules, DateTime date, int interval)
{
    return date > rules.now ? CalDueState::Overdue : rules.CheckCalDue(date, interval);
}

} // namespace

QColor dueStateColor(CalDueState state)
{
    switch (state) {
    case CalDueState::DueSoon: return kDueSoonColor;
    case CalDueState::Overdue: return kOverdueColor;
    case CalDueState::NotDue: break;
    }
    return {};
}

QString dueText(CalDueState state, qint64 daysLeft)
{
    return state == CalDueState::Overdue ? GetResString(Text::DueNow) : GetResString(Text::DueRemaining, daysLeft);
}

QString GetDateText(DateTime date)
{
    return isPresent(date) ? generalDate(date) : QString();
}

qint64 DueRules::daysLeft(DateTime date, int interval) const
{
    // 36 hours left are 1.5 days and give 2, while 60 hours are 2.5 days and also give 2.
    return std::llrint(double(now.secsTo(date.addDays(interval))) / DateTime::kSecondsPerDay);
}

CalDueState DueRules::CheckCalDue(DateTime date, int interval) const
{
    // Compared as moments, because an hour past the due date still rounds to 0 days left.
    if (date.addDays(interval) < now)
        return CalDueState::Overdue;
    // Uses the rounded days: with limitDays 30, 29.6 days left count as 30 and are not yet due
    // soon.
    return daysLeft(date, interval) < limitDays ? CalDueState::DueSoon : CalDueState::NotDue;
}

QColor DueRules::GetDueColor(DateTime date, int interval, bool enabled) const
{
    return enabled && isPresent(date) ? dueStateColor(cautiousState(*this, date, interval)) : QColor();
}

QString DueRules::GetDueText(DateTime date, int interval) const
{
    return isPresent(date) ? dueText(cautiousState(*this, date, interval), daysLeft(date, interval)) : QString();
}

} // namespace kt410
