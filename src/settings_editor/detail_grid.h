#pragma once

#include "controls/grid.h"
#include "foundation/instrument.h"

#include <QSet>

namespace kt410 {

/// The grid of the calibration-limit, auto-zero and flow settings. No control reaches it: Detail Settings keeps it
/// hidden. Tests show it.
class DetailGrid : public Grid {
public:
    explicit DetailGrid(QWidget* parent);

    void SetDatasGrid(const clsInstrument& instrument);
    /// Stores the settings that the user has edited, and no others: a cell cannot show every value that an instrument
    /// may hold.
    void GetDatasGrid(clsInstrument& instrument) const;

private:
    void AddDataRow(int row, const QString& caption, int value, const QStringList& choices);
    CellEditor editorOf(int row);

    std::shared_ptr<CellTable> mTable;
    QSet<int> mEditedRows;
};

} // namespace kt410
