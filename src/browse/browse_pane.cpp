/*
 * Reads one stored log, fills the summary, table and graph from it, and keeps the controls to what
 * that log can offer. showLog() reads everything first, then replaces mBrowseDatas and runs
 * enableControls(), ShowBrowseData() and showChosenView() in that order; showNothing() runs the
 * same three on an empty log. The graph is built only when it is switched to, and mViewBuilt says
 * whether it already holds the log shown. mShown watches for a replaced file, and endCommand()
 * drops the log and tells the user of it.
 */
#include "browse/browse_pane.h"

#include "foundation/log_database.h"
#include "graph/graph_widget.h"
#include "presentation/trend_loader.h"
#include "records/log_kinds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace kt410 {
namespace {

// A trend with 4 values has only its table; with 5 the Graph option is enabled.
constexpr int kFewestValuesForGraph = 5;

// Returns the control with its own type, so that a new widget can be named and stored in one
// expression.
template <typename Control>
Control* named(Control* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

BrowsePane::BrowsePane(const AppContext& context, BrowseStyle style, QWidget* parent)
    : Frame(parent), mContext(context),
      // What is shown stays true to the file that it was read from, but its keys must not reach another. Out of view
      // the pane says nothing: it is opened again only on a log chosen anew, by a view that says it.
      mShown(
          context.services.database, this, [this] { showNothing(); },
          warningBoxTelling(this, context, GetResString(Text::DataView), Text::LogDropped)),
      mStyle(std::move(style)), mViews(new QButtonGroup(this))
{
    // resetSwitches() needs the widgets made by createControls(), and showNothing() reads the
    // choices it has set. Form_Resize() is reached from here too, but during construction the call
    // stays with the pane's own version, so a derived class's controls need not exist yet.
    setBoldCaption(true);
    createControls();
    resetSwitches({});
    connectControls();
    showNothing();
}

bool BrowsePane::endCommand(Text why, bool changed)
{
    changed = changed || mShown.replaced();
    // The pane is emptied before the message, so the dropped log is no longer on show behind the
    // box.
    if (changed)
        showNothing();
    // Called even if nothing was dropped just now: an earlier drop may still be untold.
    mShown.tell(why);
    return changed;
}

/// In the order in which the Tab key visits them.
void BrowsePane::createControls()
{
    for (const auto& [view, caption] : {std::pair(TableView, Text::Table), {GraphView, Text::Graph}}) {
        optBrowse[view] = named(new QRadioButton(GetResString(caption), this), "optBrowse" + QString::number(view));
        mViews->addButton(optBrowse[view]);
    }
    chkEvent = named(new QCheckBox(GetResString(Text::EventOnly), this), "chkEvent");

    // In the order of Command, because the index of a button is cast to that type when it is
    // clicked.
    constexpr Text kCommands[] = {Text::Print, Text::ToClipboard, Text::Export, Text::Summary, Text::Return};
    for (size_t i = 0; i < cmdBrowse.size(); ++i)
        cmdBrowse[i] = named(new Button(this, GetResString(kCommands[i])), "cmdBrowse" + QString::number(i));
    // No control reaches the copy command: its button stays hidden. Tests press it.
    cmdBrowse[CopyCommand]->hide();

    vfgSummary = named(new Grid(this), "vfgSummary");
    vfgBrowse = named(new Grid(this), "vfgBrowse");
    otkGraph = named(new uclOtkGraph(this), "otkGraph");

    // In the order of Box: the gases, then events and cursor. The first caption is replaced by the
    // gas title of the log when a graph is built.
    const QStringList boxes = {mContext.settings.gDefaultInstrument.GasName(0),
                               "OXY",
                               "H2S",
                               "CO2",
                               "gas5",
                               "Gas6",
                               GetResString(Text::ShowEvents),
                               GetResString(Text::ShowCursor)};
    for (size_t i = 0; i < chkBrowse.size(); ++i)
        chkBrowse[i] = named(new QCheckBox(boxes[i], this), "chkBrowse" + QString::number(i));
    lblTitle = named(new Label(this, GetResString(Text::Zoom)), "lblTitle1");
    cmbBrowse = named(new QComboBox(this), "cmbBrowse");
}

void BrowsePane::connectControls()
{
    // A switch toggles two buttons, one off and one on; only the one turned on shows its view.
    connect(mViews, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool chosen) {
        if (chosen)
            showChosenView();
    });
    connect(chkEvent, &QCheckBox::clicked, this, &BrowsePane::chkEvent_Click);
    for (int i = 0; i < int(cmdBrowse.size()); ++i)
        connect(cmdBrowse[i], &Button::clicked, this, [this, i] { cmdBrowse_Click(Command(i)); });
    for (int i = 0; i < int(chkBrowse.size()); ++i)
        connect(chkBrowse[i], &QCheckBox::clicked, this, [this, i] { chkBrowse_Click(i); });
    // Qt emits activated only for the user's choice, so refilling the list in ShowBrowseGraph()
    // does not change the zoom.
    connect(cmbBrowse, &QComboBox::activated, this, &BrowsePane::cmbBrowse_Click);
}

BrowseSwitches BrowsePane::switches() const
{
    // isHidden() tells whether the summary was itself switched off; isVisible() would also be
    // false whenever the pane is off the screen.
    return {.graph = isChosen(GraphView),
            .summary = !vfgSummary->isHidden(),
            .events = chkBrowse[EventBox]->isChecked(),
            .cursor = chkBrowse[CursorBox]->isChecked(),
            .loading = mLoading};
}

void BrowsePane::setTraceColor(int series, const QColor& color)
{
    otkGraph->model().setValueColor(series, color);
    otkGraph->Refresh();
}

void BrowsePane::resetSwitches(const BrowseSwitches& switches)
{
    // The choice is made silently, so the table and the graph change places only at the next
    // showChosenView().
    choose(switches.graph ? GraphView : TableView);
    vfgSummary->setVisible(switches.summary);
    chkBrowse[EventBox]->setChecked(switches.events);
    chkBrowse[CursorBox]->setChecked(switches.cursor);
    chkEvent->setChecked(false);
    mLoading = switches.loading;
    mFileType = {};
}

BrowsePane::Opening BrowsePane::showLog(const LogRef& log)
{
    // A window that has yet to open cannot carry a message box.
    QWidget* const asker = window()->isVisible() ? this : window()->parentWidget();
    // Both are filled before the pane is touched. An unknown kind of log, or one that is no longer
    // stored, leaves `loaded` empty without an exception.
    std::optional<BrowseDatasType> loaded;
    std::shared_ptr<const Table> table;
    try {
        const OverridePointer hourglass;
        if (findLogKind(log.Types)) {
            const auto connection = mContext.services.database.connection(log.generation);
            Database& database = *connection;
            // The head, its items and its events from one state of the file.
            const Transaction reading(database, Transaction::Kind::Read);
            loaded = BrowseDatasType::load(mContext.run, mContext.services, database, log, mLoading);
            if (loaded)
                table = browseTable(database, *loaded, tableOptions());
        }
    } catch (const DatabaseReplaced&) {
        // No message here: Replaced is the one outcome that the caller has to tell.
        showNothing();
        return Opening::Replaced;
    } catch (const Failure& failure) {
        showNothing();
        mContext.dialogs.error(asker, GetResString(Text::LogOpenFailed, failure.message()));
        return Opening::Failed;
    }
    if (!loaded) {
        showNothing();
        // A log that the list still names may have been deleted from outside.
        const bool known = findLogKind(log.Types) != nullptr;
        mContext.dialogs.message(asker, GetResString(known ? Text::LogNoLongerStored : Text::NoViewData),
                                 GetResString(Text::NoViewDataTitle), MessageIcon::Information);
        return known ? Opening::NotAsShown : Opening::Failed;
    }

    mBrowseDatas = *loaded;
    mShown.read();
    // Whoever chose this log has told a change that dropped the one before.
    mShown.toldElsewhere();
    // An interval-sampled alarm trend is titled as an interval trend, though its Types stays
    // AlarmTrend for everything else.
    const LogKind shownAs = isIntervalSampled() ? LogKind::IntervalTrend : log.Types;
    setTitle(GetResString(Text::DataView) + u'(' + GetResString(findLogKind(shownAs)->caption) + u')');
    mViewBuilt = false;
    // By default an alarm trend that was interval-sampled opens at its top, and any other at its
    // alarm row. The scroll itself waits until the grid is visible.
    mAlarmRowPending = log.Types == LogKind::AlarmTrend && (mStyle.alwaysOpensAtAlarmRow || !isIntervalSampled());
    // The order matters: enableControls() may change the chosen view, and showChosenView() draws
    // that view and may scroll the table that ShowBrowseData() has just set.
    enableControls();
    ShowBrowseData(std::move(table));
    showChosenView();
    return Opening::Opened;
}

void BrowsePane::showNothing()
{
    mBrowseDatas = {};
    mShown.clear();
    setTitle(GetResString(Text::DataView));
    // An empty model, so that no trace of the dropped log stays in the graph.
    otkGraph->model() = {};
    mViewBuilt = false;
    mAlarmRowPending = false;
    enableControls();
    ShowBrowseData(std::make_shared<CellTable>());
    showChosenView();
}

bool BrowsePane::isIntervalSampled() const
{
    return mBrowseDatas.Types == LogKind::IntervalTrend ||
           (mBrowseDatas.record && isSampledAlarmTrend(mBrowseDatas.Types, mBrowseDatas.record->header.Sampling));
}

bool BrowsePane::isChosen(View view) const
{
    return optBrowse[view]->isChecked();
}

/// Sets the options without showing the view.
void BrowsePane::choose(std::optional<View> view)
{
    // Blocking the group keeps buttonToggled from running showChosenView() while the log and the
    // controls may not yet agree.
    const QSignalBlocker silence(mViews);
    // An exclusive group does not let its checked button be unchecked, and std::nullopt needs both
    // off.
    mViews->setExclusive(false);
    optBrowse[TableView]->setChecked(view == TableView);
    optBrowse[GraphView]->setChecked(view == GraphView);
    mViews->setExclusive(true);
}

TableOptions BrowsePane::tableOptions() const
{
    return {.eventOnly = chkEvent->isChecked(),
            .listsUnitEvents = mContext.run.gDebugMode,
            .endsAtFatalFailure = mStyle.endsAtFatalFailure,
            .eventPalette = mStyle.eventPalette};
}

bool BrowsePane::hasGraph() const
{
    switch (mBrowseDatas.Types) {
    // What counts for an interval trend is its gas values, for an alarm trend its samples.
    case LogKind::IntervalTrend: return CountGasValues(*mBrowseDatas.IntervalData()) >= kFewestValuesForGraph;
    case LogKind::AlarmTrend: return mBrowseDatas.AlarmData()->DataCount() >= kFewestValuesForGraph;
    default: return false;
    }
}

/// The chosen view carries over from log to log where the log has it. A bar hole has its summary and nothing else.
void BrowsePane::enableControls()
{
    const LogKind kind = mBrowseDatas.Types;
    const bool summaryOnly = kind == LogKind::BarHole;
    const bool graph = hasGraph();
    if (summaryOnly) {
        choose(std::nullopt);
        vfgSummary->show();
    } else if (!graph || !isChosen(GraphView)) {
        // Also reached after a bar hole, when neither option is checked. The fallback lasts: if
        // the graph was chosen and a trend of 4 values is opened, the next trend opens as a table
        // too.
        choose(TableView);
    }
    optBrowse[TableView]->setEnabled(!summaryOnly);
    optBrowse[GraphView]->setEnabled(graph);
    chkEvent->setEnabled(kind == LogKind::IntervalTrend);
    for (const Command command : {PrintCommand, CopyCommand, ExportCommand})
        cmdBrowse[command]->setEnabled(kind != LogKind::None);
    cmdBrowse[SummaryCommand]->setEnabled(kind != LogKind::None && !summaryOnly);
}

void BrowsePane::ShowBrowseData(std::shared_ptr<const Table> table)
{
    // Must come before the next line, which moves the table away. Without a record there is
    // nothing to summarise, and the table is not read.
    vfgSummary->setTable(mBrowseDatas.record ? browseSummary(mBrowseDatas, *table, mStyle.summary) : CellTable());
    vfgBrowse->setTable(std::move(table));
    measureGrids();
}

void BrowsePane::ShowBrowseGraph()
{
    // Requires a record. That holds because the graph can be chosen only where hasGraph() is true.
    const OverridePointer hourglass;
    const auto options = TrendGraphOptions::screen(mContext.settings, chkBrowse[EventBox]->isChecked(),
                                                   chkBrowse[CursorBox]->isChecked());
    loadTrend(otkGraph->model(), *mBrowseDatas.record, options);

    // A check box would take the "&" of a gas's name for a shortcut.
    chkBrowse[0]->setText(GasTitleText(*mBrowseDatas.record, 0).replace(u'&', "&&"));
    QPalette colors;
    colors.setColor(QPalette::WindowText, options.traceColor);
    // The caption takes the colour of the trace, so the box doubles as its legend.
    chkBrowse[0]->setPalette(colors);

    cmbBrowse->clear();
    // The factor is stored as the item's data too, which is where cmbBrowse_Click() reads it.
    for (const int factor : zoomFactors(otkGraph->model().SampleCount()))
        cmbBrowse->addItem(QString::number(factor), factor);
    mViewBuilt = true;
}

void BrowsePane::showChosenView()
{
    const bool graph = isChosen(GraphView);
    // The record may be null when no graph is chosen, so `graph` has to be tested first.
    const bool hasSeries = graph && mBrowseDatas.record->gas().Enable;
    if (graph) {
        // Without keepsZoom the graph is rebuilt at each switch to it, even for the same log.
        if (!mViewBuilt || !mStyle.keepsZoom)
            ShowBrowseGraph();
        chkBrowse[0]->setChecked(hasSeries);
    }

    // Asked of the table option, not as the opposite of `graph`: a bar hole has neither view.
    vfgBrowse->setVisible(isChosen(TableView));
    for (QWidget* control :
         std::initializer_list<QWidget*>{otkGraph, lblTitle, cmbBrowse, chkBrowse[EventBox], chkBrowse[CursorBox]})
        control->setVisible(graph);
    // Only the first gas can have a box, and only if it is enabled in the record; the others stay
    // hidden.
    for (int channel = 0; channel < kGasColumns; ++channel)
        chkBrowse[channel]->setVisible(channel == 0 && hasSeries);
    // The layout follows the changes of visibility, and the scroll below needs the size it gives
    // the grid.
    Form_Resize();

    // setChecked() emits no clicked, so the handler is called by hand to bring the model in line
    // with the box.
    if (graph)
        chkBrowse_Click(0);
    scrollToAlarmRow();
    emit viewChanged();
}

void BrowsePane::scrollToAlarmRow()
{
    // While the grid is not visible the flag is left set, and showEvent() tries again. Once it is
    // visible the flag is cleared, so a later switch of view keeps the user's own scroll position.
    if (!vfgBrowse->isVisible() || !std::exchange(mAlarmRowPending, false))
        return;
    if (vfgBrowse->table().Rows() > AlarmTable::kAlarmRow) {
        // From the top, BottomRow() tells how many rows fit. If it is 20, the new top row is
        // kAlarmRow + 1 - 10, that is 9 rows above the alarm row, which puts that row near the
        // middle.
        vfgBrowse->setTopRow(1);
        vfgBrowse->setTopRow(roundToEven(AlarmTable::kAlarmRow + 1 - vfgBrowse->BottomRow() / 2.0));
    }
}

/// The graph takes the focus so that the keys move its cursor.
void BrowsePane::refreshGraph()
{
    if (isChosen(GraphView)) {
        otkGraph->Refresh();
        // A graph not yet on the screen gets no focus here; showEvent() comes back to it.
        if (otkGraph->isVisible())
            otkGraph->setFocus();
    }
}

void BrowsePane::showEvent(QShowEvent* event)
{
    Frame::showEvent(event);
    // A log may have been loaded while the pane was hidden, so the layout, the pending scroll and
    // the focus are made up for here, in the order that the scroll needs.
    Form_Resize();
    scrollToAlarmRow();
    refreshGraph();
}

void BrowsePane::chkBrowse_Click(int index)
{
    GraphModel& graph = otkGraph->model();
    const bool checked = chkBrowse[index]->isChecked();
    if (index == CursorBox) {
        graph.CursorVisible = checked;
    } else if (index == EventBox) {
        // The events box governs the marks of every series and those kept under kSampleLabels.
        for (int series = 0; series < graph.SampleDataCount(); ++series)
            graph.setEventVisible(series, checked);
        graph.setEventVisible(kSampleLabels, checked);
    } else {
        graph.setSampleVisible(index, checked);
        // A series shows its marks only while both its own box and the events box are checked.
        graph.setEventVisible(index, checked && chkBrowse[EventBox]->isChecked());
    }
    refreshGraph();
}

void BrowsePane::chkEvent_Click()
{
    // Only an interval trend has this box, and its table needs nothing but the loaded record.
    ShowBrowseData(recordTable(mBrowseDatas, tableOptions()));
    // The new table has other texts, which ShowBrowseData() has measured, so the grids are laid
    // out again.
    Form_Resize();
}

void BrowsePane::cmbBrowse_Click()
{
    otkGraph->model().setZoom(cmbBrowse->currentData().toInt());
    refreshGraph();
}

} // namespace kt410
