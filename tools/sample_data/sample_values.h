#pragma once

#include "foundation/texts.h"
#include "records/log_header.h"

namespace kt410::sample {

/// Whose log it is.
struct Identity {
    QString SerialNo = "410A0001";
    QString StationID = "PLANT-1";
    QString UserID = "SMITH";
    QString Model = kModelName;
};

/// CH4(100%LEL) in steps of 1, with the alarm points 10 and 50 and neither STEL nor TWA.
GasSlot methane();
/// H2S(30.0ppm) in steps of 0.1, with the alarm points 5, 15, STEL 5 and TWA 1.
GasSlot hydrogenSulfide();

/// A date of the calendar. Throws Failure when it is none.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

/// The bytes of a settings image, all 0 but for these, by their offset.
QByteArray settingBytes(std::initializer_list<std::pair<int, int>> bytes = {});

} // namespace kt410::sample
