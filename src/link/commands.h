#pragma once

#include "foundation/instrument.h"
#include "platform/clock.h"

#include <functional>
#include <optional>
#include <vector>

// The command table: every request, and what its reply holds. A command refers to the variable that it fills.
// Those that take a value throw LinkFailure when it cannot be sent.

namespace kt410 {

struct Command {
    QString request;
    /// Takes the data of the reply. False, with nothing changed, when that does not parse.
    std::function<bool(const QString& data)> take;
    /// For a request that tells the moment at which it goes out: its text anew for each try, repeats included.
    /// Nothing when it can no longer be sent.
    std::function<std::optional<QString>()> requestAtSending;
};

namespace command {

inline constexpr char kClockRequest[] = "HC,R";
inline constexpr int kMaxDumpLines = 10000;

/// The information read, in order. None of these touches a change flag. The clock's reply is compared with `clock`.
std::vector<Command> information(clsInstrument& instrument, const Clock& clock, bool serviceMode);
Command latestCalibration(clsInstrument& instrument);

Command model(QString& name);
Command reading(float& value);
Command memoryBlock(int block, QByteArray& bytes);
/// An empty line ends the list.
Command dumpLine(int index, QString& line);

struct SettingWrite {
    Command command;
    /// Does nothing when the setting has been edited again meanwhile.
    std::function<void()> clearFlag;
};

/// What is flagged, in the order in which it is sent. The instrument keeps it pending until the commit.
std::vector<SettingWrite> flaggedSettings(clsInstrument& instrument);
Command commit();
/// Each try carries the time that `pcTime` gives as it goes out.
Command setClock(const std::function<DateTime()>& pcTime);

Command startClear();
Command clearProgress(bool& finished);
Command startZero(const QString& mask);
/// The result stays as it is while the instrument is at work.
Command zeroProgress(QString& result);
Command span(const QString& selection, QString& result);
/// By the result of a zero or span calibration.
bool wasAdjusted(const QString& result, int channel);

Command powerOff();

} // namespace command
} // namespace kt410
