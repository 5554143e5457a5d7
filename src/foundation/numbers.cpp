#include "foundation/numbers.h"

#include "foundation/text_helpers.h"
#include "platform/database.h"

#include <QLocale>

#include <bit>
#include <charconv>
#include <cmath>
#include <string>

namespace kt410 {
namespace {

std::string shortestDigits(double value)
{
    char text[400]; // the longest double has 326 characters without an exponent
    return {text, std::to_chars(std::begin(text), std::end(text), std::abs(value), std::chars_format::fixed).ptr};
}

/// Adds one to the last digit.
void increment(std::string& digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(0, 1, '1');
}

} // namespace

QString formatNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::max(decimals, 0);

    std::string digits = shortestDigits(value);
    const size_t point = std::min(digits.find('.'), digits.size());
    digits.erase(point, 1);
    const size_t kept = point + decimals;
    const bool roundUp = digits.size() > kept && digits[kept] >= '5';
    digits.resize(kept, '0');
    if (roundUp)
        increment(digits);

    QString text = QString::fromStdString(digits);
    if (decimals > 0)
        text.insert(text.size() - decimals, QLocale().decimalPoint());
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return value < 0 && !zero ? u'-' + text : text;
}

QString formatNumber(float value, int decimals)
{
    return formatNumber(shortestDecimal(value), decimals);
}

QString formatNumber(float value, const QString& pattern)
{
    return pattern.isEmpty() ? numberText(value) : formatNumber(value, DecimalCount(pattern));
}

QString numberText(float value)
{
    return formatNumber(value, DecimalCount(QString::fromStdString(shortestDigits(shortestDecimal(value)))));
}

QString DecimalFormat(int decimals)
{
    if (decimals < 0 || decimals > 9)
        return {};
    return decimals == 0 ? QString("#0") : "#0." + QString(decimals, u'0');
}

int DecimalCount(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

std::optional<float> ParseSingle(const QString& text)
{
    bool ok = false;
    const float value = trimBlanks(text).replace(QLocale().decimalPoint(), ".").toFloat(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<float> HexToSingle(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    quint32 bits = 0;
    if (digits.size() != 8 || std::from_chars(digits.begin(), digits.end(), bits, 16).ptr != digits.end())
        return std::nullopt;
    return std::bit_cast<float>(bits);
}

float RoundToStep(float value, float step)
{
    if (value < 0 || step == 0)
        return 0;
    // In decimals, so that 0.15 in steps of 0.1 counts as the half that the user typed.
    const double exactStep = shortestDecimal(step);
    constexpr double kNudge = 1 + 1e-12;
    return float(std::round(shortestDecimal(value) / exactStep * kNudge) * exactStep);
}

QChar GetListSeparator()
{
    return QLocale().decimalPoint() == u"." ? u',' : u';';
}

} // namespace kt410
