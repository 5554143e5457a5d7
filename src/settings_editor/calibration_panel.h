#pragma once

#include "controls/context.h"
#include "controls/widgets.h"
#include "settings_editor/option_rules.h"

namespace kt410 {

class CalibrationGrid;
class InstrumentSession;

/// Live readings, and zero and span calibration. No control reaches it: only service mode, which no switch turns on,
/// shows its button. Tests open it in service mode.
class CalibrationPanel : public Frame {
    Q_OBJECT

public:
    CalibrationPanel(AppContext context, InstrumentSession& session, QWidget* parent);

    CalibrationGrid* const vfgCal;

signals:
    void exitRequested();
    /// The channels of the span calibration that is running; none when it has ended.
    void spanSelectChanged(kt410::ChannelSet channels);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Command { Zero, Span, Exit, CommandCount };

    void cmdCal_Click(Command command);
    void calibrate(Command command, ChannelSet channels);
    bool runZero();
    bool runSpan(ChannelSet channels);
    void storeLatestCalibration();
    QString resultText(Command command, ChannelSet channels) const;
    void enableCommands();

    AppContext mContext;
    InstrumentSession& mSession;
    ChannelValues mReadings = {};
    std::array<Button*, CommandCount> cmdCal;
};

} // namespace kt410
