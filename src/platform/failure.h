#pragma once

#include <QString>

#include <stdexcept>

namespace kt410 {

/// Why something could not be done. The layers without widgets throw it; the command that the user started catches
/// it once and shows message().
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()) {}
    /// `subject` is the file, port or printer concerned.
    Failure(const QString& subject, const QString& cause) : Failure(subject.isEmpty() ? cause : subject + ": " + cause)
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kt410
