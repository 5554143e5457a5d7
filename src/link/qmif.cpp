// The link's properties and events. What it asks of the instrument is in qmif_operations.cpp.

#include "link/qmif.h"

#include "link/connection.h"
#include "platform/files.h"

namespace kt410 {
namespace {

using namespace std::chrono_literals;

// Polls 5, 10 and so on up to 60 are announced as ConnectRetry 1 to 12; poll 61 brings the
// AlarmMessage, and later ones are silent.
constexpr int kPollsPerMessage = 5;
constexpr int kPollsWithMessages = 60;
constexpr Duration kReadingInterval = 1s;
constexpr int kLongestTimeout = 24 * 60 * 60;

// Reasons without a code of their own are reported as a timeout.
int infraredErrorCode(PortFailure::Reason reason)
{
    switch (reason) {
    case PortFailure::Busy: return IrDAErrorCode::AddressInUse;
    case PortFailure::NoPermission: return IrDAErrorCode::AccessDenied;
    default: return IrDAErrorCode::TimedOut;
    }
}

} // namespace

// The exchange is built on the port and the log, the connection on the port and the exchange. The
// order of the members in the class settles how they are built and torn down, so it must keep the
// port ahead of both.
uclQmif::uclQmif(const RunState& run, const RunServices& services, std::unique_ptr<BytePort> port)
    : mRun(run), mServices(services), mLog(run, services.clock), mPort(std::move(port)),
      mExchange(std::make_unique<Exchange>(*mPort, services.clock, mLog)),
      mConnection(std::make_unique<Connection>(*mPort, *mExchange, services.clock, mLog, run.gInfraredDevice)),
      mReadingTimer(services.clock.makeTimer([this] { requestReading(); }))
{
    mLog.onUnwritable = [this](const Failure& failure) {
        emit serialLogUnwritable(joinPath(mRun.gProgramFolder, kSerialLogFileName),
                                 GetResString(Text::SerialLogNotWritten, failure.message()));
    };
    mExchange->onSent = [this] { emit StsTransmit(); };
    mExchange->onIdle = [this] { emit StsIdle(); };
    watchConnection();
}

// Defined here, where Exchange and Connection are complete types: the header only declares them,
// and unique_ptr needs the whole type to delete it.
uclQmif::~uclQmif() = default;

// clang-format off
bool uclQmif::SerialComm() const                  { return mConnection->serialMode; }
void uclQmif::setSerialComm(bool serial)          { mConnection->serialMode = serial; }
QString uclQmif::CommPort() const                 { return mConnection->setup.device; }
void uclQmif::setCommPort(const QString& device)  { mConnection->setup.device = device; }
void uclQmif::setRTSEnable(bool on)               { mConnection->setup.rts = on; }
void uclQmif::setDTREnable(bool on)               { mConnection->setup.dtr = on; }
void uclQmif::setHandshaking(Handshake handshake) { mConnection->setup.handshake = handshake; }
void uclQmif::setSettings(const QString& text)    { mConnection->setup.settings = text; }
bool uclQmif::PortOpen() const                    { return mPort->isOpen(); }
void uclQmif::setRetry(int retries)               { mRetry = retries; }
bool uclQmif::Connected() const                   { return mConnection->isConnected(); }
int uclQmif::connectionNumber() const             { return mConnection->number(); }
QString uclQmif::ModelName() const                { return mConnection->modelName(); }
bool uclQmif::gLinkAlive() const                  { return mExchange->replied(); }
void uclQmif::AddLog(const QString& text)         { mLog.add(text); }
void uclQmif::pause(Duration length)              { clock().pause(length); }
// clang-format on

void uclQmif::setPortOpen(bool open)
{
    mConnection->close();
    mStatus = LinkStatus::Idle;
    // A failed open sets the error directly, without fail(), as no operation is running for it.
    if (open && !mConnection->open()) {
        mError = LinkError::PortUnavailable;
        mErrorText = mConnection->openProblem();
    }
}

void uclQmif::setTimeout(int seconds)
{
    // Zero and negative values become 1 second, and nothing exceeds 86400.
    mTimeout = std::chrono::seconds(std::clamp(seconds, 1, kLongestTimeout));
}

void uclQmif::setTimerEnabled(bool on)
{
    mTimerEnabled = on;
    updateActivity();
}

void uclQmif::setEnabled(bool on)
{
    mEnabled = on;
    updateActivity();
}

void uclQmif::updateActivity()
{
    mConnection->setActive(mEnabled && mTimerEnabled && !mSwitchingOff);
}

void uclQmif::setStatus(LinkStatus status)
{
    mStatus = status;
    // breakOff() does nothing while no operation runs, so then only the status changes.
    if (status == LinkStatus::Failed)
        breakOff(LinkError::LinkLost);
}

void uclQmif::setCancel(bool cancel)
{
    mCancel = cancel;
    if (cancel) {
        ++mCancelCount;
        breakOff(LinkError::Cancelled);
    }
}

void uclQmif::breakOff(LinkError reason)
{
    // The first reason wins: when a cancel is followed by a lost link, the operation still ends as
    // Cancelled.
    if (!mOperating || mBrokenOff != LinkError::None)
        return;
    mBrokenOff = reason;
    // This ends the request under way. Between two requests mBrokenOff alone stops the operation,
    // when exchange() looks at it.
    mExchange->abort(reason);
}

void uclQmif::setRunDensty(bool run)
{
    mRunDensty = run;
    // Stopped before the wait, which processes events, so that no new reading starts meanwhile.
    mReadingTimer->stop();
    if (!mOperating && Connected())
        clock().waitUntil([this] { return !mExchange->isWaiting() || !Connected(); });
    if (mRunDensty)
        mReadingTimer->start(kReadingInterval);
}

void uclQmif::requestReading()
{
    // Started again before the checks, so that a skipped turn does not end the series.
    mReadingTimer->start(kReadingInterval);
    if (!mEnabled || !mTimerEnabled || !Connected() || mOperating || mExchange->isWaiting())
        return;
    // A lost reading is not repeated; the next one is due soon enough.
    const auto value = std::make_shared<float>();
    // The handler and the posted signal share ownership of the value, which must outlive this
    // function. mRunDensty is looked at again because it may have been turned off before the reply
    // came.
    mExchange->start(command::reading(*value), {mTimeout}, [this, value](LinkError result) {
        if (result == LinkError::None && mRunDensty)
            post([this, value] { emit Densty(*value); });
    });
}

void uclQmif::watchConnection()
{
    connect(mConnection.get(), &Connection::polling, this, [this](int count) {
        mStatus = LinkStatus::Polling;
        if (count <= kPollsWithMessages && count % kPollsPerMessage == 0)
            post([this, count] { emit ConnectRetry(count / kPollsPerMessage); });
        if (count == kPollsWithMessages + 1)
            post([this] { emit AlarmMessage(GetResString(Text::ConnectNoResponse)); });
    });
    connect(mConnection.get(), &Connection::established, this, [this] {
        mStatus = LinkStatus::Ready;
        emit connectedChanged();
        // The number is that of the connection just made. If it has dropped or another has
        // replaced it by the time the event is delivered, OnConnect is left out; a newer
        // connection posts its own.
        post([this, number = connectionNumber()] {
            if (Connected() && connectionNumber() == number)
                emit OnConnect();
        });
    });
    connect(mConnection.get(), &Connection::ended, this, [this](bool lost) {
        // During a power-off the drop is expected and must not end the operation.
        if (!mSwitchingOff)
            breakOff(LinkError::LinkLost);
        if (lost && !mSwitchingOff) {
            mStatus = LinkStatus::Failed;
            mLog.add(describe(LinkError::LinkLost));
            // Tells fail() that the loss is in the log already, if an operation is about to end by
            // it.
            mLossLogged = mOperating;
            post([this] { emit Disconnected(); });
        }
        emit connectedChanged();
    });
    connect(mConnection.get(), &Connection::portChanged, this, &uclQmif::portOpenChanged);
    connect(mConnection.get(), &Connection::infraredFailed, this,
            [this](auto reason) { post([this, reason] { emit IrDAError(infraredErrorCode(reason)); }); });
    connect(mConnection.get(), &Connection::infraredLost, this,
            [this] { post([this] { emit IrDAError(IrDAErrorCode::ConnectionReset); }); });
}

void uclQmif::post(std::function<void()> event)
{
    mEvents.push_back(std::move(event));
    scheduleDelivery();
}

/// One event per turn of the event loop, so that a handler that runs a long sequence does not hold up the next.
void uclQmif::scheduleDelivery()
{
    const auto deliverOne = [this] {
        // During an operation the events stay queued, and the end of operate() schedules delivery
        // again. Several deliveries may be pending, so one can also find the queue empty.
        if (mOperating || mEvents.empty())
            return;
        const auto event = std::move(mEvents.front());
        // Removed before it runs, since its handler may process events and so deliver the next
        // one.
        mEvents.pop_front();
        scheduleDelivery();
        event();
    };
    if (!mEvents.empty())
        QMetaObject::invokeMethod(this, deliverOne, Qt::QueuedConnection);
}

} // namespace kt410
