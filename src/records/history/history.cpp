/*
 * Collects calibration and bump test results from memory blocks, text lines or the database, and
 * stores them under one running log for each kind. All three sources fill mTests, where a test is
 * a date with one result for each gas. header.Sampling is the shared switch: it decides kind(),
 * and through that the table used for loading and storing. It therefore has to be right before
 * either of these starts. Blocks and text lines both use the date to decide which results belong
 * to the same test.
 */
#include "records/history/history.h"

#include "foundation/memory_image.h"
#include "foundation/numbers.h"
#include "foundation/schema.h"
#include "foundation/texts.h"
#include "records/block_header.h"
#include "records/header_row.h"
#include "records/items.h"
#include "records/log_queries.h"
#include "records/text_lines.h"

namespace kt410 {
namespace {

// A tag is one of these bases plus the channel: 0x61 is a calibration of channel 1, 0x70 a bump
// test of channel 0.
constexpr int kFirstCalibrationTag = 0x60;
constexpr int kFirstBumpTag = 0x70;
// One byte for the tag, two for each of the two readings and one for LoFlag; a bump test adds a
// byte for the verdict.
constexpr int kCalibrationItemSize = 6;
constexpr int kBumpItemSize = 7;

constexpr int kMostTestsFromText = 300;
/// Up to the end of the second value; the gas name may be missing.
constexpr int kShortestLine = 24;

QString rangeTextOf(const Row& row, int channel)
{
    const QString name = row.text(gasColumn(channel, "Name"));
    if (name.isEmpty())
        return "---(---)";
    // A Null full scale leaves the number out but keeps the unit, as in "CH4(%LEL)".
    const QString full = gasColumn(channel, "Full");
    const QString pattern = DecimalFormat(row.smallInteger(gasColumn(channel, "Point"), GasValueCode::NoData));
    return name + u'(' + (row.isNull(full) ? QString() : formatNumber(row.single(full), pattern)) +
           row.text(gasColumn(channel, "Unit")) + u')';
}

HistoryGasSlot readCell(const Row& row, int channel, bool bump)
{
    const auto single = [&](const char* item) { return row.single(gasColumn(channel, item), GasValueCode::NoData); };
    const auto integer = [&](const char* item) {
        return row.smallInteger(gasColumn(channel, item), GasValueCode::NoData);
    };
    // Judge is asked for only in bump rows, as testFields() writes that column for them alone. The
    // row's SeqNo goes to channel 0, and channel 1 keeps -1.
    return {.Before = single("Before"),
            .After = single("After"),
            .GasName = rangeTextOf(row, channel),
            .Judge = bump ? integer("Judge") : BumpJudge::None,
            .LoFlag = integer("LoFlag"),
            .ItemSeqNo = channel == 0 ? row.integer("SeqNo") : -1,
            .LunchBreak = row.smallInteger("LunchBreak"),
            .FullScale = single("Full"),
            .Digit = single("Desit"),
            .Points = integer("Point"),
            .Unit = row.text(gasColumn(channel, "Unit")),
            .Ratio = row.single(gasColumn(channel, "Ratio"), -1),
            .Change_l = single("Change"),
            .Factor_l = single("Factor"),
            .Degit_l = single("Desit_l"),
            .Point_l = integer("Point_l"),
            .FullScale_l = single("Full_l"),
            .Unit_l = row.text(gasColumn(channel, "Unit_l"), GasSlot().Unit_l)};
}

SqlFields testFields(const LogHeader& header, DateTime writeDate, const HistoryGasSlot& result, bool bump)
{
    // The scale comes from the header's first gas, not from the result, whose own scale fields are
    // not filled when it was read from a block.
    const GasSlot& gas = header.gases[0];
    SqlFields fields = idAndScaleFields(header, writeDate);
    fields.insert(fields.end(), {{"LunchBreak", header.LunchBreak},
                                 {"Gas1Before", result.Before},
                                 {"Gas1After", result.After},
                                 {"Gas1Full_l", gas.Full_l},
                                 {"Gas1Desit_l", gas.Desit_l},
                                 {"Gas1Point_l", gas.Point_l},
                                 {"Gas1Unit_l", gas.Unit_l},
                                 {"Gas1Change", gas.Change},
                                 {"Gas1Factor", gas.Factor}});
    if (bump)
        fields.emplace_back("Gas1Judge", result.Judge);
    return fields;
}

} // namespace

void clsHistory::setDcount(int count)
{
    keepFirst(mTests, count);
    // Keeps DataCount() from exceeding Dcount(). With 12 tests reloaded and 15 held, a cut to 13
    // leaves the reloaded count at 12, and a cut to 10 lowers it to 10.
    mReloadedCount = std::min(mReloadedCount, Dcount());
}

DateTime clsHistory::Dates(int index) const
{
    checkIndex(index, mTests.size());
    return mTests[index].date;
}

void clsHistory::setDates(int index, DateTime date)
{
    checkIndex(index, mTests.size());
    // storeRows() recognizes a test by its date. A reloaded test that gets a date new to the log
    // is thus added as a further row, and the row with the old date stays.
    mTests[index].date = date;
}

const HistoryGasSlot& clsHistory::cell(int channel, int index) const
{
    checkIndex(index, mTests.size());
    checkIndex(channel, kGasSlots);
    return mTests[index].gases[channel];
}

HistoryGasSlot& clsHistory::cell(int channel, int index)
{
    // Borrows the range checks of the const overload. Casting the const away is allowed because
    // this overload runs only on a record that isn't const.
    return const_cast<HistoryGasSlot&>(std::as_const(*this).cell(channel, index));
}

void clsHistory::SetHeader(QByteArrayView block, int& position)
{
    readBlockHeader(block, position, LogKind::CalibrationHistory, header);
}

// Reads one item, whose tag gives both the kind of test and the channel. Tag 0x71 is at or above
// 0x70, so it is a bump test of channel 1; a tag below 0x60 gives a negative channel and throws.
void clsHistory::SetData(QByteArrayView block, int& position)
{
    const int start = position;
    const int tag = byteAt(block, start);
    const bool bump = tag >= kFirstBumpTag;
    const int channel = tag - (bump ? kFirstBumpTag : kFirstCalibrationTag);
    if (channel < 0 || channel >= kGasColumns)
        throw Failure(GetResString(Text::UnknownItem, QString::asprintf("%02X", tag)));
    header.Sampling = bump ? 1 : 0;
    // Moves on before the return below, so that an item without a usable gas is stepped over and
    // the next one is read from its proper place.
    position += bump ? kBumpItemSize : kCalibrationItemSize;

    // Without the gas's entry in the header its values have no scale.
    if (channel >= kGasSlots || header.gases[channel].Point == GasValueCode::NoData)
        return;
    const GasSlot& slot = header.gases[channel];
    const float before = readingAt(block, start + 1, slot.Point);
    const float after = readingAt(block, start + 3, slot.Point);
    // In the order of the bytes, so that an item cut short is named by its first byte outside the block.
    const int loFlag = byteAt(block, start + 5);
    // Shifts the stored byte to the BumpJudge numbers: 0 becomes Fail and 1 becomes Pass. A higher
    // byte gives a number that stands for no verdict.
    const int judge = bump ? byteAt(block, start + 6) + BumpJudge::Fail : BumpJudge::None;
    const HistoryGasSlot result{
        .Before = before, .After = after, .GasName = slot.Name, .Judge = judge, .LoFlag = loFlag};
    // Items with the header's date join the last test, so both gases of one block end up together.
    // Only the last test is compared; a second item for the same channel replaces the first.
    if (mTests.empty() || mTests.back().date != header.Dates)
        mTests.push_back({.date = header.Dates});
    mTests.back().gases[channel] = result;
}

void clsHistory::readSlot(QByteArrayView block)
{
    int position = 0;
    SetHeader(block, position);
    position += kHeaderGap;
    for (;;) {
        // A marker may stand before any item. The size test comes first because wordAt() needs two
        // bytes. The end is tested after the marker has been skipped, and SetData() either
        // advances or throws, so the loop cannot stand still.
        if (position + 1 < block.size() && wordAt(block, position) == kBlockMarker)
            position += 2;
        if (itemsEndAt(block, position))
            return;
        SetData(block, position);
    }
}

bool clsHistory::AddHistory(int channel, DateTime date, float before, float after, const QString& gasName, int points)
{
    if (channel < 0 || channel >= kGasSlots || Dcount() >= kMostTestsFromText)
        return false;
    // Searches from the back, so the test added last wins if a date occurs twice. The limit above
    // applies before this search: with 300 tests held, even a result for a known date is refused.
    const auto found = std::ranges::find(mTests.rbegin(), mTests.rend(), date, &Test::date);
    Test& test = found != mTests.rend() ? *found : mTests.emplace_back(Test{.date = date});
    HistoryGasSlot& result = test.gases[channel];
    result.Before = before;
    result.After = after;
    result.GasName = gasName;
    result.Points = points;
    return true;
}

void clsHistory::clearItems()
{
    mTests.clear();
    mReloadedCount = 0;
}

void clsHistory::loadItems(Database& database, const Row& headerRow)
{
    const bool bump = LogKind(headerRow.smallInteger("Types")) != LogKind::CalibrationHistory;
    // Must come before eventRows(), because kind() is derived from Sampling and would otherwise
    // name the kind of whatever the record held before.
    header.Sampling = bump ? 1 : 0;
    for (const Row& row : eventRows(database, kind(), SeqNo, TimeOrder::NewestFirst))
        mTests.push_back({row.date("Dates", now()), {readCell(row, 0, bump), readCell(row, 1, bump)}});
    mReloadedCount = Dcount();
}

LogRecord::Stored clsHistory::storeRows(Database& database)
{
    const bool bump = kind() == LogKind::BumpTest;
    HeaderRow head(*this);
    Stored stored{
        head.storeRunningLog(database, bump ? "Bump Test" : "Calibration Histories", HeaderRow::Refresh::WholeRow)};
    // Only channel 0 is stored. A date that the log already has is skipped, so changed results of
    // a stored test don't reach its row.
    for (const Test& test : mTests) {
        stored.anythingNew |=
            insertItemIfNew(database, bump ? "Bump" : "cHistory", {{"RelNo", stored.seqNo}, {"Dates", test.date}},
                            testFields(head.header, head.writeDate, test.gases[0], bump));
    }
    return stored;
}

bool clsHistorys::SetDatas(int channel, const QString& line, bool checkOnly)
{
    const QString clean = RemoveCtrlChars(line);
    if (clean.size() < kShortestLine || channel < 0 || channel >= kGasSlots)
        return false;

    // Every line goes into the same record, whichever channel it is for; this is how the results
    // of both gases can meet in one test.
    auto& record = static_cast<clsHistory&>(recordNamed("01"));
    const LineDate date(clean, 3);
    // Runs for a mere check as well, so checkOnly can already set Error. The |= keeps an earlier
    // improper date on record when later lines are fine.
    record.Error |= !date.isProper();
    if (checkOnly)
        return date.isDigits;

    bool taken = date.isDigits;
    // A line whose date is all digits but names no real day adds no test, yet still counts as
    // taken. A missing time of day means midnight. The decimal places are counted in the first
    // value, or in the second when the first is not a number.
    if (date.day) {
        const QString before = lineField(clean, 15, 19);
        const QString after = lineField(clean, 20, 24);
        taken = record.AddHistory(channel, date.day->addSecs(date.secondOfDay.value_or(0)), TextToGasValue(before),
                                  TextToGasValue(after), trimBlanks(lineField(clean, 25, 34)),
                                  DecimalCount(trimBlanks(ParseSingle(before) ? before : after)));
    }
    if (!date.isProper())
        SetSerialLog(run(), "<<< improper date in clsHistory.SetDatas() >>> " + line);
    return taken;
}

} // namespace kt410
