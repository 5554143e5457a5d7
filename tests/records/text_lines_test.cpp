/*
 * Feeds single text lines to the record collections through SetDatas and checks the return value,
 * the items, FailLine, MessageString and the serial log. With true as its last argument SetDatas
 * judges a line without storing it; with false it stores it. Lines of one number build up one log.
 * A malformed line is refused, whereas well-formed digits that make no real date are accepted, set
 * Error and go to the serial log.
 */
#include "records_fixture.h"

namespace kt410 {
namespace {

using namespace testing;
using sample::at;

class TextLines : public Records {
protected:
    // leftJustified pads but does not cut, so a longer text passes through whole. The width
    // counts: 01C117 is accepted at 25 characters and refused at 24.
    static QString padded(const QString& start, int length = 24) { return start.leftJustified(length); }
    QString serialLog() const { return readFile(path("SerialLog.log")); }
};

TEST_F(TextLines, LinesOfOneNumberMakeOneLogInAnyLocale)
{
    const ScopedLocale german("de_DE");
    run.NewDataMessageSwitch = true;
    clsTroubleEvents records(run, services);
    // The control byte is a literal of its own because a hex escape takes in every hex digit that
    // follows, here 07DB.
    for (const char* line : {"07DAUSER-1    STATION-1 ",
                             "\x02"
                             "07DBSERIAL-00001 0900",
                             "07D217", "07DD160113102030"})
        EXPECT_TRUE(records.SetDatas(padded(line, 25), false)) << line;

    const clsTroubleEvent& log = *records.Item("07 L");
    const LogHeader& h = log.header;
    EXPECT_THAT(std::tie(h.UserID, h.StationID, h.SerialNo, h.Names, h.FolderID),
                FieldsAre("USER-1", "STATION-1", "SERIAL-00001", "te13102030", "01/16"));
    EXPECT_THAT(log.items, ElementsAre(FieldsAre(1, at(2016, 1, 13, 10, 20, 30), -131)));

    records.SetDatas(padded("07DBSERIAL-00001 0900"), false);
    EXPECT_EQ(log.DataCount(), 1) << "a count makes no items";

    // exchange empties the message while reading it, so the later check sees what the second date
    // line alone adds.
    EXPECT_THAT(std::exchange(records.MessageString, {}), HasText("Trouble Events"));
    records.SetDatas(padded("07DD160113102031"), false);
    EXPECT_EQ(records.MessageString, "") << "an instrument is announced once";
}

TEST_F(TextLines, CheckingKeepsOnlyTheLinesThatAreRefused)
{
    // 46 + 14 + 10 makes 70 characters; the same line cut to 68 is refused.
    const QString gasLine = padded("01CCCH4", 46) + "  100    1****" + QString(10, u' ');
    const std::pair<QString, bool> cases[] = {{padded("01C117", 25), true},
                                              {padded("01C117"), false},
                                              {padded("01C017", 25), false},
                                              {padded("01C1x7", 25), false},
                                              {padded("01CBSERIAL-00001 00x1"), false},
                                              {padded("01CD16011x102030"), false},
                                              {padded("xxCA"), false},
                                              {padded("01ZZ"), true},
                                              {gasLine, true},
                                              {gasLine.left(68), false},
                                              {QString(gasLine).replace("100", "1x0"), false}};

    clsAlarmEvents records(run, services);
    for (const auto& [line, accepted] : cases) {
        records.FailLine.clear();
        EXPECT_EQ(records.SetDatas(line, true), accepted) << qPrintable(line);
        EXPECT_EQ(records.FailLine, accepted ? QString() : "\r\n" + line);
    }
    EXPECT_EQ(records.Item(1)->DataCount(), 0);
    EXPECT_FALSE(records.SetDatas(padded("01ZZ", 20), false));
    EXPECT_FALSE(records.SetDatas(gasLine, false)) << "there is no slot for that gas";
}

TEST_F(TextLines, AnImproperPowerDateIsMarkedAndLogged)
{
    clsPowerEvents records(run, services);
    EXPECT_TRUE(records.SetDatas(padded("01FD1601131020301111"), false));
    EXPECT_FALSE(records.Item(1)->Error);
    // 30 February is well formed, so the line still makes an item, with a null DateTime. Letters
    // in the date, as in the last line below, are refused and add nothing.
    EXPECT_TRUE(records.SetDatas(padded("01FD1602301020300000"), false));

    EXPECT_TRUE(records.Item(1)->Error);
    EXPECT_THAT(records.Item(1)->items,
                ElementsAre(FieldsAre(0, at(2016, 1, 13, 10, 20, 30), true), FieldsAre(0, DateTime(), false)));
    EXPECT_EQ(serialLog(), "<<< improper date in SetDataF0() >>> 01FD1602301020300000    \r\n");
    EXPECT_FALSE(records.SetDatas(padded("01FDxx01131020301111"), false));
    EXPECT_EQ(records.Item(1)->DataCount(), 2);
}

TEST_F(TextLines, CalibrationResultsJoinTheTestOfTheirDate)
{
    clsHistorys records(run, services);
    EXPECT_TRUE(records.SetDatas(0, "HH160113102030  1.0  2.0 CH4", false));
    // Same date and time as the line before, so it joins that test and replaces its values; OVER
    // is stored as -107.
    EXPECT_TRUE(records.SetDatas(0, "HH160113102030OVER  50.5 H2S", false));
    EXPECT_TRUE(records.SetDatas(0, "HH160115102030  1.0  2.0 CH4", true));
    EXPECT_FALSE(records.SetDatas(2, "HH160116102030  1.0  2.0 CH4", false));
    EXPECT_FALSE(records.SetDatas(0, "HH160117102030  1.0  2", false));
    const clsHistory& log = *records.Item("01 L");
    ASSERT_EQ(log.Dcount(), 1);
    EXPECT_THAT(std::tuple(log.Before(0, 0), log.After(0, 0), log.GasName(0, 0), log.Points(0, 0), log.Error),
                FieldsAre(-107.f, 50.5f, "H2S", 1, false));

    // Hour 25 loses the time but keeps the day, 14 January; month 13 leaves no day to keep and
    // adds no entry.
    EXPECT_TRUE(records.SetDatas(0, "HH160114252030  1.0  2.0", false));
    EXPECT_TRUE(records.SetDatas(0, "HH161314102030  1.0  2.0", false));
    ASSERT_EQ(log.Dcount(), 2);
    EXPECT_EQ(log.Dates(1), at(2016, 1, 14));
    EXPECT_TRUE(log.Error);
    EXPECT_EQ(serialLog().count("<<< improper date in clsHistory.SetDatas() >>> HH16"), 2);
}

} // namespace
} // namespace kt410
