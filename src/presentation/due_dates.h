#pragma once

#include "platform/date_time.h"

#include <QColor>

namespace kt410 {

enum class CalDueState { NotDue, DueSoon, Overdue };

/// Orange for due soon, red for overdue, else invalid: the cell's ordinary colour.
QColor dueStateColor(CalDueState state);

/// "Now" for what is overdue, else "Remaining 12 Day" with the days left.
QString dueText(CalDueState state, qint64 daysLeft);

/// "General Date"; empty for a date before 2000, which is what an instrument that was never calibrated reports.
QString GetDateText(DateTime date);

/// Judges a calibration or bump test, done at `date` and good for `interval` days, at one moment.
struct DueRules {
    DateTime now;
    /// Something is due soon when fewer days than this are left.
    int limitDays = 0;

    /// To the nearest day, a half going to the even one. Negative once the due date is well past.
    qint64 daysLeft(DateTime date, int interval) const;
    /// By the due date alone: a date that was never set is overdue, and one in the future is taken at its word.
    CalDueState CheckCalDue(DateTime date, int interval) const;

    // These two have nothing to say about a date before 2000, and take one in the future as overdue.

    /// Invalid when there is nothing to warn of.
    QColor GetDueColor(DateTime date, int interval, bool enabled = true) const;
    /// "Now" or "Remaining 12 Day".
    QString GetDueText(DateTime date, int interval) const;
};

} // namespace kt410
