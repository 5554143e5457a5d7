#pragma once

#include "controls/table.h"
#include "records/log_record.h"

namespace kt410 {

/// A row of centred titles over data rows whose cells are made when they are asked for.
class BrowseTable : public Table {
public:
    int Rows() const final { return 1 + dataRows(); }
    int Cols() const final { return int(mColumns.size()); }
    bool ColHidden(int col) const final { return mColumns.at(col).hidden; }
    Qt::Alignment ColAlignment(int col) const final { return mColumns.at(col).alignment; }

protected:
    /// The columns are centred, but for `leftAligned`.
    explicit BrowseTable(const QStringList& titles, const QList<int>& leftAligned = {});

    /// A column for each gas channel, under the title that the record gives it.
    void addGasColumns(const LogRecord& record);
    void addHiddenColumn() { mColumns.push_back({.hidden = true}); }

    virtual int dataRows() const = 0;
    /// `index` counts the data rows from 0.
    virtual Cell dataCell(int index, int col) const = 0;

private:
    struct Column {
        QString title;
        Qt::Alignment alignment = Qt::AlignHCenter;
        bool hidden = false;
    };

    Cell makeCell(int row, int col) const final;

    std::vector<Column> mColumns;
};

} // namespace kt410
