#include "presentation/reading_cell.h"

#include "foundation/numbers.h"
#include "records/history/history.h"

namespace kt410 {
namespace {

QString withSuffixIfNumber(const QString& text, const QString& suffix)
{
    return ParseSingle(text) ? text + suffix : text;
}

} // namespace

QString readingText(float value, const GasScale& scale, OutOfRange outOfRange)
{
    // The rounded text is what is tested, so that a reading that is shown as the full scale is not over it.
    const QString text = GasValueToString(value, scale.decimals);
    return outOfRange == OutOfRange::ShowOver ? GasValueOrOver(text, scale.fullScale) : text;
}

QString readingCell(float value, const GasScale& scale, OutOfRange outOfRange)
{
    return withSuffixIfNumber(readingText(value, scale, outOfRange), u' ' + scale.unit);
}

QString sampleCell(float value, const GasScale& scale, int unitCode)
{
    return withSuffixIfNumber(readingText(value, scale),
                              GasUnitString(unitCode, scale.ratio, value, scale.fullScale, {}, scale.unit));
}

QString judgeText(int judge)
{
    switch (judge) {
    case BumpJudge::Fail: return "FAIL";
    case BumpJudge::Pass: return "PASS";
    default: return kNoValueText;
    }
}

} // namespace kt410
