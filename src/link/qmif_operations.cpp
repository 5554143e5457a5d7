/*
 * Carries out what the link asks of the instrument. An operation wraps its steps in operate() or
 * operateConnected(); inside, ask() sends one command, waits for the reply through exchange() and
 * throws when that fails, while pollUntil() repeats a command until the work is done. operate()
 * turns what was thrown into false, mError and mErrorText. A break-off from outside is kept in
 * mBrokenOff, which stops the next request as well as the one under way. Replies are parsed into
 * the variables that a command was built with, so these must live until it is over.
 */
#include "link/qmif.h"

#include "foundation/dates.h"
#include "foundation/memory_image.h"
#include "foundation/texts.h"
#include "link/connection.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kt410 {
namespace {

using namespace std::chrono_literals;

constexpr Duration kClearPollInterval = 100ms;
constexpr Duration kZeroPollInterval = 1s;
constexpr Duration kLongestPolling = 1min;
constexpr Duration kPowerOffReplyTimeout = 1s;
constexpr Duration kPowerOffWait = 5s;

bool ranOutOfRetries(LinkError error)
{
    // These mean that the tries were used up without a good reply. A refusal, a cancel or a lost
    // link is not among them.
    return error == LinkError::NoResponse || error == LinkError::DamagedReply || error == LinkError::UnreadableReply;
}

} // namespace

/// The frame of every operation: `steps` throws what stops it.
bool uclQmif::operate(const std::function<void()>& steps)
{
    // Returns before the guard below exists, so the refused call leaves mOperating set for the one
    // that runs.
    if (mOperating)
        return fail(LinkError::Busy, describe(LinkError::Busy));
    mOperating = true;
    mBrokenOff = LinkError::None;
    mLossLogged = false;
    // The guard runs after the return expression, so mError is already set when the status is
    // derived from it. Delivery is scheduled last, for the events held back meanwhile.
    const auto finish = qScopeGuard([this] {
        mOperating = false;
        // Without a connection the status tells of the poll, not of the operation.
        if (Connected() && mError != LinkError::NothingFlagged)
            mStatus = mError == LinkError::None        ? LinkStatus::Done
                      : mError == LinkError::Cancelled ? LinkStatus::Cancelled
                                                       : LinkStatus::Failed;
        scheduleDelivery();
    });
    try {
        steps();
    } catch (const LinkFailure& failure) {
        // LinkFailure is itself a Failure, so it must be caught first; otherwise its error would
        // become File.
        return fail(failure.error, failure.message());
    } catch (const Failure& failure) {
        return fail(LinkError::File, failure.message(), failure.loggedMessage());
    }
    mError = LinkError::None;
    mErrorText.clear();
    return true;
}

bool uclQmif::operateConnected(const std::function<void()>& steps)
{
    return operate([&] {
        // Cleared inside operate(), so that a call refused as Busy does not undo a cancel meant
        // for the running operation.
        mCancel = false;
        if (!Connected())
            throw LinkFailure(LinkError::NotConnected);
        steps();
    });
}

bool uclQmif::fail(LinkError error, const QString& text, const QString& logged)
{
    mError = error;
    mErrorText = text;
    // Each failure is written once: a dropped link by the handler that noticed it.
    if (error == LinkError::LinkLost && mLossLogged)
        return false;
    const QString line = logged.isEmpty() ? text : logged;
    if (mHoldingFailureLine)
        mHeldFailureLine = line;
    else
        mLog.add(line);
    return false;
}

void uclQmif::holdFailureLine()
{
    mHoldingFailureLine = true;
}

void uclQmif::releaseFailureLine()
{
    mHoldingFailureLine = false;
    if (const QString line = std::exchange(mHeldFailureLine, {}); !line.isEmpty())
        mLog.add(line);
}

LinkError uclQmif::exchange(const Command& command, Patience patience, MessageSignal repeatMessage, QString* sent)
{
    // A periodic reading may still be on its way.
    if (mExchange->isWaiting())
        clock().waitUntil([this] { return !mExchange->isWaiting() || mBrokenOff != LinkError::None; });
    // A break-off between two requests had none of the operation's own to abort, so it is checked
    // before the next goes out.
    if (mBrokenOff != LinkError::None)
        return mBrokenOff;

    std::optional<LinkError> result;
    const auto onRepeat = [&](LinkError reason) {
        if (repeatMessage)
            emit(this->*repeatMessage)(GetResString(Text::LinkRepeating, describe(reason, command.request)));
    };
    const auto onDone = [&](LinkError outcome) {
        result = outcome;
        if (sent)
            *sent = mExchange->lastRequest();
    };
    mExchange->start(command, patience, onDone, onRepeat);
    // The handlers refer to local variables, so this function may return only after onDone has
    // run; an aborted request must report its end too.
    clock().waitUntil([&] { return result.has_value(); });
    return *result;
}

