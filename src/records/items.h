#pragma once

#include "platform/failure.h"

#include <algorithm>
#include <vector>

// Checked access to the items of a record.

namespace kt410 {

inline void checkIndex(int index, size_t count)
{
    if (size_t(index) >= count)
        throw Failure(QString("index %1 lies outside the %2 entries held").arg(index).arg(count));
}

template <typename Item>
Item itemOrDefault(const std::vector<Item>& items, int index)
{
    return size_t(index) < items.size() ? items[index] : Item();
}

/// Never adds any: an item made of nothing would be stored as an event that did not happen.
template <typename Item>
void keepFirst(std::vector<Item>& items, int count)
{
    items.resize(std::clamp(count, 0, int(items.size())));
}

} // namespace kt410
