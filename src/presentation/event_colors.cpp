#include "presentation/event_colors.h"

#include "foundation/gas.h"

#include <algorithm>

namespace kt410 {
namespace {

struct ColorRange {
    int first;
    int last;
    QRgb color;
    bool mainWindowOnly = false;
};

constexpr QRgb kFailureGrey = qRgb(128, 128, 128);
constexpr QRgb kOverRed = qRgb(255, 64, 64);
constexpr QRgb kNoDataGrey = qRgb(192, 192, 192);

/// The first match wins.
constexpr ColorRange kColors[] = {
    {-199, -193, qRgb(160, 160, 0), true}, // alarm releases
    {-157, -150, kFailureGrey},            // failures of the body
    {-137, -137, kFailureGrey, true},      // Fail(Fol.)
    {-139, -130, kFailureGrey},            // failures of a gas channel
    {GasValueCode::Panic, GasValueCode::Down, kOverRed, true},
    {GasValueCode::Over, GasValueCode::Over, kOverRed},
    {GasValueCode::Twa, GasValueCode::Twa, qRgb(192, 128, 192)},
    {GasValueCode::Stel, GasValueCode::Stel, qRgb(255, 192, 192)},
    {GasValueCode::Alarm, GasValueCode::Alarm, qRgb(255, 0, 0)},
    {GasValueCode::Warning, GasValueCode::Warning, qRgb(255, 128, 0)},
    {GasValueCode::Normal, GasValueCode::Normal, qRgb(64, 192, 128)},
};

/// Battery, memory and clock failures. The instrument goes on measuring after a flow or pump failure.
constexpr int kFatalFailures[] = {-150, -151, -153, -154, -155, -156, -157};

} // namespace

QColor GetEventColor(int code, bool greyNoData, EventPalette palette)
{
    if (code == GasValueCode::NoData || code == 0)
        return greyNoData ? QColor(kNoDataGrey) : QColor();
    for (const ColorRange& range : kColors) {
        if (code >= range.first && code <= range.last)
            return range.mainWindowOnly && palette != EventPalette::MainWindow ? QColor() : QColor(range.color);
    }
    return {};
}

bool fix001(int code, int samplesBefore)
{
    if (code == GasValueCode::SensorFailure)
        return samplesBefore == 0;
    return std::ranges::count(kFatalFailures, code) == 0;
}

} // namespace kt410
