#include "foundation/password.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

namespace kt410 {
namespace {

constexpr int kIterations = 100'000;
constexpr int kKeyBytes = 32;

} // namespace

PasswordHash PasswordHash::of(const QString& password)
{
    std::array<quint32, 4> salt = {};
    QRandomGenerator::system()->generate(salt.begin(), salt.end());

    PasswordHash hash;
    hash.mIterations = kIterations;
    hash.mSalt = QByteArray(reinterpret_cast<const char*>(salt.data()), sizeof salt);
    hash.mKey = hash.derive(password);
    return hash;
}

std::optional<PasswordHash> PasswordHash::fromText(const QString& text)
{
    // Six digits of iterations at most, so that a damaged line cannot make the check run for hours.
    static const QRegularExpression form(R"(\Apbkdf2-sha256\$([1-9][0-9]{0,5})\$([0-9a-f]{32})\$([0-9a-f]{64})\z)");
    const QRegularExpressionMatch parts = form.match(text);
    if (!parts.hasMatch())
        return std::nullopt;

    PasswordHash hash;
    hash.mIterations = parts.captured(1).toInt();
    hash.mSalt = QByteArray::fromHex(parts.captured(2).toLatin1());
    hash.mKey = QByteArray::fromHex(parts.captured(3).toLatin1());
    return hash;
}

bool PasswordHash::matches(const QString& password) const
{
    return !mKey.isEmpty() && derive(password) == mKey;
}

QString PasswordHash::text() const
{
    return QString("pbkdf2-sha256$%1$%2$%3").arg(QString::number(mIterations), mSalt.toHex(), mKey.toHex());
}

QByteArray PasswordHash::derive(const QString& password) const
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUpper().toUtf8(), mSalt,
                                              mIterations, kKeyBytes);
}

} // namespace kt410
