#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

namespace kt410 {

enum class Handshake { None = 0, Software = 1, Hardware = 2, Both = 3 };

struct PortSetup {
    QString device;
    QString settings = "921600,n,8,1"; ///< baud rate, parity, data bits, stop bits
    Handshake handshake = Handshake::None;
    bool rts = false;
    bool dtr = false;
};

/// Why a port could not be opened. With a cause, the message words it as the texts do.
class PortFailure : public Failure {
public:
    enum Reason { Missing, Busy, NoPermission, BadSettings, Other };

    explicit PortFailure(Reason why) : Failure(QString()), reason(why) {}
    PortFailure(Reason why, const SystemCause& cause) : Failure(QString(), cause), reason(why) {}

    Reason reason;
};

/// A stream of bytes to and from a device. Nothing here blocks.
class BytePort {
public:
    virtual ~BytePort() = default;

    /// Throws PortFailure.
    virtual void open(const PortSetup& setup) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray& bytes) = 0;
    /// Forgets what flow control still holds back.
    virtual void discardOutput() = 0;
    /// Whether CTS or DSR is up. Never, on a device without modem lines.
    virtual bool modemLinesUp() = 0;

    std::function<void(const QByteArray&)> onReceived;
    /// The device went away, and the port has closed itself. It can be called from inside write().
    std::function<void()> onLost;
};

std::unique_ptr<BytePort> makeSerialPort();

/// The infrared device unless another is named.
inline constexpr char kInfraredDevice[] = "/dev/ircomm0";

/// The devices of the attached USB adapters with an id such as "VID_10C4&PID_EA60"; or `chosen`, when it names one.
QStringList findUsbSerialPorts(const QString& usbId, const QString& chosen);
/// The infrared device, as a full path; empty when it is not present.
QString findInfraredPort(const QString& device);

} // namespace kt410
