#pragma once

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

/// The passing of time, so that a test need not wait it out. Every wait keeps processing events.
class Clock {
public:
    using Condition = std::function<bool()>;

    virtual ~Clock() = default;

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
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
    void waitUntil(const Condition& done) override;
};

} // namespace kt410
