/*
 * Lays out the download page, shows the state of the link and the session on it, and passes the
 * user's commands on as signals. The constructor makes the boxes first, because the make...()
 * methods put their controls into them, then connects the signals and fills the page. From then on
 * stateChanged leads to showState(), which works out the connection lamp, the IDs, the ticks and
 * the enabled buttons afresh from the session and the settings. The progress window and the
 * hourglass are offered to whoever carries out the commands.
 */
#include "shell/download_page.h"

#include "controls/twips.h"
#include "foundation/text_helpers.h"

namespace kt410 {
namespace {

// Returns the control, so that it can be created, named and stored in one expression. "cmdDown"
// with index 3 becomes cmdDown3; without an index the name stays as given.
template <typename Control>
Control* named(Control* control, const char* name, std::optional<int> index = {})
{
    control->setObjectName(name + (index ? QString::number(*index) : QString()));
    return control;
}

struct CommandButton {
    Text caption;
    bool needsInformation; ///< the instrument information must have been read on this connection
};

// The position in this table is both the DownloadCommand value that a click emits and the row of
// the button, so the entries must keep the order of that enum.
constexpr CommandButton kCommands[] = {
    {Text::CompleteDownload, false},  {Text::DownloadInstrumentInfo, false},
    {Text::DownloadLoggerData, true}, {Text::ClearLoggerData, true},
    {Text::PowerOff, false},          {Text::GetAndSaveInstrumentInfo, true},
};

struct AutomaticChoice {
    Text caption;
    // A pointer to the member, so that showState() and chkAutoLoad_Click() can handle the three
    // flags with the same code.
    bool Settings::*setting;
    Text question; ///< before it is switched on
    Text title;
};

// The instrument's identity, in twips: captions, and their values beside them unless the font needs more room.
constexpr double kValueLeft = 2400;
constexpr double kValueWidth = 2655;
// The suffix field spans captions and values: 2400 + 2655 = 5055.
constexpr double kSuffixWidth = kValueLeft + kValueWidth;

// Indexed by Choice, so the order must match that enum.
constexpr AutomaticChoice kChoices[] = {
    {Text::AutomaticDownload, &Settings::gAutoLoadMode, Text::ConfirmAutoLoadOn, Text::AutoLoadOnTitle},
    {Text::AutomaticDataRemoval, &Settings::gAutoDataRemoval, Text::ConfirmAutoRemoval, Text::AutoRemovalTitle},
    {Text::AutomaticTermination, &Settings::gAutoTerminate, Text::ConfirmAutoTermination, Text::AutomaticTermination},
};

} // namespace

DownloadPage::DownloadPage(AppContext context, InstrumentSession& session, QWidget* parent)
    : Frame(parent, GetResString(Text::MenuDownload)), mContext(context), mSession(session),
      mProgress(new frmUpload(this, &session.link()))
{
    const Text captions[] = {Text::Status, Text::AutomaticMode, Text::DownloadCommands, Text::Instrument};
    for (const Box box : {StatusBox, AutomaticBox, CommandBox, InstrumentBox})
        fraDown[box] = named(new Frame(this, GetResString(captions[box])), "fraDown", box);
    makeStatusBox();
    lblTitle = named(new Label(this, GetResString(Text::DownloadState)), "lblTitle", 0);
    rtbLog = named(new CommunicationLog(this), "rtbLog");
    makeInstrumentBox();
    makeAutomaticBox();
    makeCommandBox();
    listenToLink();
    DispStatus();
}

void DownloadPage::makeStatusBox()
{
    const QString captions[] = {GetResString(Text::SerialPort), GetResString(Text::Connect), "Cal.Unit", "Cal.Gas"};
    // The lblStatus numbers in between belong to makeInstrumentBox(), which uses 2 to 4 for the
    // captions of the IDs and 5 to 7 for their values.
    const int labelIndexes[] = {0, 1, 8, 9};
    for (int lamp = 0; lamp < LampCount; ++lamp) {
        shpStatus[lamp] = named(new Lamp(fraDown[StatusBox]), "shpStatus", lamp);
        mLampLabels[lamp] = named(new Label(fraDown[StatusBox], captions[lamp]), "lblStatus", labelIndexes[lamp]);
        // This instrument has no calibration unit.
        shpStatus[lamp]->setHidden(lamp >= CalUnitLamp);
        mLampLabels[lamp]->setHidden(lamp >= CalUnitLamp);
    }
    // Green until portOpenChanged or an infrared error says otherwise.
    shpStatus[PortLamp]->setColors(kLampGreen);
}

void DownloadPage::makeInstrumentBox()
{
    // The rows have a widget of their own, so that arrangeLeftColumn() can centre them as one
    // block.
    fraDown3Ceneter = named(new QWidget(fraDown[InstrumentBox]), "fraDown3Ceneter");
    const Text titles[] = {Text::DownloadSerialNo, Text::DownloadStationId, Text::DownloadUserId};
    for (int row = 0; row < kIdCount; ++row) {
        // The rows start at 180, 420 and 660, and the last ends at 900, within the 975 that
        // arrangeLeftColumn() gives the block.
        const double top = 180 + 240 * row;
        Move(named(new Label(fraDown3Ceneter, GetResString(titles[row])), "lblStatus", 2 + row), 0, top, 2340, 240);
        mIdValues[row] = named(new Label(fraDown3Ceneter), "lblStatus", 5 + row);
        Move(mIdValues[row], kValueLeft, top, kValueWidth, 240);
    }

    picOptionToOrvin = named(new QWidget(fraDown[InstrumentBox]), "picOptionToOrvin");
    picOptionToOrvin->setVisible(mContext.run.gServiceMode);
    Move(named(new Label(picOptionToOrvin, GetResString(Text::FileNameSuffix)), "lblStatus", 11), 0, 45, kSuffixWidth,
         240);
    txtSuffix = named(new QLineEdit(picOptionToOrvin), "txtSuffix");
    Move(txtSuffix, 0, 300, kSuffixWidth, 315);
    // textEdited is not emitted by setText(), so DispStatus() can fill the field without writing
    // back to the settings.
    connect(txtSuffix, &QLineEdit::textEdited, this,
            [this](const QString& text) { mContext.settings.gFactoryRecordSuffix = text; });
}

void DownloadPage::makeAutomaticBox()
{
    for (const Choice choice : {AutoDownload, AutoRemoval, AutoTermination}) {
        auto* box = new QCheckBox(GetResString(kChoices[choice].caption), fraDown[AutomaticBox]);
        chkAutoLoad[choice] = named(box, "chkAutoLoad", choice);
        // clicked is not emitted by setChecked(), so showState() can set the ticks without asking
        // the user anything. With toggled, each refresh that changed a tick would open a question.
        connect(box, &QCheckBox::clicked, this, [this, choice] { chkAutoLoad_Click(choice); });
    }
    chkAutoLoad[AutoTermination]->setVisible(mContext.run.gDumpListMode);
}

void DownloadPage::makeCommandBox()
{
    for (int index = 0; index < kCommandCount; ++index) {
        cmdDown[index] =
            named(new Button(fraDown[CommandBox], GetResString(kCommands[index].caption)), "cmdDown", index);
        connect(cmdDown[index], &Button::clicked, this, [this, index] { emit commandChosen(DownloadCommand(index)); });
    }
    cmdDown[int(DownloadCommand::GetAndSaveInfo)]->hide();

    cmdInportDat = named(new Button(fraDown[CommandBox], "LOCAL BIN.DAT IMPORT"), "cmdInportDat");
    cmdInportDat->setVisible(mContext.run.gDebugMode);
    connect(cmdInportDat, &Button::clicked, this, &DownloadPage::importChosen);
}

void DownloadPage::listenToLink()
{
    const uclQmif* link = &mSession.link();
    connect(&mSession, &InstrumentSession::stateChanged, this, &DownloadPage::showState);
    connect(&mSession, &InstrumentSession::AddLog, this,
            [this](const QString& text, LogColor color) { rtbLog->AddLog(text, QRgb(color)); });

    // These go out through the session's AddLog signal and not straight to rtbLog, so they take
    // the same route as the session's own lines and reach any other receiver of that signal.
    for (const auto message : {&uclQmif::InstMessage, &uclQmif::InterMessage, &uclQmif::AlarmMessage})
        connect(link, message, this, [this](const QString& text) { mSession.AddLog(text, LogColor::DarkBlue); });
    connect(link, &uclQmif::ConnectRetry, this,
            [this](int count) { mSession.AddLog(GetResString(Text::ConnectRetry, count), LogColor::Green); });
    // A port whose device has gone stays red when the connection ends with it.
    connect(link, &uclQmif::connectedChanged, this, [this, link] {
        if (link->PortOpen())
            shpStatus[PortLamp]->setColors(kLampGreen);
    });
    connect(link, &uclQmif::portOpenChanged, this, [this, link] { showPortOpen(link->PortOpen()); });
    connect(link, &uclQmif::IrDAError, this, &DownloadPage::uclQM5103_IrDAError);
}

void DownloadPage::DispStatus()
{
    showState();
    // Set here and not in showState(), because a state change while the user types would move the
    // text cursor to the end.
    txtSuffix->setText(mContext.settings.gFactoryRecordSuffix);
}

void DownloadPage::showPortOpen(bool open)
{
    shpStatus[PortLamp]->setColors(open ? kLampGreen : kLampRed);
}

void DownloadPage::showState()
{
    const Settings& settings = mContext.settings;
    const bool idle = !mSession.isBusy();

    shpStatus[ConnectLamp]->setColors(mSession.isConnected() ? kLampGreen : kLampGrey);

    // These are the IDs that the logs will be stored under, so edits that have not been sent do not show.
    const clsInstrument& instrument = mSession.confirmedInstrument();
    const QString ids[] = {instrument.SerialNo(), instrument.StationID(), instrument.UserID()};
    // Blank until the instrument has been read on this connection, so that no earlier IDs stay on
    // show.
    for (int row = 0; row < kIdCount; ++row)
        mIdValues[row]->setText(mSession.isRead() ? ids[row] : QString());

    for (const Choice choice : {AutoDownload, AutoRemoval, AutoTermination}) {
        chkAutoLoad[choice]->setChecked(settings.*kChoices[choice].setting);
        // Removal and termination depend on automatic download: while that is off, only its own
        // box can be clicked.
        chkAutoLoad[choice]->setEnabled(idle && (choice == AutoDownload || settings.gAutoLoadMode));
    }
    for (int index = 0; index < kCommandCount; ++index) {
        // Connected but not yet read, the complete download, the instrument information and power
        // off are possible; loading and clearing the logger data are not. In automatic mode all
        // the commands are disabled, whatever this yields.
        const bool possible = kCommands[index].needsInformation ? mSession.isRead() : mSession.isConnected();
        cmdDown[index]->setEnabled(idle && possible && !settings.gAutoLoadMode);
    }
    // The import asks for neither a connection nor a read instrument.
    cmdInportDat->setEnabled(idle);
}

void DownloadPage::chkAutoLoad_Click(Choice choice)
{
    Settings& settings = mContext.settings;
    const AutomaticChoice& entry = kChoices[choice];
    // Qt has already flipped the box when clicked arrives, so this is the state the user wants,
    // while the setting still holds the old one.
    const bool ticked = chkAutoLoad[choice]->isChecked();
    // No run starts under a choice that the user is about to take back. The boxes follow when the claim ends.
    const auto claim = mSession.claim();
    // Switching on always asks, and a No stores false. Removal and termination go off without a
    // question. Switching automatic download off asks first and then clears all three, since the
    // other two boxes cannot be clicked without it; a No leaves all three as they were.
    if (ticked)
        settings.*entry.setting = confirm(entry.question, entry.title);
    else if (choice != AutoDownload)
        settings.*entry.setting = false;
    else if (confirm(Text::ConfirmAutoLoadOff, Text::AutoLoadOffTitle))
        settings.gAutoLoadMode = settings.gAutoDataRemoval = settings.gAutoTerminate = false;
}

void DownloadPage::uclQM5103_IrDAError(int code)
{
    // Other codes leave no trace on the page from here.
    if (code != IrDAErrorCode::AddressInUse && code != IrDAErrorCode::TimedOut)
        return;
    mSession.AddLog(GetResString(Text::PortError), LogColor::Red);
    // Set before the message is shown, so the lamp is already red behind it.
    shpStatus[PortLamp]->setColors(kLampRed);
    mContext.dialogs.message(this, GetResString(Text::PortError), GetResString(Text::PortErrorTitle),
                             MessageIcon::None);
}

bool DownloadPage::confirm(Text question, Text title)
{
    return mContext.dialogs.askYesNo(this, GetResString(question), GetResString(title));
}

void DownloadPage::showProgress(ProgressMode mode)
{
    mProgress->showProgress(mode);
    CopyFont(mProgress, mContext.settings.gFont);
    // For an automatic download the title stays as showProgress() left it.
    if (mode != ProgressMode::AutomaticDownload)
        mProgress->setWindowTitle(GetResString(Text::ProgressTitleDownload));
}

void DownloadPage::showDumpListProgress()
{
    mProgress->showDumpList();
}

void DownloadPage::showProgressText(const QString& text)
{
    mProgress->lblUpload->setText(text);
    mProgress->redraw();
}

void DownloadPage::closeProgress()
{
    mProgress->unload();
}

void DownloadPage::setHourglass(bool shown)
{
    // Set on the top-level window, so that it covers more than this page. Calls are not counted:
    // one call with false ends the hourglass after any number with true.
    if (shown)
        window()->setCursor(Qt::WaitCursor);
    else
        window()->unsetCursor();
}

void DownloadPage::resizeEvent(QResizeEvent*)
{
    // The right column is placed beside rtbLog, which the left column has just moved, so the order
    // matters.
    arrangeLeftColumn();
    arrangeRightColumn();
}

void DownloadPage::arrangeLeftColumn()
{
    const double width = Width(this) * 0.6;
    Move(fraDown[StatusBox], 120, 240, width, 612);
    for (int lamp = 0; lamp < LampCount; ++lamp) {
        // Each lamp starts a quarter of the width, but the first is kept 120 from the edge. With a
        // width of 6000 they stand at 120, 1500, 3000 and 4500, and the first label runs from 380
        // to 1500.
        Move(shpStatus[lamp], std::max(width * lamp / 4, 120.0), 240, 200, 200);
        const double left = Right(shpStatus[lamp]) + 60;
        Move(mLampLabels[lamp], left, 240, width * (lamp + 1) / 4 - left, 252);
    }
    Move(lblTitle, 120, Bottom(fraDown[StatusBox]) + 60, width, 225);
    Move(rtbLog, 120, Bottom(lblTitle) + 120, width, Height(this) * 0.55);

    Frame* box = fraDown[InstrumentBox];
    // Takes what is left below the log, up to 120 from the bottom of the page.
    Move(box, 120, Bottom(rtbLog) + 120, width, Height(this) - Bottom(rtbLog) - 240);
    // The values keep room for the longest serial number in the font at hand.
    const double valueWidth = std::max(kValueWidth, widthForCharacters(mIdValues[0], kSerialNoLength));
    for (Label* value : mIdValues)
        Move(value, kValueLeft, Top(value), valueWidth);
    const double rowsWidth = kValueLeft + valueWidth;
    constexpr double kRowsHeight = 975;
    // Centred, then raised by 240 to make room for the suffix field below. In a box 2400 high the
    // rows start at (2400 - 975) / 2 - 240 = 472.5, and the suffix field follows at 1447.5.
    Move(fraDown3Ceneter, (width - rowsWidth) / 2, (Height(box) - kRowsHeight) / 2 - 240, rowsWidth, kRowsHeight);
    Move(picOptionToOrvin, Left(fraDown3Ceneter), Bottom(fraDown3Ceneter), kSuffixWidth, 615);
}

void DownloadPage::arrangeRightColumn()
{
    const double left = Right(rtbLog) + 60;
    const double width = Width(this) - Width(rtbLog) - 240;
    Move(fraDown[AutomaticBox], left, 240, width, 1095);
    for (int choice = 0; choice < ChoiceCount; ++choice)
        Move(chkAutoLoad[choice], 120, 240 + 270 * choice, width - 240, 240);

    const double top = Bottom(fraDown[AutomaticBox]);
    const double room = Height(this) - top - 120;
    Move(fraDown[CommandBox], left, top, width, room);
    // Service mode makes the buttons flatter. With a room of 5400 they are 360 high there and 500
    // otherwise, so the rows follow each other at 480 or 620.
    const double height = mContext.run.gServiceMode ? (room - 1080) / 12 : (room - 900) / 9;
    const auto place = [&](Button* button, int row) {
        Move(button, 120, 240 + row * (height + 120), width - 240, height);
    };
    for (int index = 0; index < kCommandCount; ++index)
        place(cmdDown[index], index);
    // The extra 1 leaves an empty row between the commands and the import button.
    place(cmdInportDat, kCommandCount + 1);
}

} // namespace kt410
