/*
 * Checks the state, color and text that DueRules derives from a last date, an interval in days and
 * a threshold, all against one fixed current time. The three answers are checked side by side
 * because they don't agree for every date.
 */
#include "presentation/due_dates.h"

#include "support/fixtures.h"

namespace kt410 {
namespace {

TEST(DueRules, JudgeADateByItsIntervalAndTheThreshold)
{
    using enum CalDueState;
    const QColor none, red(255, 0, 0), orange(255, 128, 0);
    const struct {
        const char* what;
        const char* date;
        int interval;
        int limitDays;
        CalDueState state;
        QColor color;
        QString text;
    } cases[] = {
        {"due this second", "2024-03-01 12:00:00", 30, 0, NotDue, none, "Remaining 0 Day"},
        {"due this second, with a threshold", "2024-03-01 12:00:00", 30, 1, DueSoon, orange, "Remaining 0 Day"},
        {"due a second ago", "2024-03-01 11:59:59", 30, 0, Overdue, red, "Now"},
        {"2.5 days round down", "2024-03-04 00:00:00", 30, 3, DueSoon, orange, "Remaining 2 Day"},
        {"3.5 days round up", "2024-03-05 00:00:00", 30, 4, NotDue, none, "Remaining 4 Day"},
        {"negative threshold", "2024-03-01 12:00:00", 30, -1, NotDue, none, "Remaining 0 Day"},
        {"in the future", "2024-04-10 12:00:00", 30, 5, NotDue, red, "Now"},
        {"far in the future", "2255-01-01 00:00:00", 30, 5, NotDue, red, "Now"},
        {"a long interval", "2024-03-31 12:00:00", 40000, 5, NotDue, none, "Remaining 40000 Day"},
        {"never set", "1899-12-30 00:00:00", 30, 0, Overdue, none, ""},
        {"before 2000", "1999-12-31 23:59:59", 30, 0, Overdue, none, ""},
        {"before 2000, due later", "1999-12-31 23:59:59", 10000, 0, NotDue, none, ""},
        {"the first date that counts", "2000-01-01 00:00:00", 30, 0, Overdue, red, "Now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The current time is fixed, so a date of 2024-03-04 00:00 plus 30 days is due in 2.5
        // days. Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. DueSoon needs the
        // rounded days to be below the threshold, so 4 with a threshold of 4 is still NotDue.
        const DueRules rules{dateOf("2024-03-31 12:00:00"), c.limitDays};
        EXPECT_EQ(rules.CheckCalDue(dateOf(c.date), c.interval), c.state);
        // A last date in the future shows red and "Now" although its state is NotDue.
        EXPECT_EQ(rules.GetDueColor(dateOf(c.date), c.interval), c.color);
        // With the last argument false, no color is given even when overdue.
        EXPECT_EQ(rules.GetDueColor(dateOf(c.date), c.interval, false), none);
        EXPECT_EQ(rules.GetDueText(dateOf(c.date), c.interval), c.text);
    }
}

TEST(GetDateText, IsEmptyBefore2000)
{
    EXPECT_EQ(GetDateText(dateOf("1999-12-31 23:59:59")), "");
    EXPECT_EQ(GetDateText(dateOf("2024-03-05 14:07:09")), "3/5/2024 2:07:09 PM");
}

} // namespace
} // namespace kt410
