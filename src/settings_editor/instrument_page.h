#pragma once

#include "controls/context.h"
#include "controls/grid.h"
#include "controls/widgets.h"
#include "foundation/log_kind.h"
#include "foundation/shown.h"
#include "settings_editor/option_rules.h"

namespace kt410 {

class InstrumentSession;

/// The Instrument Information page. It only displays: the current instrument, or the one that a stored log came from.
class InstrumentPage : public Frame {
    Q_OBJECT

public:
    InstrumentPage(AppContext context, InstrumentSession& session, QWidget* parent = nullptr);

    /// Shows the current instrument, and follows it from then on.
    void DispInstrument();
    /// Shows the IDs and the gas of a stored log, if it is still the one listed. False, after telling the user, when
    /// there is none to show; a log listed from a file replaced since is left to logRefused().
    bool showLogInstrument(const LogRef& log);
    /// The channels of the span calibration that is running. One without a fresh calibration is drawn as failed.
    void setSpanSelect(ChannelSet channels) { mSpanSelect = channels; }

signals:
    /// The log asked for is no longer in the file as it was listed (which has been told), or was listed from a file
    /// that has been replaced since (which has not).
    void logRefused(bool replaced);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Mode { NotConnected, Connected, Sample };

    void display(const clsInstrument& instrument, Mode mode);
    CellTable calibrationTable(const clsInstrument& instrument) const;
    void writeCalibrationRow(CellTable& table, const clsInstrument& instrument, int channel) const;
    CellTable alarmTable(const clsInstrument& instrument) const;
    void fitColumns();

    AppContext mContext;
    InstrumentSession& mSession;
    Mode mMode = Mode::NotConnected;
    /// Of the log whose instrument is shown: dropped, and that told, once its file has been changed.
    LogDatabase::Shown mShown;
    ChannelSet mSpanSelect;
    Frame* fraInst;
    QWidget* fraInstCeneter;
    std::array<Label*, 10> lblInst;
    Grid* vfgInst;
    Grid* vfgInstSensor;
};

} // namespace kt410
