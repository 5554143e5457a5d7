#pragma once

#include "controls/table.h"
#include "records/browse_datas.h"

namespace kt410 {

/// How the text of a trend differs between the page and the window.
struct SampleTextStyle {
    int gasTitles = kGasColumns;
    bool notesLunchBreak = true;
    /// Else "*****" stands for both.
    bool listsStelAndTwa = true;
};

struct SampleTextFormat {
    QChar delimiter = u'\t';
    /// The unit of a trend's sample is a field of its own.
    bool separateUnits = false;
    /// Samples taken in the vol% range are converted, where the gas has a ratio.
    bool volumeAsLel = false;
    /// A change of unit has a line of its own.
    bool listsUnitEvents = false;
    SampleTextStyle style;
};

/// A loaded log as delimited text, every line ending in CR LF; empty for a kind that has no view. `table` is the
/// log's browseTable(), from which events, sensor changes and setting changes are taken as they are shown.
QString MakeDataSample(const BrowseDatasType& log, const Table& table, const SampleTextFormat& format);

} // namespace kt410
