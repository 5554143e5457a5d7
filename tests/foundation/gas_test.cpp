/*
 * Checks the negative codes that travel in place of a gas reading, from the status numbers, bytes,
 * bits and words they come from to the texts they are shown as. The instrument tests then cover
 * which change flags its setters raise and what an index outside a list does.
 */
#include "foundation/gas.h"
#include "foundation/instrument.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

TEST(GasTest, StatusNumbersGiveTheirCodes)
{
    // First status, last status and code of the first. Codes count down as the status goes up: 18
    // lies in the run from 16, so it gives -130 - 2 = -132. Statuses between or beyond the runs
    // give NoData.
    const std::tuple<int, int, int> runs[] = {{0, 5, -102},   {6, 10, -193},  {16, 25, -130}, {32, 41, -150},
                                              {48, 60, -170}, {64, 65, -108}, {72, 73, -198}};
    for (int statusNo = -1; statusNo < 256; ++statusNo) {
        int expected = GasValueCode::NoData;
        for (const auto& [first, last, firstCode] : runs) {
            if (statusNo >= first && statusNo <= last)
                expected = firstCode - (statusNo - first);
        }
        EXPECT_EQ(EventCodeToValue(statusNo), expected) << statusNo;
    }
    EXPECT_EQ(EventCodeToValue(QString("18")), GasValueCode::SensorFailure);
    EXPECT_EQ(EventCodeToValue(QString("1x")), 0);
}

TEST(GasTest, ValuesAsText)
{
    // Joined calls are expected as joined texts: -132 gives "Fail(Sen.)" as a value and
    // "Fail(Sens.)" as an event name. A number below zero counts as OVER just like one above full
    // scale.
    const std::pair<QString, QString> cases[] = {
        {GasValueToString(12.34f, 1), "12.3"},
        {GasValueToString(12.34f, 4), "12"},
        {GasValueToString(-101.5f, 1), "-101.5"},
        {GasValueToString(65535, 0), "-----"},
        {GasValueToString(-132, 1) + EventShortName(-132), "Fail(Sen.)Fail(Sens.)"},
        {GasValueToString(-121, 1) + EventShortName(-121), "*****NODATA"},
        {EventShortName(-209) + EventShortName(-199) + EventShortName(5), "PANIC"},
        {GasValueOrOver("0.1", 0.1f), "0.1"},
        {GasValueOrOver("101", 100) + GasValueOrOver("-1", 100), "OVEROVER"},
        {GasValueOrOver("ALARM", 100) + GasValueOrOver("5", -101), "ALARM-----"},
        {GasRangeText("HC ", "%LEL", 100, 1), "HC(100.0%LEL)"},
        {GasRangeText("O2", "%", -1, 1) + GasRangeText(" ", "%", 25, 1), "O2(%)----(---)"},
        {GasUnitString(0, 0, 101, 100, "vol%", "%LEL") + GasUnitString(0, 0, 101, 100, "", "%LEL"), " vol% %LEL"},
        {GasUnitString(GasValueCode::UnitPpm, 2, 1, 100, "", "%LEL"), " ppm"},
        {FormatEventTime(-118, kNoDate) + FormatEventTime(1, kNoDate), "-----*****"},
        {FormatEventTime(1, dateOf("2024-03-05 04:07:09")), "03/05 04:07:09"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(GasTest, BytesBitsAndWordsAsValues)
{
    EXPECT_EQ(SpecialValueCode(0xFE, 0xFE), -118);
    EXPECT_EQ(SpecialValueCode(0xFF, 0xFE), 0);
    // From 0x03 on, each entry adds one bit to the one before, and the code moves from -104 to
    // -107, -106 and -105. 0xFF contains all those bits and still gives -101, as 0 does.
    for (const auto& [bits, code] :
         {std::pair{0, -101}, {0xFF, -101}, {0x04, -101}, {0x03, -104}, {0x83, -107}, {0x93, -106}, {0x9B, -105}})
        EXPECT_EQ(AlarmBitsToValue(bits), code) << bits;
    for (const auto& [text, value] : {std::pair{"2.5", 2.5f}, {" over", -107}, {"Fail", 0}, {"ALARM", -101}})
        EXPECT_EQ(TextToGasValue(text), value) << text;
}

TEST(InstrumentTest, ASetterFlagsOnlyWhatItChanged)
{
    clsInstrument instrument;
    instrument.setStationID("  ");
    instrument.setWarning(0, 10);
    instrument.setUserList(127, " a ");
    instrument.setAlarm(2, 50);
    instrument.setStationList(128, "x");
    instrument.setStationList(-1, "x");

    // The whole set of flags is compared, so one raised by setAlarm(2, 50) or by the station
    // indexes 128 and -1 would fail the test.
    InstrumentChanges expected{.Change_StationID = true, .Change_Warn = true};
    expected.Change_UserList.set(127);
    EXPECT_TRUE(instrument == expected);
    EXPECT_EQ(instrument.StationID(), QString(16, u'-'));
    EXPECT_EQ(instrument.UserList(127), " a ");

    // Clears the flags but keeps the values.
    instrument.ClearChangeFlags();
    EXPECT_TRUE(instrument == InstrumentChanges());
    EXPECT_EQ(instrument.Warning(0), 10);
}

TEST(InstrumentTest, AnIndexOutsideTheSensorListReadsAsEmpty)
{
    clsInstrument instrument;
    // Only unit 2 with index 50 is held. The other pairs are ignored when set, and read back as an
    // empty name and a full scale of 0.
    for (const auto& [unit, index] : {std::pair{2, 50}, {2, 51}, {3, 0}, {-1, 0}, {0, -1}}) {
        instrument.setSensor(unit, index, {"CH4", 100, 1, 0});
        const bool held = unit == 2 && index == 50;
        EXPECT_EQ(instrument.LS_Name(unit, index), held ? "CH4" : "");
        EXPECT_EQ(instrument.LS_FullScale(unit, index), held ? 100 : 0);
    }
}

} // namespace
} // namespace kt410
