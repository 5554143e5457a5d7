/*
 * Packs texts into frames for sending and finds them again in the bytes that arrive. The decoder
 * keeps its state between calls of feed(), so one frame may be spread over several calls, and a
 * finished frame is checked for length, characters and checksum. matchReply() then tells whether a
 * good text belongs to a given request.
 */
#include "link/frame.h"

#include <algorithm>

namespace kt410 {
namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr int kChecksumDigits = 4;

QByteArray checksumOf(const QByteArray& text)
{
    // Padded with zeros to the fixed width that the decoder counts: 0x2F becomes "002F".
    return QByteArray::number(qChecksum(text), 16).toUpper().rightJustified(kChecksumDigits, '0');
}

ReceivedFrame checkedFrame(const QByteArray& bytes, const QByteArray& checksum)
{
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
    // The comparison is exact, so a checksum in lower case counts as damaged.
    const bool good = fitsInFrame(text) && checksum == checksumOf(bytes);
    return {kStx + bytes + kEtx + checksum, good ? std::optional(text) : std::nullopt};
}

} // namespace

bool fitsInFrame(const QString& text)
{
    return text.size() <= kMaxFrameText &&
           std::ranges::all_of(text, [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0xFF; });
}

QByteArray encodeFrame(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return kStx + bytes + kEtx + checksumOf(bytes);
}

std::vector<ReceivedFrame> FrameDecoder::feed(QByteArrayView bytes)
{
    std::vector<ReceivedFrame> frames;
    for (const char byte : bytes) {
        if (byte == kStx) {
            // STX restarts in every state, so the frame after one that was cut short is still
            // found.
            mState = State::Text;
            mText.resize(0);
            mChecksum.resize(0);
        } else if (mState == State::Text) {
            if (byte == kEtx)
                mState = State::Checksum;
            else if (mText.size() <= kMaxFrameText) // one byte too many is enough to mark it as oversized
                mText += byte;
        } else if (mState == State::Checksum) {
            mChecksum += byte;
            if (mChecksum.size() == kChecksumDigits) {
                frames.push_back(checkedFrame(mText, mChecksum));
                mState = State::Outside;
            }
        }
    }
    return frames;
}

Reply matchReply(const QString& request, const QString& text)
{
    if (text == "NG," + request)
        return {Reply::Refusal};
    if (text == request)
        return {Reply::Answer};
    // The comma keeps longer names from matching: "HC,R" accepts "HC,R,1" with the data "1", but
    // not "HC,RX".
    const QString start = request.endsWith(u',') ? request : request + u',';
    return text.startsWith(start) ? Reply{Reply::Answer, text.mid(start.size())} : Reply{Reply::Unrelated};
}

} // namespace kt410
