/*
 * Builds lines of delimited text and the bytes of exported files.
 */
#include "foundation/delimited.h"

#include <algorithm>

namespace kt410 {

QString delimitedLine(const QStringList& fields, QChar delimiter)
{
    const auto needsQuotes = [delimiter](QChar c) { return c == delimiter || c == u'"' || c == u'\r' || c == u'\n'; };
    QStringList written = fields;
    for (QString& field : written) {
        // Quotes inside are doubled: a"b becomes "a""b".
        if (std::any_of(field.cbegin(), field.cend(), needsQuotes))
            field = u'"' + field.replace(u'"', "\"\"") + u'"';
    }
    return written.join(delimiter);
}

QByteArray exportBytes(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Beyond ASCII, UTF-8 needs more bytes than UTF-16 has units: "é" is one unit but two bytes.
    const bool ascii = bytes.size() == text.size();
    return ascii ? bytes : bytes.prepend("\xEF\xBB\xBF");
}

} // namespace kt410
