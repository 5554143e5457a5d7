#pragma once

#include "foundation/gas.h"
#include "foundation/text_helpers.h"
#include "platform/database.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

namespace kt410 {

/// The entries of the station list, and of the user list.
inline constexpr int kIdListSize = 128;

/// Which settings have been set since the instrument was last read or written. Only those are sent to it.
struct InstrumentChanges {
    bool Change_SerialNo = false;
    bool Change_StationID = false;
    bool Change_UserID = false;
    bool Change_DummySerial = false;
    bool Change_SpecType = false;
    bool Change_CalLimit = false;
    bool Change_DispCalLimit = false;
    bool Change_CalCheck = false;
    bool Change_AutoZero = false;
    bool Change_FlowLevel = false;
    bool Change_GasPoint = false;
    bool Change_GasEnable = false;
    bool Change_Warn = false;
    bool Change_Alarm = false;
    bool Change_Stel = false;
    bool Change_Twa = false;
    bool Change_AutoCal = false;
    bool Change_Zero = false;
    bool Change_OverScale = false;
    std::bitset<kIdListSize> Change_StationList;
    std::bitset<kIdListSize> Change_UserList;

    void ClearChangeFlags() { *this = {}; }
    friend bool operator==(const InstrumentChanges&, const InstrumentChanges&) = default;
};

/// One instrument's identity and settings. A setter raises the setting's change flag, where it has one. A channel or
/// list index that is not held reads as empty, 0 or false, and setting it does nothing.
class clsInstrument : public InstrumentChanges {
public:
    /// An entry of the sensor list.
    struct Sensor {
        QString name;
        float fullScale = 0;
        float digit = 0;
        int point = 0;
    };

    clsInstrument();
    void ClearDatas() { *this = {}; }

    // What is only ever read from the instrument.
    int RomNumber = 0;
    QString SUM;
    int UnitType = 0;
    int LSindex = 0; ///< the fitted sensor
    DateTime SysDate;
    double SysDateOffset = 0;            ///< in days: the PC's clock less the instrument's
    std::array<int, 8> AnalogValue = {}; ///< in millivolts
    bool CommFlags = false;              ///< the information has been read on this connection
    QString FailLine;                    ///< the command at which the last read failed

    // The IDs are kept as DashIfBlank() gives them.
    QString SerialNo() const { return mSerialNo; }
    void setSerialNo(const QString& id) { change(mSerialNo, DashIfBlank(id, IdKind::Serial), Change_SerialNo); }
    QString StationID() const { return mStationID; }
    void setStationID(const QString& id) { change(mStationID, DashIfBlank(id, IdKind::Station), Change_StationID); }
    QString UserID() const { return mUserID; }
    void setUserID(const QString& id) { change(mUserID, DashIfBlank(id, IdKind::User), Change_UserID); }

    QString StationList(int index) const { return at(mStationList, index); }
    void setStationList(int index, const QString& id);
    QString UserList(int index) const { return at(mUserList, index); }
    void setUserList(int index, const QString& id);

    QString DummySerial() const { return mDummySerial; }
    void setDummySerial(const QString& value) { change(mDummySerial, value, Change_DummySerial); }
    int SpecType() const { return mSpecType; }
    void setSpecType(int value) { change(mSpecType, value, Change_SpecType); }
    int CalLimit() const { return mCalLimit; }
    void setCalLimit(int value) { change(mCalLimit, value, Change_CalLimit); }
    int DispCalLimit() const { return mDispCalLimit; }
    void setDispCalLimit(int value) { change(mDispCalLimit, value, Change_DispCalLimit); }
    int CalCheck() const { return mCalCheck; }
    void setCalCheck(int value) { change(mCalCheck, value, Change_CalCheck); }
    int AutoZero() const { return mAutoZero; }
    void setAutoZero(int value) { change(mAutoZero, value, Change_AutoZero); }
    int FlowLevel() const { return mFlowLevel; }
    void setFlowLevel(int value) { change(mFlowLevel, value, Change_FlowLevel); }

