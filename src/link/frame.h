#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A frame is STX, a text, ETX and the text's checksum in four hex digits.

namespace kt410 {

inline constexpr int kMaxFrameText = 256;

/// Latin-1 without control characters, and short enough.
bool fitsInFrame(const QString& text);
QByteArray encodeFrame(const QString& text);

struct ReceivedFrame {
    QByteArray bytes;            ///< as they arrived; of an oversized frame, only the start and the end
    std::optional<QString> text; ///< nothing when the frame is damaged
};

/// Finds the frames in a stream of bytes, however that is cut up. Noise and unfinished frames are dropped.
class FrameDecoder {
public:
    std::vector<ReceivedFrame> feed(QByteArrayView bytes);

private:
    enum class State { Outside, Text, Checksum };

    State mState = State::Outside;
    QByteArray mText;
    QByteArray mChecksum;
};

/// What a good frame means to the request that is waiting.
struct Reply {
    enum Kind { Answer, Refusal, Unrelated };

    Kind kind = Unrelated;
    QString data;
};

Reply matchReply(const QString& request, const QString& text);

} // namespace kt410
