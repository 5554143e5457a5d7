#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace kt410 {

/// The cause of a failure as the system or SQLite gave it: its code, and its own words, which are English.
struct SystemCause {
    enum class Source { System, Sqlite };

    Source source = Source::System;
    /// An errno, or SQLite's result code: the extended one where SQLite gave it.
    int code = 0;
    QString text;
    /// For SQLite, the errno of the system call that failed under it; 0 when none did.
    int systemCode = 0;
};

/// The cause of a system call that failed with `error`, an errno.
SystemCause systemError(int error);

/// Why something could not be done. The layers without widgets throw it; the command that the user started catches
/// it once and shows message().
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()) {}
    /// `subject` is the file, port or printer concerned.
    Failure(const QString& subject, const QString& cause) : Failure(subject.isEmpty() ? cause : subject + ": " + cause)
    {
    }
    /// The cause goes into message() in the words of the wording in force (causeWording()), which the program's texts
    /// give in the user's language; the system's or SQLite's own words go to detail().
    Failure(const QString& subject, const SystemCause& cause);
    /// `message` in place of the message of `cause`, whose system's or SQLite's own words it keeps for the serial log.
    Failure(const QString& message, const Failure& cause);

    QString message() const { return QString::fromUtf8(what()); }
    /// The system's or SQLite's own words for the cause, with its code, for the serial log where they help whoever
    /// looks into a failure; empty when the program worded the cause itself.
    const QString& detail() const { return mDetail; }
    const std::optional<SystemCause>& systemCause() const { return mCause; }
    /// message(), and detail() after it when there is one: the line for the serial log.
    QString loggedMessage() const;

private:
    std::optional<SystemCause> mCause;
    QString mDetail;
};

} // namespace kt410