void uclQmif::ask(const Command& command, LinkStatus status, MessageSignal repeatMessage)
{
    if (mBrokenOff == LinkError::None)
        mStatus = status;
    // A request that tells the time is named as its last try went out.
    QString sent = command.request;
    if (const LinkError error = exchange(command, {mTimeout, mRetry}, repeatMessage, &sent); error != LinkError::None)
        throw LinkFailure(error, sent);
}

void uclQmif::pollUntil(const Command& command, Duration interval, const Clock::Condition& finished)
{
    bool expired = false;
    const auto limit = clock().makeTimer([&] { expired = true; });
    limit->start(kLongestPolling);
    // Finished work wins over the limit: if the reply that reports the end arrives after 61
    // seconds, the loop ends normally. If that reply reports unfinished work, NotFinished is
    // thrown.
    while (!finished()) {
        if (expired)
            throw LinkFailure(LinkError::NotFinished, command.request);
        clock().waitFor([this] { return mBrokenOff != LinkError::None; }, interval);
        ask(command, LinkStatus::ReadSent);
    }
}

bool uclQmif::GetInstrument(clsInstrument& instrument)
{
    instrument.FailLine.clear();
    return operateConnected([&] {
        for (const Command& command : command::information(instrument, clock(), mRun.gServiceMode)) {
            try {
                ask(command, LinkStatus::ReadSent, &uclQmif::InstMessage);
            } catch (const LinkFailure& failure) {
                // Only an unreadable clock is noted, not a timeout on the same request. The
                // failure is passed on either way, so the commands after it are not sent.
                if (command.request == command::kClockRequest && failure.error == LinkError::UnreadableReply)
                    instrument.FailLine = command.request;
                throw;
            }
        }
        instrument.ClearChangeFlags();
    });
}

bool uclQmif::GetInstPart(const QString& request, clsInstrument& instrument)
{
    return operateConnected([&] {
        // The list is built with true where GetInstrument() passes gServiceMode, so what can be
        // asked for here does not depend on that mode.
        const auto commands = command::information(instrument, clock(), true);
        const auto found = std::ranges::find(commands, request, &Command::request);
        if (found == commands.end())
            throw LinkFailure(LinkError::Unsendable, request);
        ask(*found, LinkStatus::ReadSent, &uclQmif::InstMessage);
    });
}

bool uclQmif::GetLatestHistory(clsInstrument& instrument)
{
    return operateConnected(
        [&] { ask(command::latestCalibration(instrument), LinkStatus::ReadSent, &uclQmif::InterMessage); });
}

bool uclQmif::GetBinDump(const QString& imagePath, int firstBlock, int lastBlock, QByteArray* received)
{
    const bool done = operateConnected([&] {
        if (firstBlock < 0 || firstBlock > lastBlock || lastBlock >= kImageSize / kImageBlockSize)
            throw LinkFailure(LinkError::Unsendable, QString("%1-%2").arg(firstBlock).arg(lastBlock));
        // Blocks outside the range keep what the file had. A missing file, or one of another size,
        // is replaced by a blank image before the first request, so a path that cannot be written
        // fails before the long transfer.
        QByteArray image = QFileInfo(imagePath).size() == kImageSize ? readFile(imagePath, kImageSize) : QByteArray();
        if (image.size() != kImageSize) {
            emit DumpMessage("Initialize Local Image");
            image.fill(kBlankByte, kImageSize);
            writeFileAtomically(imagePath, image);
        }
        emit DumpMessage("Get FLASH Image");
        for (int block = firstBlock; block <= lastBlock; ++block) {
            emit DumpMessage(QString("Get FLASH Image %1").arg(block));
            QByteArray bytes;
            ask(command::memoryBlock(block, bytes), LinkStatus::ImageTransfer);
            // The bytes must be exactly one block long, or replace() would shift the blocks behind
            // them. Block 3 starts at 3 * kImageBlockSize.
            image.replace(block * kImageBlockSize, kImageBlockSize, bytes);
        }
        // All at once, so that the file never holds parts of two instruments.
        writeFileAtomically(imagePath, image);
        if (received)
            *received = std::move(image);
    });
    mBinaryRetry = ranOutOfRetries(mError);
    // Adds to a cancel but does not clear one. It is set directly, so cancelCount() does not count
    // it.
    mCancel |= mBinaryRetry;
    return done;
}

