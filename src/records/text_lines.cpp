/*
 * Cuts fields and dates out of text lines by character position, and appends lines to the serial
 * log.
 */
#include "records/text_lines.h"

#include "foundation/delimited.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "platform/files.h"

namespace kt410 {

QString RemoveCtrlChars(QString text)
{
    text.removeIf([](QChar c) { return c < u' ' || c > u'~'; });
    return text;
}

QString lineField(const QString& line, int first, int last)
{
    // mid() counts from 0 and takes a length: characters 3 to 5 become mid(2, 3).
    return line.mid(first - 1, last - first + 1);
}

LineDate::LineDate(const QString& line, int first)
{
    constexpr int kDigits = 12;
    const QString text = lineField(line, first, first + kDigits - 1);
    // A line that ends too soon gives a shorter text, which the size test turns away.
    isDigits = text.size() == kDigits && IsAllDigits(text);
    if (!isDigits)
        return;
    const auto part = [&](int index) { return text.mid(2 * index, 2).toInt(); };
    // Digits starting 240305 give 2024, month 3, day 5.
    day = DateTime::fromParts(2000 + part(0), part(1), part(2));
    if (const QTime time(part(3), part(4), part(5)); time.isValid())
        secondOfDay = QTime(0, 0).secsTo(time);
}

void SetSerialLog(const RunState& run, const QString& text)
{
    appendToFile(joinPath(run.gProgramFolder, kSerialLogFileName), text.toUtf8() + kLineEnd.toUtf8());
}

} // namespace kt410
