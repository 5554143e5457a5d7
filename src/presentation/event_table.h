#pragma once

#include "controls/table.h"
#include "foundation/log_kind.h"
#include "platform/database.h"

namespace kt410 {

/// Which columns a table of events has. The kind's own follow the date.
enum class EventLayout {
    Preview,  ///< the date first
    Numbered, ///< a running number before the date
    Printed,  ///< numbered, and an alarm event without its channel
};

/// The rows of an alarm, trouble or power event log or of a sensor change history, under a centred title row. Setting
/// changes are listed by their dates alone.
class EventTable : public Table {
public:
    /// `items` are rows of the kind's item table, in the order in which they are shown. Throws Failure when they lack
    /// a column.
    EventTable(LogKind kind, const std::vector<Row>& items, EventLayout layout);
    /// All events of a stored log, newest first. Throws Failure.
    EventTable(Database& database, LogKind kind, qint64 seqNo, EventLayout layout = EventLayout::Numbered);

    int Rows() const override { return 1 + int(mEvents.size()); }
    int Cols() const override { return int(mColumns.size()); }
    Qt::Alignment ColAlignment(int col) const override { return mColumns.at(col).alignment; }

    int dateCol() const { return mDateCol; }
    /// What that column shows in a data row.
    std::optional<DateTime> date(int row) const { return mEvents.at(row - 1).date; }

protected:
    Cell makeCell(int row, int col) const override;

private:
    struct Column {
        QString title;
        Qt::Alignment alignment;
    };
    struct Event {
        std::optional<DateTime> date;
        QStringList details;
    };

    int mDateCol;
    std::vector<Column> mColumns;
    std::vector<Event> mEvents;
};

/// "General Date", or nothing for a column without a date.
QString dateCell(std::optional<DateTime> date);

} // namespace kt410
