#pragma once

#include "platform/date_time.h"

#include <QString>

#include <array>

namespace kt410 {

/// The instrument measures one gas, on channel 0.
inline constexpr int kGasChannels = 1;
/// The tables and the work files have room for six.
inline constexpr int kGasColumns = 6;

/// Negative values that stand for a status in place of a reading. Only those that the program tests for are named.
namespace GasValueCode {
inline constexpr int NoData = -101;
inline constexpr int Normal = -102;
inline constexpr int Warning = -103;
inline constexpr int Alarm = -104;
inline constexpr int Stel = -105;
inline constexpr int Twa = -106;
inline constexpr int Over = -107;
inline constexpr int Down = -108;
inline constexpr int Panic = -109;
inline constexpr int NotMeasured = -118;   ///< the instrument's FE FE
inline constexpr int NotApplicable = -121; ///< the instrument's DD DD
inline constexpr int SensorFailure = -132;
inline constexpr int UnitLel = -173;
inline constexpr int UnitPpm = -174;
inline constexpr int UnitVol = -175;
inline constexpr int Station = -182;
} // namespace GasValueCode

enum class GasValueClass {
    Reading = 0,
    AlarmStatus = 1, ///< NORMAL to PANIC and their releases
    GasFailure = 2,  ///< -130 to -139
    BodyFailure = 3, ///< -150 to -159
    Event = 4,       ///< calibration, unit and station events
    NoData = 9,
};

inline const QString kNoValueText = QStringLiteral("-----");
inline const QString kNotApplicableText = QStringLiteral("*****");
inline const QString kOverText = QStringLiteral("OVER");
/// The title of a channel without a gas.
inline const QString kNoGasTitle = QStringLiteral("----(---)");

GasValueClass classOfGasValue(float value);
/// A status's long text, or the reading with 0 to 3 decimals (none for any other count).
QString GasValueToString(float value, int decimals);
/// "OVER" for a number outside 0 to the full scale; "-----" when there is no full scale; else the text as it is.
QString GasValueOrOver(const QString& text, float fullScale);
/// A status's short label for the tables; empty for a code that has none.
QString EventShortName(int code);
/// A blank and the unit of a reading. With a ratio the last unit event `code` decides; without one, `highUnit` (if
/// any) applies above `limit` and `unit` otherwise.
QString GasUnitString(int code, float ratio, float value, float limit, const QString& highUnit, const QString& unit);
/// The time of a maximum or minimum.
QString FormatEventTime(float value, DateTime date);
/// CH4(100%LEL). A full scale of -1 is left out.
QString GasRangeText(const QString& name, const QString& unit, float fullScale, int decimals);

/// The GasValueCode of one of the instrument's status numbers.
int EventCodeToValue(int statusNo);
/// The same from text; 0 when it is not a number.
int EventCodeToValue(const QString& text);
/// The GasValueCode that a pair of bytes stands for, or 0 when they are an ordinary value.
int SpecialValueCode(quint8 first, quint8 second);
/// The most urgent alarm among a snapshot's status bits.
int AlarmBitsToValue(int bits);
/// A number, or a status from the first three letters of its name.
float TextToGasValue(const QString& text);

/// A gas that a channel can be set to. A STEL or TWA of -1 means that the gas has no such alarm.
struct GasTableEntry {
    bool Enabled = false;
    QString Name;
    bool Locked = false;
    QString Unit;
    float FullScale = 0;
    float Digit = 0;
    int Points = 0;
    float Warning = 0;
    float Alarm = 0;
    float STEL = 0;
    float TWA = 0;
    float Ratio = 0;
    float AutoCal = 0;
    float Zero = 0;
};

using GasTable = std::array<GasTableEntry, 9>;

} // namespace kt410
