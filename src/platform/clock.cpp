#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

namespace kt410 {
namespace {

class SystemTimer : public Timer {
public:
    explicit SystemTimer(std::function<void()> onTimeout)
    {
        mTimer.setSingleShot(true);
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.callOnTimeout(std::move(onTimeout));
    }

    void start(Duration delay) override { mTimer.start(delay); }
    void stop() override { mTimer.stop(); }

private:
    QTimer mTimer;
};

} // namespace

bool Clock::waitFor(const Condition& done, Duration limit)
{
    bool expired = false;
    const auto timer = makeTimer([&] { expired = true; });
    timer->start(limit);
    waitUntil([&] { return expired || done(); });
    return done();
}

void Clock::pause(Duration length)
{
    waitFor([] { return false; }, length);
}

DateTime SystemClock::now() const
{
    const QDateTime local = QDateTime::currentDateTime();
    return {local.date(), local.time()};
}

std::unique_ptr<Timer> SystemClock::makeTimer(std::function<void()> onTimeout)
{
    return std::make_unique<SystemTimer>(std::move(onTimeout));
}

void SystemClock::waitUntil(const Condition& done)
{
    // The dispatcher delivers posted events and then goes to sleep in the same call; one of them may end the wait.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const QObject whileWaiting;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &whileWaiting, [&] {
        if (done())
            dispatcher->wakeUp();
    });
    // Not a QEventLoop, which refuses to run once the program has been asked to quit.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace kt410
