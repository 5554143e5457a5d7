#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "link/session.h"
#include "settings_editor/option_rules.h"

namespace kt410 {

/// The calibration panel's grid: which channels take part in a span calibration, with which gas, and what they read.
class CalibrationGrid : public Grid {
    Q_OBJECT

public:
    /// It shows and edits the session's instrument.
    CalibrationGrid(AppContext context, InstrumentSession& session, QWidget* parent);

    /// Until the instrument has been read, the grid shows the default gas and cannot be edited.
    void SetCalGrid(bool instrumentRead);
    void SetCalReading(const ChannelValues& readings);
    /// The channels whose "Use" box is ticked.
    ChannelSet selection() const;

signals:
    /// The instrument's own value, not the factory value that service mode shows.
    void autoCalChanged(int channel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    float spanGas(int channel) const;
    void fitColumns();
    bool vfgCal_ValidateEdit(int channel, QString& text);

    AppContext mContext;
    InstrumentSession& mSession;
    const clsInstrument& mInstrument;
    std::shared_ptr<CellTable> mTable;
};

} // namespace kt410
