/*
 * Checks the rules behind the settings pages without a widget: typed texts go through the entry
 * functions, and lists of ids through the file reader and writer. An entry function returns the
 * value to store, or nullopt for a text it refuses. NoData is not a refusal: a blank auto-cal or
 * span gas text is accepted and stored as that value.
 */
#include "settings_editor/detail_rules.h"
#include "settings_editor/id_list_file.h"
#include "settings_editor/option_rules.h"
#include "support/fixtures.h"

#include <random>

namespace kt410 {
namespace {

using testing::ElementsAre;

constexpr std::nullopt_t kRefused = std::nullopt;
constexpr float kNoValue = GasValueCode::NoData;

clsInstrument instrumentOfUnit(int unitType, const clsInstrument::Sensor& sensor = {"CH4", 100, 1, 0})
{
    clsInstrument instrument;
    instrument.UnitType = unitType;
    instrument.LSindex = 3;
    // Uses the same 3 as LSindex and the unit that the instrument reports, so both fields are set
    // before this call.
    instrument.setSensor(instrument.sensorUnit(), 3, sensor);
    instrument.setGas(0, {.Enabled = true, .Name = "CH4", .FullScale = 100, .Digit = 1, .Warning = 2});
    return instrument;
}

TEST(OptionRules, SettingsAreRoundedAndThenTestedAgainstTheUnitTypesCodes)
{
    using enum SettingKind;
    // 2.6 is rounded to 3 first: unit type 1 stores 3, and unit type 0 refuses it just as it
    // refuses a typed 3.
    const struct {
        int unitType;
        SettingKind kind;
        const char* text;
        std::optional<float> stored;
    } cases[] = {
        {0, Normal, "4", 4},        {0, Normal, "3", kRefused},       {0, Normal, "2.6", kRefused},
        {1, Normal, "2.6", 3},      {1, Stel, "4", kRefused},         {2, Twa, "5", 5},
        {5, Normal, "1", 1},        {5, Normal, "6", kRefused},       {-1, Normal, "2", kRefused},
        {1, Differential, "5", 5},  {0, Differential, "7", kRefused}, {0, Differential, "-2", kRefused},
        {0, Normal, " ", kRefused}, {0, Normal, "--", kRefused},      {0, Normal, "1e99", kRefused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingEntry(instrumentOfUnit(c.unitType), 0, c.kind, c.text), c.stored) << c.unitType << c.text;
}

TEST(OptionRules, AnAutoCalValueMustBeInTheSensorsRangeBeforeAndAfterRounding)
{
    // 100.2 is refused before rounding, though steps of 1 would bring it to 100. 0.4 is refused
    // after it, as it becomes 0, and so is 99 in steps of 2, which becomes 100 over a full scale
    // of 99. 49.8 in steps of 0.5 is stored as 50. A step of 0 refuses the entry.
    const struct {
        int unitType;
        float fullScale;
        float step;
        const char* text;
        std::optional<float> stored;
    } cases[] = {
        {0, 100, 0.1f, "0.1", 0.1f},   {0, 100, 0.1f, "0.05", kRefused}, {0, 100, 0.5f, "49.8", 50},
        {0, 100, 1, "100", 100},       {0, 100, 1, "100.2", kRefused},   {0, 100, 1, "0.4", kRefused},
        {0, 99, 2, "99", kRefused},    {2, 5000, 1, "5", kRefused},      {5, 5000, 10, "14", 10},
        {2, 5000, 25, "11", kRefused}, {0, 100, 0, "50", kRefused},      {0, 100, 1, "  ", kNoValue},
        {0, 100, 1, "--", kNoValue},   {0, 100, 1, "-101", kRefused},    {0, 100, 1, "abc", kRefused},
        {0, 100, 1, "1e99", kRefused}, {0, 100, 1, "nan", kRefused},     {0, 100, 1, "inf", kRefused},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autoCalEntry(instrumentOfUnit(c.unitType, {"CH4", c.fullScale, c.step}), 0, c.text), c.stored)
            << c.text << " in steps of " << c.step;
    }
}

TEST(OptionRules, ASpanGasMustBeInTheGassRange)
{
    // Zero is in range here, unlike for auto-cal, and dashes mean 0 where auto-cal takes them as
    // no value.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"0", 0}, {"100", 100}, {"49.6", 50}, {"101", kRefused}, {"-1", kRefused}, {"--", 0}, {"", kNoValue}};
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(spanGasEntry(instrumentOfUnit(0), 0, text), stored) << text;
}

TEST(OptionRules, OnlyAValueAboveTheFullScaleIsComparedWithTheWarningPoint)
{
    // The full scale is 5, so 5 passes uncompared. Above it CH4 must reach the warning point of 8,
    // so 7 fails, while O2 and OXY must not exceed it, so 9 fails. Case matters: o2 passes at 9
    // like CH4. With no warning point CH4 fails at 9 and passes at 10.
    const struct {
        const char* gas;
        float warning;
        float value;
        bool passes;
    } cases[] = {
        {"CH4", 8, 5, true},         {"CH4", 8, 7, false},        {"CH4", 8, 8, true},
        {"O2", 8, 8, true},          {"OXY", 8, 9, false},        {"o2", 8, 9, true},
        {"CH4", kNoValue, 9, false}, {"CH4", kNoValue, 10, true}, {"O2", kNoValue, 11, false},
        {"CH4", 8, kNoValue, true},
    };
    for (const auto& c : cases) {
        clsInstrument instrument;
        instrument.setGas(0, {.Name = c.gas, .FullScale = 5, .Warning = c.warning});
        EXPECT_EQ(CheckAutoCalRange(instrument, 0, c.value), c.passes) << c.gas << ' ' << c.value;
    }
}

TEST(OptionRules, MovingAChannelShiftsThoseInBetween)
{
    // The index is the channel and the value its position. Channel 4 goes to 1, so those at 1 to 3
    // move up by one; 4.5 counts as 4 and moves them back.
    std::vector<int> positions = {0, 1, 2, 3, 4, kNoPosition};
    EXPECT_TRUE(moveChannel(positions, 4, "1"));
    EXPECT_THAT(positions, ElementsAre(0, 2, 3, 4, 1, kNoPosition));
    EXPECT_TRUE(moveChannel(positions, 4, "4.5"));
    EXPECT_THAT(positions, ElementsAre(0, 1, 2, 3, 4, kNoPosition));
    for (const char* text : {"6", "-1", "x"})
        EXPECT_FALSE(moveChannel(positions, 0, text)) << text;
    // Builds on a list that the refused moves left as it was. Channel 5 had no position, so those
    // at 3 and 4 make room.
    EXPECT_TRUE(moveChannel(positions, 5, "3"));
    EXPECT_THAT(positions, ElementsAre(0, 1, 2, 4, 5, 3));
}

TEST(OptionRules, AReadingIsOutOfRangeByItsDistanceFromZeroOrFromTheSpanGas)
{
    clsInstrument instrument = instrumentOfUnit(0);
    instrument.setAutoCalib(0, 50);
    // Bit 0 of the result stands for channel 0. With nullopt the distance is from 0, and 5.4 still
    // passes a tolerance of 5. With a channel set it is from the span gas of 50: 45 is 5 away and
    // passes, 44 is 6 away. An empty set flags nothing.
    EXPECT_EQ(CheckCalRangeFlags(instrument, {5.4f}, {5}, std::nullopt), 0);
    EXPECT_EQ(CheckCalRangeFlags(instrument, {5.6f}, {5}, std::nullopt), 1);
    EXPECT_EQ(CheckCalRangeFlags(instrument, {45}, {5}, ChannelSet(1)), 0);
    EXPECT_EQ(CheckCalRangeFlags(instrument, {44}, {5}, ChannelSet(1)), 1);
    EXPECT_EQ(CheckCalRangeFlags(instrument, {44}, {5}, ChannelSet()), 0);
}

TEST(DetailRules, NumbersAreDecimalAndListTextsMatchInAnyCase)
{
    for (const char* text : {"1", "365"})
        EXPECT_TRUE(isDetailEntry(DetailRow::CalLimit, text)) << text;
    // +5 is refused although it would convert to a number, and the last text is too large for a
    // 32-bit int.
    for (const char* text : {"0", "366", " ", "+5", "99999999999"})
        EXPECT_FALSE(isDetailEntry(DetailRow::CalLimit, text)) << text;
    EXPECT_TRUE(isDetailEntry(DetailRow::FlowLevel, "65535"));
    EXPECT_FALSE(isDetailEntry(DetailRow::FlowLevel, "65536"));
    EXPECT_FALSE(isDetailEntry(DetailRow::FlowLevel, "FF"));

    EXPECT_EQ(GetSettingValue(DetailRow::CalCheck, "Confirm to use"), 0);
    EXPECT_EQ(GetSettingValue(DetailRow::CalCheck, " CAN'T USE"), 1);
    EXPECT_EQ(GetSettingValue(DetailRow::CalCheck, "None"), 2);
    EXPECT_EQ(GetSettingValue(DetailRow::CalLimit, "Off"), -1);
    // Rows of numbers, which no instrument of this kind fills.
    EXPECT_EQ(GetSettingValue(13, "020"), 1);
    EXPECT_EQ(GetSettingValue(12, " 45.2"), 1);
    EXPECT_EQ(GetSettingValue(17, "60"), 2);
    EXPECT_EQ(GetSettingValue(14, "abc"), 0);
}

TEST(IdListFile, EachLineGivesWhatFollowsItsNumber)
{
    // The order of the lines counts, not their numbers: 9 comes first. The byte order mark is
    // skipped, a tab separates like a comma, a lone CR ends a line, a blank line is an empty
    // entry, and A,,B, loses its empty fields. The byte E9 is read as Latin-1.
    EXPECT_THAT(parseIdList("\xEF\xBB\xBF"
                            "9,AB CD\r\n2\n3\tAB\r4 , X\n\n6,A,,B,\n7,\xE9"),
                ElementsAre("AB CD", "", "AB", " X", "", "A,B", QString(QChar(0xE9))));
    EXPECT_THAT(parseIdList(""), ElementsAre());
    EXPECT_EQ(parseIdList(QByteArray("1,A\n").repeated(200)).size(), kIdListSize);

    // Sixty fields on one line stay one entry, a bad id, and do not spill into the next.
    const QStringList manyFields = parseIdList(QByteArray("1,").repeated(60) + "\n2,NEXT");
    ASSERT_THAT(manyFields, ElementsAre(testing::_, "NEXT"));
    EXPECT_FALSE(isGoodListId(manyFields[0]));
}

TEST(IdListFile, WhateverIsReadComesBackTheSameAfterAnExport)
{
    // The length is given so that the closing NUL belongs to the alphabet. The fixed seed below
    // repeats the same inputs on each run.
    const QByteArray alphabet("A1 ,,\t\r\n\xE9\0", 10);
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes(random() % 900, 0);
        std::ranges::generate(bytes, [&] { return alphabet[random() % alphabet.size()]; });
        const QStringList ids = parseIdList(bytes);
        ASSERT_LE(ids.size(), kIdListSize);
        // Compares ids and not bytes: the first reading may drop separators and numbers, but
        // exporting and reading again must change nothing.
        ASSERT_EQ(parseIdList(idListBytes(ids)), ids) << bytes.toHex().constData();
    }
}

} // namespace
} // namespace kt410
