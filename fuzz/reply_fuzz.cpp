// Whatever comes down the line: it is cut into frames, and every frame is offered as the reply to every command, so
// that noise and malformed data meet each field parser. None of it may crash or trip a sanitizer.

#include "fuzz_support.h"
#include "link/commands.h"
#include "link/frame.h"

namespace kt410 {
namespace {

void offer(Command& command, const QString& text)
{
    const Reply reply = matchReply(command.request, text);
    if (reply.kind == Reply::Answer)
        command.take(reply.data);
    // The same text as the data of a reply to this command, to reach deeper into its parser.
    const Reply direct = matchReply(command.request, command.request + text);
    if (direct.kind == Reply::Answer)
        command.take(direct.data);
}

} // namespace
} // namespace kt410

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kt410;
    if (size == 0)
        return 0;
    // The first byte says how the stream is cut into the reads of the port.
    const size_t chunk = 1 + data[0] % 64;
    const QByteArray stream = fuzz::bytesOf(data + 1, size - 1);

    clsInstrument instrument;
    QString model;
    float reading = 0;
    QByteArray block;
    QString dumpLine;
    bool cleared = false;
    QString zeroResult;
    QString spanResult;
    std::vector<Command> commands = command::information(instrument, systemClock(), true);
    commands.push_back(command::latestCalibration(instrument));
    commands.push_back(command::model(model));
    commands.push_back(command::reading(reading));
    commands.push_back(command::memoryBlock(1000, block));
    commands.push_back(command::dumpLine(3, dumpLine));
    commands.push_back(command::clearProgress(cleared));
    commands.push_back(command::zeroProgress(zeroResult));
    commands.push_back(command::span("11111", spanResult));

    FrameDecoder decoder;
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(chunk)) {
        for (const ReceivedFrame& frame :
             decoder.feed(QByteArrayView(stream).sliced(at, std::min(qsizetype(chunk), stream.size() - at)))) {
            if (!frame.text)
                continue;
            for (Command& command : commands)
                offer(command, *frame.text);
        }
    }
    if (block.size() != 0 && block.size() != 64)
        abort(); // a memory block is whole or not there
    return 0;
}
