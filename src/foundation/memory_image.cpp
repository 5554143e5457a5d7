#include "foundation/memory_image.h"

#include "foundation/texts.h"
#include "platform/files.h"

#include <QtEndian>

namespace kt410 {
namespace {

constexpr int kFirstYear = 2000;

bool contains(QByteArrayView buffer, int start, int length)
{
    return start >= 0 && length >= 0 && qsizetype(start) + length <= buffer.size();
}

QByteArrayView slice(QByteArrayView buffer, int start, int length)
{
    if (!contains(buffer, start, length))
        throw Failure(QString("%1 bytes at %2 lie outside the block").arg(length).arg(start));
    return buffer.sliced(start, length);
}

} // namespace

MemoryImageFile::MemoryImageFile(const QString& path) : mBytes(readOwnFile(path, kImageFileLimit)) {}

std::optional<QByteArrayView> MemoryImageFile::ReadDumpBytes(int address, int count) const
{
    return contains(mBytes, address, count) ? std::optional(slice(mBytes, address, count)) : std::nullopt;
}

quint8 byteAt(QByteArrayView buffer, int position)
{
    return quint8(slice(buffer, position, 1).front());
}

quint16 wordAt(QByteArrayView buffer, int position)
{
    return qFromBigEndian<quint16>(slice(buffer, position, 2).data());
}

QString BytesToString(QByteArrayView buffer, int start, int length)
{
    return QString::fromLatin1(slice(buffer, start, length)).replace(QChar::Null, u' ');
}

DateTime BytesToDate(QByteArrayView buffer, int start)
{
    const QByteArrayView bytes = slice(buffer, start, kDateBytes);
    const auto part = [bytes](int index) { return int(quint8(bytes[index])); };
    return DateTime::fromParts(kFirstYear + part(0) % 100, part(1), part(2), part(3), part(4), part(5))
        .value_or(kNoDate);
}

QByteArray dateToBytes(DateTime date)
{
    const QDate d = date.date();
    const QTime t = date.time();
    QByteArray bytes;
    for (const int part : {d.year() - kFirstYear, d.month(), d.day(), t.hour(), t.minute(), t.second()})
        bytes += char(part);
    return bytes;
}

} // namespace kt410
