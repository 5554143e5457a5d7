#pragma once

#include "link/frame.h"
#include "platform/byte_port.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <map>

// A port and a clock that a test drives by hand, for what a pseudo-terminal cannot show: modem lines, ports that
// cannot be opened, and the exact count of time-outs.

namespace kt410 {

/// Remembers what is written; what it receives waits in `inbox` until the clock lets it through.
class FakePort : public BytePort {
public:
    void open(const PortSetup& setup) override
    {
        opened = setup;
        if (openFailure)
            throw PortFailure(*openFailure, SystemCause{.code = EBUSY, .text = "refused by the test"});
        mOpen = true;
    }
    void close() override { mOpen = false; }
    bool isOpen() const override { return mOpen; }
    void write(const QByteArray& bytes) override
    {
        written.push_back(bytes);
        if (answer)
            answer(bytes);
    }
    void discardOutput() override { ++discards; }
    bool modemLinesUp() override { return linesUp; }

    /// The texts of the frames written so far.
    QStringList requests() const
    {
        FrameDecoder decoder;
        QStringList texts;
        for (const QByteArray& bytes : written) {
            for (const ReceivedFrame& frame : decoder.feed(bytes))
                texts << frame.text.value_or("?");
        }
        return texts;
    }

    /// Hands on the oldest bytes of the inbox; false when it is empty.
    bool deliverOne()
    {
        if (inbox.empty())
            return false;
        const QByteArray bytes = inbox.front();
        inbox.pop_front();
        if (mOpen)
            onReceived(bytes);
        return true;
    }

    void lose()
    {
        mOpen = false;
        onLost();
    }

    std::optional<PortFailure::Reason> openFailure;
    std::optional<PortSetup> opened;
    bool linesUp = false;
    std::vector<QByteArray> written;
    int discards = 0;
    std::deque<QByteArray> inbox;
    /// Called with every write, to fill the inbox.
    std::function<void(const QByteArray&)> answer;

private:
    bool mOpen = false;
};

/// Time that moves only when a test advances it, or when somebody waits and nothing else is left to happen.
class ManualClock : public Clock {
public:
    class ManualTimer : public Timer {
    public:
        ManualTimer(ManualClock& clock, std::function<void()> action) : mClock(clock), mAction(std::move(action)) {}
        ~ManualTimer() override { ManualTimer::stop(); }

        void start(Duration delay) override
        {
            stop();
            mClock.mTimers.emplace(mClock.mNow + delay, this);
        }
        void stop() override
        {
            std::erase_if(mClock.mTimers, [this](const auto& entry) { return entry.second == this; });
        }
        void fire() { mAction(); }

    private:
        ManualClock& mClock;
        std::function<void()> mAction;
    };

    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override
    {
        return std::make_unique<ManualTimer>(*this, std::move(onTimeout));
    }

    /// Lets the port deliver first; then jumps to the next timer. A wait that nothing could end fails the test.
    void waitUntil(const Condition& done) override
    {
        while (!done()) {
            if (port && port->deliverOne())
                continue;
            if (mTimers.empty()) {
                ADD_FAILURE() << "a wait that nothing can end";
                return;
            }
            fireNext();
        }
    }

    /// Fires every timer that falls due within `length`.
    void advance(Duration length)
    {
        const Duration end = mNow + length;
        while (!mTimers.empty() && mTimers.begin()->first <= end)
            fireNext();
        mNow = end;
    }

    Duration elapsed() const { return mNow; }
    /// The start date and the time that has passed since.
    DateTime now() const override
    {
        return start.addSecs(std::chrono::duration_cast<std::chrono::seconds>(mNow).count());
    }

    /// What now() gives before any time has passed: the real present when the clock was made, unless a test sets
    /// another.
    DateTime start = systemClock().now();

    FakePort* port = nullptr;

private:
    void fireNext()
    {
        const auto [due, timer] = *mTimers.begin();
        mTimers.erase(mTimers.begin());
        mNow = due;
        timer->fire();
    }

    Duration mNow{0};
    std::multimap<Duration, ManualTimer*> mTimers;
};

} // namespace kt410
