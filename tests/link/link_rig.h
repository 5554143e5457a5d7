#pragma once

#include "link/session.h"
#include "simulator/simulator.h"
#include "support/fixtures.h"

#include <map>

// For every test that needs an instrument: link kt410_link_rig.

namespace kt410 {

/// Time that passes only while somebody waits on this clock, and then in jumps from one timer to the next. It jumps
/// only when the line has fallen silent, so a slow machine never causes a time-out.
///
/// Wait with waitFor() or pause(): during QTest::qWait and the like, requests are served but no time passes.
class TestClock : public Clock {
public:
    /// The start date and the time that has passed since.
    DateTime now() const override;
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
    void waitUntil(const Condition& done) override;

    Duration elapsed() const { return mNow; }

    /// What now() gives before any time has passed: the real present when the clock was made, unless a test sets
    /// another.
    DateTime start = systemClock().now();

    /// A number that changes while bytes are on their way.
    std::function<qint64()> traffic = [] { return 0; };

private:
    class TestTimer;

    void fireNextTimer();

    Duration mNow{0};
    std::multimap<Duration, TestTimer*> mTimers;
};

/// A simulated instrument and the clock that goes with it, for a test whose subject makes its own link: give that
/// `clock`, and the simulator's port as the run's port device, in place of the attached USB adapter.
struct SimulatedAdapter {
    SimulatedAdapter();

    /// Lets up to ten minutes pass on the clock; false when `done` did not come true.
    [[nodiscard]] bool waitFor(const Clock::Condition& done);

    TestClock clock;
    Simulator simulator{clock};
};

/// A link that is connected to a simulated instrument, and its session: `LinkRig rig(workspace);`. While it lives,
/// the workspace's run goes by its clock.
struct LinkRig : SimulatedAdapter {
    enum Start { Connected, PortClosed };

    struct LogLine {
        QString text;
        LogColor color;
    };

    explicit LinkRig(Workspace& workspace, Start start = Connected);
    ~LinkRig();

    /// Opens the port and waits until OnConnect has been delivered. Its polls are taken out of the requests.
    void connect();
    /// Unplugs the simulator and waits until Disconnected has been delivered.
    void unplug();
    /// Plugs it in, switches it on, empties its requests and connects.
    void replug();

    /// The serial log's text so far.
    QString serialLog() const;
    /// The texts of the lines of one colour in screenLog.
    QStringList screenLines(LogColor color) const;

private:
    // Before the link, which is made on the run with this clock in it.
    const RunState& mRun;
    RunClock& mRunClock;
    Clock* mClockBefore; ///< what the run had before

public:
    uclQmif link;
    InstrumentSession session{link};
    std::vector<LogLine> screenLog;
};

} // namespace kt410
