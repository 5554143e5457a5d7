#pragma once

#include "controls/context.h"
#include "controls/widgets.h"
#include "settings_editor/option_rules.h"

namespace kt410 {

class CalibrationPanel;
class DisplayOptions;
class IdentityPanel;
class InstrumentSession;
class OptionGrid;

/// The Set page: edits the current instrument's settings, writes them to it and sets its clock.
class SetPage : public Frame {
    Q_OBJECT

public:
    SetPage(AppContext context, InstrumentSession& session, QWidget* parent = nullptr);

    /// Fills the page from the current instrument. The page does so by itself when an instrument has been read, and
    /// when it is gone.
    void DispOption();

signals:
    /// While the calibration panel is open.
    void menuLockChanged(bool locked);
    /// `series` counts from 0, and may be one that the graph does not have.
    void traceColorChanged(int series, const QColor& color);
    /// The channels of the span calibration that is running; none when it has ended.
    void spanSelectChanged(kt410::ChannelSet channels);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Command { Update, SetClock, Calibration, DefaultSet, CommandCount };

    void followSession();
    void enableCommands();
    void SetAutoCalValues();

    void writeSettings();
    void setClock();
    void upload(const std::function<bool()>& transfer);
    void showCalibration(bool open);
    void editDetails();
    void downloadDumpList();

    AppContext mContext;
    InstrumentSession& mSession;
    bool mShowsReadInstrument = false;
    DisplayOptions* mDisplayOptions;
    IdentityPanel* mIdentity;
    std::array<Button*, CommandCount> cmdOption;
    CalibrationPanel* mCalibration;
    OptionGrid* vfgOption;
};

} // namespace kt410
