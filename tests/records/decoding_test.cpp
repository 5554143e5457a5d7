/*
 * Feeds log blocks, written out byte by byte or placed in the fixture's image, to the record
 * classes and checks what they decode. Hand-made blocks go straight into one record through
 * readSlot, SetHeader or SetData. Blocks in the image go through scan, which fills a collection
 * and gathers a line in FailLine for a block it can't decode. Most hand-made headers join
 * fixedPart, kH2sEntry and kDateEntry, so the byte positions named in the tests rest on their
 * lengths of 60, 24 and 8 bytes.
 */
#include "records_fixture.h"

#include <QFile>

#include <random>

namespace kt410 {
namespace {

using namespace testing;
using sample::at;

using Decoding = Records;

/// Written out by hand, so that a mistake shared by the parser and the image builder cannot hide.
QByteArray fixedPart(const QByteArray& serial = "S123")
{
    // Marker, log number and one more byte fill 0 to 4, the user ID 5 to 20, zeros 21 to 37, the
    // serial number 38 to 57 and the interval 58 and 59. leftJustified pads but doesn't cut, so a
    // serial number of more than 20 bytes would shift all that follows.
    return QByteArray::fromHex("EEEE 012C 00") + QByteArray(" AB").leftJustified(16, '\0') + QByteArray(17, '\0') +
           serial.leftJustified(20, '\0') + QByteArray::fromHex("003C");
}

// Integers are big-endian, and the low half of the byte 21 gives the decimals: 01F4 is 500, so the
// full scale is 50.0. DDDD and FEFE are codes rather than levels and come out as -121 and -118.
const QByteArray kH2sEntry = QByteArray::fromHex("22 483253000000000000 07 01F4 0005 21 0064 FFFE DDDD FEFE");
// After the tag come the year less 2000, month, day, hour, minute and second, a byte each: 10 01
// 0D 0A 14 1E is 2016-01-13 10:20:30. The last byte ends up in LunchBreak.
const QByteArray kDateEntry = QByteArray::fromHex("09 10010D0A141E 01");

TEST_F(Decoding, AHeaderWithEveryKindOfEntry)
{
    const QByteArray otherGas = kH2sEntry.mid(1);
    // The entry tagged 47 repeats the H2S body, and an 0F entry stands before the low range. The
    // reader has to pass both at their right lengths, or the entries behind them would be read
    // from the wrong place.
    const QByteArray block = fixedPart() + kH2sEntry + '\x47' + otherGas +
                             QByteArray::fromHex("03 4F3220000000000000 00 0028 0001 50 FFFF 0000 0000 0000") +
                             QByteArray::fromHex("28 0001 0002 0003 0004 0005 0106") + kDateEntry +
                             QByteArray::fromHex("0F 0000 0000 00 0000 00000000  0A 07D0 000A 32 05DC 0000C03F  EEEE");
    clsAlarmEvent record(run, services);
    int position = 0;
    record.SetHeader(block, position);

    const LogHeader& h = record.header;
    // The closing EEEE is left unread, so position points at it when the header is done.
    EXPECT_EQ(position, block.size() - 2);
    // 012C is 300 and 003C is 60. The user ID loses its blank and its zero padding, and a station
    // ID of zeros becomes sixteen dashes.
    EXPECT_THAT(std::tie(h.LogNo, h.Interval, h.UserID, h.StationID, h.SerialNo, h.Dates, h.LunchBreak),
                FieldsAre(300, 60, "AB", "----------------", "S123", at(2016, 1, 13, 10, 20, 30), 1));
    EXPECT_THAT(std::tie(h.LEL_lo, h.LEL_hi, h.ppm_lo, h.ppm_hi, h.vol_lo, h.vol_hi), FieldsAre(1, 2, 3, 4, 5, 262));
    const GasSlot& g = record.gas();
    EXPECT_THAT(std::tie(g.Name, g.Sensor, g.Full, g.Desit, g.Point, g.Unit, g.Enable),
                FieldsAre("H2S", 7, 50.f, 0.5f, 1, "ppm", true));
    EXPECT_THAT(std::tie(g.Warning, g.Alarm, g.Stel, g.Twa), FieldsAre(10.f, 6553.4f, -121.f, -118.f));
    // The low range has decimals of its own: 32 gives two, so 07D0, which is 2000, becomes 20.00.
    // The factor is a little-endian float, unlike the big-endian integers before it: 0000C03F is
    // 1.5.
    EXPECT_THAT(std::tie(g.Full_l, g.Desit_l, g.Point_l, g.Unit_l, g.Change, g.Factor),
                FieldsAre(20.f, 0.1f, 2, "ppb", 15.f, 1.5f));
    EXPECT_THAT(std::tie(h.gases[1].Name, h.gases[1].Unit, h.gases[1].Warning), FieldsAre("O2", " ", -101.f));
    EXPECT_EQ(GasTitleText(record, 0), "H2S(50.0ppm)");
    // Slot 1 did receive the name O2, yet this record gives it no title.
    EXPECT_EQ(GasTitleText(record, 1), kNoGasTitle);
}

TEST_F(Decoding, TroubleBlocksHaveLongerGasEntriesAndOnlyEventBlocksCutTheSerialNumber)
{
    const QByteArray start = fixedPart("123456789012\x03XY");
    clsTroubleEvent trouble(run, services);
    trouble.readSlot(start + kH2sEntry + "??" + kDateEntry + QByteArray::fromHex("EEEE 7010 7F00 FF 7011"));
    EXPECT_EQ(trouble.header.SerialNo, "123456789012");
    const DateTime date = at(2016, 1, 13, 10, 20, 30);
    EXPECT_THAT(trouble.items, ElementsAre(FieldsAre(0, date, -130), FieldsAre(15, date, -102)));

    clsHistory history(run, services);
    history.readSlot(start + kH2sEntry + kDateEntry + QByteArray::fromHex("EEEE"));
    EXPECT_EQ(history.header.SerialNo, "123456789012\x03XY");
}

TEST_F(Decoding, HistoryItems)
{
    const QByteArray head = fixedPart() + kH2sEntry + kDateEntry + QByteArray::fromHex("EEEE");
    clsHistory record(run, services);
    // Only what follows the second EEEE is kept: Before is 50.0 from 01F4, not 0.1 from the 0001
    // ahead of that marker.
    record.readSlot(head + QByteArray::fromHex("60 0001 0002 00  EEEE  60 01F4 DDDD 03  65 0001 0001 00"));
    ASSERT_EQ(record.Dcount(), 1);
    EXPECT_EQ(record.kind(), LogKind::CalibrationHistory);
    const HistoryGasSlot& cell = record.cell(0, 0);
    EXPECT_THAT(std::tie(cell.Before, cell.After, cell.LoFlag, cell.Judge, cell.GasName),
                FieldsAre(50.f, -121.f, 3, BumpJudge::None, "H2S"));

    record.ClearDatas();
    // The item's tag decides the kind: 60 made the record a calibration history, 70 makes it a
    // bump test. Items tagged 70 are a byte longer, and that last byte is the judgement.
    record.readSlot(head + QByteArray::fromHex("70 0064 0065 00 01  71 0001 0001 00 00  FF"));
    EXPECT_EQ(record.kind(), LogKind::BumpTest);
    EXPECT_EQ(record.Judge(0, 0), BumpJudge::Pass);
    EXPECT_EQ(record.Before(1, 0), GasValueCode::NoData) << "gas 1 has no entry in the header";

    // In turn: two tags that no item has, markers repeated without items between them, and an item
    // that breaks off after its first value.
    for (const char* bad : {"10 0001 0001 00", "7E 0001 0001 00 00", "EEEE EEEE 60 0001 0001 00", "60 0001"})
        EXPECT_THROW(record.readSlot(head + QByteArray::fromHex(bad)), Failure) << bad;
}

TEST_F(Decoding, SlotsWithoutAHeader)
{
    clsPowerEvent power(run, services);
    // The second slot's day is 20 hex, or 32. Such a date becomes kNoDate, but the item is kept
    // with its number and its state.
    for (const char* slot : {"1234 10010D0A141E 01", "0001 1001200A141E 02"})
        power.SetData(QByteArray::fromHex(slot));
    EXPECT_THAT(power.items,
                ElementsAre(FieldsAre(4660, at(2016, 1, 13, 10, 20, 30), true), FieldsAre(1, kNoDate, false)));

    clsSettingEvent setting(run, services);
    // The zero byte inside the text turns into a blank. The date takes 6 bytes and the text 5, so
    // 245 of the 256 remain, printed as 490 hex digits: 0A and 488 times F.
    const QByteArray slot = QByteArray::fromHex("10010D0A141E 4142004344 0A").leftJustified(256, '\xFF');
    setting.SetData(slot);
    // A slot one byte short is refused as a whole, so the list below still holds a single item.
    EXPECT_THROW(setting.SetData(slot.chopped(1)), Failure);
    EXPECT_THAT(setting.items,
                ElementsAre(FieldsAre(0, at(2016, 1, 13, 10, 20, 30), "AB CD", "0A" + QString(488, u'F'))));
}

TEST_F(Decoding, ItemsThatFillTheBlockEndWithIt)
{
    // With one gas the header and its end marker take 60 + 26 + 8 + 2 = 96 bytes, and 16 events of
    // two bytes fill the other 32 of 128. No FF is left to end the list, so the end of the block
    // must do it.
    image.addTroubleBlock({}, std::vector<sample::BlockEvent>(16, {0, 16}));
    // With a range entry one byte is left over.
    const int odd = image.addTroubleBlock({.ranges = std::array{1, 2, 3, 4, 5, 6}}, std::vector<sample::BlockEvent>(9));
    // Half an event can't be decoded; the reader has to stop after the ninth instead of calling
    // the block bad.
    image.put(odd + kTroubleArea.step - 1, QByteArray(1, '\0'));
    // 94 bytes up to the items and 27 calibrations of 6 bytes make exactly 256.
    image.addHistoryBlock({}, std::vector<sample::BlockTest>(27, {0, 4, 5}));

    clsTroubleEvents troubles(run, services);
    ASSERT_TRUE(scan(troubles));
    // Item takes either a record's key or its position, which counts from 1.
    EXPECT_EQ(troubles.Item("65536 L")->DataCount(), 16);
    EXPECT_EQ(troubles.Item(2)->DataCount(), 9);
    clsHistorys histories(run, services);
    EXPECT_TRUE(scan(histories));
    EXPECT_EQ(histories.Count(), 1);
}

TEST_F(Decoding, ABadBlockSpoilsOnlyItself)
{
    // Snapshot slots are 128 bytes apart, so the four bad ones between the two good logs stand at
    // 0x18080, 0x18100, 0x18180 and 0x18200.
    image.addSnapShot({.LogNo = 1}, 1);
    image.addSlot(kSnapShotArea, QByteArray(128, '\0'));
    image.addSnapShot({.gases = {}}, 1);
    image.addSnapShot({.LunchBreak = 6}, 1);
    image.addSlot(kSnapShotArea, (fixedPart() + kH2sEntry.repeated(3)).left(128));
    image.addSnapShot({.LogNo = 2}, 1);

    clsSnapShots records(run, services);
    EXPECT_FALSE(scan(records));
    // Each message is preceded by a line break, hence the empty first element.
    EXPECT_THAT(records.FailLine.split("\r\n"),
                ElementsAre("", "Bad block at address 0x18080: no block marker",
                            "Bad block at address 0x18100: no entry for gas 1",
                            "Bad block at address 0x18180: unknown mode 6",
                            "Bad block at address 0x18200: 2 bytes at 128 lie outside the block"));
    // Although the scan reported failure, the two good records remain in the collection and can be
    // stored.
    EXPECT_THAT(records.storeAll(instrument), Counts(2, 0, 0));
    EXPECT_THAT(stored("Log_head", "LogNo"), ElementsAre("1", "2"));

    const ScopedLocale japanese("ja_JP");
    clsSnapShots again(run, services);
    EXPECT_FALSE(scan(again));
    EXPECT_THAT(again.FailLine.split("\r\n"),
                ElementsAre("", "アドレス 0x18080 のブロックが不正です: ブロックの開始マークがありません",
                            "アドレス 0x18100 のブロックが不正です: ヘッダにガス 1 の情報がありません",
                            "アドレス 0x18180 のブロックが不正です: モード 6 は不明です",
                            "アドレス 0x18200 のブロックが不正です: 位置 128 から 2 バイトがブロックの外にあります"));
}

TEST_F(Decoding, ABlockCutShortIsNamedByItsFirstByteOutsideAndHowManyOfTheValueLieOutside)
{
    // Trouble-event gas entries are 26 bytes long: two of them end at 112.
    const QByteArray twoGases = fixedPart() + (kH2sEntry + "??").repeated(2);
    const QByteArray range = QByteArray::fromHex("08 0001 0002 0003 0004 0005 0006");
    const QByteArray lowRange = QByteArray::fromHex("0A 07D0 000A 32 05DC 0000C03F");
    // Cutting at 98 leaves bytes 0 to 97, so a two-byte value at 97 lacks one byte, the one at 98.
    // A value that starts past the cut is reported from its own first byte and not from the end of
    // the block.
    const struct {
        QByteArray block;
        int end;
        const char* outside;
    } cuts[] = {
        {fixedPart(), 30, "7 bytes at 30 lie"},                        // the station ID, 21 to 36
        {twoGases, 98, "1 byte at 98 lies"},                           // Full of the second gas, 97 and 98
        {twoGases, 112, "1 byte at 112 lies"},                         // the tag after the gas entries
        {twoGases + range + kDateEntry, 128, "4 bytes at 128 lie"},    // the date, 126 to 131
        {twoGases + kDateEntry + lowRange, 122, "1 byte at 122 lies"}, // Full_l, 121 and 122
        {twoGases + kDateEntry + lowRange, 128, "4 bytes at 128 lie"}, // the factor, 128 to 131
        {twoGases + kDateEntry + lowRange, 130, "2 bytes at 130 lie"},
    };
    for (const auto& [block, end, outside] : cuts) {
        clsTroubleEvent record(run, services);
        EXPECT_THAT(
            [&] {
                int position = 0;
                record.SetHeader(block.left(end), position);
            },
            ThrowsMessage<Failure>(StrEq(QString(outside).toStdString() + " outside the block")))
            << "cut at " << end;
    }

    // The third gas entry's STEL would stand at 128 and 129.
    image.addSlot(kSnapShotArea, (fixedPart() + kH2sEntry.repeated(3)).left(128));
    clsSnapShots records(run, services);
    EXPECT_FALSE(scan(records));
    EXPECT_THAT(records.FailLine, HasText("2 bytes at 128 lie outside the block"));

    // The reading would stand at 94 and 95, its status at 96.
    clsSnapShot snapShot(run, services);
    EXPECT_THAT([&] { snapShot.readSlot(fixedPart() + kH2sEntry + kDateEntry + QByteArray(2, '\0')); },
                ThrowsMessage<Failure>(HasSubstr("2 bytes at 94 ")));

    // A bump test's low-range flag would stand at 99, its judgement at 100.
    clsHistory history(run, services);
    // The flag and the judgement are read one after the other, so the message counts only the
    // flag's byte though both are absent.
    const QByteArray bump = fixedPart() + kH2sEntry + kDateEntry + QByteArray::fromHex("EEEE 70 0064 0065");
    EXPECT_THAT([&] { history.readSlot(bump); }, ThrowsMessage<Failure>(HasSubstr("1 byte at 99 ")));
}

TEST_F(Decoding, AMissingOrShortImageInventsNothing)
{
    clsPowerEvents records(run, services);
    // The fixture's image exists only in memory so far; reading must report the absent file and
    // not create it.
    EXPECT_FALSE(records.ReadBinaryLog(imagePath()));
    EXPECT_THAT(records.FailLine, HasText("KT410.DAT"));
    EXPECT_FALSE(QFile::exists(imagePath()));

    image.addPowerEvent(at(2024, 1, 1), true);
    const int second = image.addPowerEvent(at(2024, 1, 2), false);
    // The file ends one byte before the second slot is complete. That slot is left out, but the
    // read still succeeds with the first.
    writeFileAtomically(imagePath(), image.bytes().left(second + kPowerArea.step - 1));
    EXPECT_TRUE(records.ReadBinaryLog(imagePath()));
    EXPECT_EQ(records.Count(), 1);
}

TEST_F(Decoding, ASecondScanReusesTheRecordsWithoutDoublingTheirItems)
{
    image.addTroubleBlock({}, {{0, 16}});
    clsTroubleEvents records(run, services);
    scan(records);
    scan(records);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.Item(1)->DataCount(), 1);
}

TEST_F(Decoding, DamagedBlocksAreEitherStoredOrNamed)
{
    // A fixed seed gives the same damage on each run, so a failing block can be found again.
    std::mt19937 random(410);
    QByteArray bytes = sample::fullImage();
    // The first two bytes of a block stay as they are, so that damage reaches the decoder behind
    // the marker check. About half of the new bytes lie below 16, the others can take any value.
    for (int address = kTroubleArea.first; address < kSnapShotArea.last; address += 128) {
        for (int i = 0; i < 12; ++i)
            bytes[address + 2 + random() % 126] = char(random() % 2 ? random() : random() % 16);
    }
    image.put(0, bytes);

    clsTroubleEvents troubles(run, services);
    clsSnapShots snapShots(run, services);
    for (LogRecordCollection* records : std::initializer_list<LogRecordCollection*>{&troubles, &snapShots}) {
        scan(*records);
        // Each of the 256 slots must yield either a record or one line in FailLine; a slot lost or
        // counted twice breaks the sum.
        EXPECT_EQ(records->Count() + records->FailLine.count("\r\n"), 256);
        EXPECT_THAT(records->storeAll(instrument).causes, IsEmpty());
    }
}

TEST_F(Decoding, ACollectionKeepsItsRecordsByKeyAndPosition)
{
    clsPowerEvents records(run, services);
    records.ModelName = "M";
    records.Instruments = &instrument;
    for (const char* key : {"a", "b", "c"})
        records.Add(key, 5);
    const clsPowerEvent& b = *records.Item(2);
    EXPECT_THAT(std::tie(b.Key, b.SeqNo, b.ModelName, b.Instrument), FieldsAre("b", 5, "M", &instrument));
    // Looking up a position or key that doesn't exist gives null, whereas adding a duplicate key
    // or removing a missing position throws.
    EXPECT_THAT((std::array{records.Item(0), records.Item(4), records.Item("x"), records.SelectedItem()}),
                Each(nullptr));
    EXPECT_THROW(records.Add("a"), Failure);
    EXPECT_THROW(records.Remove(4), Failure);

    records.setSelectedItem(&b);
    EXPECT_EQ(records.SelectedItem(), &b);
    records.Remove(2);
    // Once the selected record is removed, asking for it throws instead of returning a pointer to
    // it or null.
    EXPECT_THROW(records.SelectedItem(), Failure);
    QStringList keys;
    for (const clsPowerEvent& record : records.NewEnum())
        keys += record.Key;
    EXPECT_THAT(keys, ElementsAre("a", "c"));
    records.Clear();
    EXPECT_EQ(records.Item("a"), nullptr);
}

TEST_F(Decoding, TheHeaderByIndex)
{
    using Base = GasBaseInfoIndex;
    using Gas = GasListInfoIndex;
    clsTroubleEvent trouble(run, services);
    // The cases build on each other. Halves round to the even number, so 12.5 gives 12 and "13.5"
    // gives 14; "abc" and 1e30 can't become an interval and leave that 14 in place.
    for (const auto& [value, expected] : {std::pair<QVariant, int>{12.5, 12}, {"13.5", 14}, {"abc", 14}, {1e30, 14}}) {
        trouble.setGasBaseInfo(Base::Interval, value);
        EXPECT_EQ(trouble.GasBaseInfo(Base::Interval), expected);
    }
    trouble.setGasBaseInfo(Base::SerialNo, " ");
    EXPECT_EQ(trouble.header.SerialNo, QString(20, u'-'));
    trouble.setGasListInfo(0, Gas::MaxDate, QVariant::fromValue(at(2024, 1, 1)));
    trouble.setGasListInfo(0, Gas::MaxDate, "no date");
    EXPECT_EQ(trouble.GasListInfo(0, Gas::MaxDate).value<DateTime>(), at(2024, 1, 1));

    clsAlarmEvent alarm(run, services);
    alarm.setGasListInfo(0, Gas::Factor, 2.5);
    trouble.setGasListInfo(0, Gas::Factor, 2.5);
    EXPECT_EQ(alarm.GasListInfo(0, Gas::Factor), 2.5f);
    // A trouble event takes the call without an error but keeps no factor, and reads back as -101.
    EXPECT_EQ(trouble.GasListInfo(0, Gas::Factor), -101.f);

    // Two results stand for nothing: a gas that this record doesn't have gives an invalid
    // QVariant, while an index without a value for the record gives a valid one that is null.
    EXPECT_FALSE(alarm.GasListInfo(1, Gas::Name).isValid());
    for (const QVariant& null :
         {alarm.GasListInfo(0, Gas(10)), alarm.GasBaseInfo(Base::Last),
          clsPowerEvent(run, services).GasListInfo(0, Gas::Change), clsLeak(run, services).GasBaseInfo(Base::Dcount)})
        EXPECT_TRUE(null.isValid() && null.isNull());
}

} // namespace
} // namespace kt410
