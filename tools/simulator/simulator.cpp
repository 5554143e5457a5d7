/*
 * Plays the instrument's side of the serial line. Bytes from the pseudo-terminal pass through the
 * decoder, and each good frame is served: recorded, shown to the hook, matched against the
 * injected faults, then carried out and answered unless a fault says otherwise. Delayed replies
 * and comebacks run on timers from the given clock.
 */
#include "simulator/simulator.h"

#include "simulator/pseudo_terminal.h"

#include <thread>

namespace kt410 {
namespace {

constexpr int kBitsPerByte = 10; // with the start and the stop bit

QByteArray withWrongChecksum(QByteArray frame)
{
    // Differs from the old byte whatever that was: '0' becomes '1', anything else '0'. The frame
    // must not be empty.
    frame.back() = frame.back() == '0' ? '1' : '0';
    return frame;
}

} // namespace

Simulator::Simulator(Clock& clock, const QString& portPath) : mClock(clock), mPortPath(portPath)
{
    if (mPortPath.isEmpty())
        mPortPath = mFolder.emplace().filePath("port");
    comeBack();
}

// Defined here because the header only forward-declares PseudoTerminal, which unique_ptr must see
// complete to delete.
Simulator::~Simulator() = default;

int Simulator::countRequests(const QString& prefix) const
{
    return int(std::ranges::count_if(requests, [&](const QString& request) { return request.startsWith(prefix); }));
}

void Simulator::vanish()
{
    mTerminal.reset();
    // No bytes cross here, but traffic() still has to change.
    ++mTraffic;
}

void Simulator::comeBack()
{
    if (!mTerminal)
        mTerminal = std::make_unique<PseudoTerminal>(mPortPath, [this](const QByteArray& bytes) { receive(bytes); });
}

void Simulator::send(const QByteArray& bytes)
{
    mTraffic += bytes.size();
    if (mTerminal)
        mTerminal->write(bytes);
}

void Simulator::receive(const QByteArray& bytes)
{
    mTraffic += bytes.size();
    for (const ReceivedFrame& frame : mDecoder.feed(bytes)) {
        if (frame.text)
            serve(*frame.text);
    }
}

void Simulator::serve(const QString& request)
{
    requests << request;
    // A copy, so that the hook can replace itself.
    if (const auto hook = onRequest)
        hook(request);
    // Tested after the hook, which may have called vanish() or switched the power off.
    if (!mTerminal || !instrument.poweredOn)
        return;

    const auto fault = takeFault(request);
    if (!fault)
        return send(carryOut(request));
    switch (fault->kind) {
    case Fault::Drop: carryOut(request); break;
    case Fault::Corrupt: send(withWrongChecksum(carryOut(request))); break;
    // The instrument changes at once; only the reply waits.
    case Fault::Delay: after(fault->delay, [this, reply = carryOut(request)] { send(reply); }); break;
    case Fault::Ignore: break;
    case Fault::Refuse: send(encodeFrame("NG," + request)); break;
    case Fault::Answer: send(encodeFrame(QString::fromLatin1(fault->reply))); break;
    case Fault::Noise: send(fault->reply); break;
    case Fault::Vanish:
        vanish();
        if (fault->delay > Duration::zero())
            after(fault->delay, [this] { comeBack(); });
        break;
    }
}

std::optional<Fault> Simulator::takeFault(const QString& request)
{
    std::optional<Fault> striking;
    for (Fault& fault : mFaults) {
        if (!request.startsWith(fault.prefix))
            continue;
        // Counts down even when another fault strikes this request, hence no early return. With
        // nth 3 and times 2, requests 1 and 2 bring nth to 1, and 3 and 4 are struck.
        if (fault.nth > 1) {
            --fault.nth;
        } else if (fault.times > 0 && !striking) {
            --fault.times;
            // A copy, since onCarriedOut may inject and so move the elements of mFaults.
            striking = fault;
        }
    }
    return striking;
}

QByteArray Simulator::carryOut(const QString& request)
{
    const auto start = std::chrono::steady_clock::now();
    const QByteArray reply = encodeFrame(instrument.answer(request, mClock.now()));
    if (onCarriedOut)
        onCarriedOut(request);
    if (baudRate > 0) {
        const double bits = kBitsPerByte * double(encodeFrame(request).size() + reply.size());
        // Measured from `start`, so time already spent counts. 48 bytes in all at 9600 baud make
        // 480 bits, or 50 ms.
        std::this_thread::sleep_until(start + std::chrono::duration<double>(bits / baudRate));
    }
    return reply;
}

void Simulator::after(Duration delay, std::function<void()> action)
{
    mTimers.push_back(mClock.makeTimer(std::move(action)));
    mTimers.back()->start(delay);
}

} // namespace kt410
