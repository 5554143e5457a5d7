#pragma once

#include "platform/date_time.h"

#include <chrono>
#include <functional>
#include <memory>

namespace kt410 {

using Duration = std::chrono::milliseconds;

/// Goes off once per start(). It must not outlive its clock.
class Timer {
public:
    virtual ~Timer() = default;

    /// Replaces an earlier start.
    virtual void start(Duration delay) = 0;
    virtual void stop() = 0;
};

/// The passing of time, so that a test need not wait it out, and the time of day, so that a test sees one time
/// everywhere. Every wait keeps processing events.
class Clock {
public:
    using Condition = std::function<bool()>;

    virtual ~Clock() = default;

    /// The PC's date and time, local.
    virtual DateTime now() const = 0;

    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) = 0;
    /// `done` is asked again after every event.
    virtual void waitUntil(const Condition& done) = 0;

    /// False when `limit` passed first.
    bool waitFor(const Condition& done, Duration limit);
    void pause(Duration length);
};

/// Real time. It sleeps while it waits.
class SystemClock : public Clock {
public:
    DateTime now() const override;
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
    void waitUntil(const Condition& done) override;
};

/// Real time, for a run that was given no other clock. It holds nothing, so whoever shares it shares no state.
Clock& systemClock();

} // namespace kt410
