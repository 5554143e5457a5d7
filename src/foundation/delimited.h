#pragma once

#include <QStringList>

namespace kt410 {

inline constexpr QStringView kLineEnd = u"\r\n";

/// The fields joined, without a line end. A field is quoted only when it holds the delimiter, a quote or a line break.
QString delimitedLine(const QStringList& fields, QChar delimiter);

/// The bytes of an exported file: UTF-8, with a byte-order mark only when spreadsheets need it to see that.
QByteArray exportBytes(const QString& text);

} // namespace kt410
