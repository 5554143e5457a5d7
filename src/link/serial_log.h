#pragma once

#include "foundation/run_state.h"
#include "platform/failure.h"

#include <functional>

namespace kt410 {

/// The text file of every frame and event. It is opened for each line, so it can be moved or deleted at any time.
/// A line that cannot be written is dropped: that is no reason to stop a download. Somebody must be told, though.
class SerialLog {
public:
    explicit SerialLog(const RunState& run) : mRun(run) {}

    void add(const QString& text);
    void addSent(const QByteArray& frame);
    void addReceived(const QByteArray& frame);

    /// Called for each line that could not be written, with the file and the cause.
    std::function<void(const Failure& failure)> onUnwritable;

private:
    const RunState& mRun;
};

} // namespace kt410
