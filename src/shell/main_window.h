#pragma once

#include "controls/context.h"
#include "foundation/log_kind.h"
#include "link/session.h"
#include "printing/print_request.h"
#include "shell/download_sequences.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"

namespace kt410 {

class BrowsePage;
class DataPage;
class DownloadPage;
class InstrumentPage;
class LatestPage;
class SetPage;
class TimelinePage;
class frmIntermittence;
class frmPrint;

/// The main window. It owns the files, the link and the pages, and connects them; the work is theirs.
class frmMain : public QWidget {
    Q_OBJECT

public:
    /// Reads the settings and opens the database; the port is opened once the window shows. Throws DatabaseInUse.
    explicit frmMain(AppContext context);
    ~frmMain() override;

    InstrumentSession& session() { return mSession; }

    /// Brings the item's page up to date and shows it.
    void cmdInst_Click(MainMenu::Item item);

signals:
    /// The program is to end at once, without the question and the saving of a close. The exit code is not 0 when
    /// the settings could not be saved after the last power-off.
    void terminationRequested(int exitCode);

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* event) override;

private:
    /// The indexes of fraMenu.
    enum Page { Download, InstrumentInfo, Data, DataView, LatestHistory, Set, Timeline, PageCount };

    void makePages();
    void connectDownloads();
    void connectDataView();
    void connectSettings();
    template <typename PageClass>
    PageClass* addPage(Page index, PageClass* page);
    static std::optional<Page> pageOf(MainMenu::Item item);
    /// Brings the page up to date; it is shown already.
    void preparePage(Page page);
    void showPage(Page page);
    void showTrend(const LogRef& trend);
    /// Prints through the one report printer.
    PrintReport printReport() const;

    void restoreWindow();
    void Form_Activate();
    void standBy();
    void ResetAfterPowerOff();
    /// A red line, which the serial log gets too, with SQLite's or the system's own words where `logged` has them.
    void reportProblem(const QString& text, const QString& logged = {});
    void rememberWindow();

    bool isOccupied() const { return mMenuLocked || mSession.isBusy(); }
    void setMenuLocked(bool locked);
    void updateMenu();

    AppContext mContext;
    ProgramFiles mFiles;
    uclQmif uclQM5103;
    InstrumentSession mSession;
    DeletionGate mDeletionGate;
    bool mFirstActivate = true;
    bool mMenuLocked = false;
    bool mSettingsUnsaved = false;

    MainMenu* mMenu;
    std::array<Frame*, PageCount> fraMenu = {};
    DownloadPage* mDownloadPage = nullptr;
    InstrumentPage* mInstrumentPage = nullptr;
    DataPage* mDataPage = nullptr;
    BrowsePage* mBrowsePage = nullptr;
    frmIntermittence* mTrendWindow = nullptr; ///< made when it is first needed
    frmPrint* mPrinter = nullptr;
    LatestPage* mLatestPage = nullptr;
    SetPage* mSetPage = nullptr;
    TimelinePage* mTimelinePage = nullptr;
    std::unique_ptr<DownloadSequences> mDownloads;
};

} // namespace kt410
