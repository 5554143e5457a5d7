/*
 * Adds to the pane a box that reloads an interval trend condensed, and turns event marks in the
 * graph and event cells in the table into links. The Detail command and the box both go through
 * load(), which sets the box to what was really loaded. A mouse position becomes a Target in
 * markAt() or cellAt(): a move uses it to choose the pointer, a press hands its time to follow(),
 * which searches the database and emits trendFound. The graph reports the mouse by signals, the
 * grid through an event filter on its viewport.
 */
#include "browse/browse_page.h"

#include "controls/twips.h"
#include "foundation/log_database.h"
#include "graph/graph_widget.h"
#include "presentation/log_images.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace kt410 {
namespace {

// In twips, like the positions that placeCaptioned() takes.
constexpr double kGapBeforeCondensed = 120;
constexpr int kPointerSide = 24;

void showLink(QWidget* view, EventLink link, const char* alarmPicture, const char* intervalPicture)
{
    if (link == EventLink::None)
        view->unsetCursor();
    else
        view->setCursor(
            QCursor(logPicture(link == EventLink::AlarmTrend ? alarmPicture : intervalPicture, kPointerSide)));
}

} // namespace

BrowsePage::BrowsePage(const AppContext& context, QWidget* parent)
    : BrowsePane(context, {}, parent), chkOutline(new QCheckBox(GetResString(Text::Condensed), this))
{
    chkOutline->setObjectName("chkOutline");
    chkOutline->setEnabled(false);
    setTabOrder(chkEvent, chkOutline);
    // Qt emits clicked only for the user's own clicks, so the setChecked() in load() does not
    // start another load. The LogRef is a copy because showLog() replaces the shown log and still
    // reads the reference afterwards.
    connect(chkOutline, &QCheckBox::clicked, this, [this](bool condensed) {
        if (load(LogRef(shownLog()), condensed) == Opening::Replaced)
            endCommand();
    });
    connect(chkEvent, &QCheckBox::clicked, chkOutline, &QCheckBox::setDisabled);
    // Also when a log of a replaced file is dropped.
    connect(this, &BrowsePane::viewChanged, chkOutline, [this] {
        if (shownLog().Types == LogKind::None)
            chkOutline->setEnabled(false);
    });

    // The button is dropped here, so a mark is followed whichever button the graph reports.
    connect(otkGraph, &uclOtkGraph::MouseDown, this,
            [this](Qt::MouseButton, QPointF position) { otkGraph_MouseDown(position); });
    connect(otkGraph, &uclOtkGraph::MouseMove, this, &BrowsePage::otkGraph_MouseMove);
    // Without tracking, Qt reports moves only while a button is held, and hovering over an event
    // would not change the pointer.
    vfgBrowse->setMouseTracking(true);
    vfgBrowse->viewport()->installEventFilter(this);
}

bool BrowsePage::BrowseData(const LogRef& log)
{
    const Opening opening = load(log, !mContext.settings.gCompletelyView);
    // Failed needs no signal: showLog() has told the user and there is no stale list entry to
    // report.
    if (opening == Opening::NotAsShown || opening == Opening::Replaced)
        emit logRefused(opening == Opening::Replaced);
    return opening == Opening::Opened;
}

BrowsePane::Opening BrowsePage::load(const LogRef& log, bool condensed)
{
    // Must be set before showLog(), which passes mLoading to the loader.
    mLoading.gCondensedView = condensed;
    const Opening shown = showLog(log);
    const bool intervalTrend = shownLog().Types == LogKind::IntervalTrend;
    chkOutline->setEnabled(intervalTrend);
    if (intervalTrend) {
        // A very long trend is condensed unasked.
        mLoading.gCondensedView = shownLog().IntervalData()->isCondensed();
        chkOutline->setChecked(mLoading.gCondensedView);
    }
    return shown;
}

void BrowsePage::Form_Resize()
{
    // The pane is laid out first, since the box takes its place from the right edge of chkEvent.
    BrowsePane::Form_Resize();
    placeCaptioned(chkOutline, Right(chkEvent) + kGapBeforeCondensed, Top(chkEvent), 0);
}

BrowsePage::Target BrowsePage::markAt(QPointF position) const
{
    // With the events box off no mark is looked for, so there is no link.
    const auto mark = chkBrowse[EventBox]->isChecked() ? otkGraph->SearchEvent(position) : std::nullopt;
    return mark ? Target{linkOfMark(mark->text), mark->time} : Target();
}

BrowsePage::Target BrowsePage::cellAt(QPoint position) const
{
    // Other tables have no event times to follow, so their cells never link.
    const auto* table = dynamic_cast<const IntervalTable*>(&vfgBrowse->table());
    if (!table)
        return {};
    const int row = vfgBrowse->rowAtPoint(position);
    const Cell cell = table->cell(row, vfgBrowse->columnAt(position.x()));
    const auto time = table->eventTime(row);
    return time && cell.event ? Target{linkOfCell(cell.text), *time} : Target();
}

void BrowsePage::otkGraph_MouseDown(QPointF position)
{
    const Target mark = markAt(position);
    if (mark.link != EventLink::None)
        follow(mark.time);
}

void BrowsePage::otkGraph_MouseMove(QPointF position)
{
    showLink(otkGraph, markAt(position).link, "Alarm0", "Interval0");
}

/// True when the click has been used up. The grid must then not see it, because it will never see the release.
bool BrowsePage::vfgBrowse_MouseDown(QPoint position)
{
    const Target cell = cellAt(position);
    if (cell.link == EventLink::None)
        return false;
    // The grid will not see this press, so its current cell is set by hand, and before follow(),
    // which may empty the table.
    vfgBrowse->setCurrentIndex(vfgBrowse->indexAt(position));
    follow(cell.time);
    return true;
}

void BrowsePage::vfgBrowse_MouseMove(QPoint position)
{
    showLink(vfgBrowse->viewport(), cellAt(position).link, "AlarmG", "IntervalG");
}

bool BrowsePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        vfgBrowse_MouseMove(static_cast<QMouseEvent*>(event)->pos());
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // True swallows the press. A right press is left to the grid even on an event.
        return press->button() != Qt::RightButton && vfgBrowse_MouseDown(press->pos());
    }
    return BrowsePane::eventFilter(watched, event);
}

void BrowsePage::follow(DateTime eventTime)
{
    otkGraph->unsetCursor();
    vfgBrowse->viewport()->unsetCursor();
    // If the file has been replaced, the log is gone from the pane and the event time has nothing
    // to be searched in.
    if (endCommand())
        return;
    std::optional<TrendSelection> found;
    try {
        // The pointer and the connection both end with the try block, before a dialog opens.
        const OverridePointer hourglass;
        const auto connection = mContext.services.database.connection(shownLog().generation);
        Database& database = *connection;
        found =
            SearchTrendSample(database, mContext.settings, shownLog(), shownLog().record->header.SerialNo, eventTime);
    } catch (const DatabaseReplaced&) {
        endCommand(Text::LogDropped, true);
        return;
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message()));
        return;
    }
    if (!found) {
        mContext.dialogs.message(this, GetResString(Text::TrendNotFound), GetResString(Text::TrendSearchTitle),
                                 MessageIcon::Information);
        return;
    }
    emit trendFound(*found);
    // A change found while the Data View window was open has been told there; one found as it was about to open,
    // which kept it shut, is told here.
    endCommand();
}

} // namespace kt410
