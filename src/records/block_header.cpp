/*
 * Decodes the header of a log block into a LogHeader: the fixed part, tagged gas entries, an
 * optional range entry, the date, the lunch-break byte and tagged low-range entries. The parts
 * have no stored count, so each loop runs until a tag does not fit. readBlockHeader carries the
 * position through them in this order and leaves it on the first byte after the header.
 */
#include "records/block_header.h"

#include "foundation/memory_image.h"
#include "records/memory_map.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <optional>

namespace kt410 {
namespace {

constexpr int kFixedPartSize = 60;
constexpr int kGasEntrySize = 24;
constexpr int kTroubleGasEntrySize = 26;
constexpr int kLowRangeEntrySize = 12;

constexpr int kFirstGasTag = 0x02;
constexpr int kRangeTag = 0x08;
constexpr int kFirstLowRangeTag = 0x0A;
/// The gas and range tags come in three families that mean the same.
constexpr int kTagFamilies[] = {0x00, 0x20, 0x40};

/// In event blocks an ETX may end a serial number of this length.
constexpr int kShortSerialLength = 12;
constexpr QChar kEtx = u'\x03';

std::optional<int> gasOfTag(int tag, int firstTag)
{
    // With a first tag of 0x02, tag 0x04 is gas 2. A tag outside the range gives no gas, which
    // ends the caller's loop.
    const int gas = tag - firstTag;
    return gas >= 0 && gas < kGasColumns ? std::optional(gas) : std::nullopt;
}

int withoutFamily(int tag)
{
    // Tag 0x23 becomes 0x03, while 0x33 belongs to no family and is returned unchanged.
    const int family = tag & 0xF0;
    return std::ranges::count(kTagFamilies, family) > 0 ? tag - family : tag;
}

float scaled(quint16 word, int decimals)
{
    // A word of 209 with one decimal is 20.9.
    return float(word / std::pow(10.0, decimals));
}

std::pair<int, QString> decimalsAndUnit(quint8 byte)
{
    constexpr const char* kUnits[] = {"vol%", "%LEL", "ppm", "ppb", "%"};
    // The high half picks the unit and the low half the decimals: 0x21 is ppm with one decimal. A
    // unit past the table becomes a single space.
    const size_t unit = byte >> 4;
    return {byte & 0x0F, unit < std::size(kUnits) ? kUnits[unit] : " "};
}

void readFixedPart(QByteArrayView block, int start, LogKind kind, LogHeader& header)
{
    header.LogNo = wordAt(block, start + 2);
    header.UserID = DashIfBlank(BytesToString(block, start + 5, kIdLength), IdKind::User);
    header.StationID = DashIfBlank(BytesToString(block, start + 21, kIdLength), IdKind::Station);
    header.SerialNo = DashIfBlank(BytesToString(block, start + 38, kSerialNoLength), IdKind::Serial);
    const bool events = kind == LogKind::AlarmEvents || kind == LogKind::TroubleEvents;
    // A serial of 12 characters or fewer has nothing after them and is left alone. The cut text is
    // tested for blanks again, since the ETX was part of the first test.
    if (events && header.SerialNo.mid(kShortSerialLength).startsWith(kEtx))
        header.SerialNo = DashIfBlank(header.SerialNo.left(kShortSerialLength), IdKind::Serial);
    header.Interval = wordAt(block, start + 58);
}

void readGasEntry(QByteArrayView block, int start, GasSlot& gas)
{
    gas.Name = trimBlanks(BytesToString(block, start + 1, 9));
    gas.Sensor = byteAt(block, start + 10);
    // Every byte in its order, though the scale comes after the values, so that an entry cut short is named by its
    // first byte outside the block.
    const quint16 full = wordAt(block, start + 11);
    const quint16 desit = wordAt(block, start + 13);
    std::tie(gas.Point, gas.Unit) = decimalsAndUnit(byteAt(block, start + 15));
    gas.Full = scaled(full, gas.Point);
    gas.Desit = scaled(desit, gas.Point);
    // The limits go through readingAt because their words may hold special codes in place of
    // numbers.
    gas.Warning = readingAt(block, start + 16, gas.Point);
    gas.Alarm = readingAt(block, start + 18, gas.Point);
    gas.Stel = readingAt(block, start + 20, gas.Point);
    gas.Twa = readingAt(block, start + 22, gas.Point);
    gas.Enable = true;
}

void readRangeEntry(QByteArrayView block, int& position, LogHeader& header)
{
    // Steps over the tag. With six words the entry takes 1 + 6 * 2 = 13 bytes, and the caller adds
    // nothing.
    ++position;
    for (int* value :
         {&header.LEL_lo, &header.LEL_hi, &header.ppm_lo, &header.ppm_hi, &header.vol_lo, &header.vol_hi}) {
        *value = wordAt(block, position);
        position += 2;
    }
}

void readLowRangeEntry(QByteArrayView block, int start, GasSlot& gas)
{
    // In the order of the bytes, as in the gas entry.
    const quint16 full = wordAt(block, start + 1);
    const quint16 desit = wordAt(block, start + 3);
    std::tie(gas.Point_l, gas.Unit_l) = decimalsAndUnit(byteAt(block, start + 5));
    gas.Full_l = scaled(full, gas.Point_l);
    gas.Desit_l = scaled(desit, gas.Point_l);
    gas.Change = scaled(wordAt(block, start + 6), gas.Point_l);
    // The one number in a block whose low byte comes first.
    gas.Factor = std::bit_cast<float>(qFromLittleEndian<quint32>(bytesAt(block, start + 8, 4).data()));
}

} // namespace

// The position must stand on the first byte of the fixed part.
void readBlockHeader(QByteArrayView block, int& position, LogKind kind, LogHeader& header)
{
    readFixedPart(block, position, kind, header);
    position += kFixedPartSize;

    while (const auto gas = gasOfTag(withoutFamily(byteAt(block, position)), kFirstGasTag)) {
        // An entry for a gas without a slot is not stored but still stepped over, so that the next
        // tag is found.
        if (*gas < kGasSlots)
            readGasEntry(block, position, header.gases[*gas]);
        // Trouble entries are 2 bytes longer; readGasEntry does not read those bytes.
        position += kind == LogKind::TroubleEvents ? kTroubleGasEntrySize : kGasEntrySize;
    }
    if (withoutFamily(byteAt(block, position)) == kRangeTag)
        readRangeEntry(block, position, header);

    ++position; // the date's tag, which is not tested
    header.Dates = BytesToDate(block, position);
    position += kDateBytes;
    header.LunchBreak = byteAt(block, position++);

    // The family is not removed here, so 0x2A ends the loop although 0x0A continues it.
    while (const auto gas = gasOfTag(byteAt(block, position), kFirstLowRangeTag)) {
        if (*gas < kGasSlots)
            readLowRangeEntry(block, position, header.gases[*gas]);
        position += kLowRangeEntrySize;
    }
}

float readingAt(QByteArrayView block, int position, int decimals)
{
    const quint16 word = wordAt(block, position);
    const int code = SpecialValueCode(quint8(word >> 8), quint8(word));
    // A special code is returned as it is, without the decimals applied.
    return code != 0 ? float(code) : scaled(word, decimals);
}

bool itemsEndAt(QByteArrayView block, int position)
{
    // The size is tested first, so that no byte is read beyond the block.
    return position >= block.size() || byteAt(block, position) == kEndOfItems;
}

} // namespace kt410
