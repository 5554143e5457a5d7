/*
 * Wires the link, the session, the files, the pages and the menu together, and carries a choice in
 * the menu to its page. cmdInst_Click maps the item to a page, shows it and then has preparePage
 * refresh it. The first show queues Form_Activate, which reports the problems met with the files
 * and calls standBy to open the port; a power-off comes through ResetAfterPowerOff to the same
 * standBy. Whether the window is occupied, by a busy session or by the menu lock, decides both the
 * Set and Exit items and whether a close is granted.
 */
#include "shell/main_window.h"

#include "browse/browse_page.h"
#include "controls/twips.h"
#include "data_view/data_view_window.h"
#include "history_views/latest_page.h"
#include "history_views/timeline_page.h"
#include "navigator/data_page.h"
#include "printing/report_printer.h"
#include "settings_editor/instrument_page.h"
#include "settings_editor/set_page.h"
#include "shell/download_page.h"
#include "shell/password_dialog.h"
#include "shell/port_selection.h"
#include "shell/product.h"

#include <QCloseEvent>
#include <QScopeGuard>
#include <QScreen>

namespace kt410 {
namespace {

// In twips: at 15 to a pixel the window is never smaller than 776 by 550 pixels.
constexpr double kSmallestWidth = 11640;
constexpr double kSmallestHeight = 8250;

} // namespace

frmMain::frmMain(AppContext context)
    : mContext(context), mFiles(context.settings, context.run, context.services.database),
      uclQM5103(context.run, context.services), mSession(uclQM5103), mDeletionGate(passwordGate(context, this)),
      mMenu(new MainMenu(context.run.gDebugMode, this))
{
    setObjectName("frmMain");
    setWindowTitle(GetResString(Text::ProgramTitle) + " [" + partNumberText() + "]");
    CopyFont(this, context.settings.gFont);

    // The pages come first, because the connect functions below use the pointers that makePages
    // fills.
    makePages();
    connectDownloads();
    connectDataView();
    connectSettings();
    connect(mMenu, &MainMenu::chosen, this, &frmMain::cmdInst_Click);
    connect(&mSession, &InstrumentSession::stateChanged, this, &frmMain::updateMenu);

    showPage(Download);
    restoreWindow();
}

frmMain::~frmMain()
{
    // The pages use the link and the session, which as members would go before them.
    mSession.disconnect();
    // It was given the session and the Download page by reference, so it goes while both still
    // exist.
    mDownloads.reset();
    // A deleted child leaves its parent's list, so QWidget's destructor does not delete the pages
    // a second time.
    qDeleteAll(fraMenu);
}

template <typename PageClass>
PageClass* frmMain::addPage(Page index, PageClass* page)
{
    // The index names the widget too: the Data page, index 2, becomes fraMenu2. A change to the
    // order of Page changes these names.
    fraMenu[index] = page;
    page->setObjectName(QString("fraMenu%1").arg(index));
    page->setBoldCaption(true);
    return page;
}

void frmMain::makePages()
{
    mDownloadPage = addPage(Download, new DownloadPage(mContext, mSession, this));
    mInstrumentPage = addPage(InstrumentInfo, new InstrumentPage(mContext, mSession, this));
    mDataPage = addPage(Data, new DataPage(mContext, mDeletionGate, this));
    mBrowsePage = addPage(DataView, new BrowsePage(mContext, this));
    mLatestPage = addPage(LatestHistory, new LatestPage(mContext, mDeletionGate, this));
    mSetPage = addPage(Set, new SetPage(mContext, mSession, this));
    mTimelinePage = addPage(Timeline, new TimelinePage(mContext, this));
}

void frmMain::connectDownloads()
{
    // Must follow makePages, since the Download page is dereferenced here.
    mDownloads = std::make_unique<DownloadSequences>(mContext.settings, mContext.run, mContext.services, mSession,
                                                     *mDownloadPage);
    const DownloadSequences* downloads = mDownloads.get();
    connect(mDownloadPage, &DownloadPage::commandChosen, downloads, &DownloadSequences::cmdDown_Click);
    connect(mDownloadPage, &DownloadPage::importChosen, downloads, &DownloadSequences::cmdInportDat_Click);
    connect(downloads, &DownloadSequences::logsStored, mDataPage, &DataPage::markTreeStale);
    connect(downloads, &DownloadSequences::poweredOff, this, &frmMain::ResetAfterPowerOff);
    // Nobody may be there to read the log, so the exit code tells what it says.
    connect(downloads, &DownloadSequences::terminationRequested, this,
            [this] { emit terminationRequested(mSettingsUnsaved ? EXIT_FAILURE : EXIT_SUCCESS); });
}

void frmMain::connectDataView()
{
    // When BrowseData returns false, the page in view stays.
    connect(mDataPage, &DataPage::viewRequested, this, [this](const LogRef& log) {
        if (mBrowsePage->BrowseData(log))
            showPage(DataView);
    });
    connect(mBrowsePage, &BrowsePage::logRefused, mDataPage, &DataPage::logRefused);
    connect(mDataPage, &DataPage::exportRawDataChanged, mBrowsePage, &BrowsePage::setExportRawData);
    // Goes through cmdInst_Click and not showPage, so that the log tree is brought up to date on
    // the way back.
    connect(mBrowsePage, &BrowsePage::returnRequested, this, [this] { cmdInst_Click(MainMenu::Data); });
    connect(mBrowsePage, &BrowsePage::trendFound, this, &frmMain::showTrend);

    // One report printer serves every Print button, the Data View window's too.
    mPrinter = new frmPrint(mContext, this);
    mBrowsePage->setPrinter(printReport());
    mLatestPage->setPrinter(printReport());
}

void frmMain::connectSettings()
{
    connect(mDataPage, &DataPage::instrumentRequested, this, [this](const LogRef& log) {
        if (mInstrumentPage->showLogInstrument(log))
            showPage(InstrumentInfo);
    });
    connect(mInstrumentPage, &InstrumentPage::logRefused, mDataPage, &DataPage::logRefused);
    // The calibration panel keeps the user on the Set page until it is closed.
    connect(mSetPage, &SetPage::menuLockChanged, this, &frmMain::setMenuLocked);
    connect(mSetPage, &SetPage::spanSelectChanged, mInstrumentPage, &InstrumentPage::setSpanSelect);
    connect(mSetPage, &SetPage::traceColorChanged, mBrowsePage, &BrowsePage::setTraceColor);
}

PrintReport frmMain::printReport() const
{
    // The lambda keeps the value that mPrinter has at this moment, so printReport must not be
    // called before the printer is made.
    return [printer = mPrinter](const PrintRequest& request) { return printer->GoPrinter(request); };
}

void frmMain::showTrend(const LogRef& trend)
{
    // Made for the first trend and used again for later ones. The printer is set once, but the
    // switches are read from the Browse page at each call.
    if (!mTrendWindow) {
        mTrendWindow = new frmIntermittence(mContext, this);
        mTrendWindow->setPrinter(printReport());
    }
    mTrendWindow->showTrend(trend, mBrowsePage->switches());
}

void frmMain::cmdInst_Click(MainMenu::Item item)
{
    // close() leads to closeEvent, so the question and the saving happen there and not here.
    if (item == MainMenu::Exit) {
        close();
        return;
    }
    const std::optional<Page> page = pageOf(item);
    if (!page)
        return;
    // Shown before it is brought up to date, so that a box that it opens with, one that tells of a change to the log
    // database among them, stands over the page that it speaks of.
    showPage(*page);
    try {
        preparePage(*page);
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message()));
    }
}

