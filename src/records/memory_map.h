#pragma once

// Where the instrument keeps its logs; see docs/memory-image.md.

namespace kt410 {

/// A run of equal slots in the memory image.
struct ImageArea {
    int first = 0;
    int last = -1;
    int step = 1;

    constexpr int slotCount() const { return (last + 1 - first) / step; }
    constexpr int address(int slot) const { return first + slot * step; }
};

inline constexpr ImageArea kPowerArea{.first = 0x0E000, .last = 0x0FFFF, .step = 32};
inline constexpr ImageArea kTroubleArea{.first = 0x10000, .last = 0x17FFF, .step = 128};
inline constexpr ImageArea kSnapShotArea{.first = 0x18000, .last = 0x1FFFF, .step = 128};

// These lie beyond what a download copies.
inline constexpr ImageArea kAlarmEventArea{.first = 0x50000, .last = 0x5FFFF, .step = 256};
inline constexpr ImageArea kHistoryArea{.first = 0x70000, .last = 0x7FFFF, .step = 256};
inline constexpr ImageArea kSettingArea{.first = 0x80000, .last = 0x8FFFF, .step = 256};

/// The instrument has no memory for trends.
inline constexpr ImageArea kNoArea;

inline constexpr unsigned kBlockMarker = 0xEEEE;
inline constexpr unsigned kBlankMarker = 0xFFFF;
inline constexpr unsigned kEndOfItems = 0xFF;
/// The bytes between a block's header and its items.
inline constexpr int kHeaderGap = 2;

} // namespace kt410
