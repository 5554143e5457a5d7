/*
 * Turns mouse and key input into a single selected row and reports it with chosen(). A new row is
 * reported from selectionChanged, a click on the row already selected from mousePressEvent.
 */
#include "navigator/item_view.h"

#include <QMouseEvent>

namespace kt410 {

ItemView::ItemView(QWidget* parent) : QTreeView(parent)
{
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setIconSize({16, 16});
}

void ItemView::select(const QModelIndex& index)
{
    // selectionChanged still runs here, but its chosen() is swallowed.
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    scrollTo(index);
}

/// The selection only ever moves: what is shown beside the view belongs to the selected row.
QItemSelectionModel::SelectionFlags ItemView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // The press has already selected, so the release changes nothing; an invalid index, as over
    // empty space, keeps the selection too.
    const bool release = event && event->type() == QEvent::MouseButtonRelease;
    return index.isValid() && !release ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                       : QItemSelectionModel::NoUpdate;
}

void ItemView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (!selected.isEmpty())
        emit chosen(selected.first().topLeft());
}

void ItemView::mousePressEvent(QMouseEvent* event)
{
    // Asked before the base class handles the press, which may select the row. Asked afterwards, a
    // first click would also count as a repeated one and send chosen() twice.
    const bool again = isOverSelectedRow(event);
    QTreeView::mousePressEvent(event);
    if (again)
        emit chosen(indexAt(event->pos()));
}

void ItemView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && isOverSelectedRow(event))
        emit menuRequested(event->globalPosition().toPoint());
}

void ItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftDoubleClicked(indexAt(event->pos()));
}

bool ItemView::isOverSelectedRow(const QMouseEvent* event) const
{
    // The rectangle leaves out the mark that opens and closes a branch.
    const QModelIndex index = indexAt(event->pos());
    return selectionModel()->isSelected(index) && visualRect(index).contains(event->pos());
}

} // namespace kt410
