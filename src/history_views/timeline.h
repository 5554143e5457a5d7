#pragma once

#include "controls/table.h"
#include "platform/database.h"

namespace kt410 {

/// Everything that happened to one instrument, a row for each occurrence in time order and a column for each kind of
/// log.
class Timeline : public Table {
public:
    enum Column {
        Number,
        Time,
        PowerEvent,
        TroubleEvent,
        IntervalTrend,
        AlarmEvent,
        AlarmTrend,
        Calibration,
        BumpTest,
        SettingEvent,
        ColumnCount
    };

    struct Entry {
        DateTime time;
        QString text;
        QColor cellColor;
        QColor rowColor; ///< of every cell but the number
        Column column = Number;
    };

    /// The titles alone.
    Timeline() = default;
    /// Reads every log of the serial number. Throws Failure.
    Timeline(Database& database, const QString& serialNo);

    int Rows() const override { return int(mEntries.size()) + 1; }
    int Cols() const override { return ColumnCount; }

    /// The titles and every row as comma-separated lines.
    QString csvText() const;

protected:
    Cell makeCell(int row, int col) const override;

private:
    std::vector<Entry> mEntries;
};

/// The serial numbers that have a log. Throws Failure.
QStringList loggedSerialNumbers(Database& database);

/// Whether a GasValueCode concerns the whole instrument rather than one gas.
bool IsBodyEvent(int code);

} // namespace kt410
