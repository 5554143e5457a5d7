#pragma once

#include "browse/column_widths.h"
#include "browse/log_tables.h"
#include "browse/sample_text.h"
#include "controls/context.h"
#include "controls/widgets.h"
#include "foundation/shown.h"
#include "printing/print_request.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kt410 {

class uclOtkGraph;

/// Where the Data View window differs from the Data View page, whose ways are the defaults.
struct BrowseStyle {
    SummaryStyle summary = kBrowseSummary;
    SampleTextStyle text;
    EventPalette eventPalette = EventPalette::MainWindow;
    bool endsAtFatalFailure = false;
    /// Else only an alarm trend that a real alarm has started opens at its middle.
    bool alwaysOpensAtAlarmRow = false;
    /// Else the graph starts afresh each time that it is switched to.
    bool keepsZoom = true;
    /// Else the %LEL file type is offered for an interval trend only if that is its gas's unit.
    bool alwaysOffersLelExport = false;
    bool showsExportProgress = true;
    /// As the files of all other kinds of log do.
    bool intervalExportEndsWithEmptyLine = false;
    /// The shares of a trend table's columns, if they are not those of any other table with as many.
    ColumnShares trendColumns;
    /// In twips.
    double tableOptionWidth = 855;
    double graphOptionWidth = 855;
    double eventOnlyWidth = 1215;
};

/// What the user has chosen, and a window that is opened from the page starts with.
struct BrowseSwitches {
    bool graph = false;
    bool summary = true;
    bool events = true;
    bool cursor = true;
    TrendOptions loading;
};

/// Shows one stored log as a summary above a table or a graph, and prints, copies and exports it.
class BrowsePane : public Frame {
    Q_OBJECT

public:
    /// Of optBrowse.
    enum View { TableView, GraphView };
    /// Of chkBrowse, which begins with a box for the series of each gas.
    enum Box { EventBox = kGasColumns, CursorBox };
    /// Of cmdBrowse.
    enum Command { PrintCommand, CopyCommand, ExportCommand, SummaryCommand, ReturnCommand };

    /// What became of a log that was to be shown.
    enum class Opening {
        Opened,
        /// Told why.
        Failed,
        /// No longer in the file as it was listed, or not there at all. Told.
        NotAsShown,
        /// Listed from a file that has been replaced since. Left for the caller to tell.
        Replaced,
    };

    BrowsePane(const AppContext& context, BrowseStyle style, QWidget* parent = nullptr);

    /// Loads a log and shows it. If it cannot, it shows none.
    Opening showLog(const LogRef& log);
    /// Whatever was shown, and whatever was dropped of a replaced file and not yet told, is left.
    void showNothing();
    const BrowseDatasType& shownLog() const { return mBrowseDatas; }
    /// Whether the log was recorded by interval sampling, as an alarm trend may be too.
    bool isIntervalSampled() const;

    BrowseSwitches switches() const;
    /// The next export proposes its default name again, as after an instrument has been switched off.
    void forgetLastExport() { mLastExportFile.clear(); }
    /// How Print prints; without it, Print prints nothing.
    void setPrinter(PrintReport printer) { mPrinter = std::move(printer); }
    /// The colour that the display options give a series of the graph, shown at once.
    void setTraceColor(int series, const QColor& color);
    /// Starts again from these, with Event Only off and no file type chosen. The last exported file is remembered.
    void resetSwitches(const BrowseSwitches& switches);

signals:
    void viewChanged();
    void returnRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    virtual void Form_Resize();

    /// At the start or the end of a command of the pane's own, whose dialogs may have been open when the file was
    /// found changed: drops the log shown if it was read from a file changed since (or the command has found it
    /// `changed`), and says so with `why` unless that has been said. Whether it dropped it.
    bool endCommand(Text why = Text::LogDropped, bool changed = false);
    /// In twips. The control gets more than `designWidth` where its caption needs it.
    static void placeCaptioned(QWidget* control, double left, double top, double designWidth);

    const AppContext mContext;
    TrendOptions mLoading;
    /// Of the log shown.
    LogDatabase::Shown mShown;

    std::array<QRadioButton*, 2> optBrowse;
    QCheckBox* chkEvent;
    std::array<Button*, ReturnCommand + 1> cmdBrowse;
    Grid* vfgSummary;
    Grid* vfgBrowse;
    uclOtkGraph* otkGraph;
    std::array<QCheckBox*, CursorBox + 1> chkBrowse;
    Label* lblTitle;
    QComboBox* cmbBrowse;

private:
    void createControls();
    void connectControls();

    bool isChosen(View view) const;
    void choose(std::optional<View> view);
    TableOptions tableOptions() const;
    bool hasGraph() const;
    void enableControls();
    void ShowBrowseData(std::shared_ptr<const Table> table);
    void ShowBrowseGraph();
    void showChosenView();
    void scrollToAlarmRow();
    void refreshGraph();

    void chkBrowse_Click(int index);
    void chkEvent_Click();
    void cmbBrowse_Click();

    void cmdBrowse_Click(Command command);
    void print();
    void copy();
    void exportText();
    void exportBitmap();
    void exportAs(const QString& defaultName, Text filter, const std::function<QByteArray(int filterIndex)>& contents);
    Text textFilter() const;
    SampleTextFormat textFormat(QChar delimiter) const;

    void measureGrids();
    void placeTopRow();
    void placeViews();
    void placeGraphControls();

    const BrowseStyle mStyle;
    QButtonGroup* mViews;
    BrowseDatasType mBrowseDatas;
    /// The graph is loaded only when it is first shown.
    bool mViewBuilt = false;
    /// The table can only be scrolled once it is on the screen and has its size.
    bool mAlarmRowPending = false;
    TextWidths mSummaryTexts;
    TextWidths mTableTexts;

    QString mLastExportFile;
    /// What the file type of the last export has chosen. A copy follows it too.
    SampleTextFormat mFileType;
    PrintReport mPrinter;
};

} // namespace kt410
