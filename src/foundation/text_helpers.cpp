/*
 * Trims, checks and splits short texts such as IDs, file names and delimited fields. The functions
 * keep no state; clsToken keeps its delimiters and the fields of the last text, and needs its
 * delimiters before setSource(), which splits at once.
 */
#include "foundation/text_helpers.h"

#include <algorithm>

namespace kt410 {
namespace {

constexpr int kBackspace = 8;

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

bool isCapital(int code)
{
    return code >= 'A' && code <= 'Z';
}

bool isListIdCharacter(int code)
{
    return code == ' ' || code == '-' || code == '/' || isDigit(code) || isCapital(code);
}

} // namespace

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

QString DashIfBlank(const QString& text, IdKind kind)
{
    if (QString trimmed = trimBlanks(text); !trimmed.isEmpty())
        return trimmed;
    if (kind == IdKind::Folder)
        return "*";
    // A blank serial number becomes 20 dashes, a blank user or station ID 16.
    return QString(kind == IdKind::Serial ? kSerialNoLength : kIdLength, u'-');
}

QString DropLastTwo(const QString& text)
{
    // chopped() must not be asked for more characters than there are, hence the check; "ABC" gives
    // "A".
    return text.size() < 3 ? QString() : text.chopped(2);
}

QString LastWord(const QString& text)
{
    // Without a blank, lastIndexOf() gives -1, so the whole text is returned.
    return text.mid(text.lastIndexOf(u' ') + 1);
}

int LeadingNumber(const QString& text)
{
    // "12 ppm" gives 12, but "12.5 ppm" gives 0, as toInt() refuses a fraction.
    return trimBlanks(text).section(u' ', 0, 0).toInt();
}

QString TextBeforeParen(const QString& text)
{
    return text.section(u'(', 0, 0);
}

QString SafeFileName(QString name)
{
    for (QChar& c : name) {
        if (c < u' ' || QStringView(u"*<>:\\/?|\"").contains(c))
            c = u'_';
    }
    return name;
}

bool IsAllDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isDigit(c.unicode()); });
}

bool IsIdKeyAscii(int key)
{
    return key == kBackspace || key == ' ' || key == '*' || key == '-' || isDigit(key) || isCapital(key) ||
           (key >= 'a' && key <= 'z');
}

bool IsUpperIdKeyAscii(int key)
{
    return key == kBackspace || isListIdCharacter(key);
}

bool IsValidIdText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isListIdCharacter(c.unicode()); });
}

void clsToken::setSource(const QString& text)
{
    mTokens.clear();
    QString field;
    for (const QChar c : text) {
        // Neighbouring delimiters find the field empty and add nothing: with "," as delimiter,
        // ",a,,b" gives "a" and "b".
        if (!mDelimiters.contains(c))
            field += c;
        else if (!field.isEmpty())
            mTokens += std::exchange(field, {});
    }
    // The last field has no delimiter after it to store it.
    if (!field.isEmpty())
        mTokens += field;
}

} // namespace kt410
