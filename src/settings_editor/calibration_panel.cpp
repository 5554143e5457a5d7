/*
 * Runs zero and span calibrations on the connected instrument and shows the live readings
 * meanwhile. A click first commits the grid's open edit, then calibrate() claims the session,
 * stops the live readings, runs the command, reports the outcome and starts the readings again.
 * After a span, the instrument's newest calibration record is fetched, copied into the session's
 * instrument and written to the database. The buttons follow the session's state through
 * enableCommands().
 */
#include "settings_editor/calibration_panel.h"

#include "foundation/delimited.h"
#include "link/session.h"
#include "link/upload_dialog.h"
#include "platform/failure.h"
#include "settings_editor/calibration_grid.h"
#include "settings_editor/named_control.h"

namespace kt410 {
namespace {

/// A zero calibration takes every channel, whatever is selected.
constexpr char kZeroMask[] = "1111";

} // namespace

CalibrationPanel::CalibrationPanel(AppContext context, InstrumentSession& session, QWidget* parent)
    : Frame(parent, GetResString(Text::Calibration)),
      vfgCal(named<CalibrationGrid>("vfgCal", context, std::ref(session), this)), mContext(context), mSession(session)
{
    for (const auto& [command, caption] :
         {std::pair(Zero, Text::Zero), std::pair(Span, Text::Span), std::pair(Exit, Text::ExitCalibration)}) {
        cmdCal[command] = named<Button>(indexed("cmdCal", command), this, GetResString(caption));
        // The command is captured by value, since the loop variable is gone when a click arrives.
        connect(cmdCal[command], &Button::clicked, this, [this, clicked = command] { cmdCal_Click(clicked); });
    }
    connect(&session, &InstrumentSession::stateChanged, this, &CalibrationPanel::enableCommands);
    connect(&session.link(), &uclQmif::Densty, this, [this](float reading) {
        // Stored even while the panel is hidden, so that the grid and resultText() have the latest
        // value later. This signal feeds channel 0; the other entries keep their initial 0.
        mReadings[0] = reading;
        if (!isHidden())
            vfgCal->SetCalReading(mReadings);
    });
    // The signal reports changes, so the state at the start has to be applied by hand.
    enableCommands();
}

void CalibrationPanel::resizeEvent(QResizeEvent*)
{
    Move(vfgCal, 120, 240, Width(this) - 240, Height(this) * 0.7);
    const double width = Width(vfgCal);
    // For a grid 9000 wide the buttons start at 120, 3006 and 5883 and are 2790 wide, which leaves
    // gaps of about 90 between them.
    const std::array<double, CommandCount> lefts = {120, width - width * 0.666, width - width * 0.333 - 120};
    for (int i = 0; i < CommandCount; ++i)
        Move(cmdCal[i], lefts[i], Bottom(vfgCal) + 120, width * 0.31, Height(this) - Bottom(vfgCal) - 240);
}

void CalibrationPanel::cmdCal_Click(Command command)
{
    // An entry that is refused stops every command, Exit included; one that is accepted may still
    // untick a channel, so selection() must be read after this.
    if (!vfgCal->commitEdit())
        return;

    if (command == Exit) {
        emit exitRequested();
    } else if (command == Zero) {
        // This set decides which channels the result text lists; the instrument itself is sent
        // kZeroMask.
        ChannelSet enabled;
        for (int channel = 0; channel < kGasChannels; ++channel)
            enabled[channel] = mSession.instrument().GasEnabled(channel);
        calibrate(Zero, enabled);
    } else if (vfgCal->selection().any()) {
        calibrate(Span, vfgCal->selection());
    } else {
        mContext.dialogs.message(this, GetResString(Text::NoSensorSelected), GetResString(Text::NoSensorSelectedTitle),
                                 MessageIcon::Critical);
    }
}

void CalibrationPanel::calibrate(Command command, ChannelSet channels)
{
    // Held in a local until the method returns, so the session stays claimed through the storing
    // and the messages as well.
    const auto claim = mSession.claim();
    if (!claim)
        return;

    uclQmif& link = mSession.link();
    frmUpload progress(this);
    progress.showProgress(command == Zero ? ProgressMode::Zero : ProgressMode::Span);
    // From here on the method must reach its last two lines, which clear the span selection and
    // turn the live readings on again; an early return in between would leave both as they are.
    link.setRunDensty(false);
    // A zero calibration sends an empty set, so listeners do not take it for a span.
    emit spanSelectChanged(command == Span ? channels : ChannelSet());

    const bool done = command == Zero ? runZero() : runSpan(channels);
    if (!done) {
        emit mSession.AddLog(GetResString(Text::CalibrationFailed), LogColor::Red);
        emit mSession.AddLog(link.errorText(), LogColor::Red);
    }
    // Even a failed span may have left a record; but after a dropped link, another instrument may be answering.
    if (command == Span && claim.linkHeld())
        storeLatestCalibration();

    // Closed before the result is shown, so the progress window does not stay up behind the
    // message.
    progress.unload();
    if (done) {
        mContext.dialogs.message(this, resultText(command, channels), GetResString(Text::AdjustmentTitle),
                                 MessageIcon::Information);
    }
    emit spanSelectChanged({});
    link.setRunDensty(true);
}

bool CalibrationPanel::runZero()
{
    const bool done = mSession.link().ZeroCal(kZeroMask);
    if (!done)
        mSession.link().AddLog(GetResString(Text::SerialCalibrationFailed, mContext.services.clock.now()));
    return done;
}

bool CalibrationPanel::runSpan(ChannelSet channels)
{
    QString selection;
    // One digit for each channel, in channel order: of four channels, 0 and 2 selected give
    // "1010".
    for (int channel = 0; channel < kGasChannels; ++channel)
        selection += channels[channel] ? u'1' : u'0';
    mSession.link().AddLog(GetResString(Text::SerialCalibrationStart, mContext.services.clock.now()));
    return mSession.link().SpanCal(selection);
}

void CalibrationPanel::storeLatestCalibration()
{
    // Under the IDs that the instrument holds, not under edits that have not been sent.
    clsInstrument latest = mSession.confirmedInstrument();
    // Without a record there is nothing to store, and the instrument in the session stays as it
    // was.
    if (!mSession.link().GetLatestHistory(latest))
        return;
    // Copies just the calibration date and the values before and after, so other edits that wait
    // in the session's instrument survive.
    mSession.editInstrument([&](clsInstrument& instrument) {
        for (int channel = 0; channel < kGasChannels; ++channel) {
            instrument.setCalibDate(channel, latest.CalibDate(channel));
            instrument.setCalibBefore(channel, latest.CalibBefore(channel));
            instrument.setCalibAfter(channel, latest.CalibAfter(channel));
        }
    });
    try {
        // The session has the new values by now, so a failed write loses the database entry but
        // not what is shown. Catching the failure here also lets calibrate() go on to close its
        // progress window and restart the readings.
        latest.HistoryUpdate(*mContext.services.database.connection(), mContext.services.clock.now());
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::LatestCalibrationNotStored, failure.message()));
    }
}