std::optional<frmMain::Page> frmMain::pageOf(MainMenu::Item item)
{
    // The numbers of the two enums do not agree, so a cast would not do: Set is 4 as an item but 5
    // as a page, where 4 is LatestHistory. DataView has no item, and Exit has no page.
    switch (item) {
    case MainMenu::Download: return Download;
    case MainMenu::InstrumentInfo: return InstrumentInfo;
    case MainMenu::Data: return Data;
    case MainMenu::LastCalibration: return LatestHistory;
    case MainMenu::Set: return Set;
    case MainMenu::Timeline: return Timeline;
    default: return std::nullopt;
    }
}

void frmMain::preparePage(Page page)
{
    switch (page) {
    case Download:
        mDownloadPage->DispStatus();
        uclQM5103.setEnabled(true);
        break;
    case InstrumentInfo: mInstrumentPage->DispInstrument(); break;
    case Data: {
        // Disabled while the tree is brought up to date, and while a failure to read it is being reported.
        mMenu->setItemEnabled(MainMenu::Data, false);
        // The guard enables the item on every way out, also when an exception leaves this function
        // for cmdInst_Click.
        const auto enableAgain = qScopeGuard([this] { mMenu->setItemEnabled(MainMenu::Data, true); });
        mDataPage->MakeLogTree();
        mDataPage->RefreshLogPanel();
        break;
    }
    case LatestHistory: mLatestPage->ShowLatestHist(); break;
    case Set:
        mSetPage->DispOption();
        uclQM5103.setEnabled(true);
        break;
    case Timeline: mTimelinePage->LoadSerialCombo(); break;
    default: break;
    }
}

void frmMain::showPage(Page page)
{
    for (Frame* frame : fraMenu) {
        if (frame)
            frame->setVisible(frame == fraMenu[page]);
    }
    if (page == Data)
        mDataPage->setFocus();
}

void frmMain::setMenuLocked(bool locked)
{
    mMenuLocked = locked;
    updateMenu();
}

void frmMain::updateMenu()
{
    // Runs whenever the session's state or the lock changes, the two things that isOccupied looks
    // at. The lock disables the whole menu; a busy session takes away only Set and Exit, so the
    // other pages can still be read during a transfer.
    mMenu->setEnabled(!mMenuLocked);
    mMenu->setItemEnabled(MainMenu::Set, !isOccupied());
    mMenu->setItemEnabled(MainMenu::Exit, !isOccupied());
}

