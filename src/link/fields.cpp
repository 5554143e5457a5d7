/*
 * Splits the data of a reply into typed fields, and turns values into fields for requests. The
 * readers consume mRest from the front and only ever lower mGood, so a parser can read everything
 * and check once at the end.
 */
#include "link/fields.h"

#include "foundation/dates.h"
#include "foundation/gas.h"
#include "foundation/text_helpers.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace kt410 {
namespace {

constexpr int kCentury = 2000;
constexpr QStringView kDatePattern = u"yymmddhhnnss";

/// Stricter than Qt's conversions, which also take blanks, exponents, "nan" and "inf".
bool isDecimal(const QString& text)
{
    static const QRegularExpression form(R"(\A[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)\z)");
    return form.match(text).hasMatch();
}

} // namespace

// The last field has no comma and is taken by rest(), which leaves nothing. From "5,AB" the third
// call therefore fails.
QString Fields::word()
{
    const qsizetype comma = mRest ? mRest->indexOf(u',') : -1;
    if (comma < 0)
        return rest();
    const QString field = mRest->left(comma);
    mRest->remove(0, comma + 1);
    return field;
}

QString Fields::rest(int width)
{
    // The width is checked without blanks, but the text is returned with them.
    mGood &= mRest && trimBlanks(*mRest).size() <= width;
    return std::exchange(mRest, std::nullopt).value_or(QString());
}

float Fields::number()
{
    const QString field = word();
    if (field.isEmpty())
        return GasValueCode::NoData;
    bool inRange = false;
    const float value = field.toFloat(&inRange);
    mGood &= inRange && isDecimal(field);
    return value;
}

// An empty field skips the range check and gives NoData; with a range of 0 to 9, "10" is bad.
int Fields::integer(int least, int most)
{
    const QString field = word();
    if (field.isEmpty())
        return GasValueCode::NoData;
    bool whole = false;
    const int value = field.toInt(&whole);
    mGood &= whole && isDecimal(field) && value >= least && value <= most;
    return value;
}

bool Fields::flag()
{
    const QString field = word();
    mGood &= field == u'0' || field == u'1';
    return field == u'1';
}

DateTime Fields::date()
{
    const QString field = word();
    if (field.isEmpty())
        return kNoDate;
    // Pairs missing from a short field count as 0; the length check below then rejects it.
    const auto pair = [&](int index) { return field.mid(2 * index, 2).toInt(); };
    const auto date = DateTime::fromParts(kCentury + pair(0), pair(1), pair(2), pair(3), pair(4), pair(5));
    mGood &= field.size() == kDatePattern.size() && IsAllDigits(field) && date;
    return date.value_or(kNoDate);
}

// Text that is too long is refused, not cut.
std::optional<QString> textField(const QString& text, int width)
{
    const auto unsendable = [](QChar c) { return c.unicode() > 0xFF || c.category() == QChar::Other_Control; };
    if (text.size() > width || std::ranges::any_of(text, unsendable))
        return std::nullopt;
    return text;
}

std::optional<QString> numberField(float value)
{
    if (value == GasValueCode::NoData)
        return QString();
    if (!std::isfinite(value))
        return std::nullopt;
    char digits[64]; // the longest float without an exponent has 48
    // Gives the shortest digits that read back as the same float, and drops the sign of a negative
    // zero.
    const auto written = std::to_chars(digits, std::end(digits), value == 0 ? 0 : value, std::chars_format::fixed);
    return QString::fromLatin1(digits, written.ptr - digits);
}

std::optional<QString> dateField(DateTime date)
{
    const int year = date.date().year();
    // Two digits carry the year, so 1999 would be read back as 2099.
    if (year < kCentury || year >= kCentury + 100)
        return std::nullopt;
    return formatDate(date, kDatePattern);
}

} // namespace kt410
