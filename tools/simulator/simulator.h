#pragma once

#include "link/frame.h"
#include "platform/clock.h"
#include "simulator/simulated_instrument.h"

#include <QTemporaryDir>

#include <limits>
#include <list>

namespace kt410 {

class PseudoTerminal;

/// What goes wrong with some requests: `simulator.inject({Fault::Drop, "MB,R,1000,", Fault::kAlways})`.
struct Fault {
    enum Kind {
        Drop,    ///< carried out, but not answered
        Corrupt, ///< carried out, and answered with a wrong checksum
        Delay,   ///< carried out, and answered after `delay`
        Ignore,  ///< neither carried out nor answered
        Refuse,
        Answer, ///< not carried out; answered with a good frame of the text `reply`
        Noise,  ///< not carried out; answered with the bare bytes `reply`
        Vanish, ///< not carried out; the device goes away, and comes back after `delay` unless that is 0
    };
    static constexpr int kAlways = std::numeric_limits<int>::max();

    Kind kind = Drop;
    QString prefix; ///< of the requests concerned; empty for all
    int times = 1;  ///< how many of them it strikes; a repeated request counts again
    int nth = 1;    ///< the first of them that it strikes, counted from the injection
    Duration delay{0};
    QByteArray reply;
};

/// A KT-410 on a pseudo-terminal. It runs in the event loop of the thread that made it.
class Simulator {
public:
    /// The port is a symbolic link, at `portPath` or else in a folder of its own. Throws Failure.
    explicit Simulator(Clock& clock, const QString& portPath = {});
    ~Simulator();

    QString portPath() const { return mPortPath; }

    SimulatedInstrument instrument;
    /// Every request that has arrived in a good frame, repeats and connection polls included.
    QStringList requests;
    /// Called with each of them before anything else happens to it. It may change the instrument, inject or vanish.
    std::function<void(const QString& request)> onRequest;
    /// Called when a request has been carried out, before its reply is sent.
    std::function<void(const QString& request)> onCarriedOut;
    /// When not 0, a reply is held back for as long as it and its request would take on a wire. That blocks.
    int baudRate = 0;

    /// Where several faults would strike a request, the one injected first does.
    void inject(const Fault& fault) { mFaults.push_back(fault); }
    void clearFaults() { mFaults.clear(); }
    int countRequests(const QString& prefix) const;

    /// As when the adapter is unplugged, and plugged in again under the same path.
    void vanish();
    void comeBack();

    /// Sends bytes that nobody asked for.
    void send(const QByteArray& bytes);
    /// Grows with everything that crosses the line.
    qint64 traffic() const { return mTraffic; }

private:
    void receive(const QByteArray& bytes);
    void serve(const QString& request);
    std::optional<Fault> takeFault(const QString& request);
    QByteArray carryOut(const QString& request);
    void after(Duration delay, std::function<void()> action);

    Clock& mClock;
    std::optional<QTemporaryDir> mFolder;
    QString mPortPath;
    std::unique_ptr<PseudoTerminal> mTerminal;
    FrameDecoder mDecoder;
    std::vector<Fault> mFaults;
    std::list<std::unique_ptr<Timer>> mTimers;
    qint64 mTraffic = 0;
};

} // namespace kt410
