/*
 * Translates between gas readings, status codes and the texts shown for them. A status travels in
 * the same float as a reading, and kStatuses links each code to its class, its two texts and the
 * instrument's number. findStatus() tells whether a float is a status; classOfGasValue(),
 * GasValueToString() and EventShortName() rest on it. Other functions go the opposite way, from
 * the instrument's numbers, bytes and alarm bits or from a text to a code, and the rest word
 * units, times and ranges.
 */
#include "foundation/gas.h"

#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

#include <algorithm>

namespace kt410 {
namespace {

// Marks a status for which the instrument has no number.
constexpr int kNone = -1;
/// FF FF taken for a number.
constexpr int kBlankWord = 65535;

// GasValueToString() shows text and EventShortName() shows shortName, which may be empty even
// where text is not.
struct Status {
    int code;
    int statusNo; ///< the instrument's number for it
    GasValueClass valueClass;
    const char* text;
    const char* shortName;
};

using enum GasValueClass;

// Searches stop at the first match, so each code may stand here only once, and so may each
// instrument number except kNone.
constexpr Status kStatuses[] = {
    {-101, kNone, NoData, "-----", ""},
    {kBlankWord, kNone, NoData, "-----", ""},
    {-118, kNone, NoData, "-----", "*****"},
    {-121, kNone, NoData, "*****", "NODATA"},

    {-102, 0, AlarmStatus, "NORMAL", "NORMAL"},
    {-103, 1, AlarmStatus, "WARNING", "WARNING"},
    {-104, 2, AlarmStatus, "ALARM", "ALARM"},
    {-105, 3, AlarmStatus, "STEL", "STEL"},
    {-106, 4, AlarmStatus, "TWA", "TWA"},
    {-107, 5, AlarmStatus, "OVER", "OVER"},
    {-108, 64, AlarmStatus, "DOWN", "DOWN"},
    {-109, 65, AlarmStatus, "PANIC", "PANIC"},
    {-193, 6, AlarmStatus, "-WARNING", "-WARNING"},
    {-194, 7, AlarmStatus, "-ALARM", "-ALARM"},
    {-195, 8, AlarmStatus, "-STEL", "-STEL"},
    {-196, 9, AlarmStatus, "-TWA", "-TWA"},
    {-197, 10, AlarmStatus, "-OVER", "-OVER"},
    {-198, 72, AlarmStatus, "-DOWN", ""},
    {-199, 73, AlarmStatus, "-PANIC", ""},

    {-130, 16, GasFailure, "Fail(Air)", "Fail(Air)"},
    {-131, 17, GasFailure, "Fail(Span)", "Fail(Span)"},
    {-132, 18, GasFailure, "Fail(Sen.)", "Fail(Sens.)"},
    {-133, 19, GasFailure, "Fail(Com.)", "Fail(Com.)"},
    {-134, 20, GasFailure, "Fail(Ram)", "Fail(Ram)"},
    {-135, 21, GasFailure, "Fail(Rom)", "Fail(Rom)"},
    {-136, 22, GasFailure, "Fail(Ext.)", "Fail(Ext.)"},
    {-137, 23, GasFailure, "Fail(Fol.)", "Fail(Fol.)"},
    {-138, 24, GasFailure, "Fail(BUMP)", "Fail(BUMP)"},
    {-139, 25, GasFailure, "Fail(iSens)", "Fail(iSen.)"},

    {-150, 32, BodyFailure, "Fail(ALK.)", "Fail(ALK.)"},
    {-151, 33, BodyFailure, "Fail(Li-ion)", "Fail(Li-ion)"},
    {-152, 34, BodyFailure, "Fail(FLOW)", "Fail(FLOW)"},
    {-153, 35, BodyFailure, "Fail(RAM)", "Fail(RAM)"},
    {-154, 36, BodyFailure, "Fail(ROM)", "Fail(ROM)"},
    {-155, 37, BodyFailure, "Fail(FRAM)", "Fail(FRAM)"},
    {-156, 38, BodyFailure, "Fail(FLA.)", "Fail(FLA.)"},
    {-157, 39, BodyFailure, "Fail(CLO.)", "Fail(CLO.)"},
    {-158, 40, BodyFailure, "NORMAL", "NORMAL"},
    {-159, 41, BodyFailure, "Fail(PUMP)", "Fail(PUMP)"},

    {-170, 48, Event, "CAL ON", "CALON"},
    {-171, 49, Event, "CAL OFF", "CALOFF"},
    {-172, 50, Event, "CLEAR", "CLR"},
    {-173, 51, Event, "LEL", "LEL"},
    {-174, 52, Event, "ppm", "ppm"},
    {-175, 53, Event, "vol", "vol"},
    {-176, 54, Event, "ELE ON", "EL. ON"},
    {-177, 55, Event, "ELE OFF", "EL.OFF"},
    {-178, 56, Event, "CAT ON", "CATON"},
    {-179, 57, Event, "CAT OFF", "CATOFF"},
    {-180, 58, Event, "AIR", "AIR"},
    {-181, 59, Event, "N2ADJ", ""},
    {-182, 60, Event, "STATION", ""},
};

// Null means an ordinary reading.
const Status* findStatus(float value)
{
    // Values above NoData, small negative readings among them, skip the search; only 65535 is
    // looked up all the same. A lower value without a row, such as -140, ends as a reading too.
    if (value > GasValueCode::NoData && value != kBlankWord)
        return nullptr;
    // The exact comparison works because a float holds whole numbers of this size without
    // rounding.
    const auto* status = std::ranges::find_if(kStatuses, [value](const Status& s) { return float(s.code) == value; });
    return status == std::end(kStatuses) ? nullptr : status;
}

} // namespace

GasValueClass classOfGasValue(float value)
{
    const Status* status = findStatus(value);
    return status ? status->valueClass : Reading;
}

QString GasValueToString(float value, int decimals)
{
    if (const Status* status = findStatus(value))
        return status->text;
    // More than 3 decimals are not accepted as a setting; the number is then written with none.
    return formatNumber(value, decimals <= 3 ? decimals : 0);
}

QString GasValueOrOver(const QString& text, float fullScale)
{
    // Without a full scale there is no range to compare with, so even a valid number gives the
    // no-value text.
    if (fullScale == GasValueCode::NoData)
        return kNoValueText;
    const auto value = ParseSingle(text);
    // Text that is not a number, such as a status name, passes unchanged. With a full scale of
    // 100, "100" stays, while "101" and "-1" become kOverText.
    return !value || (*value >= 0 && *value <= fullScale) ? text : kOverText;
}

QString EventShortName(int code)
{
    // DOWN and PANIC have a second code each, which only the short labels know.
    if (code == -208 || code == -209)
        code += 100;
    // A code of -208 has become -108 by now and gives "DOWN"; a code without a row gives an empty
    // text.
    const Status* status = findStatus(float(code));
    return status ? status->shortName : "";
}

QString GasUnitString(int code, float ratio, float value, float limit, const QString& highUnit, const QString& unit)
{
    // Without a positive ratio the unit is one of the two names given: highUnit above the limit,
    // if there is one, else unit. With a ratio the code alone decides.
    if (ratio <= 0)
        return u' ' + (!highUnit.isEmpty() && value > limit ? highUnit : unit);
    switch (code) {
    case GasValueCode::UnitLel: return " %LEL";
    case GasValueCode::UnitPpm: return " ppm";
    case GasValueCode::UnitVol: return " vol%";
    default: return {};
    }
}

QString FormatEventTime(float value, DateTime date)
{
    if (value == GasValueCode::NotMeasured)
        return kNoValueText;
    // kNoDate marks an event that has no time.
    return date == kNoDate ? kNotApplicableText : formatDate(date, u"mm/dd hh:nn:ss");
}

QString GasRangeText(const QString& name, const QString& unit, float fullScale, int decimals)
{
    const QString gas = trimBlanks(name);
    if (gas.isEmpty())
        return kNoGasTitle;
    // A full scale of -1 leaves out the number but keeps the unit: "O2" with "vol%" gives
    // "O2(vol%)".
    return gas + u'(' + (fullScale == -1 ? QString() : formatNumber(fullScale, DecimalFormat(decimals))) + unit + u')';
}

int EventCodeToValue(int statusNo)
{
    // The reverse lookup: 2 gives -104, the code of ALARM, and a number without a row, such as 11,
    // gives NoData.
    const auto* status = std::ranges::find(kStatuses, statusNo, &Status::statusNo);
    return status == std::end(kStatuses) ? GasValueCode::NoData : status->code;
}

int EventCodeToValue(const QString& text)
{
    const auto number = ParseSingle(text);
    // The clamp keeps the number in a range that an int can hold. "-5" becomes -1 and finds the
    // first kNone row, -101; "100000" becomes 65535, which is no instrument number and gives
    // NoData. Text that is not a number gives 0.
    return number ? EventCodeToValue(qRound(std::clamp<float>(*number, kNone, kBlankWord))) : 0;
}

int SpecialValueCode(quint8 first, quint8 second)
{
    // Only two equal bytes can form a special value: FE FE is NotMeasured, but FE FF gives 0, as
    // does any ordinary pair.
    switch (first == second ? first : 0) {
    case 0xDD: return GasValueCode::NotApplicable;
    case 0xFE: return GasValueCode::NotMeasured;
    case 0xFF: return GasValueCode::NoData;
    default: return 0;
    }
}

int AlarmBitsToValue(int bits)
{
    // The order decides when several bits are set: 0x03 holds Alarm and Warning and gives Alarm,
    // and 0x18 gives Stel before Twa.
    constexpr std::pair<int, int> kByUrgency[] = {{0x08, GasValueCode::Stel},
                                                  {0x10, GasValueCode::Twa},
                                                  {0x80, GasValueCode::Over},
                                                  {0x02, GasValueCode::Alarm},
                                                  {0x01, GasValueCode::Warning}};
    // 0xFF has to be kept out here, since it would match the first entry and pass for Stel. A bit
    // that is not in the list, such as 0x04 alone, also ends as NoData.
    if (bits > 0 && bits != 0xFF) {
        for (const auto& [bit, code] : kByUrgency) {
            if (bits & bit)
                return code;
        }
    }
    return GasValueCode::NoData;
}

float TextToGasValue(const QString& text)
{
    constexpr std::pair<QStringView, int> kByPrefix[] = {{u"OVE", GasValueCode::Over},
                                                         {u"WAR", GasValueCode::Warning},
                                                         {u"ALR", GasValueCode::Alarm},
                                                         {u"STE", GasValueCode::Stel},
                                                         {u"TWA", GasValueCode::Twa},
                                                         {u"NOR", GasValueCode::Normal},
                                                         {u"FAI", 0},
                                                         {u"MAX", 0},
                                                         {u"MIN", 0}};
    // Numbers go first and are returned as they are, so the text "-104" gives the code of ALARM.
    if (const auto number = ParseSingle(text))
        return *number;
    // Three letters in either case are enough: "Warning" gives the Warning code. FAI, MAX and MIN
    // give 0, unlike unknown words, which give NoData.
    for (const auto& [prefix, code] : kByPrefix) {
        if (trimBlanks(text).startsWith(prefix, Qt::CaseInsensitive))
            return float(code);
    }
    return GasValueCode::NoData;
}

} // namespace kt410
