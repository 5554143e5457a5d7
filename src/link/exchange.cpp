#include "link/exchange.h"

namespace kt410 {

Exchange::Exchange(BytePort& port, Clock& clock, SerialLog& log) : mPort(port), mLog(log)
{
    mPort.onReceived = [this](const QByteArray& bytes) { receive(bytes); };
    mTimer = clock.makeTimer([this] {
        // A request that flow control has held back must not go out later, when nobody expects it any more.
        mPort.discardOutput();
        repeatOrFail(LinkError::NoResponse);
    });
}

void Exchange::start(const Command& command, Patience patience, Handler onDone, Handler onRepeat)
{
    // Replacing the one that waits would leave its caller waiting for ever.
    if (mWaiting) {
        mLastRequest = command.request;
        return onDone(LinkError::Busy);
    }
    mWaiting = {command, patience, std::move(onDone), std::move(onRepeat)};
    send();
}

void Exchange::abort(LinkError reason)
{
    if (!mWaiting)
        return;
    mPort.discardOutput();
    finish(reason);
}

void Exchange::send()
{
    Command& command = mWaiting->command;
    if (command.requestAtSending) {
        const std::optional<QString> request = command.requestAtSending();
        if (!request)
            return finish(LinkError::Unsendable);
        command.request = *request;
    }
    if (!fitsInFrame(command.request))
        return finish(LinkError::Unsendable);
    const QByteArray frame = encodeFrame(command.request);
    mReplied = false;
    mTimer->start(mWaiting->patience.timeout);
    mPort.write(frame);
    // Whatever comes after the write costs no time: the instrument is busy meanwhile.
    mLog.addSent(frame);
    onSent();
}

void Exchange::receive(const QByteArray& bytes)
{
    // A good reply counts even behind a bad one, and a burst of bad ones uses up only one repeat.
    std::optional<LinkError> verdict;
    const auto decided = [&] { return verdict == LinkError::None || verdict == LinkError::Refused; };
    for (const ReceivedFrame& frame : mDecoder.feed(bytes)) {
        mLog.addReceived(frame.bytes);
        if (!mWaiting || decided())
            continue;
        if (const auto judged = judge(frame))
            verdict = judged;
    }
    if (decided())
        finish(*verdict);
    else if (verdict)
        repeatOrFail(*verdict);
}

/// Nothing for a frame that answers some other request.
std::optional<LinkError> Exchange::judge(const ReceivedFrame& frame)
{
    if (!frame.text)
        return LinkError::DamagedReply;
    const Reply reply = matchReply(mWaiting->command.request, *frame.text);
    if (reply.kind == Reply::Unrelated)
        return std::nullopt;
    mReplied = true;
    if (reply.kind == Reply::Refusal)
        return LinkError::Refused;
    return mWaiting->command.take(reply.data) ? LinkError::None : LinkError::UnreadableReply;
}

void Exchange::repeatOrFail(LinkError reason)
{
    if (mWaiting->patience.retries-- <= 0)
        return finish(reason);
    if (const Handler onRepeat = mWaiting->onRepeat)
        onRepeat(reason);
    if (mWaiting)
        send();
}

void Exchange::finish(LinkError result)
{
    mTimer->stop();
    const Handler onDone = std::move(mWaiting->onDone);
    mLastRequest = mWaiting->command.request;
    mWaiting.reset();
    onDone(result);
    onIdle();
}

} // namespace kt410
