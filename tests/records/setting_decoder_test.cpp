/*
 * Compares two settings images, given as hex text, and checks the line that is produced for each
 * setting that differs. hexOf builds such text from pairs of offset and value, and a call without
 * pairs gives the base image that changes are measured against.
 */
#include "records/events/setting_events.h"
#include "sample_data/sample_values.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

using namespace testing;
using Bytes = std::initializer_list<std::pair<int, int>>;

QString hexOf(Bytes bytes = {})
{
    return sample::settingBytes(bytes).toHex().toUpper();
}

TEST(SettingDecoder, ListsEachChangedSettingWithItsNewValue)
{
    const auto changes = [](Bytes bytes) { return clsSettingEvent::getChangeData(hexOf(), hexOf(bytes)).join(u'|'); };
    // Offset 200 lies past the bytes that are compared.
    EXPECT_EQ(changes({{1, ' '}, {200, 1}}), "");
    EXPECT_EQ(changes({{85, 7}, {86, 'O'}, {87, '2'}}), "★ gas6 COMB\t7|gas6 ガス名\tO2 ");
    // High byte first, 0x01F4 is 500, shown as 5.00 once the unit and decimals byte of the same
    // gas is applied.
    EXPECT_EQ(changes({{21, 0x01}, {22, 0xF4}, {31, 0x22}}), "gas2 1st警報点\t5.00|gas2 単位・小数桁\t00100010");
    EXPECT_EQ(changes({{6, 0x30}, {7, 0x39}, {14, 4}}), "gas1 2nd警報点\t1|gas1 単位・小数桁\t00000100");
    EXPECT_EQ(changes({{8, 0xDD}, {9, 0xDD}, {11, 0xFF}}), "gas1 STEL警報点\tDDDD|gas1 TWA警報点\t255");
    EXPECT_EQ(changes({{112, 1}, {114, 2}, {117, 1}}), "インターバル周期\t256|上書き設定\tOFF|警報動作2\t自己保持");
    // A changed password is reported, but its digits are masked.
    EXPECT_EQ(changes({{133, 4}, {134, 0xD2}, {137, 7}}), "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号\t****|MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号\t****");
    EXPECT_EQ(changes({{158, 8}, {161, 0xFF}, {162, 3}}),
              "言語設定\tイタリア語|ガス1表示位置\t非表示|ガス2表示位置\t3");
    EXPECT_EQ(changes({{158, 9}, {180, 16}, {184, 195}}), "言語設定\t9|LBモード\tBar Hole|ｲﾅｰﾄ1st警報点\t19.5");
    EXPECT_EQ(changes({{180, 2}}), "LBモード\t Leak & Bar Hole");
}

TEST(SettingDecoder, EachOfTheFirst200BytesBelongsToExactlyOneSetting)
{
    QSet<QString> labels;
    for (int offset = 0; offset < 200; ++offset) {
        const QStringList lines = clsSettingEvent::getChangeData(hexOf(), hexOf({{offset, 1}}));
        ASSERT_EQ(lines.size(), 1) << offset;
        labels += lines.first().section(u'\t', 0, 0);
    }
    // 200 bytes give 136 labels because a setting may span several bytes.
    EXPECT_EQ(labels.size(), 136);
}

TEST(SettingDecoder, RefusesTextThatIsNoSettingsImage)
{
    for (const QString& bad : {QString(), hexOf().left(399), hexOf().replace(7, 1, u'G'), hexOf() + u'あ'}) {
        EXPECT_THROW(clsSettingEvent::getChangeData(hexOf(), bad), Failure);
        EXPECT_THROW(clsSettingEvent::getChangeData(bad, hexOf()), Failure);
    }
}

TEST(SettingDecoder, BinaryDigits)
{
    EXPECT_EQ(clsSettingEvent::Dec2Bin(-4), "");
    // A character other than 1 counts as 0: 4 + 0 + 1.
    EXPECT_EQ(clsSettingEvent::Bin2Dec("1x1"), 5);
    // Fifteen digits reach 32767, the top of a signed 16-bit number; a sixteenth is refused.
    EXPECT_EQ(clsSettingEvent::Bin2Dec(QString(15, u'1')), 32767);
    EXPECT_THROW(clsSettingEvent::Bin2Dec(QString(16, u'1')), Failure);
}

} // namespace
} // namespace kt410
