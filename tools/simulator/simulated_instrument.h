#pragma once

#include "foundation/instrument.h"
#include "foundation/memory_image.h"

#include <QStringList>

#include <optional>

namespace kt410 {

/// The settings that can be written, as the texts that go over the link.
struct SimulatedSettings {
    QString serialNo = "KT410-0001";
    QString stationId = "STATION 001";
    QString userId = "USER 001";
    QString warning = "10";
    QString alarm = "50";
    QString autoCal = "50";
    QStringList stationList = numbered("STATION");
    QStringList userList = numbered("USER");

    /// "NAME 001" to "NAME 128".
    static QStringList numbered(const QString& name);
};

/// What a KT-410 holds and how it answers, without any port. A test may read and set every field at any time.
struct SimulatedInstrument : SimulatedSettings {
    /// Carries out a request at the PC's time `now` and gives the text of the reply, which is a refusal for anything it
    /// does not know.
    QString answer(const QString& request, DateTime now);

    // The data of the replies that nothing changes.
    QString model = "KT-410";
    QString rom = "4100,5A3C";                 ///< number, sum
    QString unit = "0,0,D0001";                ///< unit type, variant, dummy serial
    QString gas = "1,%LEL,100,1,0,CH4";        ///< enabled, unit, full scale, step, decimals, name
    QString stel = "";                         ///< none
    QString twa = "";                          ///< none
    QString calibrationOptions = "90,1,1,0,5"; ///< days, their display, check, auto zero, flow level
    QString sensor = "0,100,1,0,CH4";          ///< index, full scale, step, decimals, name
    QString analogValues = "1200,1210,800,400,410,1500,3700,2500";
    QString reading = "0";
    QStringList dumpList = {"0000 4B 54 2D 34 31 30 00 00", "0008 FF FF FF FF FF FF FF FF"};

    QString latestCalibration = "240305140709,48,50"; ///< date, before, after; a span calibration renews it
    qint64 clockOffset = 0;                           ///< seconds that its clock is ahead of the PC's
    QByteArray memory = QByteArray(kImageSize, kBlankByte);

    QString zeroResult = "00000";
    QString spanResult = "00000";
    int zeroPolls = 2;  ///< how often a zero calibration answers that it is still at work
    int clearPolls = 2; ///< the same for clearing the memory

    bool poweredOn = true; ///< when off it answers nothing
    int clearCount = 0;    ///< how often the memory has been cleared

    /// What has been written, but not yet committed.
    std::optional<SimulatedSettings> pending;
    int pollsLeft = 0;
};

} // namespace kt410
