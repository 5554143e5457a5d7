#pragma once

#include "foundation/run_state.h"
#include "platform/date_time.h"

// For logs that come as lines of text.

namespace kt410 {

/// Keeps the printable ASCII characters.
QString RemoveCtrlChars(QString text);

/// The characters `first` to `last` of a line, counted from 1.
QString lineField(const QString& line, int first, int last);

/// Twelve digits, YYMMDDhhnnss.
struct LineDate {
    /// Reads them from the character `first` on.
    LineDate(const QString& line, int first);

    bool isDigits = false;
    std::optional<DateTime> day;
    std::optional<int> secondOfDay;

    bool isProper() const { return day && secondOfDay; }
};

/// Appends a line, without a time, to the serial log. Throws Failure.
void SetSerialLog(const RunState& run, const QString& text);

} // namespace kt410
