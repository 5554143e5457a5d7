#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kt410 {

/// A password that can be checked but not read back: a salted PBKDF2 hash of it in upper case, since case does not
/// count. A default one matches nothing.
class PasswordHash {
public:
    static PasswordHash of(const QString& password);
    static std::optional<PasswordHash> fromText(const QString& text);

    bool matches(const QString& password) const;
    QString text() const;

private:
    QByteArray derive(const QString& password) const;

    int mIterations = 0;
    QByteArray mSalt;
    QByteArray mKey;
};

} // namespace kt410