bool uclQmif::GetRomDump2(const QString& listPath, QByteArray* list)
{
    return operateConnected([&] {
        const DateTime start = clock().now();
        AtomicFile file(listPath);
        QByteArray written;
        const auto addLine = [&](const QString& line) {
            const QByteArray bytes = line.toUtf8() + "\r\n";
            file.write(bytes);
            written += bytes;
        };
        addLine(ModelName() + " Flash Dump List");
        addLine("Date = " + formatDate(start, kExportDatePattern));
        for (int index = 0;; ++index) {
            QString line;
            // Built before the limit is tested, so that the failure can name the request. The last
            // index that can be sent is kMaxDumpLines - 1.
            const Command command = command::dumpLine(index, line);
            if (index == command::kMaxDumpLines)
                throw LinkFailure(LinkError::NotFinished, command.request);
            ask(command, LinkStatus::MultiBlockRead);
            if (line.isEmpty())
                break;
            addLine(line);
        }
        addLine("Total Download Time = " + elapsedSince(start, clock().now()));
        file.commit();
        if (list)
            *list = std::move(written);
    });
}

bool uclQmif::SetInstrument(clsInstrument& instrument)
{
    const DateTime start = clock().now();
    const bool done = operateConnected([&] {
        const auto writes = command::flaggedSettings(instrument);
        if (writes.empty())
            throw LinkFailure(LinkError::NothingFlagged);
        AddLog(GetResString(Text::SerialUploadStarted, start));
        for (const command::SettingWrite& write : writes)
            ask(write.command, LinkStatus::WriteSent);
        ask(command::commit(), LinkStatus::WriteSent);
        // Flags are cleared only after the commit, so a failure at any setting leaves them all
        // raised and the next call sends them all again.
        for (const command::SettingWrite& write : writes)
            write.clearFlag();
    });
    if (done)
        AddLog(GetResString(Text::SerialUploadFinished, clock().now(), elapsedSince(start, clock().now())));
    else if (mError != LinkError::NothingFlagged)
        AddLog(GetResString(Text::SerialUploadFailed, clock().now()));
    return done;
}

bool uclQmif::SetDateTime(const std::function<DateTime()>& pcTime)
{
    return operateConnected([&] { ask(command::setClock(pcTime), LinkStatus::WriteSent); });
}

bool uclQmif::BodyDataClear()
{
    return operate([&] {
        if (!Connected())
            throw LinkFailure(LinkError::NotConnected);
        // operateConnected() would have cleared mCancel by now, which is why this method makes
        // both checks itself.
        if (mCancel)
            throw LinkFailure(LinkError::Cancelled);
        AddLog("Logger data clear started.");
        ask(command::startClear(), LinkStatus::WriteSent);
        bool finished = false;
        pollUntil(command::clearProgress(finished), kClearPollInterval, [&] { return finished; });
        AddLog("Logger data clear finished.");
    });
}

bool uclQmif::BodyPowerOff()
{
    if (!operate([this] { switchOff(); }))
        return false;
    mStatus = LinkStatus::Idle;
    // Comes after switchOff() has reset mSwitchingOff, so that the link may poll again on the
    // reopened port.
    if (!SerialComm())
        mConnection->open();
    return true;
}

void uclQmif::switchOff()
{
    mCancel = false;
    if (!PortOpen())
        throw LinkFailure(LinkError::NotConnected);

    // The lines may drop and the reply may never come, and neither is a failure now.
    mSwitchingOff = true;
    updateActivity();
    const auto resume = qScopeGuard([this] {
        mSwitchingOff = false;
        updateActivity();
    });
    // Ends a reading under way, which exchange() would otherwise wait for.
    mExchange->abort(LinkError::Cancelled);

    const Command command = command::powerOff();
    // Only a refusal counts against the power-off. A missing reply or a dropped link is passed
    // over.
    if (exchange(command, {kPowerOffReplyTimeout}) == LinkError::Refused)
        throw LinkFailure(LinkError::Refused, command.request);
    mConnection->close();
    // A cancel shortens the wait but does not make the operation fail.
    clock().waitFor([this] { return mCancel; }, kPowerOffWait);
}

bool uclQmif::calibrate(const std::function<void()>& steps)
{
    const bool done = operateConnected(steps);
    if (!done)
        AddLog(GetResString(Text::SerialCalibrationFailed, clock().now()));
    return done;
}

bool uclQmif::ZeroCal(const QString& mask)
{
    // Emptied before the operation starts, so that a failed run does not show the channels of an
    // earlier one. The polling below also takes any text in it as the end.
    mZeroResult.clear();
    return calibrate([&] {
        ask(command::startZero(mask), LinkStatus::WriteSent);
        pollUntil(command::zeroProgress(mZeroResult), kZeroPollInterval, [this] { return !mZeroResult.isEmpty(); });
    });
}

bool uclQmif::ZeroStatus(int channel) const
{
    return command::wasAdjusted(mZeroResult, channel);
}

bool uclQmif::SpanCal(const QString& selection)
{
    mSpanResult.clear();
    // One request is enough: its reply brings the result, so nothing is polled here, unlike in
    // ZeroCal().
    return calibrate([&] { ask(command::span(selection, mSpanResult), LinkStatus::WriteSent); });
}

bool uclQmif::SpanStatus(int channel) const
{
    return command::wasAdjusted(mSpanResult, channel);
}

} // namespace kt410
