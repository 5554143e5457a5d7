/*
 * Drives a link and a simulated instrument in one thread, on a clock that moves only when nothing
 * is left to transfer. A wait turns the Qt event loop while bytes are moving; after some silent
 * turns the clock jumps to its earliest timer and runs that timer's action. Timers register
 * themselves with the clock, so they must be destroyed before it. The rig puts this clock into the
 * workspace's run while it lives, and its helpers make a change and then wait for the signal that
 * must follow.
 */
#include "link/link_rig.h"

#include "platform/files.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kt410 {
namespace {

/// Bytes written to one end of the terminal are seen at the other on the next turn of the event loop, so a request
/// and its reply are never more than two turns apart.
constexpr int kTurnsOfSilence = 4;

/// Does something and waits for the signal that it leads to.
template <typename Signal>
void expectSignal(LinkRig& rig, Signal signal, const std::function<void()>& cause)
{
    bool delivered = false;
    const QObject listener;
    // Connected before the cause runs, so a signal sent at once is not missed. The listener is
    // destroyed before `delivered`, which ends the connection while the flag still exists.
    QObject::connect(&rig.link, signal, &listener, [&] { delivered = true; });
    cause();
    EXPECT_TRUE(rig.waitFor([&] { return delivered; })) << rig.serialLog().right(2000).toStdString();
}

} // namespace

// A timer that fires once. The clock holds a plain pointer to it while it runs, so the destructor
// has to take it out.
class TestClock::TestTimer : public Timer {
public:
    TestTimer(TestClock& clock, std::function<void()> action) : onTimeout(std::move(action)), mClock(clock) {}
    ~TestTimer() override { TestTimer::stop(); }

    void start(Duration delay) override
    {
        // Starting a running timer replaces its due time; a timer has at most one entry in the
        // map.
        stop();
        mClock.mTimers.emplace(mClock.mNow + delay, this);
    }

    void stop() override
    {
        std::erase_if(mClock.mTimers, [this](const auto& entry) { return entry.second == this; });
    }

    const std::function<void()> onTimeout;

private:
    TestClock& mClock;
};

DateTime TestClock::now() const
{
    // Whole seconds only: after 1.9 seconds the date has moved by one.
    return start.addSecs(std::chrono::duration_cast<std::chrono::seconds>(mNow).count());
}

std::unique_ptr<Timer> TestClock::makeTimer(std::function<void()> onTimeout)
{
    return std::make_unique<TestTimer>(*this, std::move(onTimeout));
}

void TestClock::waitUntil(const Condition& done)
{
    int silentTurns = 0;
    while (!done()) {
        if (silentTurns == kTurnsOfSilence) {
            fireNextTimer();
            // The count starts afresh, so whatever the timer sent gets its own turns to arrive
            // before time moves again.
            silentTurns = 0;
            continue;
        }
        const qint64 before = traffic();
        QCoreApplication::processEvents();
        silentTurns = traffic() == before ? silentTurns + 1 : 0;
    }
}

void TestClock::fireNextTimer()
{
    // With no timer pending, time stands still and the wait goes on with events alone.
    if (mTimers.empty())
        return;
    const auto [due, timer] = *mTimers.begin();
    // Taken out before its action runs, so the action can start the same timer again without that
    // entry being lost.
    mTimers.erase(mTimers.begin());
    // Time moves before the action, so a delay started there counts from the moment the timer was
    // due.
    mNow = due;
    timer->onTimeout();
}

SimulatedAdapter::SimulatedAdapter()
{
    clock.traffic = [this] { return simulator.traffic(); };
}

bool SimulatedAdapter::waitFor(const Clock::Condition& done)
{
    return clock.waitFor(done, std::chrono::minutes(10));
}

LinkRig::LinkRig(Workspace& workspace, Start start)
    : mRun(workspace.run), mRunClock(workspace.runClock),
      mClockBefore(std::exchange(workspace.runClock.current, &clock)), link(workspace.run, workspace.services)
{
    // Connected before the port is opened below, so the lines logged while connecting are kept as
    // well.
    QObject::connect(&session, &InstrumentSession::AddLog, [this](const QString& text, LogColor color) {
        screenLog.push_back({text, color});
    });
    link.setSerialComm(true);
    link.setCommPort(simulator.portPath());
    link.setHandshaking(Handshake::Hardware);
    if (start == Connected)
        connect();
}

LinkRig::~LinkRig()
{
    // Otherwise the workspace would keep a pointer to a clock that is destroyed with the rig.
    mRunClock.current = mClockBefore;
}

void LinkRig::connect()
{
    expectSignal(*this, &uclQmif::OnConnect, [this] { link.setPortOpen(true); });
    simulator.requests.removeAll("MD,R,");
}

void LinkRig::unplug()
{
    expectSignal(*this, &uclQmif::Disconnected, [this] { simulator.vanish(); });
}

void LinkRig::replug()
{
    simulator.comeBack();
    simulator.instrument.poweredOn = true;
    simulator.requests.clear();
    connect();
}

QString LinkRig::serialLog() const
{
    const QString path = joinPath(mRun.gProgramFolder, kSerialLogFileName);
    // The log need not exist yet; that reads as an empty text.
    return QFile::exists(path) ? QString::fromUtf8(readFile(path)) : QString();
}

QStringList LinkRig::screenLines(LogColor color) const
{
    QStringList texts;
    for (const LogLine& line : screenLog) {
        if (line.color == color)
            texts << line.text;
    }
    return texts;
}

} // namespace kt410
