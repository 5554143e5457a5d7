/*
 * Turns the bytes of a list file into IDs and back, and tests single IDs. Reading drops the entry
 * numbers and goes by the order of the lines; writing numbers the entries anew from 1.
 */
#include "settings_editor/id_list_file.h"

#include "foundation/delimited.h"
#include "foundation/instrument.h"

namespace kt410 {
namespace {

/// Everything after the entry number. Further fields stay in the ID, whose commas then mark it as bad.
QString idOfLine(const QString& line)
{
    clsToken fields;
    fields.AddDelimiters(u',');
    fields.AddDelimiters(u'\t');
    fields.setSource(line);

    // "5,AB,C" gives "AB,C", and so does the same line with tabs. A line without a delimiter gives
    // an empty ID.
    QStringList parts;
    for (int i = 1; i < fields.TokenCount(); ++i)
        parts += fields.Tokens(i);
    return parts.join(u',');
}

} // namespace

bool isGoodListId(const QString& id)
{
    return id.size() <= kIdLength && IsValidIdText(id);
}

bool HasDelimiter(const QString& text)
{
    return text.contains(u',') || text.contains(u'\r');
}

QStringList parseIdList(const QByteArray& bytes)
{
    QStringList ids;
    // An empty file gives no IDs, and a line end at the very end of the file adds no empty one.
    for (const char* line = bytes.begin(); line != bytes.end() && ids.size() < kIdListSize;) {
        const char* end = std::find_if(line, bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
        ids += idOfLine(QString::fromLatin1(line, end - line));
        line = end;
        // Takes at most one CR and then one LF, so CR LF, a lone CR and a lone LF each end one
        // line. The order matters: the other way round, CR LF would give an extra empty ID.
        for (const char ending : {'\r', '\n'}) {
            if (line != bytes.end() && *line == ending)
                ++line;
        }
    }
    return ids;
}

QByteArray idListBytes(const QStringList& ids)
{
    QString text;
    for (qsizetype i = 0; i < ids.size(); ++i)
        text.append(QString::number(i + 1)).append(u',').append(ids[i]).append(kLineEnd);
    return text.toLatin1();
}

} // namespace kt410
