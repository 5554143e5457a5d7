#pragma once

#include "foundation/run_state.h"
#include "platform/clock.h"
#include "platform/failure.h"

#include <functional>

namespace kt410 {

/// The text file of every frame and event. It is opened for each line, so it can be moved or deleted at any time.
/// A line that cannot be written is dropped: that is no reason to stop a download. Somebody must be told, though.
class SerialLog {
public:
    /// Both must outlive the log.
    SerialLog(const RunState& run, const Clock& clock) : mRun(run), mClock(clock) {}

    void add(const QString& text);
    void addSent(const QByteArray& frame);
    void addReceived(const QByteArray& frame);

    /// Called for each line that could not be written, with the file and the cause.
    std::function<void(const Failure& failure)> onUnwritable;

private:
    const RunState& mRun;
    const Clock& mClock;
};

} // namespace kt410
