#pragma once

#include "link/commands.h"
#include "link/frame.h"
#include "link/link_error.h"
#include "link/serial_log.h"
#include "platform/byte_port.h"
#include "platform/clock.h"

namespace kt410 {

struct Patience {
    Duration timeout;
    int retries = 0;
};

/// One request and its reply at a time, with the time-out and the repeats. It never waits.
class Exchange {
public:
    using Handler = std::function<void(LinkError)>;

    Exchange(BytePort& port, Clock& clock, SerialLog& log);

    /// `onDone` is called exactly once, perhaps before this returns: at once with Busy while another is waiting.
    /// `onRepeat` is called before each repeat, with what went wrong.
    void start(const Command& command, Patience patience, Handler onDone, Handler onRepeat = {});
    /// Ends the exchange that is waiting, if there is one.
    void abort(LinkError reason);

    bool isWaiting() const { return mWaiting.has_value(); }
    /// Whether a reply has come since the last request went out.
    bool replied() const { return mReplied; }
    /// The request of the exchange that ended last, as its last try went out (or would have). One that tells the
    /// moment at which it is sent differs from try to try.
    QString lastRequest() const { return mLastRequest; }

    std::function<void()> onSent;
    std::function<void()> onIdle;

private:
    struct Waiting {
        Command command;
        Patience patience;
        Handler onDone;
        Handler onRepeat;
    };

    void send();
    void receive(const QByteArray& bytes);
    std::optional<LinkError> judge(const ReceivedFrame& frame);
    void repeatOrFail(LinkError reason);
    void finish(LinkError result);

    BytePort& mPort;
    SerialLog& mLog;
    std::unique_ptr<Timer> mTimer;
    FrameDecoder mDecoder;
    std::optional<Waiting> mWaiting;
    bool mReplied = false;
    QString mLastRequest;
};

} // namespace kt410