void frmMain::restoreWindow()
{
    const WindowSetting& saved = mContext.settings.windowSize;
    setMinimumSize(toPixels(kSmallestWidth), toPixels(kSmallestHeight));
    // The normal size is set before the state, so that a maximized window has it to go back to.
    resize(toPixels(saved.width), toPixels(saved.height));
    // With gExecuteCount at 1 the size is a share of the screen instead: 1920 by 1080 gives 1536
    // by 648 pixels. The minimum still holds, so 1024 by 768 gives a height of 550 and not 461.
    if (saved.state == WindowSetting::Normal && mContext.settings.gExecuteCount == 1)
        resize(qRound(screen()->size().width() * 0.8), qRound(screen()->size().height() * 0.6));
    centerOnScreen(this);
    if (saved.state != WindowSetting::Normal)
        setWindowState(saved.state == WindowSetting::Maximized ? Qt::WindowMaximized : Qt::WindowMinimized);
}

void frmMain::rememberWindow()
{
    // Minimized is tested first, so a window that was maximized before it was minimized is
    // remembered as minimized.
    const int state = isMinimized()   ? WindowSetting::Minimized
                      : isMaximized() ? WindowSetting::Maximized
                                      : WindowSetting::Normal;
    // For a maximized or minimized window this is the size it would return to, not the one it has
    // now. size() stands in when Qt knows no normal geometry.
    const QSize normal = normalGeometry().isValid() ? normalGeometry().size() : size();
    mContext.settings.windowSize = {state, int(toTwips(normal.width())), int(toTwips(normal.height()))};
}

void frmMain::resizeEvent(QResizeEvent*)
{
    // The menu takes 12 percent of the width. In a window 12000 twips wide it gets 1440 and starts
    // at 10440; the pages get 10320, which leaves a gap of 120 between them.
    const double menuWidth = 0.12 * Width(this);
    for (Frame* frame : fraMenu) {
        if (frame)
            Move(frame, 0, 120, Width(this) - menuWidth - 240, Height(this) - 180);
    }
    Move(mMenu, Width(this) - menuWidth - 120, 0, menuWidth, Height(this));
}

void frmMain::showEvent(QShowEvent*)
{
    // Only the first show counts, so showing the window again does not open the port again. The
    // call is queued, so that the show is finished before Form_Activate can open a box.
    if (std::exchange(mFirstActivate, false))
        QMetaObject::invokeMethod(this, &frmMain::Form_Activate, Qt::QueuedConnection);
}

void frmMain::Form_Activate()
{
    // The problems arose while mFiles was constructed, before the link and the session existed to
    // log them.
    for (const QString& problem : mFiles.problems())
        reportProblem(problem);
    standBy();
    // Last, so that an automatic run does not wait for somebody to close the box.
    if (!mFiles.problems().isEmpty())
        mContext.dialogs.error(this, mFiles.problems().join("\n\n"));
}

void frmMain::standBy()
{
    // The Download page is in view before the port is tried, and is then told the result.
    cmdInst_Click(MainMenu::Download);
    uclQM5103.AddLog(GetResString(Text::SerialPortStandby, mContext.services.clock.now()));
    mDownloadPage->showPortOpen(OpenCommPort(mContext, mSession, this));
}

/// The settings in force and the database in use stay as they are.
void frmMain::ResetAfterPowerOff()
{
    // Must come before saveSettings, so that the window's present size and state are in the
    // settings by then.
    rememberWindow();
    try {
        mFiles.saveSettings();
        mSettingsUnsaved = false;
    } catch (const Failure& failure) {
        // The run goes on after a failed save. The flag makes a later terminationRequested carry
        // EXIT_FAILURE, unless a save after another power-off succeeds first.
        mSettingsUnsaved = true;
        reportProblem(GetResString(Text::SettingsNotSaved, failure.message()),
                      GetResString(Text::SettingsNotSaved, failure.loggedMessage()));
    }
    CopyFont(this, mContext.settings.gFont);
    // The program's defaults of a new start, for the next instrument.
    mDataPage->markTreeStale();
    mBrowsePage->forgetLastExport();
    mLatestPage->resetViews();
    standBy();
}

void frmMain::reportProblem(const QString& text, const QString& logged)
{
    mSession.AddLog(text, LogColor::Red);
    // A problem without separate words for the serial log goes there with the text of the screen.
    uclQM5103.AddLog(logged.isEmpty() ? text : logged);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // While the window is occupied the close is refused without a question. Then close() returns
    // false, on which the handler in main() cancels a logout.
    const bool closing = !isOccupied() && mContext.dialogs.askYesNo(this, GetResString(Text::ConfirmEnd), kModelName);
    event->setAccepted(closing);
    if (!closing)
        return;

    // The timer and the port are stopped only once the close is granted; after a refusal the link
    // goes on as before.
    uclQM5103.setTimerEnabled(false);
    uclQM5103.setPortOpen(false);
    rememberWindow();
    try {
        mFiles.close();
    } catch (const Failure& failure) {
        // The close was accepted above, so the window still goes when the settings cannot be
        // saved.
        mContext.dialogs.error(this, GetResString(Text::SettingsNotSaved, failure.message()));
    }
}

} // namespace kt410
