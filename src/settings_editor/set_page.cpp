/*
 * Edits the settings held by the session and sends them, or the time, to the instrument over the
 * link. DispOption() refills the page; session changes arrive in followSession(), which refills
 * when the read state has flipped and otherwise only adjusts what is enabled. writeSettings() and
 * setClock() each hand a transfer to upload(), which asks the user, runs it under a claim on the
 * session and reports the result. The calibration panel takes the place of the identity panel and
 * the buttons, so showCalibration() swaps the two.
 */
#include "settings_editor/set_page.h"

#include "link/session.h"
#include "link/upload_dialog.h"
#include "platform/files.h"
#include "settings_editor/calibration_grid.h"
#include "settings_editor/calibration_panel.h"
#include "settings_editor/detail_dialog.h"
#include "settings_editor/display_options.h"
#include "settings_editor/identity_panel.h"
#include "settings_editor/named_control.h"
#include "settings_editor/option_grid.h"

namespace kt410 {
namespace {

constexpr double kCommandHeight = 372;

struct Refusal {
    Text text;
    Text title;
};

// Returns the first obstacle found, going channel by channel and then to the count of enabled
// gases, so the user sees one message at a time. An empty result means that writeSettings() may go
// on.
std::optional<Refusal> whyNotWritable(const clsInstrument& instrument)
{
    for (int channel = 0; channel < kGasChannels; ++channel) {
        if (!CheckDummy(channel))
            return Refusal{Text::CheckAlarmPoints, Text::CheckAlarmPointsTitle};
        if (!CheckAutoCalRange(instrument, channel, instrument.AutoCalib(channel)))
            return Refusal{Text::ImproperAutoCal, Text::ImproperAutoCalTitle};
    }
    if (GasEnableCount(instrument) == 0)
        return Refusal{Text::NoSensorAvailable, Text::NoSensorAvailableTitle};
    return std::nullopt;
}

} // namespace

SetPage::SetPage(AppContext context, InstrumentSession& session, QWidget* parent)
    : Frame(parent, GetResString(Text::SetPageTitle)), mContext(context), mSession(session),
      mDisplayOptions(named<DisplayOptions>("fraOption0", context, this)),
      mIdentity(named<IdentityPanel>("fraOption1", std::ref(session), this)),
      cmdOption{named<Button>("cmdOption0", this, GetResString(Text::Update)),
                named<Button>("cmdOption1", this, GetResString(Text::DateTimeSet)),
                named<Button>("cmdOption2", this, GetResString(Text::Calibration)),
                named<Button>("cmdOption3", this, GetResString(Text::DefaultSet))},
      mCalibration(named<CalibrationPanel>("fraOption2", context, std::ref(session), this)),
      vfgOption(named<OptionGrid>("vfgOption", context, std::ref(session), this))
{
    // showCalibration() leaves DefaultSet out of its list, so this button stays hidden when the
    // panel closes.
    cmdOption[DefaultSet]->hide();
    mCalibration->hide();

    connect(cmdOption[Update], &Button::clicked, this, &SetPage::writeSettings);
    connect(cmdOption[SetClock], &Button::clicked, this, &SetPage::setClock);
    connect(cmdOption[Calibration], &Button::clicked, this, [this] { showCalibration(true); });
    connect(mCalibration, &CalibrationPanel::exitRequested, this, [this] { showCalibration(false); });
    connect(mCalibration, &CalibrationPanel::spanSelectChanged, this, &SetPage::spanSelectChanged);
    connect(mCalibration->vfgCal, &CalibrationGrid::autoCalChanged, vfgOption, &OptionGrid::showAutoCal);
    connect(mDisplayOptions->detailButton(), &Button::clicked, this, &SetPage::editDetails);
    connect(mDisplayOptions->dumpListButton(), &Button::clicked, this, &SetPage::downloadDumpList);
    connect(mDisplayOptions, &DisplayOptions::traceColorChanged, this, &SetPage::traceColorChanged);
    connect(vfgOption, &OptionGrid::sensorSwitched, this, &SetPage::DispOption);
    connect(&session, &InstrumentSession::stateChanged, this, &SetPage::followSession);
    // stateChanged reports only later changes, so the first filling is done here.
    DispOption();
}

void SetPage::DispOption()
{
    // Recorded before anything is filled, as followSession() compares it with the session: a
    // stateChanged arriving during the refill would find the two equal and not start another.
    mShowsReadInstrument = mSession.isRead();
    mSession.editInstrument([this](clsInstrument& instrument) {
        // A locked channel that is off is switched on. Without a read instrument the condition
        // fails at once and no channel is touched.
        for (int channel = 0; mShowsReadInstrument && channel < kGasChannels; ++channel) {
            if (mContext.settings.gGasLocked[channel] && !instrument.GasEnabled(channel))
                instrument.setGasEnabled(channel, true);
        }
        // So that Update always leaves the instrument with the IDs that the page shows.
        instrument.Change_StationID = instrument.Change_UserID = true;
    });

    const bool service = mContext.run.gServiceMode;
    if (service || mContext.run.gOptionServiceLayout)
        SetAutoCalValues();
    mDisplayOptions->dumpListButton()->setVisible(service);
    // isHidden() asks whether the panel itself was hidden. isVisible() would also be false while
    // the whole page is off screen, and a refill could then bring the button back over an open
    // panel.
    cmdOption[Calibration]->setVisible(service && mCalibration->isHidden());

    mIdentity->fill();
    vfgOption->fill(mShowsReadInstrument);
    mCalibration->vfgCal->SetCalGrid(mShowsReadInstrument);
    enableCommands();
}

void SetPage::resizeEvent(QResizeEvent*)
{
    // On a page 10000 wide the display options run from 120 to 3120 and the right column from 3240
    // to 9760.
    Move(mDisplayOptions, 120, 240, Width(this) * 0.3, Height(this) * 0.7);
    const double left = Right(mDisplayOptions) + 120;
    const double width = Width(this) - Right(mDisplayOptions) - 360;
    // Leaves room for a gap of 120 and the button row, so that the buttons end level with the
    // bottom of the display options.
    Move(mIdentity, left, 240, width, Height(mDisplayOptions) - kCommandHeight - 120);
    for (int i = 0; i < CommandCount; ++i)
        Move(cmdOption[i], left + (width / 4.2 + 120) * i, Bottom(mIdentity) + 120, width / 4.2, kCommandHeight);
    // The same rectangle as the identity panel and the buttons together, which is why they are
    // never meant to show at the same time as the panel.
    Move(mCalibration, left, 240, width, Height(mDisplayOptions));
    Move(vfgOption, 120, Bottom(mDisplayOptions) + 120, Width(this) - 240,
         Height(this) - Bottom(mDisplayOptions) - 360);
}

// DispOption() ends in enableCommands() too, so the enabled states are brought up to date on
// either branch.
void SetPage::followSession()
{
    if (mSession.isRead() != mShowsReadInstrument)
        DispOption();
    else
        enableCommands();
}

void SetPage::enableCommands()
{
    const bool idle = !mSession.isBusy();
    // The loop includes Update, so the stricter condition for that button has to be set after it.
    for (Button* button : cmdOption)
        button->setEnabled(idle && mSession.isConnected());
    // Before the read, the settings are those of the previous instrument, or of none.
    cmdOption[Update]->setEnabled(idle && mSession.isRead());
    mDisplayOptions->dumpListButton()->setEnabled(idle);

    // Nothing is edited while it may be on its way over the link.
    mIdentity->setEnabled(idle);
    vfgOption->setEnabled(idle);
    mDisplayOptions->detailButton()->setEnabled(idle);
}

// Decides for each channel separately: if only channel 1 holds NoData, only channel 1 takes the
// value of the default instrument, and the others keep their own.
void SetPage::SetAutoCalValues()
{
    Settings& settings = mContext.settings;
    for (int channel = 0; channel < kGasChannels; ++channel) {
        const float own = mSession.instrument().AutoCalib(channel);
        settings.gFactoryAutoCal[channel] =
            own == GasValueCode::NoData ? settings.gDefaultInstrument.AutoCalib(channel) : own;
    }
}

void SetPage::writeSettings()
{
    // Comes before the checks, so that they and the write see the committed edit. A false result
    // ends the command with no message from here.
    if (!vfgOption->commitEdit())
        return;
    if (const auto refusal = whyNotWritable(mSession.instrument())) {
        mContext.dialogs.message(this, GetResString(refusal->text), GetResString(refusal->title),
                                 MessageIcon::Critical);
        return;
    }
    upload([this] { return mSession.writeInstrument(); });
}

void SetPage::setClock()
{
    upload([this] {
        const Clock& clock = mContext.services.clock;
        // The clock goes in as a function, so the time is read when the link asks for it. A time
        // taken at the click would be late by as long as the question stayed open.
        const bool set = mSession.link().SetDateTime([&clock] { return clock.now(); });
        // After a failure the session keeps the offset it had.
        if (set)
            mSession.editInstrument([](clsInstrument& instrument) { instrument.SysDateOffset = 0; });
        return set;
    });
}

// Runs the transfer at most once, and not at all if the claim is refused, the user declines or the
// link has dropped since the claim. The claim lasts until the method returns, so it also covers
// the closing messages.
void SetPage::upload(const std::function<bool()>& transfer)
{
    // Held from before the question, so that no download replaces the settings that the user is confirming.
    const auto claim = mSession.claim();
    if (!claim || !mContext.dialogs.askYesNo(this, GetResString(Text::ConfirmUpdate), GetResString(Text::UpdateTitle)))
        return;

    frmUpload progress(this);
    progress.showProgress(ProgressMode::Upload);
    progress.lblUpload->setText(GetResString(Text::NowUploading));
    progress.setWindowTitle(GetResString(Text::ProgressTitleUpload));
    uclQmif& link = mSession.link();
    link.AddLog(GetResString(Text::SerialUploadSequenceStart, mContext.services.clock.now()));
    emit mSession.AddLog(GetResString(Text::InfoUploadStart), LogColor::Green);

    // The instrument may have been swapped while the question was open.
    const bool sameInstrument = claim.linkHeld();
    const bool done = sameInstrument && transfer();
    // Reached on success and failure alike, so the progress window is gone before a result is
    // shown.
    progress.unload();

    // There are three outcomes: success, a failure logged in red, and a transfer that returned
    // false with NothingFlagged, which ends without a message from here. After a lost link the
    // transfer never ran, so LinkLost is logged instead of the link's own error text.
    if (done) {
        emit mSession.AddLog(GetResString(Text::InfoUploadComplete), LogColor::Green);
        mContext.dialogs.message(this, GetResString(Text::UploadComplete), GetResString(Text::UploadCompleteTitle),
                                 MessageIcon::Information);
    } else if (!sameInstrument || link.error() != LinkError::NothingFlagged) {
        emit mSession.AddLog(GetResString(Text::SettingsUploadFailed), LogColor::Red);
        emit mSession.AddLog(sameInstrument ? link.errorText() : GetResString(Text::LinkLost), LogColor::Red);
    }
}

void SetPage::showCalibration(bool open)
{
    // Filled on each opening, so the grid starts from the session's present state.
    if (open)
        mCalibration->vfgCal->SetCalGrid(mSession.isRead());
    mIdentity->setVisible(!open);
    for (const Command command : {Update, SetClock, Calibration})
        cmdOption[command]->setVisible(!open);
    mCalibration->setVisible(open);
    // downloadDumpList() tests RunDensty() and refuses with the busy message while it is set.
    mSession.link().setRunDensty(open);
    emit menuLockChanged(open);
}

void SetPage::editDetails()
{
    // An automatic download may read another instrument while the dialog is open, so the dialog edits a copy, and
    // the edits go only into the instrument that it was opened for.
    const auto instrumentAtHand = [this] { return std::pair(mSession.link().connectionNumber(), mSession.isRead()); };
    // If (3, true) has become (4, true), the connection is a new one; if (3, false) has become (3,
    // true), an instrument was read meanwhile. Either way the edits are dropped with an error.
    const auto openedFor = instrumentAtHand();
    clsInstrument edited = mSession.instrument();
    // Cleared on the copy alone, so that flags set from here on come from the dialog.
    edited.ClearChangeFlags();
    if (frmFsDialog(mContext, edited, this).exec() == QDialog::Accepted) {
        if (instrumentAtHand() == openedFor)
            mSession.editInstrument([&](clsInstrument& instrument) { CopyInstrument(instrument, edited); });
        else
            mContext.dialogs.error(this, GetResString(Text::DetailsForAnotherInstrument));
    }
    // Needed after a cancel as well, since the session may have changed meanwhile. It also sets
    // the two ID change flags again, whatever the copy brought.
    DispOption();
}

void SetPage::downloadDumpList()
{
    // Held to the end of the method, so it covers both the question and the download.
    const auto claim = mSession.claim();
    if (!claim || mSession.link().RunDensty()) {
        mContext.dialogs.message(this, GetResString(Text::LinkBusy), GetResString(Text::LinkBusyTitle),
                                 MessageIcon::Information);
        return;
    }
    if (!mContext.dialogs.askYesNo(this, "FRAM Dump List Download\r\nReady?", "DumpList"))
        return;

    frmUpload progress(this, &mSession.link());
    progress.showDumpList();
    mSession.DownloadDumpList(joinPath(mContext.run.gProgramFolder, kDumpListFileName));
}

} // namespace kt410
