#pragma once

#include <QStringList>

// The rules of the detail settings, which are known by their row in the settings grid.

namespace kt410 {

namespace DetailRow {
inline constexpr int CalLimit = 3;
inline constexpr int DispCalLimit = 4;
inline constexpr int CalCheck = 5;
inline constexpr int AutoZero = 21;
inline constexpr int FlowLevel = 23;
inline constexpr int Count = 24;
} // namespace DetailRow

/// Whether the text may be typed into the row: some rows take digits only.
bool CheckNumberRow(int row, const QString& text);
/// Whether the text is a finished entry for the row.
bool isDetailEntry(int row, const QString& text);
/// The code of a list row's text, whatever its case; -1 for a row that is no list.
int GetSettingValue(int row, const QString& text);

/// The trend intervals in seconds, in the order of their codes.
inline constexpr int kTrendIntervals[] = {10, 20, 30, 60, 180, 300, 600};
/// An unknown interval or code counts as the first.
int SecToIndex(int seconds);
int IndexToSec(int index);

} // namespace kt410
