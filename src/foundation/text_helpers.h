#pragma once

#include <QStringList>

namespace kt410 {

inline constexpr int kIdLength = 16; ///< of a user ID and of a station ID
inline constexpr int kSerialNoLength = 20;

enum class IdKind { User, Station, Serial, Folder };

/// Without blanks at either end. Other white space stays, unlike with QString::trimmed().
QString trimBlanks(const QString& text);
/// An ID as it is stored and shown: trimmed, and dashes ("*" for a folder) in place of a blank one.
QString DashIfBlank(const QString& text, IdKind kind);

QString DropLastTwo(const QString& text);
QString LastWord(const QString& text);
/// The whole number before the first blank, or 0.
int LeadingNumber(const QString& text);
QString TextBeforeParen(const QString& text);
/// With "_" for every character that a file name cannot hold.
QString SafeFileName(QString name);

/// True for the empty text too.
bool IsAllDigits(const QString& text);
/// A key for the Set page's IDs: backspace, blank, "*", "-", digits and letters.
bool IsIdKeyAscii(int key);
/// A key for the ID lists: backspace, blank, "-", "/", digits and capitals.
bool IsUpperIdKeyAscii(int key);
/// A text for the ID lists: blank, "-", "/", digits and capitals.
bool IsValidIdText(const QString& text);

/// Splits a text at its delimiters. Empty fields are not kept, and blanks are ordinary characters.
class clsToken {
public:
    void ClearDelimiters() { mDelimiters.clear(); }
    void AddDelimiters(QChar delimiter) { mDelimiters += delimiter; }
    void setSource(const QString& text);

    int TokenCount() const { return int(mTokens.size()); }
    /// Empty for an index without a field.
    QString Tokens(int index) const { return mTokens.value(index); }

private:
    QString mDelimiters;
    QStringList mTokens;
};

} // namespace kt410