QString CalibrationPanel::resultText(Command command, ChannelSet channels) const
{
    const uclQmif& link = mSession.link();
    const clsInstrument& instrument = mSession.instrument();
    QString text;
    for (int channel = 0; channel < kGasChannels; ++channel) {
        if (!channels[channel])
            continue;
        // The command as a whole can succeed while a single channel does not, so each listed
        // channel is judged by its own status. One that was not adjusted shows its last live
        // reading in brackets instead.
        const bool adjusted = command == Zero ? link.ZeroStatus(channel) : link.SpanStatus(channel);
        text += instrument.GasName(channel);
        text += adjusted ? "  " + GetResString(Text::AdjustmentComplete)
                         : u'(' + GasValueToString(mReadings[channel], instrument.GasPoint(channel)) + ") Failed";
        text += kLineEnd;
    }
    return text;
}

void CalibrationPanel::enableCommands()
{
    // Zero and Span also need an instrument that has been read, since they work from its channels;
    // Exit has to wait only for the session to be idle.
    const bool idle = !mSession.isBusy();
    vfgCal->setEnabled(idle);
    cmdCal[Zero]->setEnabled(idle && mSession.isRead());
    cmdCal[Span]->setEnabled(idle && mSession.isRead());
    cmdCal[Exit]->setEnabled(idle);
}

} // namespace kt410
