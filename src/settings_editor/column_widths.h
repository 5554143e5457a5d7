#pragma once

#include "controls/grid.h"

#include <span>

namespace kt410 {

/// In twips: what the column's texts need, the merged title row aside.
inline double neededWidth(Grid* grid, int col)
{
    const double width = grid->ColWidth(col);
    grid->AutoSize(col, col);
    const double needed = grid->ColWidth(col);
    grid->setColWidth(col, width);
    return needed;
}

/// Shares `room` among the columns in proportion to their weights, except that a column whose texts need more than
/// its part gets what they need, from the parts of the others.
inline void shareWidth(Grid* grid, std::span<const int> cols, std::span<const double> weights, double room)
{
    std::vector<double> needs;
    for (const int col : cols)
        needs.push_back(neededWidth(grid, col));
    std::vector<bool> wide(cols.size(), false);
    double perWeight = 0;
    for (bool grew = true; grew;) {
        double rest = room;
        double sharing = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            rest -= wide[i] ? needs[i] : 0;
            sharing += wide[i] ? 0 : weights[i];
        }
        perWeight = sharing > 0 ? rest / sharing : 0;
        grew = false;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (!wide[i] && needs[i] > weights[i] * perWeight)
                wide[i] = grew = true;
        }
    }
    for (size_t i = 0; i < cols.size(); ++i)
        grid->setColWidth(cols[i], wide[i] ? needs[i] : weights[i] * perWeight);
}

/// The same, in equal parts.
inline void shareWidth(Grid* grid, std::span<const int> cols, double room)
{
    const std::vector<double> equal(cols.size(), 1);
    shareWidth(grid, cols, equal, room);
}

} // namespace kt410
