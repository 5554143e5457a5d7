// Tells what has changed between two images of the instrument's settings.

#include "foundation/memory_image.h"
#include "foundation/numbers.h"
#include "foundation/texts.h"
#include "records/events/setting_events.h"

#include <cctype>
#include <cmath>

namespace kt410 {
namespace {

// The order carries meaning, because widthOf() and differs() compare kinds by rank. A new one-byte
// kind belongs before Word, a two-byte one between Word and ShortText, and a text at the end with
// its own width in widthOf().
enum class ValueKind {
    // One byte.
    Number,
    Bits,
    OnOff,
    Choice,
    Language,
    Position, ///< of a gas on the display
    // Two bytes.
    Word,
    Tenths,
    GasValue, ///< with the decimals of its gas
    Password, ///< never shown
    // Three and ten characters.
    ShortText,
    LongText,
};

using enum ValueKind;

struct Setting {
    // Counts from the start of the gas's block in kGasSettings and from the start of the image in
    // kGeneralSettings.
    int offset;
    const char* label;
    ValueKind kind;
    // Codes with a text of their own. Unused entries have a null text, which keeps their code of 0
    // from matching.
    std::pair<int, const char*> choices[3] = {};
    // The text for the remaining codes. A Choice needs one, since choiceText() falls back on it.
    const char* otherChoice = nullptr;
};

// The general settings start at offset 102, which leaves room for six blocks of 17 bytes.
constexpr int kGasBlockSize = 17;
constexpr int kDecimalsOffset = 14;
// The last setting is the byte at 199. One placed beyond it needs a larger value here, which also
// makes imageOf() demand longer texts.
constexpr int kDecodedBytes = 200;

/// The image starts with one such block per gas. %1 is the gas's number.
constexpr Setting kGasSettings[] = {
    {0, "★ gas%1 COMB", Number},         {1, "gas%1 ガス名", ShortText},
    {4, "gas%1 1st警報点", GasValue},    {6, "gas%1 2nd警報点", GasValue},
    {8, "gas%1 STEL警報点", GasValue},   {10, "gas%1 TWA警報点", GasValue},
    {12, "gas%1 CAL濃度", GasValue},     {kDecimalsOffset, "gas%1 単位・小数桁", Bits},
    {15, "gas%1 ゼロ追尾ON/OFF", OnOff}, {16, "gas%1 サプレス設定", Number},
};

// Changes are reported in the order of this table. Each offset has to leave room for the kind
// before it: the ten characters at 102 end before 112, and the Word at 112 ends before 114.
constexpr Setting kGeneralSettings[] = {
    {102, "SEP No", LongText},
    {112, "インターバル周期", Word},
    {114, "上書き設定", OnOff},
    {115, "TWA / 積算", Choice, {{1, "積算"}}, "TWA"},
    {116, "警報動作1", Choice, {{1, "自己保持"}}, "自動リセット"},
    {117, "警報動作2", Choice, {{1, "自己保持"}}, "自動リセット"},
    {118, "アラームサイレンス", OnOff},
    {119, "アラーム機能", OnOff},
    {120, "警報自動停止時間", Number},
    {121, "警報リセット時間", Number},
    {122, "OXY警報パターン", Choice, {{0, "L-H"}, {1, "L-LL"}}, "H-HH"},
    {123, "バックライト時間", Number},
    {124, "オートゼロ", OnOff},
    {125, "デマンドゼロ", OnOff},
    {126, "校正期限", Word},
    {128, "校正期限の表示", OnOff},
    {129, "校正期限ﾁｪｯｸ方法", Choice, {{0, "使用を確認する"}, {1, "使用不可"}}, "何もしない"},
    {130, "校正期限ﾁｪｯｸガス", Choice, {{0, "4ガス"}}, "ALLガス"},
    {131, "仕向け", Choice, {{0, "国内"}}, "輸出"},
    {132, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", OnOff},
    {133, "USERﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Password},
    {135, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ", OnOff},
    {136, "MEINTEﾓｰﾄﾞﾊﾟｽﾜｰﾄﾞ番号", Password},
    {138, "保護ﾊﾟｽﾜｰﾄﾞ", OnOff},
    {139, "音量設定ONOFF", OnOff},
    {140, "ｺﾝﾌｧｰﾒｰｼｮﾝ音ONOFF", OnOff},
    {141, "ｺﾝﾌｧｰﾒｰｼｮﾝ音時間", Number},
    {142, "IRオートレンジ設定", Choice, {{0, "AUTO"}, {1, "LOW only"}}, "Hi only"},
    {143, "バンプ期限設定値", Word},
    {145, "バンプ期限 ONOFF", OnOff},
    {146, "バンプ期限切れ動作", Choice, {{0, "使用を確認する"}, {1, "使用不可"}}, "何もしない"},
    {147, "バンプ期限ﾁｪｯｸガス", Choice, {{0, "4ガス"}}, "ALLガス"},
    {148, "バンプ機能ONOFF", OnOff},
    {149, "バンプ失敗後校正", OnOff},
    {150, "バンプ許容差％", Number},
    {151, "バンプ時間秒", Word},
    {153, "バンプ失敗後の校正時間", Word},
    {155, "スパン余力値表示", OnOff},
    {156, "CAL強制", OnOff},
    {157, "LCDコントラスト数値", Number},
    {158, "言語設定", Language},
    {159, "ピークバー", OnOff},
    {160, "LCD反転", OnOff},
    {161, "ガス1表示位置", Position},
    {162, "ガス2表示位置", Position},
    {163, "ガス3表示位置", Position},
    {164, "ガス4表示位置", Position},
    {165, "ガス5表示位置", Position},
    {166, "ガス6表示位置", Position},
    {167, "日付書式", Choice, {{0, "Day/Month/Year"}, {1, "Month/Day/Year"}}, "Year/Month/Day"},
    {168, "マンダウン", OnOff},
    {169, "パニック", OnOff},
    {170, "予備警報1の時間", Number},
    {171, "予備警報2の時間", Number},
    {172, "本警報の時間", Number},
    {173, "キー操作音", OnOff},
    {174, "PUMPオフ表示", OnOff},
    {175, "ID表示", OnOff},
    {176, "ロガクリア", OnOff},
    {177, "ロガ残時間表示", OnOff},
    {178, "ランチブレーク", OnOff},
    {179, "イナートモード", OnOff},
    {180, "LBモード", Choice, {{0, "OFF"}, {1, "LEAK"}, {16, "Bar Hole"}}, " Leak & Bar Hole"},
    {181, "ﾘｰｸﾁｪｯｸCO表示", OnOff},
    {182, "ﾊﾞｰﾎｰﾙ測定時間", Number},
    {183, "ｲﾅｰﾄ1st警報点", Tenths},
    {185, "ｲﾅｰﾄ2nd警報点", Tenths},
    {187, "ESS代替ｶﾞｽ[0]", OnOff},
    {188, "ESS代替ｶﾞｽ[1]", OnOff},
    {189, "PISガス番号[0]", Word},
    {191, "PISガス番号[1]", Word},
    {193, "PID選択ガスﾘｽﾄ", Number},
    {194, "PID選択ガス番号[0]", Word},
    {196, "PID選択ガス番号[1]", Word},
    {198, "CSAｾｯﾃｨﾝｸﾞ", Number},
    {199, "ﾘｰｸﾌﾞｻﾞｰｻｲﾚﾝｽ", Number},
};

// Indexed by the stored code, so the order must stay as it is and a new language goes at the end.
constexpr const char* kLanguages[] = {"英語",         "日本語",   "スペイン語", "ドイツ語",  "フランス語",
                                      "ポルトガル語", "ロシア語", "韓国語",     "イタリア語"};

int widthOf(ValueKind kind)
{
    return kind == LongText ? 10 : kind == ShortText ? 3 : kind >= Word ? 2 : 1;
}

QByteArray imageOf(const QString& hexText)
{
    const QByteArray digits = hexText.toLatin1();
    // Two digits make a byte, so at least 400 are needed. The characters are tested because
    // fromHex() skips what is not a hex digit, which would shift the bytes after it. Digits past
    // the 400th are tested too, but then dropped.
    if (digits.size() < 2 * kDecodedBytes || !std::ranges::all_of(digits, [](uchar c) { return std::isxdigit(c); }))
        throw Failure(GetResString(Text::BadSettingData));
    return QByteArray::fromHex(digits.left(2 * kDecodedBytes));
}

QString DigitFormat(float value, int decimals)
{
    // The decimals of a gas come from four bits and can reach 15; above 3 the value is shown with
    // none.
    return formatNumber(value, decimals <= 3 ? decimals : 0);
}

QString choiceText(const Setting& setting, int code)
{
    for (const auto& [choice, text] : setting.choices) {
        if (text && choice == code)
            return text;
    }
    return setting.otherChoice;
}

QString gasValueText(QByteArrayView block, int offset)
{
    const int word = wordAt(block, offset);
    // A word that stands for a special value is no number, so its raw hex digits are shown.
    if (SpecialValueCode(quint8(word >> 8), quint8(word)) != 0)
        return QString::number(word, 16).toUpper();
    // The low four bits of this byte hold the decimals: with 0x12 there, a word of 1234 is shown
    // as 12.34.
    const int decimals = byteAt(block, kDecimalsOffset) & 0x0F;
    return DigitFormat(float(word / std::pow(10.0, decimals)), decimals);
}

// `block` must start where the setting's offset counts from: at the gas's block or at the image.
QString valueText(const Setting& setting, QByteArrayView block)
{
    const int byte = byteAt(block, setting.offset);
    switch (setting.kind) {
    case Number: return QString::number(byte);
    // Padded so that each bit keeps its place: 5 gives 00000101.
    case Bits: return clsSettingEvent::Dec2Bin(byte).rightJustified(8, u'0');
    case OnOff: return byte == 1 ? "ON" : "OFF";
    case Choice: return choiceText(setting, byte);
    // A code past the end of the list is shown as its number.
    case Language: return size_t(byte) < std::size(kLanguages) ? kLanguages[byte] : QString::number(byte);
    case Position: return byte == 0xFF ? "非表示" : QString::number(byte);
    case Word: return QString::number(wordAt(block, setting.offset));
    case Tenths: return DigitFormat(float(wordAt(block, setting.offset) / 10.0), 1);
    case GasValue: return gasValueText(block, setting.offset);
    case Password: return "****";
    case ShortText:
    case LongText: return BytesToString(block, setting.offset, widthOf(setting.kind));
    }
    return {};
}

bool differs(const Setting& setting, QByteArrayView before, QByteArrayView after)
{
    // In a text, a zero byte and a blank are the same.
    if (setting.kind >= ShortText)
        return valueText(setting, before) != valueText(setting, after);
    // Raw bytes are compared here, not texts: passwords all read ****, so a new one would go
    // unseen. It also means that a switch going from 0 to 2 is listed, though both read OFF.
    const int width = widthOf(setting.kind);
    return before.sliced(setting.offset, width) != after.sliced(setting.offset, width);
}

} // namespace

// Gives one line per changed setting, its label and its new value with a tab between, gases first.
// Equal images give an empty list.
QStringList clsSettingEvent::getChangeData(const QString& oldData, const QString& newData)
{
    // Both texts are decoded before anything is compared, so a bad one gives a Failure and no
    // partial list.
    const QByteArray oldImage = imageOf(oldData);
    const QByteArray newImage = imageOf(newData);
    QStringList lines;
    for (int gas = 0; gas < kGasColumns; ++gas) {
        // The slice starts at this gas's block, so the offsets in kGasSettings hold for each gas
        // and gasValueText() finds the decimals of the right one.
        const QByteArrayView before = QByteArrayView(oldImage).sliced(gas * kGasBlockSize);
        const QByteArrayView after = QByteArrayView(newImage).sliced(gas * kGasBlockSize);
        for (const Setting& setting : kGasSettings) {
            // A change of the decimals alone yields the line for offset 14 but none for the alarm
            // points, whose own bytes are the same.
            if (differs(setting, before, after))
                lines += QString(setting.label).arg(gas + 1) + u'\t' + valueText(setting, after);
        }
    }
    for (const Setting& setting : kGeneralSettings) {
        if (differs(setting, oldImage, newImage))
            lines += QString(setting.label) + u'\t' + valueText(setting, newImage);
    }
    return lines;
}

} // namespace kt410
