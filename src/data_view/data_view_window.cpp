/*
 * Shows one trend in a modal dialog as large as the main window, with a BrowsePane for its
 * content. showTrend() resets the window and the pane's switches, loads the trend and runs the
 * dialog only if that succeeded; meanwhile the pane's signals change the icon and close the
 * dialog. Window and pane outlive each showing, so the pane is emptied afterwards.
 */
#include "data_view/data_view_window.h"

#include "controls/twips.h"
#include "presentation/log_images.h"

namespace kt410 {
namespace {

constexpr double kMinimumWidth = 11640;
constexpr double kMinimumHeight = 8250;
/// Where the main window has its menu. It stays empty here, so that the pane covers the page that it came from.
constexpr double kMenuShare = 0.12;

BrowseStyle windowStyle()
{
    // The gas columns share the 0.74 that the first two trend columns, 0.07 and 0.19, leave of 1.
    constexpr double kGasShare = 0.74 / kGasColumns;
    return {.summary = kDataViewWindowSummary,
            .text = {.gasTitles = 4, .notesLunchBreak = false, .listsStelAndTwa = false},
            .eventPalette = EventPalette::DataViewWindow,
            .endsAtFatalFailure = true,
            .alwaysOpensAtAlarmRow = true,
            .keepsZoom = false,
            .alwaysOffersLelExport = true,
            .showsExportProgress = false,
            .intervalExportEndsWithEmptyLine = true,
            .trendColumns = {0.07, 0.19, kGasShare, kGasShare, kGasShare, kGasShare, kGasShare, kGasShare},
            .tableOptionWidth = 1092,
            .graphOptionWidth = 972,
            .eventOnlyWidth = 1575};
}

} // namespace

frmIntermittence::frmIntermittence(const AppContext& context, QWidget* mainWindow)
    : QDialog(mainWindow), mSettings(context.settings), fraMenu(new BrowsePane(context, windowStyle(), this))
{
    setObjectName("frmIntermittence");
    fraMenu->setObjectName("fraMenu");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setMinimumSize(toPixels(kMinimumWidth), toPixels(kMinimumHeight));
    connect(fraMenu, &BrowsePane::viewChanged, this, &frmIntermittence::showIcon);
    connect(fraMenu, &BrowsePane::returnRequested, this, &QDialog::accept);
}

void frmIntermittence::showTrend(const LogRef& trend, const BrowseSwitches& switches)
{
    Form_Load(switches);
    if (LoadTrend(trend))
        exec();
    fraMenu->showNothing();
}

void frmIntermittence::Form_Load(const BrowseSwitches& switches)
{
    // Needs the parent given to the constructor; its title and size are read anew at each opening.
    const QWidget* mainWindow = parentWidget()->window();
    CopyFont(this, mSettings.gFont);
    setWindowTitle(mainWindow->windowTitle());
    // Has to come before resize(), because the user may have left the window maximized the last
    // time.
    setWindowState(Qt::WindowNoState);
    resize(mainWindow->size());
    centerOnScreen(this);
    fraMenu->resetSwitches(switches);
}

bool frmIntermittence::LoadTrend(const LogRef& trend)
{
    // Any other kind of log counts as loaded: the window opens with an empty pane.
    if (trend.Types == LogKind::IntervalTrend || trend.Types == LogKind::AlarmTrend)
        return fraMenu->showLog(trend) == BrowsePane::Opening::Opened;
    fraMenu->showNothing();
    return true;
}

void frmIntermittence::showIcon()
{
    const bool graph = fraMenu->switches().graph;
    if (fraMenu->isIntervalSampled())
        setWindowIcon(logIcon(graph ? "Interval0" : "IntervalG"));
    else
        setWindowIcon(logIcon(graph ? "Alarm0" : "AlarmG"));
}

void frmIntermittence::resizeEvent(QResizeEvent*)
{
    // A window 12000 twips wide gives the pane 12000 * 0.88 - 240 = 10320.
    Move(fraMenu, 0, 120, Width(this) * (1 - kMenuShare) - 240, Height(this) - 180);
}

} // namespace kt410
