#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <compare>
#include <optional>

namespace kt410 {

/// A wall-clock time to the second, without a zone: what the instrument's clock showed. Unlike a local QDateTime it
/// has no daylight-saving gaps, and a difference is the difference on the clock face.
class DateTime {
public:
    static constexpr qint64 kSecondsPerDay = 86400;

    /// 1899-12-30 00:00:00, day 0: a date that nothing has set.
    constexpr DateTime() = default;
    /// Both must be valid; see fromParts() for numbers from outside.
    DateTime(QDate date, QTime time);

    /// Nothing unless the numbers name a real second in the years 1 to 9999.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    /// From days since day 0, to the nearest second. Nothing outside the years 1 to 9999.
    static std::optional<DateTime> fromDays(double days);
    /// From "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD".
    static std::optional<DateTime> fromStorageText(QStringView text);

    QDate date() const;
    QTime time() const;
    double days() const { return double(mSeconds) / kSecondsPerDay; }
    QString storageText() const;

    constexpr DateTime addSecs(qint64 seconds) const
    {
        DateTime later;
        later.mSeconds = mSeconds + seconds;
        return later;
    }
    constexpr DateTime addDays(qint64 count) const { return addSecs(count * kSecondsPerDay); }
    constexpr qint64 secsTo(DateTime other) const { return other.mSeconds - mSeconds; }

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    qint64 mSeconds = 0;
};

/// 1900-01-01 00:00:00, which the logs hold where there is no valid date.
inline constexpr DateTime kNoDate = DateTime().addDays(2);

} // namespace kt410
