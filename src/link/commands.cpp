/*
 * Builds the requests for the instrument, each paired with a function that judges the data of the
 * reply and stores it through a reference to the caller's variable. Nothing is sent here: Exchange
 * sends the request and calls take when a matching reply arrives, so the variables referred to
 * must live until then. Replies that fill the instrument go through read(), which lets a Parser
 * work on a copy and keeps that copy only if everything parsed. A value that cannot be sent throws
 * while its command is being built.
 */
#include "link/commands.h"

#include "foundation/memory_image.h"
#include "link/fields.h"
#include "link/link_error.h"

#include <algorithm>

namespace kt410::command {
namespace {

constexpr int kChannel = 0;
constexpr int kResultChannels = 5;
constexpr int kMaxDecimals = 9;
constexpr int kAnyLong = std::numeric_limits<int>::max();

// The number has at least four digits, padded with zeros: "EF,R," and 7 give "EF,R,0007,".
QString numbered(const char* prefix, int number)
{
    return QString::asprintf("%s%04d,", prefix, number);
}

/// Fills an instrument from the fields of one reply, in their order.
using Parser = std::function<void(Fields& in, clsInstrument& out)>;

Command read(const QString& request, clsInstrument& instrument, Parser parse)
{
    return {request, [&instrument, parse = std::move(parse)](const QString& data) {
                // On a copy, so that a bad last field leaves no trace of the first.
                clsInstrument changed = instrument;
                Fields fields(data);
                parse(fields, changed);
                if (!fields.complete())
                    return false;
                // Keeps the change flags of the live instrument, whatever the parser's setters did
                // to those of the copy. Without it a value just read could pass for an edit that
                // waits to be sent.
                static_cast<InstrumentChanges&>(changed) = instrument;
                instrument = std::move(changed);
                return true;
            }};
}

void parseRom(Fields& in, clsInstrument& out)
{
    out.RomNumber = in.integer(0, kAnyLong);
    out.SUM = in.rest();
}

void parseUnit(Fields& in, clsInstrument& out)
{
    out.UnitType = in.integer();
    out.setSpecType(in.integer());
    out.setDummySerial(in.rest());
}

/// The offset is taken from the PC's clock as the reply arrives.
Parser instrumentClock(const Clock& clock)
{
    return [&clock](Fields& in, clsInstrument& out) {
        out.SysDate = in.date();
        // An empty date field is no error to date(), so it has to be refused here. The offset
        // worked out from it next is dropped with the copy.
        in.require(out.SysDate != kNoDate);
        // A fraction of a day: a difference of 21600 seconds gives 0.25.
        out.SysDateOffset = double(out.SysDate.secsTo(clock.now())) / DateTime::kSecondsPerDay;
    };
}

// The calls must follow the order of the fields, because each consumes one. The name comes last
// and through rest(), so commas in it are kept. The range of the decimals refuses 10, but an empty
// field passes and stores NoData.
void parseGas(Fields& in, clsInstrument& out)
{
    out.setGasEnabled(kChannel, in.flag());
    out.setGasUnit(kChannel, in.word());
    out.setGasFullScale(kChannel, in.number());
    out.setGasDesit(kChannel, in.number());
    out.setGasPoint(kChannel, in.integer(0, kMaxDecimals));
    out.setGasName(kChannel, in.rest());
}

void parseCalibrationOptions(Fields& in, clsInstrument& out)
{
    out.setCalLimit(in.integer());
    out.setDispCalLimit(in.integer());
    out.setCalCheck(in.integer());
    out.setAutoZero(in.integer());
    // The range is open to both sides, so that a negative level passes.
    out.setFlowLevel(in.integer(-kAnyLong, kAnyLong));
}

// The reply says which entry it describes: its first field is the index under which the others are
// stored.
void parseSensor(Fields& in, clsInstrument& out)
{
    out.LSindex = in.integer();
    clsInstrument::Sensor sensor;
    sensor.fullScale = in.number();
    sensor.digit = in.number();
    sensor.point = in.integer(0, kMaxDecimals);
    sensor.name = in.rest();
    out.setSensor(out.sensorUnit(), out.LSindex, sensor);
}

// Takes one field for each element of the array. A shorter reply fails, since reading past the end
// marks the fields as bad.
void parseAnalogValues(Fields& in, clsInstrument& out)
{
    for (int& millivolts : out.AnalogValue)
        millivolts = in.integer();
}

void parseCalibration(Fields& in, clsInstrument& out)
{
    out.setCalibDate(kChannel, in.date());
    out.setCalibBefore(kChannel, in.number());
    out.setCalibAfter(kChannel, in.number());
}

Parser id(void (clsInstrument::*set)(const QString&), int width)
{
    return [=](Fields& in, clsInstrument& out) { (out.*set)(in.rest(width)); };
}

Parser listEntry(void (clsInstrument::*set)(int, const QString&), int index)
{
    return [=](Fields& in, clsInstrument& out) { (out.*set)(index, in.rest(kIdLength)); };
}

Parser level(void (clsInstrument::*set)(int, float))
{
    return [=](Fields& in, clsInstrument& out) { (out.*set)(kChannel, in.number()); };
}

/// A command whose whole data goes into `target`, if it is good.
Command text(const QString& request, QString& target, bool (*isGood)(const QString&))
{
    return {request, [&target, isGood](const QString& data) {
                if (isGood(data))
                    target = data;
                return isGood(data);
            }};
}

// A write is confirmed by a reply without data; one that carries data counts as unreadable.
Command acknowledged(const QString& request)
{
    return {request, [](const QString& data) { return data.isEmpty(); }};
}

// A missing field means that the value cannot be sent, and throws before there is a command. An
// empty field is valid and leaves the prefix as the whole request.
QString withField(const QString& prefix, const std::optional<QString>& field)
{
    if (!field)
        throw LinkFailure(LinkError::Unsendable, prefix);
    return prefix + *field;
}

// Checks only the length, one character per channel; wasAdjusted() reads the characters.
bool isCalibrationResult(const QString& data)
{
    return data.size() == kResultChannels;
}

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

} // namespace

// The commands keep references to both the instrument and the clock, which must outlive them.
std::vector<Command> information(clsInstrument& instrument, const Clock& clock, bool serviceMode)
{
    std::vector<Command> commands;
    const auto add = [&](const QString& request, Parser parse) {
        commands.push_back(read(request, instrument, std::move(parse)));
    };
    add("IN,R,", id(&clsInstrument::setSerialNo, kSerialNoLength));
    add("RM,R,", parseRom);
    add("UT,R,", parseUnit);
    add("XS,R,****,", id(&clsInstrument::setStationID, kIdLength));
    add("XZ,R,****,", id(&clsInstrument::setUserID, kIdLength));
    add(kClockRequest, instrumentClock(clock));
    add("GS,R,", parseGas);
    add("A1,R,", level(&clsInstrument::setWarning));
    add("A2,R,", level(&clsInstrument::setAlarm));
    add("A3,R,", level(&clsInstrument::setStel));
    add("A4,R,", level(&clsInstrument::setTwa));
    add("SA,R,", level(&clsInstrument::setAutoCalib));
    add("CL,R,", parseCalibrationOptions);
    add("LS,R,", parseSensor);
    // Requests count the entries from 1, the lists from 0: index 0 is asked for as "XS,R,0001,".
    for (int index = 0; index < kIdListSize; ++index)
        add(numbered("XS,R,", index + 1), listEntry(&clsInstrument::setStationList, index));
    for (int index = 0; index < kIdListSize; ++index)
        add(numbered("XZ,R,", index + 1), listEntry(&clsInstrument::setUserList, index));
    if (serviceMode)
        add("AD,R,", parseAnalogValues);
    return commands;
}

Command latestCalibration(clsInstrument& instrument)
{
    return read("SO,R,", instrument, parseCalibration);
}

// A name of nothing but blanks is refused, which leaves the previous one in place.
Command model(QString& name)
{
    return text("MD,R,", name, [](const QString& data) { return !trimBlanks(data).isEmpty(); });
}

Command reading(float& value)
{
    return {"DN,R,", [&value](const QString& data) {
                Fields fields(data);
                const float number = fields.number();
                if (fields.complete())
                    value = number;
                return fields.complete();
            }};
}

Command memoryBlock(int block, QByteArray& bytes)
{
    return {numbered("MB,R,", block), [&bytes](const QString& data) {
                // Two digits make one byte. The check has to come first, because fromHex() skips
                // characters that are not hex digits and would turn a damaged block into a shorter
                // one.
                if (data.size() != 2 * kImageBlockSize || !std::ranges::all_of(data, isUpperHexDigit))
                    return false;
                bytes = QByteArray::fromHex(data.toLatin1());
                return true;
            }};
}

Command dumpLine(int index, QString& line)
{
    return text(numbered("EF,R,", index), line, [](const QString&) { return true; });
}

// The requests are built from the values as they are now. If one flagged value cannot be sent,
// withField() throws and the caller gets no list at all. No flag changes before clearFlag is
// called.
std::vector<SettingWrite> flaggedSettings(clsInstrument& instrument)
{
    using Field = std::function<std::optional<QString>()>;
    std::vector<SettingWrite> writes;
    const auto add = [&](const QString& prefix, const Field& field, const std::function<void()>& clearFlag) {
        // Remembers the field as it stands in the request. If a level goes out as "10" and is then
        // edited to 12, field() no longer equals sent, so the flag stays and the new value is
        // still due.
        writes.push_back({acknowledged(withField(prefix, field())), [=, sent = field()] {
                              if (field() == sent)
                                  clearFlag();
                          }});
    };
    const auto addId = [&](const char* prefix, bool& flag, auto get, int width) {
        if (flag)
            add(
                prefix, [&instrument, get, width] { return textField((instrument.*get)(), width); },
                [&flag] { flag = false; });
    };
    const auto addLevel = [&](const char* prefix, bool& flag, auto get) {
        if (flag)
            add(
                prefix, [&instrument, get] { return numberField((instrument.*get)(kChannel)); },
                [&flag] { flag = false; });
    };
    // Each entry has its own flag, so only changed entries are written: a flag at index 2 gives
    // the number 0003. The lambdas hold the index by value, since they are called again after the
    // loop has ended.
    const auto addList = [&](const char* prefix, std::bitset<kIdListSize>& flags, auto get) {
        for (int index = 0; index < kIdListSize; ++index) {
            const auto field = [&instrument, get, index] { return textField((instrument.*get)(index), kIdLength); };
            if (flags[index])
                add(numbered(prefix, index + 1), field, [&flags, index] { flags.reset(index); });
        }
    };
    addId("XZ,W,****,", instrument.Change_UserID, &clsInstrument::UserID, kIdLength);
    addId("XS,W,****,", instrument.Change_StationID, &clsInstrument::StationID, kIdLength);
    addId("IN,W,", instrument.Change_SerialNo, &clsInstrument::SerialNo, kSerialNoLength);
    addLevel("A1,W,", instrument.Change_Warn, &clsInstrument::Warning);
    addLevel("A2,W,", instrument.Change_Alarm, &clsInstrument::Alarm);
    addLevel("SA,W,", instrument.Change_AutoCal, &clsInstrument::AutoCalib);
    addList("XS,W,", instrument.Change_StationList, &clsInstrument::StationList);
    addList("XZ,W,", instrument.Change_UserList, &clsInstrument::UserList);
    return writes;
}

Command commit()
{
    return acknowledged("DW,W,");
}

Command setClock(const std::function<DateTime()>& pcTime)
{
    // A repeat that told the time of the first try would leave the clock behind by the time spent waiting.
    const QString prefix = "HC,W,";
    // Building the request once now makes an unsendable time throw here, as with the other
    // commands. Exchange replaces this text before each try.
    Command command = acknowledged(withField(prefix, dateField(pcTime())));
    // Runs long after the caller has its command, so it returns nothing instead of throwing, and
    // Exchange then ends with Unsendable.
    command.requestAtSending = [prefix, pcTime]() -> std::optional<QString> {
        if (const auto field = dateField(pcTime()))
            return prefix + *field;
        return std::nullopt;
    };
    return command;
}

Command startClear()
{
    return acknowledged("XC,W,");
}

Command clearProgress(bool& finished)
{
    // Both '0' and '1' are good replies. Whether to ask again is told by finished, not by the
    // outcome of the exchange.
    return {"XC,C,", [&finished](const QString& data) {
                finished = data == u'0';
                return finished || data == u'1';
            }};
}

// A mask longer than kResultChannels throws; a shorter one is sent as it is, without padding.
Command startZero(const QString& mask)
{
    return acknowledged(withField("SZ,W,", textField(mask, kResultChannels)));
}

Command zeroProgress(QString& result)
{
    // "BUSY" has four characters and a result five, so neither can be mistaken for the other.
    // While busy, take of the inner command is not called, and so the result is not written.
    const Command finished = text("SZ,C,", result, isCalibrationResult);
    return {finished.request, [finished](const QString& data) { return data == u"BUSY" || finished.take(data); }};
}

// The reply to this request brings the result itself, so unlike startZero() it needs no progress
// command.
Command span(const QString& selection, QString& result)
{
    return text(withField("S1,W,", textField(selection, kResultChannels)), result, isCalibrationResult);
}

// The character '0' stands for success: with "01000" channel 0 was adjusted and channel 1 was not.
// A channel outside the result, or an empty result, gives false.
bool wasAdjusted(const QString& result, int channel)
{
    return channel >= 0 && channel < result.size() && result[channel] == u'0';
}

Command powerOff()
{
    return acknowledged("RO,W,");
}

} // namespace kt410::command
