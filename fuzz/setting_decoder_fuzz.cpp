// Two setting images as a change log holds them, old and new. Decoding their difference either gives lines of text or
// fails with a cause; it never crashes. The input is tried as it is and, to reach past the check of its form, as hex.

#include "fuzz_support.h"
#include "platform/failure.h"
#include "records/events/setting_events.h"

namespace {

void decode(const QString& oldData, const QString& newData)
{
    try {
        for (const QString& line : kt410::clsSettingEvent::getChangeData(oldData, newData))
            if (line.isNull())
                abort();
    } catch (const kt410::Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype half = input.size() / 2;
    decode(QString::fromLatin1(input.first(half)), QString::fromLatin1(input.sliced(half)));
    const QString oldHex = QString::fromLatin1(input.first(half).toHex().toUpper());
    const QString newHex = QString::fromLatin1(input.sliced(half).toHex().toUpper());
    decode(oldHex, newHex);
    decode(newHex, oldHex);
    return 0;
}
