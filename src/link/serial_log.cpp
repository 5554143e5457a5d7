/*
 * Turns texts and frames into time-stamped lines and appends them to a file in the program folder.
 * Frames are first made readable and marked W or R, then take the same path through add, which
 * hands a failed write to a callback.
 */
#include "link/serial_log.h"

#include "foundation/dates.h"
#include "foundation/texts.h"
#include "platform/files.h"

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
        // Codes 0 to 31 index the table, so 0x02 becomes [STX]; 0x41 stays the letter A.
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
    const QByteArray line = (formatDate(mClock.now(), u"hh:nn:ss ") + text + "\r\n").toUtf8();
    try {
        appendToFile(joinPath(mRun.gProgramFolder, kSerialLogFileName), line);
    } catch (const Failure& failure) {
        // Calling an empty std::function would throw out of this handler.
        if (onUnwritable)
            onUnwritable(failure);
    }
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
