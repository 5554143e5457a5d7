/*
 * Encodes log blocks into the byte layout of an instrument's memory and places them in the slots
 * of an image. Small encoders turn numbers, texts, readings and gases into bytes, and
 * headerBytes() joins them into the head that most blocks share. The add methods append their own
 * items to that head and pass the result to addSlot(), which picks the next free slot by the
 * counters in mUsedSlots and writes through put(). The two functions at the end use the builder to
 * make whole sample images, one of plausible days and one with its slots filled.
 */
#include "sample_data/image_builder.h"

#include "foundation/memory_image.h"
#include "platform/files.h"
#include "records/events/gas_events.h"

#include <QtEndian>

#include <cmath>

namespace kt410::sample {
namespace {

constexpr int kGasEntrySize = 24;
// The fields of a gas entry take up 24 bytes, so an entry in a trouble block ends with two zero
// bytes.
constexpr int kTroubleGasEntrySize = 26;

// The instrument's status numbers.
constexpr int kAirFailure = 16;
constexpr int kSensorFailure = 18;
constexpr int kBatteryFailure = 32;
constexpr int kFlowFailure = 34;

QByteArray byte(int value)
{
    return QByteArray(1, char(value));
}

// High byte first: 0x1234 becomes 12 34. Bits above the lowest 16 are dropped.
QByteArray word(unsigned value)
{
    return byte(int(value >> 8)) + byte(int(value));
}

// Pads with zero bytes and cuts what is too long, so the fields that follow keep their place
// whatever the text.
QByteArray text(const QString& value, int width)
{
    return value.toLatin1().leftJustified(width, '\0', true);
}

QByteArray reading(float value, int decimals)
{
    // The special values are looked for before scaling, as they stand for a marker and not for an
    // amount. Each is written as its marker twice, for instance FE FE.
    for (const int marker : {0xDD, 0xFE, 0xFF}) {
        if (value == float(SpecialValueCode(marker, marker)))
            return byte(marker) + byte(marker);
    }
    // Stored as a whole number without its decimal point: 12.5 with one decimal becomes 125, that
    // is 00 7D.
    return word(unsigned(std::lround(value * std::pow(10.0, decimals))));
}

QByteArray decimalsAndUnit(int decimals, const QString& unit)
{
    // The position in this list is the unit's code, so the order must stay. "ppm" with one decimal
    // gives 0x21. A unit that is not listed has index -1, which the mask turns into 15.
    const int code = int(QStringList{"vol%", "%LEL", "ppm", "ppb", "%"}.indexOf(unit));
    return byte((code & 0x0F) << 4 | decimals);
}

QByteArray gasEntry(int gasNo, const GasSlot& gas, int size)
{
    // The first byte tells the entries apart: gases 0 to 5 use 0x02 to 0x07. A seventh gas would
    // get 0x08, which headerBytes() uses for the ranges.
    QByteArray entry = byte(0x02 + gasNo) + text(gas.Name, 9) + byte(gas.Sensor) + reading(gas.Full, gas.Point) +
                       reading(gas.Desit, gas.Point) + decimalsAndUnit(gas.Point, gas.Unit);
    for (const float point : {gas.Warning, gas.Alarm, gas.Stel, gas.Twa})
        entry += reading(point, gas.Point);
    return entry.leftJustified(size, '\0');
}

QByteArray lowRangeEntry(int gasNo, const GasSlot& gas)
{
    QByteArray factor(sizeof(float), '\0');
    // The factor is written low byte first, unlike the words around it.
    qToLittleEndian(gas.Factor, factor.data());
    return byte(0x0A + gasNo) + reading(gas.Full_l, gas.Point_l) + reading(gas.Desit_l, gas.Point_l) +
           decimalsAndUnit(gas.Point_l, gas.Unit_l) + reading(gas.Change, gas.Point_l) + factor;
}

/// With the gap that follows it.
QByteArray headerBytes(const BlockHeader& header, int gasEntrySize = kGasEntrySize)
{
    QByteArray bytes = word(kBlockMarker) + word(header.LogNo) + byte(0) + text(header.ids.UserID, kIdLength) +
                       text(header.ids.StationID, kIdLength) + byte(0) + text(header.ids.SerialNo, kSerialNoLength) +
                       word(header.Interval);
    for (int gasNo = 0; gasNo < int(header.gases.size()); ++gasNo)
        bytes += gasEntry(gasNo, header.gases[gasNo], gasEntrySize);
    if (header.ranges) {
        bytes += byte(0x08);
        for (const int range : *header.ranges)
            bytes += word(range);
    }
    bytes += byte(0x09) + dateToBytes(header.Dates) + byte(header.LunchBreak);
    for (int gasNo = 0; gasNo < int(header.gases.size()); ++gasNo) {
        // A negative Point_l means that the gas has no low range.
        if (header.gases[gasNo].Point_l >= 0)
            bytes += lowRangeEntry(gasNo, header.gases[gasNo]);
    }
    return bytes + word(kBlockMarker);
}

QByteArray eventBytes(const std::vector<BlockEvent>& events)
{
    QByteArray bytes;
    // Two bytes per event: gas number 15 with status 34 becomes 7F 22.
    for (const BlockEvent& event : events)
        bytes += byte(0x70 + event.gasNo) + byte(event.statusNo);
    return bytes;
}

int decimalsOf(const BlockHeader& header, int gasNo)
{
    // A gas that the header does not list is written without decimals, so its readings are rounded
    // to whole numbers.
    return gasNo < int(header.gases.size()) ? header.gases[gasNo].Point : 0;
}

} // namespace

ImageBuilder::ImageBuilder() : mBytes(kImageSize, kBlankByte) {}

int ImageBuilder::addPowerEvent(DateTime date, bool on)
{
    // The event's number is one more than the slots used so far. It is worked out before addSlot()
    // raises the counter, so the first event gets 1.
    return addSlot(kPowerArea, word(mUsedSlots[kPowerArea.first] + 1) + dateToBytes(date) + byte(on));
}

int ImageBuilder::addTroubleBlock(const BlockHeader& header, const std::vector<BlockEvent>& events)
{
    return addSlot(kTroubleArea, headerBytes(header, kTroubleGasEntrySize) + eventBytes(events));
}

int ImageBuilder::addAlarmBlock(const BlockHeader& header, const std::vector<BlockEvent>& events)
{
    return addSlot(kAlarmEventArea, headerBytes(header) + eventBytes(events));
}

int ImageBuilder::addSnapShot(const BlockHeader& header, float value, int status)
{
    // The reading is scaled by the decimals of gas 0.
    return addSlot(kSnapShotArea, headerBytes(header) + reading(value, decimalsOf(header, 0)) + byte(status));
}

int ImageBuilder::addHistoryBlock(const BlockHeader& header, const std::vector<BlockTest>& tests)
{
    QByteArray bytes = headerBytes(header);
    for (const BlockTest& test : tests) {
        const int decimals = decimalsOf(header, test.gasNo);
        // Tests whether a result is present, not whether it is good: a failed bump test also gets
        // 0x70, followed by a last byte of 0. A calibration gets 0x60 and is one byte shorter.
        bytes += byte((test.passed ? 0x70 : 0x60) + test.gasNo) + reading(test.before, decimals) +
                 reading(test.after, decimals) + byte(0);
        if (test.passed)
            bytes += byte(*test.passed);
    }
    return addSlot(kHistoryArea, bytes);
}

int ImageBuilder::addSettingChange(DateTime date, const QString& pno, const QByteArray& settings)
{
    return addSlot(kSettingArea, dateToBytes(date) + text(pno, 5) + settings);
}

int ImageBuilder::addSlot(ImageArea area, const QByteArray& bytes)
{
    int& used = mUsedSlots[area.first];
    // Checked before the counter moves, so a block that is refused takes up no slot and leaves the
    // bytes as they were.
    if (used == area.slotCount() || bytes.size() > area.step)
        throw Failure("the block does not fit into the image");
    const int address = area.address(used++);
    // Filled up to the full step, so nothing that was put into the slot earlier shows behind a
    // short block.
    put(address, bytes.leftJustified(area.step, kBlankByte));
    return address;
}

void ImageBuilder::put(int address, const QByteArray& bytes)
{
    // Any gap between the old end and the address is filled with blank bytes.
    if (address + bytes.size() > mBytes.size())
        mBytes.resize(address + bytes.size(), kBlankByte);
    mBytes.replace(address, bytes.size(), bytes);
}

void ImageBuilder::save(const QString& path) const
{
    writeFileAtomically(path, mBytes);
}

QByteArray realisticImage(const Identity& ids)
{
    const auto day = [](int number, int hour, int minute) { return at(2024, 4, 8 + number, hour, minute); };
    int logNo = 0;
    // Every call takes the next log number, so the order of the calls below matters: the trouble
    // blocks get 1 to 3, the snapshots 4 to 11 and the leak checks 12 to 15.
    const auto head = [&](DateTime date, int mode = 0) {
        return BlockHeader{.ids = ids, .Dates = date, .LogNo = ++logNo, .LunchBreak = mode};
    };

    ImageBuilder image;
    for (int number = 0; number < RealisticImage::kPowerEvents / 2; ++number) {
        // The monitor goes on a minute later and off a minute earlier each day: 7:50 to 16:35 on
        // the first, 7:55 to 16:30 on the sixth.
        image.addPowerEvent(day(number, 7, 50 + number), true);
        image.addPowerEvent(day(number, 16, 35 - number), false);
    }

    image.addTroubleBlock(head(day(1, 10, 12)), {{kBodyGasNo, kFlowFailure}});
    image.addTroubleBlock(head(day(3, 7, 54)), {{0, kAirFailure}, {0, kSensorFailure}});
    image.addTroubleBlock(head(day(5, 16, 20)), {{kBodyGasNo, kBatteryFailure}});

    constexpr std::pair<float, int> kReadings[RealisticImage::kSnapShots] = {{0, 0},     {2, 0}, {12, 0x01}, {4, 0},
                                                                             {56, 0x03}, {8, 0}, {1, 0},     {0, 0}};
    for (int i = 0; const auto& [value, alarmBits] : kReadings) {
        // Two snapshots a day, after 9 and after 14 o'clock: i = 5 falls on day 2 at 14:20.
        image.addSnapShot(head(day(i / 2, 9 + 5 * (i % 2), 15 + i)), value, alarmBits);
        ++i;
    }
    for (int i = 0; i < RealisticImage::kLeakChecks; ++i)
        image.addSnapShot(head(day(4, 13, 10 * i), 2 + i), float(3 + 7 * i), 1 + 3 * i);
    return image.bytes();
}

QByteArray fullImage(const Identity& ids)
{
    std::vector<BlockEvent> events;
    // Two events per round make 16 for each block, with status numbers 16 to 23 for gas 0 and 32
    // to 39 for the body.
    for (int i = 0; i < 8; ++i)
        events.insert(events.end(), {{0, kAirFailure + i}, {kBodyGasNo, kBatteryFailure + i}});

    ImageBuilder image;
    // The snapshot area sets the count for all three areas, so the other two need at least as many
    // slots, or addSlot() throws.
    for (int i = 0; i < kSnapShotArea.slotCount(); ++i) {
        const BlockHeader header{.ids = ids, .Dates = at(2024, 5, 1, 6).addSecs(i * 7200), .LogNo = i + 1};
        image.addPowerEvent(header.Dates, i % 2 == 0);
        image.addTroubleBlock(header, events);
        image.addSnapShot(header, float(i % 10));
    }
    return image.bytes();
}

} // namespace kt410::sample
