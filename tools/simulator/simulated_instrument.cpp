/*
 * Turns the text of a request into the text of the reply. answer() picks read(), write() or
 * progress() by the verb, and each returns data, or nothing for a refusal. Written settings gather
 * in `pending` until "DW,W," commits them. Clearing the memory and zero calibration set the one
 * counter pollsLeft, which later polls count down. The state is all in the SimulatedInstrument and
 * the time comes from the caller, so the same calls give the same replies.
 */
#include "simulator/simulated_instrument.h"

#include "foundation/dates.h"
#include "link/fields.h"

#include <QMap>

namespace kt410 {
namespace {

constexpr QStringView kDatePattern = u"yymmddhhnnss";
constexpr int kHeadLength = 5;   // "XS,R,"
constexpr int kNumberLength = 5; // "0001,"

using Data = std::optional<QString>; ///< nothing for a refusal

/// From "0001,".
std::optional<int> numberOf(const QString& text)
{
    // Exactly four digits and a comma: "0012," gives 12, while "12," and "0012,5" give nothing.
    if (text.size() != kNumberLength || !text.endsWith(u',') || !IsAllDigits(text.chopped(1)))
        return std::nullopt;
    return text.chopped(1).toInt();
}

QString clockText(const SimulatedInstrument& instrument, DateTime now)
{
    return formatDate(now.addSecs(instrument.clockOffset), kDatePattern);
}

// Points into the settings that were passed to findSetting(), so it is valid only as long as they
// are. A null value means that the request names no setting.
struct Setting {
    QString* value = nullptr;
    int width = 0;     ///< 0 for a number
    int addressed = 0; ///< how many characters of the request name it
};

/// The setting that a read or a write is about.
Setting findSetting(SimulatedSettings& settings, const QString& request)
{
    const QString name = request.left(2);
    if (name == "XS" || name == "XZ") {
        // "****," stands for the current ID, and a number for an entry of the list, counted from
        // 1: "0001," is element 0. Text that is no number becomes 0 and so falls outside the
        // range, like "0000,".
        const QString entry = request.mid(kHeadLength, kNumberLength);
        QString* value = nullptr;
        if (entry == "****,")
            value = name == "XS" ? &settings.stationId : &settings.userId;
        else if (const int number = numberOf(entry).value_or(0); number >= 1 && number <= kIdListSize)
            value = &(name == "XS" ? settings.stationList : settings.userList)[number - 1];
        return {value, kIdLength, kHeadLength + kNumberLength};
    }
    if (name == "IN")
        return {&settings.serialNo, kSerialNoLength, kHeadLength};
    const QMap<QString, QString*> levels = {
        {"A1", &settings.warning}, {"A2", &settings.alarm}, {"SA", &settings.autoCal}};
    // value() gives a null pointer for a name that is not in the map.
    return {levels.value(name), 0, kHeadLength};
}

Data read(SimulatedInstrument& instrument, const QString& request, DateTime now)
{
    const auto number = numberOf(request.mid(kHeadLength));
    if (request.startsWith("MB,R,") && number && *number < kImageSize / kImageBlockSize)
        return instrument.memory.mid(*number * kImageBlockSize, kImageBlockSize).toHex().toUpper();
    // A number past the last line gives an empty text and not a refusal, so the reply is the bare
    // request.
    if (request.startsWith("EF,R,") && number)
        return instrument.dumpList.value(*number);
    if (request == "HC,R")
        return clockText(instrument, now);
    // The size has to match, so a read with anything after the name of the setting is not accepted
    // here.
    if (const Setting setting = findSetting(instrument, request); setting.value && request.size() == setting.addressed)
        return *setting.value;

    // Holds pointers to members and not values, so one static table serves all instruments and
    // gives what the fields hold at the time of the request.
    static const QMap<QString, QString SimulatedInstrument::*> fixed = {
        {"MD,R,", &SimulatedInstrument::model},
        {"RM,R,", &SimulatedInstrument::rom},
        {"UT,R,", &SimulatedInstrument::unit},
        {"GS,R,", &SimulatedInstrument::gas},
        {"A3,R,", &SimulatedInstrument::stel},
        {"A4,R,", &SimulatedInstrument::twa},
        {"CL,R,", &SimulatedInstrument::calibrationOptions},
        {"LS,R,", &SimulatedInstrument::sensor},
        {"AD,R,", &SimulatedInstrument::analogValues},
        {"DN,R,", &SimulatedInstrument::reading},
        {"SO,R,", &SimulatedInstrument::latestCalibration}};
    return fixed.contains(request) ? Data(instrument.*fixed[request]) : std::nullopt;
}

Data writeSetting(SimulatedInstrument& instrument, const QString& request)
{
    // Works on a copy that starts from what is already pending. Several writes thus add up until
    // the commit, and a refused one changes nothing.
    SimulatedSettings changed = instrument.pending.value_or(instrument);
    const Setting setting = findSetting(changed, request);
    const QString value = request.mid(setting.addressed);
    Fields fields(value);
    if (setting.width == 0)
        fields.number();
    else
        fields.rest(setting.width);
    if (!setting.value || !fields.complete())
        return std::nullopt;
    *setting.value = value;
    instrument.pending = changed;
    return QString();
}

Data setClock(SimulatedInstrument& instrument, const QString& text, DateTime now)
{
    Fields fields(text);
    const DateTime date = fields.date();
    if (!fields.complete() || date == kNoDate)
        return std::nullopt;
    // Keeps the difference and not the date, so the clock runs on: set five minutes ahead, it
    // stays 300 s ahead of the PC's.
    instrument.clockOffset = now.secsTo(date);
    return QString();
}

Data write(SimulatedInstrument& instrument, const QString& request, DateTime now)
{
    if (request.startsWith("HC,W,"))
        return setClock(instrument, request.mid(kHeadLength), now);
    if (request.startsWith("S1,W,")) {
        // Only a result that starts with 0 renews the latest calibration, with the reading as the
        // value before and autoCal as the value after. The result is the reply either way.
        if (instrument.spanResult.startsWith(u'0'))
            instrument.latestCalibration =
                QStringList{clockText(instrument, now), instrument.reading, instrument.autoCal}.join(u',');
        return instrument.spanResult;
    }

    if (request == "DW,W,") {
        // Assigns only the settings part of the instrument, and the exchange empties `pending` in
        // the same step. With nothing pending the request is still accepted.
        if (instrument.pending)
            static_cast<SimulatedSettings&>(instrument) = *std::exchange(instrument.pending, std::nullopt);
    } else if (request == "XC,W,") {
        // The memory is blank at once; pollsLeft merely makes the next polls report that the work
        // goes on.
        instrument.memory.fill(kBlankByte);
        ++instrument.clearCount;
        instrument.pollsLeft = instrument.clearPolls;
    } else if (request.startsWith("SZ,W,")) {
        instrument.pollsLeft = instrument.zeroPolls;
    } else if (request == "RO,W,") {
        instrument.poweredOn = false;
        // Settings that were not committed are lost with the power.
        instrument.pending.reset();
    } else {
        return writeSetting(instrument, request);
    }
    return QString();
}

Data progress(SimulatedInstrument& instrument, const QString& request)
{
    if (request != "XC,C," && request != "SZ,C,")
        return std::nullopt;
    const bool atWork = instrument.pollsLeft > 0;
    // Subtracts 1 while at work and never goes below 0. With clearPolls at 2, the polls after
    // clearing answer "1", "1" and then "0".
    instrument.pollsLeft -= atWork;
    if (request == "XC,C,")
        return atWork ? "1" : "0";
    return atWork ? "BUSY" : instrument.zeroResult;
}

} // namespace

QStringList SimulatedSettings::numbered(const QString& name)
{
    QStringList list;
    for (int number = 1; number <= kIdListSize; ++number)
        list << name + QString::asprintf(" %03d", number);
    return list;
}

QString SimulatedInstrument::answer(const QString& request, DateTime now)
{
    // ",R" without a comma is for "HC,R". Anything that is neither a read nor a write goes to
    // progress(), which refuses what it does not know.
    const QString verb = request.mid(2, 3);
    const Data data = verb == ",R," || verb == ",R" ? read(*this, request, now)
                      : verb == ",W,"               ? write(*this, request, now)
                                                    : progress(*this, request);
    if (!data)
        return "NG," + request;
    // Puts a comma before the data only where the request lacks one: "A1,R," becomes "A1,R,10",
    // and "HC,R" gets a comma and then the date. An accepted write without data is echoed as it
    // came.
    return data->isEmpty() || request.endsWith(u',') ? request + *data : request + u',' + *data;
}

} // namespace kt410
