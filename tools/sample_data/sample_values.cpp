/*
 * Supplies the fixed values that sample logs are built from: two gas slots, checked dates and
 * settings images.
 */
#include "sample_data/sample_values.h"

#include "records/events/setting_events.h"

namespace kt410::sample {

GasSlot methane()
{
    return {.Name = "CH4",
            .Full = 100,
            .Desit = 1,
            .Point = 0,
            .Unit = "%LEL",
            .Enable = true,
            .Warning = 10,
            .Alarm = 50,
            .Stel = GasValueCode::NotApplicable,
            .Twa = GasValueCode::NotApplicable};
}

GasSlot hydrogenSulfide()
{
    return {.Name = "H2S",
            .Full = 30,
            .Desit = 0.1f,
            .Point = 1,
            .Unit = "ppm",
            .Enable = true,
            .Warning = 5,
            .Alarm = 15,
            .Stel = 5,
            .Twa = 1};
}

DateTime at(int year, int month, int day, int hour, int minute, int second)
{
    // fromParts() gives nothing for a day that the calendar lacks: 29 February passes for 2024 and
    // throws for 2023.
    if (const auto date = DateTime::fromParts(year, month, day, hour, minute, second))
        return *date;
    throw Failure("no such date");
}

QByteArray settingBytes(std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray image(kSettingBytes, '\0');
    // Offsets must lie below kSettingBytes. Of two pairs with the same offset the later one wins,
    // and only the low eight bits of a value are kept.
    for (const auto& [offset, value] : bytes)
        image[offset] = char(value);
    return image;
}

} // namespace kt410::sample
