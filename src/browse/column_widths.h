#pragma once

#include "controls/grid.h"

#include <vector>

namespace kt410 {

/// The shares of a grid's width that its leading columns get. The other columns divide what is left.
using ColumnShares = std::vector<double>;
/// The pixels that each column needs for its texts.
using TextWidths = std::vector<int>;

/// Looks at a bounded number of rows from all over the table, so that a long one takes no longer than a short one.
TextWidths measureTexts(const Grid& grid);

/// Gives the columns their shares. One whose texts would be cut gets more, at the cost of those with room to spare.
void fitColumns(Grid& grid, const ColumnShares& shares, const TextWidths& texts);

} // namespace kt410