    QString GasName(int channel) const { return at(mGasName, channel); }
    void setGasName(int channel, const QString& value) { put(mGasName, channel, value); }
    QString GasUnit(int channel) const { return at(mGasUnit, channel); }
    void setGasUnit(int channel, const QString& value) { put(mGasUnit, channel, value); }
    float GasFullScale(int channel) const { return at(mGasFullScale, channel); }
    void setGasFullScale(int channel, float value) { put(mGasFullScale, channel, value); }
    float GasDesit(int channel) const { return at(mGasDesit, channel); }
    void setGasDesit(int channel, float value) { put(mGasDesit, channel, value); }
    int GasPoint(int channel) const { return at(mGasPoint, channel); }
    void setGasPoint(int channel, int value) { Change_GasPoint |= put(mGasPoint, channel, value); }
    bool GasEnabled(int channel) const { return at(mGasEnabled, channel); }
    void setGasEnabled(int channel, bool value) { Change_GasEnable |= put(mGasEnabled, channel, value); }
    float Warning(int channel) const { return at(mWarning, channel); }
    void setWarning(int channel, float value) { Change_Warn |= put(mWarning, channel, value); }
    float Alarm(int channel) const { return at(mAlarm, channel); }
    void setAlarm(int channel, float value) { Change_Alarm |= put(mAlarm, channel, value); }
    float Stel(int channel) const { return at(mStel, channel); }
    void setStel(int channel, float value) { Change_Stel |= put(mStel, channel, value); }
    float Twa(int channel) const { return at(mTwa, channel); }
    void setTwa(int channel, float value) { Change_Twa |= put(mTwa, channel, value); }
    float AutoCalib(int channel) const { return at(mAutoCalib, channel); }
    void setAutoCalib(int channel, float value) { Change_AutoCal |= put(mAutoCalib, channel, value); }
    float Ratio(int channel) const { return at(mRatio, channel); }
    void setRatio(int channel, float value) { put(mRatio, channel, value); }
    float Zero(int channel) const { return at(mZero, channel); }
    void setZero(int channel, float value) { Change_Zero |= put(mZero, channel, value); }
    float OverScale(int channel) const { return at(mOverScale, channel); }
    void setOverScale(int channel, float value) { Change_OverScale |= put(mOverScale, channel, value); }
    DateTime CalibDate(int channel) const { return at(mCalibDate, channel); }
    void setCalibDate(int channel, DateTime value) { put(mCalibDate, channel, value); }
    float CalibBefore(int channel) const { return at(mCalibBefore, channel); }
    void setCalibBefore(int channel, float value) { put(mCalibBefore, channel, value); }
    float CalibAfter(int channel) const { return at(mCalibAfter, channel); }
    void setCalibAfter(int channel, float value) { put(mCalibAfter, channel, value); }

    /// A channel's settings all at once, in the form of the gas table.
    GasTableEntry gas(int channel) const;
    void setGas(int channel, const GasTableEntry& gas);

    /// The sensor list has the unit indexes 0 to 2 and the sensor indexes 0 to 50.
    void setSensor(int unit, int index, const Sensor& sensor);
    QString LS_Name(int unit, int index) const { return sensor(unit, index).name; }
    float LS_FullScale(int unit, int index) const { return sensor(unit, index).fullScale; }
    float LS_Digit(int unit, int index) const { return sensor(unit, index).digit; }
    int LS_Point(int unit, int index) const { return sensor(unit, index).point; }
    /// The unit index under which this instrument's sensors are listed.
    int sensorUnit() const;
    /// The decimals in which the channel's Auto Cal. value reads as the instrument holds it: its own step may be finer
    /// than the gas's.
    int AutoCalPoint(int channel) const { return std::max(GasPoint(channel), LS_Point(sensorUnit(), LSindex)); }

    /// Replaces this instrument's row in the table of latest calibrations, written at `writeDate`. Throws Failure and
    /// then changes nothing.
    void HistoryUpdate(Database& database, DateTime writeDate) const;

private:
    template <typename T>
    using PerChannel = std::array<T, kGasChannels>;
    using AlarmPoints = std::array<float, 2>;

    template <typename T>
    static void change(T& member, const T& value, bool& flag)
    {
        member = value;
        flag = true;
    }

    template <typename T, size_t size>
    static T at(const std::array<T, size>& values, int index)
    {
        return size_t(index) < size ? values[index] : T();
    }

    template <typename T, size_t size>
    static bool put(std::array<T, size>& values, int index, const T& value)
    {
        if (size_t(index) < size)
            values[index] = value;
        return size_t(index) < size;
    }

    Sensor sensor(int unit, int index) const;

    QString mSerialNo = DashIfBlank({}, IdKind::Serial);
    QString mStationID = DashIfBlank({}, IdKind::Station);
    QString mUserID = DashIfBlank({}, IdKind::User);
    std::array<QString, kIdListSize> mStationList;
    std::array<QString, kIdListSize> mUserList;
    QString mDummySerial;
    int mSpecType = 0;
    int mCalLimit = 0;
    int mDispCalLimit = 0;
    int mCalCheck = 0;
    int mAutoZero = 0;
    int mFlowLevel = 0;
    PerChannel<QString> mGasName = {};
    PerChannel<QString> mGasUnit = {};
    PerChannel<float> mGasFullScale = {};
    PerChannel<float> mGasDesit = {};
    PerChannel<int> mGasPoint = {};
    PerChannel<bool> mGasEnabled = {};
    AlarmPoints mWarning = {GasValueCode::NoData, GasValueCode::NoData};
    AlarmPoints mAlarm = {GasValueCode::NoData, GasValueCode::NoData};
    AlarmPoints mStel = {GasValueCode::NoData, GasValueCode::NoData};
    AlarmPoints mTwa = {GasValueCode::NoData, GasValueCode::NoData};
    PerChannel<float> mAutoCalib = {GasValueCode::NoData};
    PerChannel<float> mRatio = {};
    PerChannel<float> mZero = {};
    PerChannel<float> mOverScale = {};
    PerChannel<DateTime> mCalibDate = {};
    PerChannel<float> mCalibBefore = {GasValueCode::NoData};
    PerChannel<float> mCalibAfter = {GasValueCode::NoData};
    std::map<std::pair<int, int>, Sensor> mSensors;
};

/// The title of an instrument's channel, such as CH4(100%LEL).
QString GasTitleText(const clsInstrument& instrument, int channel);

} // namespace kt410
