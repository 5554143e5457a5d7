/*
 * Builds failures that tell one cause twice: worded in the message, and in the system's or
 * SQLite's own text with its code in the detail. Wrapping a failure in a new message hands its
 * cause and detail on. The log line joins message and detail.
 */
#include "platform/failure.h"

#include "platform/cause_wording.h"

#include <QtGlobal>

namespace kt410 {
namespace {

QString detailOf(const SystemCause& cause)
{
    QString detail = cause.text;
    if (cause.source == SystemCause::Source::Sqlite) {
        detail += QString(" (SQLite %1").arg(cause.code);
        // Without a failed system call the code stands alone, so code 5 ends the text with
        // "(SQLite 5)".
        if (cause.systemCode != 0)
            detail += QString(", %1").arg(qt_error_string(cause.systemCode));
        detail += u')';
    } else {
        detail += QString(" (errno %1)").arg(cause.code);
    }
    return detail;
}

} // namespace

SystemCause systemError(int error)
{
    return {.source = SystemCause::Source::System, .code = error, .text = qt_error_string(error)};
}

Failure::Failure(const QString& subject, const SystemCause& cause) : Failure(subject, causeWording().systemCause(cause))
{
    mCause = cause;
    mDetail = detailOf(cause);
}

Failure::Failure(const QString& message, const Failure& cause) : Failure(message)
{
    mCause = cause.mCause;
    mDetail = cause.mDetail;
}

QString Failure::loggedMessage() const
{
    return mDetail.isEmpty() ? message() : message() + " [" + mDetail + "]";
}

} // namespace kt410
