#include "platform/byte_port.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <cerrno>

namespace kt410 {
namespace {

class SerialPort : public BytePort {
public:
    SerialPort()
    {
        QObject::connect(&mPort, &QSerialPort::readyRead, &mPort, [this] { onReceived(mPort.readAll()); });
        QObject::connect(&mPort, &QSerialPort::errorOccurred, &mPort, [this](auto error) { noteError(error); });
    }
    ~SerialPort() override { SerialPort::close(); }

    void open(const PortSetup& setup) override
    {
        close();
        mPort.setPortName(setup.device);
        configure(setup);
        if (!mPort.open(QIODevice::ReadWrite))
            throw PortFailure(reasonOfFailedOpen(setup.device), causeOfFailedOpen());
        // Both fail, harmlessly, where there are no modem lines or flow control drives them.
        mPort.setDataTerminalReady(setup.dtr);
        if (mPort.flowControl() != QSerialPort::HardwareControl)
            mPort.setRequestToSend(setup.rts);
        mPort.clear(QSerialPort::Input);
        mOpen = true;
    }

    void close() override
    {
        if (!std::exchange(mOpen, false))
            return;
        // Otherwise the system waits half a minute for flow control to let the rest out.
        mPort.clear(QSerialPort::Output);
        mPort.close();
    }

    bool isOpen() const override { return mOpen; }

    void write(const QByteArray& bytes) override
    {
        if (mOpen && mPort.write(bytes) == bytes.size())
            mPort.flush();
    }

    void discardOutput() override
    {
        if (mOpen)
            mPort.clear(QSerialPort::Output);
    }

    bool modemLinesUp() override
    {
        return mOpen && mPort.pinoutSignals() & (QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal);
    }

private:
    void configure(const PortSetup& setup)
    {
        static const QRegularExpression form("^([1-9][0-9]{0,7}),([neosm]),([5-8]),(1|2|1\\.5)$");
        const auto match = form.match(setup.settings.toLower().remove(u' '));
        if (!match.hasMatch())
            throw PortFailure(PortFailure::BadSettings);

        constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                    QSerialPort::OddParity, QSerialPort::SpaceParity,
                                                    QSerialPort::MarkParity};
        constexpr QSerialPort::StopBits stopBits[] = {QSerialPort::OneStop, QSerialPort::TwoStop,
                                                      QSerialPort::OneAndHalfStop};
        // By Handshake. The port cannot do both kinds at once.
        constexpr QSerialPort::FlowControl flowControls[] = {QSerialPort::NoFlowControl, QSerialPort::SoftwareControl,
                                                             QSerialPort::HardwareControl,
                                                             QSerialPort::HardwareControl};
        mPort.setBaudRate(match.captured(1).toInt());
        mPort.setParity(parities[QString("neosm").indexOf(match.captured(2))]);
        mPort.setDataBits(QSerialPort::DataBits(match.captured(3).toInt()));
        mPort.setStopBits(stopBits[QStringList{"1", "2", "1.5"}.indexOf(match.captured(4))]);
        mPort.setFlowControl(flowControls[int(setup.handshake)]);
    }

    /// The toolkit's kind of error, as the errno that stands behind it, and its words, which are English.
    SystemCause causeOfFailedOpen() const
    {
        int error = 0;
        switch (mPort.error()) {
        case QSerialPort::DeviceNotFoundError: error = ENOENT; break;
        case QSerialPort::PermissionError: error = EACCES; break;
        case QSerialPort::OpenError: error = EBUSY; break;
        case QSerialPort::UnsupportedOperationError: error = ENOTTY; break;
        case QSerialPort::ResourceError: error = EIO; break;
        default: break;
        }
        return {.code = error, .text = mPort.errorString()};
    }

    PortFailure::Reason reasonOfFailedOpen(const QString& device) const
    {
        const QFileInfo file(device);
        if (!file.exists())
            return PortFailure::Missing;
        if (!file.isReadable() || !file.isWritable())
            return PortFailure::NoPermission;
        // Qt reports a port that somebody else holds as a matter of permission.
        return mPort.error() == QSerialPort::PermissionError ? PortFailure::Busy : PortFailure::Other;
    }

    void noteError(QSerialPort::SerialPortError error)
    {
        const bool gone =
            error == QSerialPort::ReadError || error == QSerialPort::WriteError || error == QSerialPort::ResourceError;
        if (!gone || !mOpen)
            return;
        // Left open, the dead device would report the same error again and again.
        close();
        onLost();
    }

    QSerialPort mPort;
    bool mOpen = false;
};

} // namespace

std::unique_ptr<BytePort> makeSerialPort()
{
    return std::make_unique<SerialPort>();
}

QStringList findUsbSerialPorts(const QString& usbId, const QString& chosen)
{
    if (!chosen.isEmpty())
        return {QFileInfo(chosen).absoluteFilePath()};

    QStringList devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const QString id = QString::asprintf("VID_%04X&PID_%04X", port.vendorIdentifier(), port.productIdentifier());
        if (id.compare(usbId, Qt::CaseInsensitive) == 0)
            devices << port.systemLocation();
    }
    return devices;
}

QString findInfraredPort(const QString& device)
{
    const QFileInfo file(device);
    return file.exists() ? file.absoluteFilePath() : QString();
}

} // namespace kt410
