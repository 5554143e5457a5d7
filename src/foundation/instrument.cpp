#include "foundation/instrument.h"

#include "foundation/texts.h"

#include <algorithm>

namespace kt410 {
namespace {

constexpr int kLastSensorUnit = 2;
constexpr int kLastSensorIndex = 50;

} // namespace

clsInstrument::clsInstrument()
{
    mStationList.fill(mStationID);
    mUserList.fill(mUserID);
}

void clsInstrument::setStationList(int index, const QString& id)
{
    if (put(mStationList, index, id))
        Change_StationList.set(index);
}

void clsInstrument::setUserList(int index, const QString& id)
{
    if (put(mUserList, index, id))
        Change_UserList.set(index);
}

GasTableEntry clsInstrument::gas(int channel) const
{
    return {.Enabled = GasEnabled(channel),
            .Name = GasName(channel),
            .Unit = GasUnit(channel),
            .FullScale = GasFullScale(channel),
            .Digit = GasDesit(channel),
            .Points = GasPoint(channel),
            .Warning = Warning(channel),
            .Alarm = Alarm(channel),
            .STEL = Stel(channel),
            .TWA = Twa(channel),
            .Ratio = Ratio(channel),
            .AutoCal = AutoCalib(channel),
            .Zero = Zero(channel)};
}

void clsInstrument::setGas(int channel, const GasTableEntry& gas)
{
    setGasEnabled(channel, gas.Enabled);
    setGasName(channel, gas.Name);
    setGasUnit(channel, gas.Unit);
    setGasFullScale(channel, gas.FullScale);
    setGasDesit(channel, gas.Digit);
    setGasPoint(channel, gas.Points);
    setWarning(channel, gas.Warning);
    setAlarm(channel, gas.Alarm);
    setStel(channel, gas.STEL);
    setTwa(channel, gas.TWA);
    setRatio(channel, gas.Ratio);
    setAutoCalib(channel, gas.AutoCal);
    setZero(channel, gas.Zero);
}

void clsInstrument::setSensor(int unit, int index, const Sensor& sensor)
{
    if (unit >= 0 && unit <= kLastSensorUnit && index >= 0 && index <= kLastSensorIndex)
        mSensors[{unit, index}] = sensor;
}

clsInstrument::Sensor clsInstrument::sensor(int unit, int index) const
{
    const auto found = mSensors.find({unit, index});
    return found == mSensors.end() ? Sensor() : found->second;
}

int clsInstrument::sensorUnit() const
{
    return std::min(UnitType, kLastSensorUnit);
}

void clsInstrument::HistoryUpdate(Database& database, DateTime writeDate) const
{
    Transaction transaction(database);
    database.execute("DELETE FROM cLatestHist WHERE SerialNo = ? AND UserID = ? AND StationID = ?",
                     {SerialNo(), UserID(), StationID()});
    database.insert("cLatestHist", {{"SeqNo", database.nextSeqNo("cLatestHist")},
                                    {"SerialNo", SerialNo()},
                                    {"UserID", UserID()},
                                    {"StationID", StationID()},
                                    {"WriteDates", writeDate},
                                    {"CalLimit", CalLimit()},
                                    {"Gas1Name", GasName(0)},
                                    {"Gas1Desit", GasDesit(0)},
                                    {"Gas1Point", GasPoint(0)},
                                    {"Gas1Unit", GasUnit(0)},
                                    {"Gas1Enable", GasEnabled(0)},
                                    {"Gas1AutoCal", AutoCalib(0)},
                                    {"Gas1CalDate", CalibDate(0)},
                                    {"Gas1Before", CalibBefore(0)},
                                    {"Gas1After", CalibAfter(0)}});
    transaction.commit();
}

QString GasTitleText(const clsInstrument& instrument, int channel)
{
    return GasRangeText(instrument.GasName(channel), instrument.GasUnit(channel), instrument.GasFullScale(channel),
                        instrument.GasPoint(channel));
}

} // namespace kt410
