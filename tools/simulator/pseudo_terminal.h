#pragma once

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace kt410 {

/// The instrument's end of a pseudo-terminal. The other end appears at `linkPath` for as long as the object lives.
class PseudoTerminal {
public:
    /// Throws Failure. `onReceived` may destroy the object.
    PseudoTerminal(const QString& linkPath, std::function<void(const QByteArray&)> onReceived);
    ~PseudoTerminal();

    /// What does not fit into the terminal's buffer is lost, as on a wire that nobody listens to.
    void write(const QByteArray& bytes);

private:
    QString mLinkPath;
    QFile mMaster;
    /// Held open, since the master reports a hang-up without end whenever nobody has this end open.
    QFile mSlave;
    std::unique_ptr<QSocketNotifier> mNotifier;
};

} // namespace kt410
