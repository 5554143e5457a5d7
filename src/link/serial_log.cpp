#include "link/serial_log.h"

#include "foundation/dates.h"
#include "platform/files.h"

#include <QFile>

namespace kt410 {
namespace {

constexpr const char* kControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                         "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                         "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

QString readable(const QByteArray& frame)
{
    QByteArray text;
    text.reserve(frame.size() + 8);
    for (const char byte : frame) {
        if (quint8(byte) < std::size(kControlNames))
            text.append('[').append(kControlNames[quint8(byte)]).append(']');
        else
            text += byte;
    }
    return QString::fromLatin1(text);
}

} // namespace

void SerialLog::add(const QString& text)
{
    QFile file(joinPath(mRun.gProgramFolder, kSerialLogFileName));
    const QByteArray line = (formatDate(mClock.now(), u"hh:nn:ss ") + text + "\r\n").toUtf8();
    const bool written = file.open(QIODevice::Append | QIODevice::Unbuffered) && file.write(line) == line.size();
    if (!written && onUnwritable)
        onUnwritable(Failure(file.fileName(), file.errorString()));
}

void SerialLog::addSent(const QByteArray& frame)
{
    add("W : " + readable(frame));
}

void SerialLog::addReceived(const QByteArray& frame)
{
    add("R : " + readable(frame));
}

} // namespace kt410
