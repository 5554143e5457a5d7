/*
 * Keeps the rules of the settings rows in two tables, one of numbers with their ranges and one of
 * lists with their texts. CheckNumberRow and isDetailEntry look a row up in the first,
 * GetSettingValue in the second, and a row that is missing there gets a fixed answer instead of an
 * error. The last two functions turn trend intervals into codes and back.
 */
#include "settings_editor/detail_rules.h"

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/texts.h"

#include <algorithm>
#include <cmath>

namespace kt410 {
namespace {

struct NumberRow {
    int row;
    int lowest;
    int highest;
    bool digitKeysOnly;
};

constexpr NumberRow kNumberRows[] = {
    {DetailRow::CalLimit, 1, 365, true},
    {9, 0, 60, true},
    {DetailRow::FlowLevel, 0, 0xFFFF, false},
};

const NumberRow* numberRow(int row)
{
    const auto* found = std::ranges::find(kNumberRows, row, &NumberRow::row);
    return found == std::end(kNumberRows) ? nullptr : found;
}

/// A text's code is its place in `texts`, and `otherwise` when it has none.
struct ListRows {
    QList<int> rows;
    QStringList texts;
    int otherwise;
};

QList<ListRows> listRows()
{
    // The order of the texts fixes the codes: in row 12, "60" gives 2, while "50" is not listed
    // and gives 0. Where OFF stands alone, OFF is 0 and anything else is 1.
    return {
        {{1}, {GetResString(Text::AlarmAutoReset)}, 1},
        {{2, DetailRow::DispCalLimit, 8, 10, 11, 15, 16, 18, 19, 20, DetailRow::AutoZero, 22}, {"OFF"}, 1},
        {{DetailRow::CalCheck}, {GetResString(Text::CalLimitConfirmToUse), GetResString(Text::CalLimitCannotUse)}, 2},
        {{6}, {"AUTO", "LEL", "VOL"}, 1},
        {{7}, {"H-L"}, 1},
        {{12}, {"30", "45", "60", "90"}, 0},
        {{13}, {"10", "20", "30", "40", "50"}, 0},
        {{14}, {"90", "120"}, 0},
        {{17}, {"30", "45", "60"}, 0},
    };
}

} // namespace

bool CheckNumberRow(int row, const QString& text)
{
    const NumberRow* rule = numberRow(row);
    return !rule || !rule->digitKeysOnly || IsAllDigits(text);
}

bool isDetailEntry(int row, const QString& text)
{
    const NumberRow* rule = numberRow(row);
    if (!rule)
        return !trimBlanks(text).isEmpty();
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    // toInt alone would let a sign through, as in "+30", so the characters are tested as well. A
    // number too large for an int already fails as no number.
    return isNumber && IsAllDigits(text) && value >= rule->lowest && value <= rule->highest;
}

int GetSettingValue(int row, const QString& text)
{
    // A row of numbers takes the text as a whole number, so "045" and "45.2" are 45.
    const auto matches = [wanted = trimBlanks(text).toUpper(), typed = ParseSingle(text)](const QString& item) {
        bool isNumber = false;
        const int number = item.toInt(&isNumber);
        // By default nearbyint takes a half to the even neighbour: 44.5 counts as 44, but 45.5 as
        // 46.
        return isNumber ? typed && std::nearbyint(*typed) == number : item.toUpper() == wanted;
    };
    for (const ListRows& list : listRows()) {
        if (list.rows.contains(row)) {
            const auto found = std::ranges::find_if(list.texts, matches);
            return found == list.texts.end() ? list.otherwise : int(found - list.texts.begin());
        }
    }
    return -1;
}

int SecToIndex(int seconds)
{
    const int* found = std::ranges::find(kTrendIntervals, seconds);
    return found == std::end(kTrendIntervals) ? 0 : int(found - kTrendIntervals);
}

int IndexToSec(int index)
{
    // The cast turns a negative index into a huge one, so a single comparison covers both ends: -1
    // and 7 both give 10 seconds.
    return kTrendIntervals[size_t(index) < std::size(kTrendIntervals) ? index : 0];
}

} // namespace kt410
