#pragma once

#include <QString>

#include <optional>

namespace kt410 {

/// With this many decimals and the user's decimal separator. Rounds the number's shortest decimal form, halves away
/// from zero, and never gives "-0".
QString formatNumber(double value, int decimals);
QString formatNumber(float value, int decimals);
/// By a pattern of DecimalFormat(); an empty one gives numberText().
QString formatNumber(float value, const QString& pattern);
/// With as many decimals as it takes, and the user's decimal separator.
QString numberText(float value);

/// "#0", "#0.0" and so on for 0 to 9 decimals; empty for any other count.
QString DecimalFormat(int decimals);
/// The number of characters after the first ".".
int DecimalCount(const QString& text);

/// A finite number, written with "." or the user's decimal separator; blanks around it are allowed.
std::optional<float> ParseSingle(const QString& text);
/// The Single whose bits eight hex digits give, the most significant first. It need not be finite.
std::optional<float> HexToSingle(const QString& text);

/// The nearest multiple of the step; 0 for a negative value or a step of 0.
float RoundToStep(float value, float step);

/// The field separator of "comma"-separated text: ";" where numbers have a decimal comma.
QChar GetListSeparator();

} // namespace kt410
