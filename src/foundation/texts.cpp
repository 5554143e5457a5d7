#include "foundation/texts.h"

#include "foundation/dates.h"

#include <QHash>
#include <QLocale>

namespace kt410 {
namespace {

struct Translations {
    QString english;
    QString japanese;
};

QHash<int, Translations> readStringTable()
{
    enum Field { Id, Name, English, Japanese, FieldCount };
    QHash<int, Translations> table;
    for (const QString& line : QString::fromUtf8(readFile(":/strings.tsv")).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == FieldCount && !line.startsWith(u'#'))
            table.insert(fields[Id].toInt(), {fields[English], fields[Japanese]});
    }
    return table;
}

} // namespace

bool isJapanese()
{
    return QLocale().language() == QLocale::Japanese;
}

TextArgument::TextArgument(DateTime value) : text(generalDate(value)) {}

QString expandPlaceholders(const QString& pattern, const QStringList& arguments)
{
    if (!pattern.contains(u'~'))
        return pattern;
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'~' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        const QChar code = pattern[++i].toUpper();
        if (code == u'C')
            text += u"\r\n";
        else if (code == u'T')
            text += u'\t';
        else if (code >= u'1' && code <= u'9')
            text += arguments.value(code.digitValue() - 1);
    }
    return text;
}

QString textPattern(Text id)
{
    static const QHash<int, Translations> table = readStringTable();
    const Translations texts = table.value(int(id));
    return isJapanese() ? texts.japanese : texts.english;
}

QString GetResStringModel(Text id, const QString& model)
{
    // This one model keeps the family name in its messages.
    return model == u"QM-5202" ? GetResString(id) : GetResString(id).replace(kModelName, model);
}

} // namespace kt410
