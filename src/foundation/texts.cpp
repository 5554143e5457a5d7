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

/// What stands where a file belongs, in the same words for a read and a write.
QString refusalCause(FileRefused::Reason reason, qint64 size = 0, qint64 limit = 0)
{
    using enum FileRefused::Reason;
    switch (reason) {
    case TooLarge: return GetResString(Text::FileTooLarge, size, limit);
    case Fifo: return GetResString(Text::FileIsFifo);
    case Socket: return GetResString(Text::FileIsSocket);
    case Folder: return GetResString(Text::FileIsFolder);
    case Link: return GetResString(Text::FileIsLink);
    case Device:
    case File: // refused only where a folder belongs
        break;
    }
    return GetResString(Text::FileIsDevice);
}

QString refusalCause(DatabaseRefused::Reason reason, const QString& table)
{
    using enum DatabaseRefused::Reason;
    switch (reason) {
    case RowNotAdded: return GetResString(Text::RowNotAdded, table);
    case TransactionLost: return GetResString(Text::TransactionRolledBack);
    case NoKeyLeft: return GetResString(Text::NoKeyLeft, table);
    }
    return GetResString(Text::TransactionRolledBack);
}

/// What stands where a folder belongs.
QString folderRefusalCause(FileRefused::Reason reason)
{
    using enum FileRefused::Reason;
    switch (reason) {
    case File: return GetResString(Text::FolderIsFile);
    case Fifo: return GetResString(Text::FolderIsFifo);
    case Socket: return GetResString(Text::FolderIsSocket);
    case Link: return GetResString(Text::FolderIsBrokenLink);
    case Device:
    case TooLarge:
    case Folder: // never refused where a folder belongs
        break;
    }
    return GetResString(Text::FolderIsDevice);
}

} // namespace

QByteArray readOwnFile(const QString& path, qint64 limit, BeyondLimit beyond)
{
    try {
        return readFile(path, limit, beyond);
    } catch (const FileRefused& refused) {
        throw FileReadFailure(path, refusalCause(refused.reason, refused.size, refused.limit));
    }
}

void writeOwnFile(const QString& path, const QByteArray& bytes)
{
    writingOwnFiles([&] { writeFileAtomically(path, bytes); });
}

void writingOwnFiles(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const FileWriteRefused& refused) {
        throw Failure(refused.path, refusalCause(refused.reason));
    } catch (const FolderRefused& refused) {
        throw Failure(refused.path, folderRefusalCause(refused.reason));
    }
}

void usingOwnDatabase(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const DatabaseRefused& refused) {
        throw Failure(refused.path, refusalCause(refused.reason, refused.table));
    }
}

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
