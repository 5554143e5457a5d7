#include "foundation/memory_image.h"

#include "foundation/texts.h"
#include "platform/files.h"

#include <QtEndian>

#include <algorithm>

namespace kt410 {
namespace {

constexpr int kFirstYear = 2000;

bool contains(QByteArrayView buffer, int start, int length)
{
    return start >= 0 && length >= 0 && qsizetype(start) + length <= buffer.size();
}

} // namespace

MemoryImageFile::MemoryImageFile(const QString& path) : mBytes(readFile(path, kImageFileLimit)) {}

std::optional<QByteArrayView> MemoryImageFile::ReadDumpBytes(int address, int count) const
{
    return contains(mBytes, address, count) ? std::optional(bytesAt(mBytes, address, count)) : std::nullopt;
}

QByteArrayView bytesAt(QByteArrayView buffer, int start, int length)
{
    if (!contains(buffer, start, length)) {
        // A read that begins inside the block is named by its first byte past the end.
        const qsizetype first = start < 0 ? start : std::max(qsizetype(start), buffer.size());
        const qsizetype outside = start < 0 ? length : qsizetype(start) + length - first;
        throw Failure(outside == 1 ? GetResString(Text::ByteOutsideBlock, first)
                                   : GetResString(Text::BytesOutsideBlock, outside, first));
    }
    return buffer.sliced(start, length);
}

quint8 byteAt(QByteArrayView buffer, int position)
{
    return quint8(bytesAt(buffer, position, 1).front());
}

quint16 wordAt(QByteArrayView buffer, int position)
{
    return qFromBigEndian<quint16>(bytesAt(buffer, position, 2).data());
}

QString BytesToString(QByteArrayView buffer, int start, int length)
{
    return QString::fromLatin1(bytesAt(buffer, start, length)).replace(QChar::Null, u' ');
}

DateTime BytesToDate(QByteArrayView buffer, int start)
{
    const QByteArrayView bytes = bytesAt(buffer, start, kDateBytes);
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
