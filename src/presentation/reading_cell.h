#pragma once

#include "foundation/gas.h"

namespace kt410 {

/// How the readings of one gas are written.
struct GasScale {
    float fullScale = GasValueCode::NoData;
    int decimals = 0;
    QString unit;
    /// Above 0 for a gas whose unit follows the unit events of a trend.
    float ratio = 0;
};

/// Of a GasSlot, or of anything else that has its Full, Point and Unit.
template <typename Gas>
GasScale scaleOf(const Gas& gas)
{
    GasScale scale{gas.Full, gas.Point, gas.Unit};
    if constexpr (requires { gas.Ratio; })
        scale.ratio = gas.Ratio;
    return scale;
}

/// What becomes of a number outside 0 to the full scale.
enum class OutOfRange { ShowOver, ShowNumber };

/// A reading without its unit: the number, "OVER", or the text of a status.
QString readingText(float value, const GasScale& scale, OutOfRange outOfRange = OutOfRange::ShowOver);
/// A reading as the tables show it: readingText(), and after a number a blank and the unit.
QString readingCell(float value, const GasScale& scale, OutOfRange outOfRange = OutOfRange::ShowOver);
/// The same for a sample of a trend. `unitCode` is the last unit event before it, which names the unit of a gas that
/// has a ratio.
QString sampleCell(float value, const GasScale& scale, int unitCode = GasValueCode::UnitLel);

/// "PASS", "FAIL" or dashes for the stored judgement of a bump test.
QString judgeText(int judge);

} // namespace kt410
