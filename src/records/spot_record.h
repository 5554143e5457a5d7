#pragma once

#include "records/log_record.h"

namespace kt410 {

/// One snapshot or leak check, with the scale that the instrument had at that moment.
struct SpotRow {
    DateTime Dates = kNoDate;
    QString UserID;
    QString StationID;
    QString Mode; ///< of a leak check: "2" to "5"

    QString Name;
    float Full = GasValueCode::NoData;
    float Desit = GasValueCode::NoData;
    int Point = GasValueCode::NoData;
    QString Unit;
    float value = GasValueCode::NoData; ///< a reading or a GasValueCode
    int status = GasValueCode::NoData;  ///< alarm bits (see AlarmBitsToValue), or a leak check's bar level

    /// CH4(100%LEL), or kNoGasTitle.
    QString title() const { return GasRangeText(Name, Unit, Full, Point); }
};

/// Each snapshot and each leak check is a log of its own, but they are shown by the month: reloading one gives all
/// of its kind with the same IDs and folder, oldest first.
class SpotRecord : public LogRecord {
public:
    const std::vector<SpotRow>& rows() const { return mRows; }
    /// Throws Failure for a row that is not held, as everything does that takes one.
    const SpotRow& row(int index) const;

    DateTime GasDate(int index) const { return row(index).Dates; }
    QString UserID(int index) const { return row(index).UserID; }
    QString StationID(int index) const { return row(index).StationID; }

protected:
    using LogRecord::LogRecord;

    /// The row for channel 0, zeros and empty texts for channel 1. Throws Failure for any other.
    const SpotRow& cell(int index, int channel) const;
    void clearItems() override { mRows.clear(); }
    /// `from` has the table, as "item", and the conditions.
    void loadRows(Database& database, const QString& from, const SqlValues& values, const QString& modeColumn);

    std::vector<SpotRow> mRows;
};

} // namespace kt410
