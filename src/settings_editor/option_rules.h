#pragma once

#include "foundation/instrument.h"

#include <optional>
#include <vector>

// Which values may be written into an instrument. Each "...Entry" function judges a typed text: it gives the value to
// store, rounded to the instrument's step, or nothing when the text is refused.

namespace kt410 {

enum class SettingKind { Normal = 1, Differential, Stel, Twa };

/// Whether the instrument's unit type has a "Differential" setting.
bool hasDifferential(const clsInstrument& instrument);

/// Whether the value is one of the codes that the instrument's unit type knows for this setting.
bool CheckSettingValue(const clsInstrument& instrument, float value, SettingKind kind);
bool CheckAutoCalRange(const clsInstrument& instrument, int channel, float value);
/// The test of a channel's warning point against its alarm point. They are independent codes here, so it passes.
bool CheckDummy(int channel);

std::optional<float> settingEntry(const clsInstrument& instrument, int channel, SettingKind kind, const QString& text);
/// In the option grid, by the fitted sensor's range. Blanks or dashes clear the value.
std::optional<float> autoCalEntry(const clsInstrument& instrument, int channel, const QString& text);
/// In the calibration grid, by the gas's range. Blanks clear the value; dashes are 0.
std::optional<float> spanGasEntry(const clsInstrument& instrument, int channel, const QString& text);

inline constexpr int kNoPosition = -1;
/// Gives a channel the typed position, 0 to 5, and shifts the channels between its old place and the new one. False,
/// with nothing changed, when the text is no such position.
bool moveChannel(std::vector<int>& positions, int channel, const QString& text);

int GasEnableCount(const clsInstrument& instrument);
/// Bit 0 for the first flag, and so on.
int PackFlags(bool first, bool second, bool third, bool fourth, bool fifth);

using ChannelValues = std::array<float, kGasChannels>;
using ChannelSet = std::bitset<kGasChannels>;

/// A bit for each channel whose reading is further than its limit from where it should be: above zero for the enabled
/// channels, or, with a span selection, on either side of the span gas for the selected ones.
int CheckCalRangeFlags(const clsInstrument& instrument, const ChannelValues& readings, const ChannelValues& limits,
                       std::optional<ChannelSet> spanSelection);

} // namespace kt410
