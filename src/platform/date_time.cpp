/*
 * Keeps a date and time as one signed count of seconds from day 0, and converts it from and to
 * parts, day numbers and text. Text passes through fromParts(), which checks ranges before the
 * constructor does its arithmetic. date() and time() share secondOfDay(), so they agree before day
 * 0 too.
 */
#include "platform/date_time.h"

#include <cmath>

namespace kt410 {
namespace {

constexpr qint64 kJulianDayOfDayZero = 2415019;
constexpr double kFirstDay = -693593; // 0001-01-01
constexpr double kLastDay = 2958465;  // 9999-12-31

qint64 secondOfDay(qint64 seconds)
{
    // The remainder has the sign of `seconds`, so a day is added: -1 becomes 86399, the last
    // second of the day before.
    return (seconds % DateTime::kSecondsPerDay + DateTime::kSecondsPerDay) % DateTime::kSecondsPerDay;
}

/// -1 unless all are digits.
int digits(QStringView text, int start, int count)
{
    int number = 0;
    for (const QChar c : text.mid(start, count)) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

} // namespace

DateTime::DateTime(QDate date, QTime time)
    : mSeconds((date.toJulianDay() - kJulianDayOfDayZero) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000)
{
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return DateTime(QDate(year, month, day), QTime(hour, minute, second));
}

std::optional<DateTime> DateTime::fromDays(double days)
{
    // Negated so that NaN, for which both comparisons are false, is refused too.
    if (!(days >= kFirstDay && days < kLastDay + 1))
        return std::nullopt;
    return DateTime().addSecs(std::llround(days * kSecondsPerDay));
}

std::optional<DateTime> DateTime::fromStorageText(QStringView text)
{
    const bool hasTime = text.size() == 19;
    if ((!hasTime && text.size() != 10) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    if (hasTime && (text[10] != u' ' || text[13] != u':' || text[16] != u':'))
        return std::nullopt;
    const auto timePart = [&](int start) { return hasTime ? digits(text, start, 2) : 0; };
    // A -1 from digits() is out of range for each part, so fromParts() refuses it.
    return fromParts(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2), timePart(11), timePart(14),
                     timePart(17));
}

QDate DateTime::date() const
{
    // With the time of day taken off, the division is exact: -1 gives -86400 / 86400 = -1, hence
    // 1899-12-29, where plain division would give day 0.
    return QDate::fromJulianDay(kJulianDayOfDayZero + (mSeconds - secondOfDay(mSeconds)) / kSecondsPerDay);
}

QTime DateTime::time() const
{
    return QTime::fromMSecsSinceStartOfDay(int(secondOfDay(mSeconds)) * 1000);
}

QString DateTime::storageText() const
{
    const QDate d = date();
    const QTime t = time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

} // namespace kt410
