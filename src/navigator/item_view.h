#pragma once

#include <QTreeView>

namespace kt410 {

/// A tree or a list in which the user chooses one row at a time.
class ItemView : public QTreeView {
    Q_OBJECT

public:
    explicit ItemView(QWidget* parent);

    /// Selects a row and scrolls to it, without chosen().
    void select(const QModelIndex& index);

signals:
    /// The user has selected the row, by mouse or key, or has clicked the selected one again.
    void chosen(const QModelIndex& index);
    /// The right button was released over the selected row.
    void menuRequested(const QPoint& globalPos);
    /// The index is invalid over empty space.
    void leftDoubleClicked(const QModelIndex& index);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool isOverSelectedRow(const QMouseEvent* event) const;
};

} // namespace kt410
