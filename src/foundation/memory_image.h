#pragma once

#include "platform/date_time.h"

#include <QByteArray>

#include <optional>

namespace kt410 {

inline constexpr int kImageSize = 128 * 1024;
/// Far more than any image file, which holds kImageSize bytes.
inline constexpr int kImageFileLimit = 8 * kImageSize;
inline constexpr int kImageBlockSize = 64;
inline constexpr char kBlankByte = '\xFF';

/// A copy of the instrument's memory, in which a byte's offset is its address.
class MemoryImageFile {
public:
    /// The bytes as they came from the instrument.
    explicit MemoryImageFile(QByteArray bytes) : mBytes(std::move(bytes)) {}
    /// Reads the file once, and only reads it. Throws Failure, also when it is missing.
    explicit MemoryImageFile(const QString& path);

    qsizetype size() const { return mBytes.size(); }
    /// Keeps only the first `count` bytes.
    void truncate(qsizetype count) { mBytes.truncate(count); }

    /// Nothing unless all of the bytes lie inside the image.
    std::optional<QByteArrayView> ReadDumpBytes(int address, int count) const;

private:
    QByteArray mBytes;
};

// Each of these throws Failure when it would read outside the buffer, naming the first of its bytes that lies outside
// and how many do.

QByteArrayView bytesAt(QByteArrayView buffer, int start, int length);
quint8 byteAt(QByteArrayView buffer, int position);
/// 16 bits, the high byte first.
quint16 wordAt(QByteArrayView buffer, int position);
/// Latin-1, with a blank for each zero byte; not trimmed.
QString BytesToString(QByteArrayView buffer, int start, int length);
/// Six bytes: year - 2000, month, day, hour, minute, second. kNoDate when they are no date.
DateTime BytesToDate(QByteArrayView buffer, int start);

inline constexpr int kDateBytes = 6;
QByteArray dateToBytes(DateTime date);

} // namespace kt410
