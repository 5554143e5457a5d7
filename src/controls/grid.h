#pragma once

#include "controls/input_rule.h"
#include "controls/table.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

namespace kt410 {

/// How one cell is edited.
struct CellEditor {
    /// A drop-down list of these in place of a text box.
    QStringList choices;
    InputRule input;
    /// Takes the finished entry, or refuses it with false. A refused entry stays in its editor, as `text` is left,
    /// until it is corrected or given up with Esc.
    std::function<bool(QString& text)> take;
};

/// Shows a Table. Rows and columns are the table's, title rows included; -1 means none.
class Grid : public QTableView {
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);

    /// Shows another table from its top, with no current row. Column widths stay.
    void setTable(std::shared_ptr<const Table> table);
    void setTable(CellTable table) { setTable(std::make_shared<const CellTable>(std::move(table))); }
    const Table& table() const { return *mTable; }
    std::shared_ptr<const Table> sharedTable() const { return mTable; }
    /// Call it after changing cells of the table that is shown; its rows and columns must be the same.
    void Refresh();

    /// The leading columns that are drawn like the titles and never edited.
    void setFixedCols(int count);

    /// In twips. A column that the table does not have is ignored.
    void setColWidth(int col, double width);
    double ColWidth(int col) const;
    /// Fits the columns `first` to `last` to their texts; of a long table it looks at the first `rows` only.
    void AutoSize(int first, int last, int rows = 1000);

    int Row() const { return tableRow(currentIndex()); }
    int Col() const { return currentIndex().column(); }
    void setCurrentCell(int row, int col);
    int TopRow() const;
    void setTopRow(int row);
    int BottomRow() const;
    /// The data row at a point of the viewport.
    int rowAtPoint(QPoint point) const { return tableRow(indexAt(point)); }
    /// In the viewport; empty for a title row.
    QRect cellRect(int row, int col) const { return visualRect(indexOf(row, col)); }

    /// Makes cells editable: `editorFor` says how, or gives nothing for a cell that is read-only. The grid never
    /// changes its table: whoever owns that gets the value through CellEditor::take or cellToggled().
    void setEditing(std::function<std::optional<CellEditor>(int row, int col)> editorFor);
    /// Ends an edit in progress as Enter would. False when the entry was refused.
    bool commitEdit();

signals:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void currentCellChanged(int row, int col);
    void editTextChanged(const QString& text);
    void cellToggled(int row, int col, bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Model;
    class Delegate;
    class Titles;

    int tableRow(const QModelIndex& index) const;
    QModelIndex indexOf(int row, int col) const;
    int rowPixels() const;
    void fitRowHeights();
    std::optional<CellEditor> editorFor(int row, int col) const;
    std::pair<int, int> mergedColumns(int row, int col, const QString& text) const;
    void paintCell(QPainter& painter, const QRect& rect, int row, int col, bool selected) const;

    std::shared_ptr<const Table> mTable = std::make_shared<const CellTable>();
    std::function<std::optional<CellEditor>(int, int)> mEditorFor;
    QPointer<QWidget> mEditor;
    QPersistentModelIndex mRefused; ///< the cell whose editor holds a refused entry
    int mFixedCols = 0;
    Model* mModel;
};

} // namespace kt410
