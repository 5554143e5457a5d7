/*
 * Writes dates and times either in the style of the user's locale or by fixed patterns that no
 * locale changes. The locale's patterns come from userPatterns(), which adjusts them once and
 * keeps them until the default locale changes. Fixed patterns are filled in by formatDate(), on
 * which elapsedSince() builds as well.
 */
#include "foundation/dates.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace kt410 {
namespace {

struct LocalePatterns {
    explicit LocalePatterns(const QLocale& of) : locale(of)
    {
        // The look-ahead leaves alone what stands between apostrophes, which is literal text.
        static const QRegularExpression year("y+(?=[^']*('[^']*'[^']*)*$)");
        // Matches the time zone with its brackets and the blanks before it, so that "HH:mm:ss t"
        // becomes "HH:mm:ss".
        static const QRegularExpression zone(R"(\s*[(\[]?t+[)\]]?(?=[^']*('[^']*'[^']*)*$))");
        // "dd.MM.yy" becomes "dd.MM.yyyy"; a year of four letters stays as it is.
        date = locale.dateFormat(QLocale::ShortFormat).replace(year, "yyyy");
        time = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    }

    QLocale locale;
    QString date;
    QString time;
};

const LocalePatterns& userPatterns()
{
    // One copy for each thread, so no lock is needed.
    thread_local LocalePatterns patterns{QLocale()};
    if (patterns.locale != QLocale())
        patterns = LocalePatterns(QLocale());
    return patterns;
}

} // namespace

QString shortDate(DateTime date)
{
    const LocalePatterns& patterns = userPatterns();
    return patterns.locale.toString(date.date(), patterns.date);
}

QString generalDate(DateTime date)
{
    if (date.time() == QTime(0, 0))
        return shortDate(date);
    const LocalePatterns& patterns = userPatterns();
    return shortDate(date) + u' ' + patterns.locale.toString(date.time(), patterns.time);
}

QString mediumDate(DateTime date)
{
    // The C locale keeps the month names English.
    return QLocale::c().toString(date.date(), u"dd-MMM-yy");
}

QString formatDate(DateTime date, QStringView pattern)
{
    const QDate d = date.date();
    const QTime t = date.time();
    // The first match wins, so yyyy must stand before yy: otherwise 2024 would come out as "2424".
    const std::pair<QStringView, int> fields[] = {{u"yyyy", d.year()}, {u"yy", d.year() % 100}, {u"mm", d.month()},
                                                  {u"dd", d.day()},    {u"hh", t.hour()},       {u"nn", t.minute()},
                                                  {u"ss", t.second()}};
    QString text;
    while (!pattern.isEmpty()) {
        const auto* field = std::ranges::find_if(
            fields, [&](const auto& candidate) { return pattern.startsWith(candidate.first, Qt::CaseInsensitive); });
        const bool literal = field == std::end(fields);
        const qsizetype width = literal ? 1 : field->first.size();
        if (literal)
            text += pattern.front();
        else
            text += QString::number(field->second).rightJustified(width, u'0');
        pattern = pattern.mid(width);
    }
    return text;
}

QString elapsedSince(DateTime start, DateTime now)
{
    // A start later than now counts as 0 seconds; 3725 seconds give "01:02:05".
    return formatDate(DateTime().addSecs(std::max<qint64>(start.secsTo(now), 0)), u"hh:nn:ss");
}

} // namespace kt410
