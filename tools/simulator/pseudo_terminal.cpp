/*
 * Opens both ends of a pseudo-terminal, makes the far end raw and links its device to the given
 * path. Incoming bytes reach the callback through a notifier, so the thread needs a running event
 * loop.
 */
#include "simulator/pseudo_terminal.h"

#include "platform/failure.h"

#include <QFileInfo>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kt410 {

PseudoTerminal::PseudoTerminal(const QString& linkPath, std::function<void(const QByteArray&)> onReceived)
    : mLinkPath(linkPath)
{
    const auto check = [&](bool succeeded) {
        if (!succeeded)
            throw Failure(linkPath, qt_error_string(errno));
    };
    // Gives the descriptor to a member, which closes it even when a later step of the constructor
    // throws.
    const auto adopt = [&](QFile& file, int descriptor) {
        check(descriptor >= 0 &&
              file.open(descriptor, QIODevice::ReadWrite | QIODevice::Unbuffered, QFile::AutoCloseHandle));
        return descriptor;
    };
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps a read
    // or write from stalling the event loop.
    constexpr int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

    const int master = adopt(mMaster, ::posix_openpt(flags));
    char device[64];
    // The far end cannot be opened until it is unlocked.
    check(::grantpt(master) == 0 && ::unlockpt(master) == 0 && ::ptsname_r(master, device, sizeof device) == 0);
    const int slave = adopt(mSlave, ::open(device, flags));

    termios mode = {};
    check(::tcgetattr(slave, &mode) == 0);
    ::cfmakeraw(&mode);
    check(::tcsetattr(slave, TCSANOW, &mode) == 0);

    // A simulator that was killed leaves its link behind. Anything else at that path is not ours to replace.
    if (QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    check(::symlink(device, QFile::encodeName(linkPath)) == 0);

    mNotifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
    // Captures no `this` and does nothing after the call, because onReceived may destroy the
    // object.
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [master, onReceived = std::move(onReceived)] {
        char buffer[4096];
        if (const auto count = ::read(master, buffer, sizeof buffer); count > 0)
            onReceived(QByteArray(buffer, count));
    });
}

PseudoTerminal::~PseudoTerminal()
{
    QFile::remove(mLinkPath);
}

void PseudoTerminal::write(const QByteArray& bytes)
{
    [[maybe_unused]] const auto written = ::write(mMaster.handle(), bytes.constData(), bytes.size());
}

} // namespace kt410
