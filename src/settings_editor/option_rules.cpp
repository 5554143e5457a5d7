#include "settings_editor/option_rules.h"

#include "foundation/numbers.h"

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

constexpr int kLastPosition = 5;

bool isOneOf(float value, std::initializer_list<float> codes)
{
    return std::ranges::find(codes, value) != codes.end();
}

bool isBlank(const QString& text)
{
    return trimBlanks(text).isEmpty();
}

bool isDashes(const QString& text)
{
    return text.contains(u"--");
}

struct GasRange {
    float lowest;
    float highest;
    float step;
};

/// Rounding may carry a value over a bound, so what is stored is judged as well as what was typed.
std::optional<float> concentrationEntry(const clsInstrument& instrument, int channel, const QString& text,
                                        GasRange range)
{
    const auto acceptable = [&](float value) {
        return value >= range.lowest && value <= range.highest && CheckAutoCalRange(instrument, channel, value);
    };
    const auto typed = ParseSingle(text);
    if (!typed || !acceptable(*typed))
        return std::nullopt;
    const float rounded = RoundToStep(*typed, range.step);
    return acceptable(rounded) ? std::optional(rounded) : std::nullopt;
}

} // namespace

bool hasDifferential(const clsInstrument& instrument)
{
    return instrument.UnitType == 0 || instrument.UnitType == 5;
}

bool CheckSettingValue(const clsInstrument& instrument, float value, SettingKind kind)
{
    if (kind == SettingKind::Differential)
        return isOneOf(value, {1, 2, 3, 4, 5, 6});
    switch (instrument.sensorUnit()) {
    case 0: return isOneOf(value, {2, 4, 6});
    case 1: return isOneOf(value, {3, 6});
    case 2: return isOneOf(value, {1, 2, 3, 4, 5});
    default: return false;
    }
}

bool CheckAutoCalRange(const clsInstrument& instrument, int channel, float value)
{
    constexpr std::array<float, 4> kLimitWithoutWarning = {10, 19.5, 10, 25};
    if (value <= instrument.GasFullScale(channel) || value < 0 || size_t(channel) >= kLimitWithoutWarning.size())
        return true;

    const float warning = instrument.Warning(channel);
    const float limit = warning < 0 ? kLimitWithoutWarning[channel] : warning;
    const bool oxygen = instrument.GasName(channel) == u"O2" || instrument.GasName(channel) == u"OXY";
    return oxygen ? value <= limit : value >= limit;
}

bool CheckDummy(int)
{
    return true;
}

std::optional<float> settingEntry(const clsInstrument& instrument, int channel, SettingKind kind, const QString& text)
{
    const auto typed = ParseSingle(text);
    if (!typed)
        return std::nullopt;
    const float rounded = RoundToStep(*typed, instrument.GasDesit(channel));
    return CheckSettingValue(instrument, rounded, kind) ? std::optional(rounded) : std::nullopt;
}

std::optional<float> autoCalEntry(const clsInstrument& instrument, int channel, const QString& text)
{
    if (isBlank(text) || isDashes(text))
        return GasValueCode::NoData;
    const int unit = instrument.sensorUnit();
    return concentrationEntry(instrument, channel, text,
                              {.lowest = instrument.UnitType > 1 ? 10.0f : 0.1f,
                               .highest = instrument.LS_FullScale(unit, instrument.LSindex),
                               .step = instrument.LS_Digit(unit, instrument.LSindex)});
}

std::optional<float> spanGasEntry(const clsInstrument& instrument, int channel, const QString& text)
{
    if (isBlank(text))
        return GasValueCode::NoData;
    if (isDashes(text))
        return 0;
    return concentrationEntry(
        instrument, channel, text,
        {.lowest = 0, .highest = instrument.GasFullScale(channel), .step = instrument.GasDesit(channel)});
}

bool moveChannel(std::vector<int>& positions, int channel, const QString& text)
{
    const float typed = std::nearbyint(ParseSingle(text).value_or(kNoPosition));
    if (typed < 0 || typed > kLastPosition)
        return false;

    const int to = int(typed);
    int from = positions.at(channel);
    if (from == kNoPosition) {
        for (from = 0; std::ranges::count(positions, from) > 0;)
            ++from;
    }
    for (int& position : positions) {
        if (position >= std::min(from, to) && position <= std::max(from, to))
            position += to < from ? 1 : -1;
    }
    positions[channel] = to;
    return true;
}

int GasEnableCount(const clsInstrument& instrument)
{
    int count = 0;
    for (int channel = 0; channel < kGasChannels; ++channel)
        count += instrument.GasEnabled(channel);
    return count;
}

int PackFlags(bool first, bool second, bool third, bool fourth, bool fifth)
{
    return first | second << 1 | third << 2 | fourth << 3 | fifth << 4;
}

int CheckCalRangeFlags(const clsInstrument& instrument, const ChannelValues& readings, const ChannelValues& limits,
                       std::optional<ChannelSet> spanSelection)
{
    int flags = 0;
    for (int channel = 0; channel < kGasChannels; ++channel) {
        // In units of the last decimal shown, so that the comparison is between whole numbers.
        const auto shown = [&](float value) { return std::round(value * std::pow(10, instrument.GasPoint(channel))); };
        const double reading = shown(readings[channel]);
        const double deviation = spanSelection ? std::abs(reading - shown(instrument.AutoCalib(channel))) : reading;
        const bool takesPart = spanSelection ? spanSelection->test(channel) : instrument.GasEnabled(channel);
        if (takesPart && deviation > shown(limits[channel]))
            flags |= 1 << channel;
    }
    return flags;
}

} // namespace kt410
