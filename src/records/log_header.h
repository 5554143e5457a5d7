#pragma once

#include "foundation/gas.h"
#include "foundation/text_helpers.h"

#include <array>

namespace kt410 {

/// A record has room for two gases, although the instrument measures one.
inline constexpr int kGasSlots = 2;

/// What a Null MaxDate or MinDate of a stored log reads as: NoData taken for a number of days. It stands for no date.
inline constexpr DateTime kNullGasDate = DateTime().addDays(GasValueCode::NoData);

/// What a log's header says about one gas. A default one is cleared.
struct GasSlot {
    QString Name;
    float Full = GasValueCode::NoData;  ///< full scale
    float Desit = GasValueCode::NoData; ///< display step
    int Point = GasValueCode::NoData;   ///< decimals
    QString Unit;
    float Max = GasValueCode::NoData;
    float Min = GasValueCode::NoData;
    float Avr = GasValueCode::NoData;
    DateTime MaxDate = kNoDate;
    DateTime MinDate = kNoDate;
    bool Enable = false;
    float Warning = GasValueCode::NoData;
    float Alarm = GasValueCode::NoData;
    float Stel = GasValueCode::NoData;
    float Twa = GasValueCode::NoData;
    int Sensor = 0;
    float Ratio = GasValueCode::NoData;

    // The low range of a sensor that has two.
    float Change = GasValueCode::NoData;
    float Factor = GasValueCode::NoData;
    float Full_l = GasValueCode::NoData;
    float Desit_l = GasValueCode::NoData;
    int Point_l = GasValueCode::NoData;
    QString Unit_l = QStringLiteral("-101");

    /// CH4(100%LEL), or kNoGasTitle.
    QString title() const { return GasRangeText(Name, Unit, Full, Point); }
    /// As the views, reports and exports show it: a time that was never stored is no time.
    GasSlot shown() const
    {
        GasSlot gas = *this;
        for (DateTime* date : {&gas.MaxDate, &gas.MinDate}) {
            if (*date == kNullGasDate)
                *date = kNoDate;
        }
        return gas;
    }
};

/// The head of a block in the instrument's memory, and a row of Log_head. A default one is cleared.
struct LogHeader {
    QString Names;
    int LogNo = 0;
    /// When a trend or snapshot began; for a stored event or history log, when it was last stored.
    DateTime Dates = kNoDate;
    DateTime Last = kNoDate; ///< the end of an interval trend
    // Parsed and reloaded IDs are as DashIfBlank() gives them.
    QString UserID = DashIfBlank({}, IdKind::User);
    QString StationID = DashIfBlank({}, IdKind::Station);
    QString SerialNo = DashIfBlank({}, IdKind::Serial);
    QString FolderID; ///< "mm/yy", or "-----" for event and history logs
    int Interval = 0; ///< in seconds
    int Sampling = 0;
    int Dcount = 0;
    int LunchBreak = 0; ///< of a snapshot or leak check: its mode
    int LEL_lo = 0;
    int LEL_hi = 0;
    int ppm_lo = 0;
    int ppm_hi = 0;
    int vol_lo = 0;
    int vol_hi = 0;
    std::array<GasSlot, kGasSlots> gases;
};

enum class GasBaseInfoIndex {
    Names = 0,
    LogNo = 1,
    Dates = 2,
    Last = 3,
    UserID = 6,
    StationID = 7,
    SerialNo = 8,
    FolderID = 9,
    Interval = 10,
    Sampling = 11,
    Dcount = 12,
    LunchBreak = 13,
    LEL_lo = 14,
    LEL_hi = 15,
    ppm_lo = 16,
    ppm_hi = 17,
    vol_lo = 18,
    vol_hi = 19,
};

enum class GasListInfoIndex {
    Name = 0,
    Full = 1,
    Desit = 2,
    Point = 3,
    Unit = 4,
    Max = 5,
    Min = 6,
    Avr = 7,
    MaxDate = 8,
    MinDate = 9,
    Enable = 11,
    Warning = 12,
    Alarm = 13,
    Stel = 14,
    Twa = 15,
    Sensor = 16,
    Ratio = 17,
    Change = 18,
    Factor = 19,
    Full_l = 20,
    Desit_l = 21,
    Point_l = 22,
    Unit_l = 23,
};

} // namespace kt410
