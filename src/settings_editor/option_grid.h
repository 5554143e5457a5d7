#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "link/session.h"

namespace kt410 {

/// The Set page's grid of alarm settings and auto-calibration values. An entry that passes goes into the instrument
/// at once.
class OptionGrid : public Grid {
    Q_OBJECT

public:
    /// It shows and edits the session's instrument.
    OptionGrid(AppContext context, InstrumentSession& session, QWidget* parent);

    /// Until the instrument has been read, the grid shows the default gas with dashes and cannot be edited.
    void fill(bool instrumentRead);
    /// Shows a value that was changed elsewhere.
    void showAutoCal(int channel);

signals:
    /// In service mode: the user has tried to switch a channel's sensor, and everything about the gas may have changed.
    void sensorSwitched();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Column { Gas, Enable, Normal, Differential, Stel, Twa, AutoCal, Channel };
    struct AlarmColumn;
    static const AlarmColumn* alarmColumn(Column column);

    bool hasServiceLayout() const;
    QString title(Column column) const;
    Cell cellOf(Column column, int channel) const;
    Cell& cellAt(Column column, int channel);
    void fitColumns();

    std::optional<CellEditor> vfgOption_BeforeEdit(int row, int col);
    bool vfgOption_ValidateEdit(Column column, int channel, QString& text);
    bool storeEntry(Column column, int channel, const QString& text);
    void CheckOptionGrid();

    void vfgOption_AfterEdit(int row, int col, bool ticked);
    void SetChangeGas(int channel, int gasNumber);
    void disableSensor(int channel);

    AppContext mContext;
    InstrumentSession& mSession;
    const clsInstrument& mInstrument;
    bool mInstrumentRead = false;
    QList<Column> mColumns;
    std::vector<int> mPositions; ///< of the channels, in the "Ch" column
    std::shared_ptr<CellTable> mTable;
};

} // namespace kt410
