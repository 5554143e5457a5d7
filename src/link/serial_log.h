#pragma once

#include "foundation/run_state.h"

namespace kt410 {

/// The text file of every frame and event. It is opened for each line, so it can be moved or deleted at any time.
/// A line that cannot be written is dropped: that is no reason to stop a download.
class SerialLog {
public:
    explicit SerialLog(const RunState& run) : mRun(run) {}

    void add(const QString& text);
    void addSent(const QByteArray& frame);
    void addReceived(const QByteArray& frame);

private:
    const RunState& mRun;
};

} // namespace kt410
