/*
 * Runs on a ticker of 100 ms: without a connection it asks for the model name at every tenth tick,
 * and with one it watches the modem lines for a drop. The first good answer makes the connection.
 * A lost port, dropped lines and close() all lead to end(), which resets the poll counters and
 * cancels the exchange under way.
 */
#include "link/connection.h"

namespace kt410 {
namespace {

constexpr Duration kTick{100};
constexpr int kTicksPerPoll = 10;

QString describe(const PortFailure& failure, const PortSetup& setup)
{
    // Comes before the reason, since tryToOpen() reports an empty device as Missing and that
    // message needs a name.
    if (setup.device.isEmpty())
        return GetResString(Text::PortNone);
    switch (failure.reason) {
    case PortFailure::Missing: return GetResString(Text::PortMissing, setup.device);
    case PortFailure::Busy: return GetResString(Text::PortBusy, setup.device);
    case PortFailure::NoPermission: return GetResString(Text::PortNoPermission, setup.device);
    case PortFailure::BadSettings: return GetResString(Text::PortBadSettings, setup.device, setup.settings);
    case PortFailure::Other: break;
    }
    return GetResString(Text::PortOpenFailed, setup.device, failure.message());
}

} // namespace

Connection::Connection(BytePort& port, Exchange& exchange, Clock& clock, SerialLog& log, const QString& infrared)
    : mPort(port), mExchange(exchange), mLog(log), mInfraredDevice(infrared),
      mTicker(clock.makeTimer([this] { tick(); }))
{
    mPort.onLost = [this] {
        end(true);
        emit portChanged();
        if (mInfrared)
            emit infraredLost();
    };
}

bool Connection::open()
{
    close();
    mWanted = true;
    // Forgetting the last problem lets the same failure be logged again after a new open().
    mOpenProblem.clear();
    const bool opened = tryToOpen();
    // Makes the tick below poll at once, as the count drops to -1.
    mTicksToPoll = 0;
    if (mActive)
        tick();
    return opened;
}

void Connection::close()
{
    mWanted = false;
    mTicker->stop();
    mPort.close();
    end(false);
}

void Connection::setActive(bool active)
{
    if (std::exchange(mActive, active) == active)
        return;
    if (mActive && mWanted)
        tick();
    else
        mTicker->stop();
}

bool Connection::tryToOpen()
{
    PortSetup chosen = setup;
    const QString infrared = serialMode ? QString() : findInfraredPort(mInfraredDevice);
    mInfrared = !infrared.isEmpty();
    if (mInfrared)
        chosen.device = infrared;
    try {
        if (chosen.device.isEmpty())
            throw PortFailure(PortFailure::Missing);
        mPort.open(chosen);
        mOpenProblem.clear();
        emit portChanged();
        return true;
    } catch (const PortFailure& failure) {
        // Said once, however often it is tried.
        const QString problem = describe(failure, chosen);
        if (std::exchange(mOpenProblem, problem) != problem) {
            mLog.add(problem);
            if (mInfrared)
                emit infraredFailed(failure.reason);
        }
        return false;
    }
}

void Connection::tick()
{
    // Restarted first, so that a slot which calls close() during this tick leaves the ticker
    // stopped.
    mTicker->start(kTick);
    const bool linesUp = mPort.modemLinesUp();
    // Only a change from up to down ends the connection; lines that were never up do not. The
    // count is then 0, so polling resumes within this same tick.
    if (std::exchange(mLinesWereUp, linesUp) && !linesUp && mConnected)
        end(true);
    if (!mConnected && --mTicksToPoll <= 0)
        poll();
}

void Connection::poll()
{
    mTicksToPoll = kTicksPerPoll;
    if (!mPort.isOpen() && !tryToOpen())
        return;
    // A poll still unanswered would make start() return Busy.
    mExchange.abort(LinkError::NoResponse);
    emit polling(++mPolls);
    mExchange.start(command::model(mModelName), {kTicksPerPoll * kTick}, [this](LinkError result) {
        if (result != LinkError::None)
            return;
        mConnected = true;
        mLinesWereUp = mPort.modemLinesUp();
        ++mNumber;
        emit established();
    });
}

void Connection::end(bool lost)
{
    mPolls = 0;
    mTicksToPoll = 0;
    // Cleared before the abort, so that the handler of the cancelled exchange already finds
    // isConnected() false.
    const bool wasConnected = std::exchange(mConnected, false);
    mExchange.abort(LinkError::LinkLost);
    if (wasConnected)
        emit ended(lost);
}

} // namespace kt410
