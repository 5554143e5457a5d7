// The frame codec, the fields of a reply and the command table, without a port.

#include "fake_port.h"
#include "foundation/dates.h"
#include "foundation/gas.h"
#include "link/commands.h"
#include "link/fields.h"
#include "link/frame.h"
#include "link/link_error.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kt410 {
namespace {

// The whole frame is 21 bytes: an STX, 15 characters of text, an ETX and four checksum digits. The
// cases that cut it depend on this layout; cutting off two bytes, for instance, lands in the
// middle of the checksum.
const QByteArray kGoodFrame = encodeFrame("IN,R,KT410-0001");

/// What a decoder makes of the chunks, one after the other: the text of each frame, or "?" for a damaged one.
QStringList decoded(const std::vector<QByteArray>& chunks)
{
    // One decoder takes all the chunks, so what it remembers of an unfinished frame carries over
    // from one chunk to the next.
    FrameDecoder decoder;
    QStringList texts;
    for (const QByteArray& chunk : chunks) {
        for (const ReceivedFrame& frame : decoder.feed(chunk))
            texts << frame.text.value_or("?");
    }
    return texts;
}

TEST(Frame, EncodesTheTextWithItsChecksum)
{
    // The literal is split after \x03 because a hex escape takes in every hex digit that follows
    // it; written in one piece, 4A75 would become part of the escape.
    EXPECT_EQ(encodeFrame("IN,R,"), QByteArray("\x02IN,R,\x03"
                                               "4A75"));
    // The checksum keeps its leading zeros.
    for (const QString& text : QStringList{"", "MD,R,", "DW,W,", QString(kMaxFrameText, u'x')})
        EXPECT_EQ(decoded({encodeFrame(text)}), QStringList{text}) << text.toStdString();
}

TEST(Frame, FindsFramesInNoiseCutsAndRestarts)
{
    // Eight bytes are the STX and "IN,R,KT", so the frame breaks off inside its text, before any
    // ETX.
    const QByteArray cutShort = kGoodFrame.left(8);
    // Replaces the last checksum digit by one that is sure to differ: a 0 becomes 1, anything else
    // becomes 0.
    const QByteArray wrongChecksum = kGoodFrame.chopped(1) + (kGoodFrame.endsWith('0') ? "1" : "0");
    const QByteArray lowerCaseChecksum = encodeFrame("HC,R,240305140709").toLower();
    struct Case {
        const char* what;
        std::vector<QByteArray> chunks;
        QStringList texts;
    } cases[] = {
        {"noise around it",
         {"\xff\x00garbage" + kGoodFrame +
          "\x03"
          "1234"},
         {"IN,R,KT410-0001"}},
        {"one byte at a time", {}, {"IN,R,KT410-0001"}},
        {"two in one chunk", {kGoodFrame + kGoodFrame}, {"IN,R,KT410-0001", "IN,R,KT410-0001"}},
        {"an STX in the text starts anew", {cutShort + kGoodFrame}, {"IN,R,KT410-0001"}},
        {"an STX in the checksum starts anew", {kGoodFrame.chopped(2), kGoodFrame}, {"IN,R,KT410-0001"}},
        {"a frame cut short waits for the rest", {kGoodFrame.left(5), kGoodFrame.mid(5)}, {"IN,R,KT410-0001"}},
        {"an unfinished frame gives nothing", {cutShort}, {}},
        {"a wrong checksum", {wrongChecksum, kGoodFrame}, {"?", "IN,R,KT410-0001"}},
        {"a checksum in lower case", {lowerCaseChecksum}, {"?"}},
        {"a control character in the text", {encodeFrame("IN,R,A\nB")}, {"?"}},
        {"one byte too long", {encodeFrame(QString(kMaxFrameText + 1, u'x'))}, {"?"}},
        {"far too long", {encodeFrame(QString(100'000, u'x')), kGoodFrame}, {"?", "IN,R,KT410-0001"}},
    };
    // Fills in the case at index 1, whose chunks are left empty in the table. If a case is put
    // before it, this index must move too.
    for (const char byte : kGoodFrame)
        cases[1].chunks.push_back(QByteArray(1, byte));
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.chunks), c.texts) << c.what;
}

TEST(Frame, KeepsTheBytesOfAnOversizedFrameBounded)
{
    FrameDecoder decoder;
    const auto frames = decoder.feed(encodeFrame(QString(1'000'000, u'x')));
    // The million characters count as one damaged frame, not as a run of them.
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_FALSE(frames[0].text);
    // The bytes handed out with a damaged frame are cut, so endless noise after an STX cannot make
    // the decoder's buffer grow with it.
    EXPECT_LT(frames[0].bytes.size(), 2 * kMaxFrameText);
}

TEST(Frame, MatchesARepliesToItsRequest)
{
    // An answer repeats its request, and the data is what follows. A request without a final
    // comma, such as "HC,R", must be followed by one in the reply, which is why "HC,RX" is
    // unrelated. A refusal is "NG," before the request, so "NG,RM,R," says nothing about "IN,R,".
    // An answer for another address, 0010 instead of 0001, does not match either.
    struct Case {
        const char* request;
        const char* text;
        Reply::Kind kind;
        const char* data;
    } cases[] = {
        {"IN,R,", "IN,R,KT410-0001", Reply::Answer, "KT410-0001"},
        {"IN,R,", "IN,R,A,B,C", Reply::Answer, "A,B,C"},
        {"HC,R", "HC,R,240305140709", Reply::Answer, "240305140709"},
        {"DW,W,", "DW,W,", Reply::Answer, ""},
        {"IN,R,", "NG,IN,R,", Reply::Refusal, ""},
        {"IN,R,", "NG,RM,R,", Reply::Unrelated, ""},
        {"IN,R,", "RM,R,4100,5A3C", Reply::Unrelated, ""},
        {"HC,R", "HC,RX", Reply::Unrelated, ""},
        {"XS,R,0001,", "XS,R,0010,ABC", Reply::Unrelated, ""},
        {"MB,R,0896,", "MB,R,0897,FFFF", Reply::Unrelated, ""},
    };
    for (const Case& c : cases) {
        const Reply reply = matchReply(c.request, c.text);
        EXPECT_EQ(reply.kind, c.kind) << c.request << " / " << c.text;
        // Unless the reply is an answer, its data stays empty.
        EXPECT_EQ(reply.data, c.data) << c.request << " / " << c.text;
    }
}

TEST(Fields, ReadsOnlyWhatParsesStrictly)
{
    using Read = std::function<void(Fields&)>;
    // These readers drop the value they read; a failure has to show in complete() afterwards.
    const Read number = [](Fields& in) { in.number(); };
    const Read integer = [](Fields& in) { in.integer(); };
    const Read date = [](Fields& in) { in.date(); };
    // rest() takes everything up to the end, commas included, so it suits just the last field of a
    // reply.
    const Read id = [](Fields& in) { in.rest(kIdLength); };
    // An empty field is valid for a number and a date. Integers end at 32767, the largest signed
    // 16-bit value. 240230000000 has the right length but names 30 February. An identifier may
    // have 16 characters, not 17.
    struct Case {
        const char* data;
        Read read;
        bool complete;
    } cases[] = {
        {"12.5", number, true},
        {"-0.25", number, true},
        {"", number, true},
        {"1e3", number, false},
        {" 1", number, false},
        {"nan", number, false},
        {"inf", number, false},
        {"0x10", number, false},
        {"1,2", number, false},
        {"32767", integer, true},
        {"32768", integer, false},
        {"1.5", integer, false},
        {"240305140709", date, true},
        {"", date, true},
        {"240230000000", date, false},
        {"2403051407", date, false},
        {"24030514070a", date, false},
        {"A,B", id, true},
        {"SIXTEEN-CHARS-OK", id, true},
        {"SEVENTEEN-CHARS-X", id, false},
    };
    for (const Case& c : cases) {
        Fields fields(c.data);
        c.read(fields);
        // complete() wants the field to parse and nothing to be left over: "1,2" fails as a number
        // because the 2 is never read.
        EXPECT_EQ(fields.complete(), c.complete) << c.data;
    }

    // An empty number reads as NoData rather than as zero, so a missing value cannot pass for a
    // measured one.
    Fields empty("");
    EXPECT_EQ(empty.number(), GasValueCode::NoData);
    Fields noDate("");
    EXPECT_EQ(noDate.date(), kNoDate);
}

TEST(Fields, RefusesToSendWhatDoesNotFitItsField)
{
    EXPECT_EQ(textField("PLANT-1", kIdLength), "PLANT-1");
    // The field functions give back no value for what cannot be sent, instead of a shortened or
    // altered text.
    EXPECT_FALSE(textField(QString(kIdLength + 1, u'x'), kIdLength));
    EXPECT_FALSE(textField("A\tB", kIdLength));
    // U+0100 is the first character beyond Latin-1, so it does not fit in one byte.
    EXPECT_FALSE(textField(QString(u'\u0100'), kIdLength));
    EXPECT_EQ(numberField(GasValueCode::NoData), "");
    EXPECT_EQ(numberField(12.5F), "12.5");
    // Negative zero loses its sign; "-0" is never sent for it.
    EXPECT_EQ(numberField(-0.0F), "0");
    EXPECT_FALSE(numberField(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(dateField(dateOf("2024-03-05 14:07:09")), "240305140709");
    // The year is sent with two digits, 24 for 2024, and a date in 1999 is refused rather than
    // sent as 99.
    EXPECT_FALSE(dateField(dateOf("1999-12-31 23:59:59")));
}

TEST(Commands, ReadTheInformationInTheOrderOfTheProtocol)
{
    clsInstrument instrument;
    QStringList requests;
    for (const Command& command : command::information(instrument, systemClock(), true))
        requests << command.request;
    const QStringList head = {"IN,R,", "RM,R,", "UT,R,", "XS,R,****,", "XZ,R,****,", "HC,R",  "GS,R,",     "A1,R,",
                              "A2,R,", "A3,R,", "A4,R,", "SA,R,",      "CL,R,",      "LS,R,", "XS,R,0001,"};
    EXPECT_EQ(requests.mid(0, head.size()), head);
    // The 14 single requests, 128 stations, 128 users and the closing "AD,R," make 271.
    EXPECT_EQ(requests.size(), 14 + 2 * kIdListSize + 1);
    // The lists count from 0 here and from 1 in the protocol: index 14 + 127 = 141 asks for
    // station 0128, and index 142 starts the users at 0001.
    EXPECT_EQ(requests.at(14 + kIdListSize - 1), "XS,R,0128,");
    EXPECT_EQ(requests.at(14 + kIdListSize), "XZ,R,0001,");
    EXPECT_EQ(requests.back(), "AD,R,");
    // With false as the last argument the list ends with the last user, and "AD,R," is left out.
    EXPECT_EQ(command::information(instrument, systemClock(), false).back().request, "XZ,R,0128,");
}

/// The command of the information read for `request`, on a clock that outlives it.
Command informationCommand(clsInstrument& instrument, const QString& request, const Clock& clock = systemClock())
{
    // The command that is returned still writes to `instrument` when its reply is taken, so the
    // instrument must outlive it as well.
    for (Command& command : command::information(instrument, clock, true)) {
        if (command.request == request)
            return command;
    }
    // ADD_FAILURE is used because the fatal assertions of GoogleTest return without a value and do
    // not compile in a function that returns one.
    ADD_FAILURE() << "no command " << request.toStdString();
    return {};
}

TEST(Commands, LeaveTheInstrumentUntouchedByAReplyThatDoesNotParse)
{
    // Several replies have good fields before or after the bad one. In "1,%LEL,abc,1,0,CH4" only
    // the full scale is wrong, so a command that stored fields as it read them would leave a
    // trace.
    struct Case {
        const char* request;
        const char* data;
    } cases[] = {
        {"GS,R,", "1,%LEL,abc,1,0,CH4"}, // the name at the end must not be taken
        {"GS,R,", "2,%LEL,100,1,0,CH4"},
        {"GS,R,", "1,%LEL,100,1"},
        {"RM,R,", "x,5A3C"},
        {"UT,R,", "0,0"},
        {"HC,R", "241305140709"},
        {"A1,R,", "10,20"},
        {"CL,R,", "90,1,1,0"},
        {"LS,R,", "0,100,1,99,CH4"},
        {"IN,R,", "A-SERIAL-NUMBER-LONGER-THAN-20"},
        {"XS,R,0001,", "A-STATION-LONGER-THAN-16"},
        {"AD,R,", "1,2,3,4,5,6,7"},
    };
    for (const Case& c : cases) {
        // A new instrument for each case keeps a value stored by one reply from being blamed on
        // the next.
        clsInstrument instrument;
        const Command command = informationCommand(instrument, c.request);
        EXPECT_FALSE(command.take(c.data)) << c.request << c.data;
        // All the fields are checked whatever the request was, so a reply that lands in the wrong
        // place is noticed too.
        EXPECT_EQ(instrument.GasName(0), "") << c.request;
        EXPECT_EQ(instrument.RomNumber, 0) << c.request;
        EXPECT_EQ(instrument.SysDate, DateTime()) << c.request;
        EXPECT_EQ(instrument.Warning(0), GasValueCode::NoData) << c.request;
        EXPECT_EQ(instrument.StationList(0), clsInstrument().StationList(0)) << c.request;
        EXPECT_EQ(instrument.SerialNo(), clsInstrument().SerialNo()) << c.request;
    }

    clsInstrument instrument;
    ASSERT_TRUE(informationCommand(instrument, "GS,R,").take("1,%LEL,100,1,0,CH4, methane"));
    // The gas name is the last field, so a comma inside it belongs to the name.
    EXPECT_EQ(instrument.GasName(0), "CH4, methane");
    EXPECT_EQ(instrument.GasFullScale(0), 100);
    ManualClock pc;
    pc.start = dateOf("2024-03-07 14:07:09");
    ASSERT_TRUE(informationCommand(instrument, "HC,R", pc).take("240305020709"));
    // The offset is the PC's time minus the instrument's, in days: from 5 March 02:07:09 to 7
    // March 14:07:09 is two days and twelve hours, or 2.5.
    EXPECT_DOUBLE_EQ(instrument.SysDateOffset, 2.5);
}

TEST(Commands, TakeOnlyWholeMemoryBlocksAndKnownProgress)
{
    QByteArray bytes = "untouched";
    const Command block = command::memoryBlock(896, bytes);
    EXPECT_EQ(block.request, "MB,R,0896,");
    // 128 hex digits stand for 64 bytes: 63 times FF, then 0A. The bad ones are a digit short, a
    // digit long, in lower case, with a G in them, or empty.
    const QString good = QString(126, u'F') + "0A";
    for (const QString& bad : {good.chopped(1), good + "F", good.toLower(), good.chopped(2) + "G0", QString()})
        EXPECT_FALSE(block.take(bad)) << bad.toStdString();
    // None of the refused blocks has written even its good leading bytes.
    EXPECT_EQ(bytes, "untouched");
    ASSERT_TRUE(block.take(good));
    EXPECT_EQ(bytes, QByteArray(63, '\xff') + '\x0a');

    // Starts as true so that the first reply, "1" for still running, has something to change.
    bool finished = true;
    const Command clearing = command::clearProgress(finished);
    EXPECT_TRUE(clearing.take("1"));
    EXPECT_FALSE(finished);
    EXPECT_FALSE(clearing.take("2"));
    EXPECT_TRUE(clearing.take("0"));
    EXPECT_TRUE(finished);

    QString result = "before";
    const Command zero = command::zeroProgress(result);
    // "BUSY" is a valid reply that brings no result yet, so it is accepted and the text stays as
    // it was.
    EXPECT_TRUE(zero.take("BUSY"));
    EXPECT_EQ(result, "before");
    EXPECT_FALSE(zero.take("0101"));
    EXPECT_TRUE(zero.take("01010"));
    EXPECT_EQ(result, "01010");
    // A 0 means that the channel was adjusted, a 1 that it was not. Channels outside the five
    // digits count as not adjusted.
    EXPECT_TRUE(command::wasAdjusted(result, 0));
    EXPECT_FALSE(command::wasAdjusted(result, 1));
    EXPECT_TRUE(command::wasAdjusted(result, 4));
    EXPECT_FALSE(command::wasAdjusted(result, 5));
    EXPECT_FALSE(command::wasAdjusted(result, -1));
}

TEST(Commands, WriteTheFlaggedSettingsInTheirOrder)
{
    clsInstrument instrument;
    // The setters are called in another order than the one expected below, which shows that the
    // order of the writes does not follow the order of the edits.
    instrument.setUserList(2, "U3");
    instrument.setAutoCalib(0, 50);
    instrument.setStationList(0, "S1");
    instrument.setSerialNo("410A0001");
    instrument.setWarning(0, 12.5F);
    // NoData is a value that can be written: it goes out as an empty field, "A2,W,".
    instrument.setAlarm(0, GasValueCode::NoData);
    instrument.setStationID("PLANT-1");
    instrument.setUserID("SMITH");
    QStringList requests;
    for (const command::SettingWrite& write : command::flaggedSettings(instrument))
        requests << write.command.request;
    EXPECT_EQ(requests, (QStringList{"XZ,W,****,SMITH", "XS,W,****,PLANT-1", "IN,W,410A0001", "A1,W,12.5", "A2,W,",
                                     "SA,W,50", "XS,W,0001,S1", "XZ,W,0003,U3"}));

    // Without this the earlier settings would still be flagged and the bad identifier would not be
    // the only one to write.
    instrument.ClearChangeFlags();
    instrument.setStationID("BAD\tID");
    try {
        command::flaggedSettings(instrument);
        ADD_FAILURE() << "a tab was sent";
    } catch (const LinkFailure& failure) {
        // The exception comes while the list is being built, so no part of the settings has gone
        // out yet.
        EXPECT_EQ(failure.error, LinkError::Unsendable);
    }
}

TEST(Commands, ClearAFlagOnlyWhenTheValueIsStillTheOneSent)
{
    clsInstrument instrument;
    instrument.setWarning(0, 10);
    instrument.setAlarm(0, 20);
    // Each write remembers the value it carries, here 10 and 20, and compares it when its flag is
    // to be cleared.
    const auto writes = command::flaggedSettings(instrument);
    instrument.setWarning(0, 11); // edited while the write was on its way
    for (const command::SettingWrite& write : writes)
        write.clearFlag();
    // The warning is now 11 and not the 10 that was sent, so its flag must stay or the edit would
    // never reach the instrument.
    EXPECT_TRUE(instrument.Change_Warn);
    EXPECT_FALSE(instrument.Change_Alarm);
}

} // namespace
} // namespace kt410
