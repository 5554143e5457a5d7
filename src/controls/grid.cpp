/*
 * Draws a Table in a QTableView and lets chosen cells be edited, without writing to the table
 * itself. The view counts data rows only, while the table counts its title rows first; tableRow()
 * and indexOf() translate between the two. Body cells and title cells both end in paintCell(), so
 * they share colours, merging and lines. An edit runs from editorFor() through createEditor() to
 * setModelData(), which offers the entry to the owner's `take`. A refusal is remembered in
 * mRefused, and closeEditor() then leaves the editor open.
 */
#include "controls/grid.h"

#include "controls/twips.h"
#include "controls/widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace kt410 {
namespace {

constexpr int kTextMargin = 3;
constexpr int kRowPadding = 5;

} // namespace

/// The table's data rows, as the view wants them. The title rows belong to Titles.
class Grid::Model : public QAbstractTableModel {
public:
    explicit Model(Grid* grid) : QAbstractTableModel(grid), mGrid(*grid) {}

    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endResetModel;

    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent has no rows, as the model is flat. Of 10 table rows with 2 title rows the
        // view sees 8.
        return parent.isValid() ? 0 : mGrid.table().Rows() - mGrid.table().FixedRows();
    }

    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : mGrid.table().Cols(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const bool wantsText = role == Qt::DisplayRole || role == Qt::EditRole;
        return wantsText ? mGrid.table().text(mGrid.tableRow(index), index.column()) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const bool wantsTitle = role == Qt::DisplayRole && orientation == Qt::Horizontal;
        // Of several title rows only the lowest is given here; Titles paints them all without
        // asking the model.
        return wantsTitle ? mGrid.table().text(mGrid.table().FixedRows() - 1, section) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Asked afresh each time, so a change in the owner's rules or in a cell's `disabled` needs
        // no model reset.
        return flags.setFlag(Qt::ItemIsEditable, mGrid.editorFor(mGrid.tableRow(index), index.column()).has_value());
    }

private:
    Grid& mGrid;
};

class Grid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(Grid* grid) : QStyledItemDelegate(grid), mGrid(*grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        mGrid.paintCell(*painter, option.rect, mGrid.tableRow(index), index.column(),
                        option.state & QStyle::State_Selected);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const auto editor = mGrid.editorFor(mGrid.tableRow(index), index.column());
        // A check box cell counts as editable but gets no editor: editorEvent() toggles it in
        // place.
        if (!editor || cellAt(index).checked)
            return nullptr;
        if (!editor->choices.isEmpty()) {
            auto* list = new QComboBox(parent);
            list->addItems(editor->choices);
            // Picking from the list ends the edit at once, whereas a text box waits for Enter or a
            // change of focus.
            connect(list, &QComboBox::activated, &mGrid, &Grid::commitEdit);
            return mGrid.mEditor = list;
        }
        auto* box = new QLineEdit(parent);
        box->setFrame(false);
        restrictInput(box, editor->input);
        connect(box, &QLineEdit::textEdited, &mGrid, &Grid::editTextChanged);
        return mGrid.mEditor = box;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The refusal goes with its editor; left behind, it would keep closeEditor() from closing
        // the next one.
        mGrid.mEditor.clear();
        mGrid.mRefused = QModelIndex();
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto rules = mGrid.editorFor(mGrid.tableRow(index), index.column());
        auto* box = qobject_cast<QLineEdit*>(editor);
        QString text = box ? box->text() : static_cast<QComboBox*>(editor)->currentText();
        // Without a `take` the entry counts as accepted, though nobody receives it. The model is
        // not written here in any case.
        const bool refused = rules && rules->take && !rules->take(text);
        mGrid.mRefused = refused ? index : QModelIndex();
        if (refused && box) {
            // `take` may have altered `text`, so the box shows what it left, selected so that
            // typing replaces it.
            box->setText(text);
            box->selectAll();
        }
        mGrid.Refresh();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex& index) override
    {
        const bool click =
            event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (!(click || space) || !(index.flags() & Qt::ItemIsEditable))
            return false;
        const auto checked = cellAt(index).checked;
        // Only announces the wanted state; the box looks the same until the owner changes the
        // table and has it redrawn.
        if (checked)
            emit mGrid.cellToggled(mGrid.tableRow(index), index.column(), !*checked);
        return checked.has_value();
    }

private:
    Cell cellAt(const QModelIndex& index) const { return mGrid.table().cell(mGrid.tableRow(index), index.column()); }

    Grid& mGrid;
};

/// A header that shows all the table's title rows, merged cells included.
class Grid::Titles : public QHeaderView {
public:
    explicit Titles(Grid* grid) : QHeaderView(Qt::Horizontal, grid), mGrid(*grid) {}

    // The view takes only the height from this: 3 title rows of 20 pixels make a header of 60.
    QSize sizeHint() const override { return {0, mGrid.table().FixedRows() * mGrid.rowPixels()}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int col) const override
    {
        const int height = mGrid.rowPixels();
        for (int row = 0; row < mGrid.table().FixedRows(); ++row)
            mGrid.paintCell(*painter, {rect.x(), rect.y() + row * height, rect.width(), height}, row, col, false);
    }

private:
    Grid& mGrid;
};

Grid::Grid(QWidget* parent) : QTableView(parent), mModel(new Model(this))
{
    setHorizontalHeader(new Titles(this));
    // With the style's own minimum, narrow columns would come out wider than setColWidth() asked.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(rowPixels());
    // Creates the selection model, so it must come before the connection to currentChanged below.
    setModel(mModel);
    // The view does not take ownership of a delegate; as a child of the grid it is deleted with
    // it.
    setItemDelegate(new Delegate(this));
    setShowGrid(false);
    setTabKeyNavigation(false);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);

    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit cellClicked(tableRow(index), index.column()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit cellDoubleClicked(tableRow(index), index.column()); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { emit currentCellChanged(tableRow(index), index.column()); });
    // A merged cell's text moves when any of its columns does.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::Refresh);
}

void Grid::setTable(std::shared_ptr<const Table> table)
{
    std::vector<int> widths;
    for (int col = 0; col < mTable->Cols(); ++col) {
        // A hidden column reports a width of 0, so it is shown before it is measured; its real
        // width would otherwise be lost.
        showColumn(col);
        widths.push_back(columnWidth(col));
    }

    mModel->beginResetModel();
    // Model reads through mTable, so the swap has to lie between the beginning and the end of the
    // reset.
    mTable = std::move(table);
    mModel->endResetModel();

    for (int col = 0; col < mTable->Cols(); ++col) {
        // Going from 3 columns to 5, columns 0 to 2 get their old widths back and the other two
        // keep what the header gives them.
        if (col < int(widths.size()))
            setColumnWidth(col, widths[col]);
        setColumnHidden(col, mTable->ColHidden(col));
    }
    fitRowHeights();
    scrollToTop();
}

void Grid::Refresh()
{
    // Body and header paint into separate viewports, and both show the table.
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void Grid::setFixedCols(int count)
{
    mFixedCols = count;
    Refresh();
}

void Grid::setColWidth(int col, double width)
{
    setColumnWidth(col, std::max(toPixels(width), 0));
}

double Grid::ColWidth(int col) const
{
    return toTwips(columnWidth(col));
}

void Grid::AutoSize(int first, int last, int rows)
{
    const QFontMetrics metrics = fontMetrics();
    for (int col = first; col <= std::min(last, mTable->Cols() - 1); ++col) {
        int widest = 0;
        for (int row = 0; row < std::min(mTable->Rows(), rows); ++row) {
            // Rows that merge are passed over, since a text spread over several columns would make
            // a single one too wide.
            if (!mTable->MergeRow(row))
                widest = std::max(widest, metrics.horizontalAdvance(mTable->text(row, col)));
        }
        // A widest text of 60 pixels gives 60 + 5 * 3 = 75. Drawing takes one margin on each side,
        // and the rest is spare room before the text is elided.
        setColumnWidth(col, widest + 5 * kTextMargin);
    }
}

void Grid::setCurrentCell(int row, int col)
{
    setCurrentIndex(indexOf(row, col));
}

int Grid::TopRow() const
{
    // Without data rows rowAt() gives -1, which makes an invalid index and so -1 again.
    return tableRow(mModel->index(rowAt(0), 0));
}

void Grid::setTopRow(int row)
{
    // After a reset the layout may still be pending, and scrollTo() would work from old positions.
    // Aiming at the leftmost column in view keeps the grid from jumping sideways to column 0.
    executeDelayedItemsLayout();
    scrollTo(indexOf(row, horizontalHeader()->logicalIndexAt(0)), PositionAtTop);
}

int Grid::BottomRow() const
{
    const int row = rowAt(viewport()->height() - 1);
    // When the rows end above the bottom of the viewport, rowAt() gives -1 and the last data row
    // is taken instead.
    return tableRow(mModel->index(row >= 0 ? row : mModel->rowCount({}) - 1, 0));
}

void Grid::setEditing(std::function<std::optional<CellEditor>(int, int)> editorFor)
{
    mEditorFor = std::move(editorFor);
}

bool Grid::commitEdit()
{
    if (QWidget* editor = mEditor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (mEditor)
        mEditor->setFocus();
    // mEditor tells the outcome: closing an accepted entry has destroyEditor() clear it, while a
    // refused one stays open. With no edit in progress the answer is true.
    return !mEditor;
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // RevertModelCache is the hint that comes with Esc, which gives up even a refused entry.
    if (!mRefused.isValid() || hint == QAbstractItemDelegate::RevertModelCache) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The click or key that ended the edit may still be on its way to another cell.
    QTimer::singleShot(0, this, [this] {
        // Checked again because the edit may have been given up in the meantime. If the current
        // cell has not moved, there is nothing to bring back.
        if (mRefused.isValid() && mRefused != currentIndex()) {
            setCurrentIndex(mRefused);
            mEditor->setFocus();
        }
    });
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitRowHeights();
    }
}

int Grid::tableRow(const QModelIndex& index) const
{
    return index.isValid() ? index.row() + mTable->FixedRows() : -1;
}

QModelIndex Grid::indexOf(int row, int col) const
{
    // A title row gives a negative row here and so an invalid index: with 2 title rows, row 1
    // becomes -1 and row 2 becomes 0.
    return mModel->index(row - mTable->FixedRows(), col);
}

int Grid::rowPixels() const
{
    return fontMetrics().height() + kRowPadding;
}

void Grid::fitRowHeights()
{
    constexpr int kGridLine = 1;
    // The grid line takes the bottom pixel of each row. With text rows of 20 pixels and pictures
    // of 24, rows become 25 high.
    verticalHeader()->setDefaultSectionSize(std::max(rowPixels(), mTable->PictureHeight() + kGridLine));
    updateGeometries();
}

std::optional<CellEditor> Grid::editorFor(int row, int col) const
{
    // contains() stands before cell(), so the -1 of an invalid index is turned away before a cell
    // is read.
    if (!mEditorFor || !mTable->contains(row, col) || col < mFixedCols || mTable->cell(row, col).disabled)
        return std::nullopt;
    return mEditorFor(row, col);
}

/// The first and the last column of the cell that (row, col) is shown as a part of.
std::pair<int, int> Grid::mergedColumns(int row, int col, const QString& text) const
{
    int first = col;
    int last = col;
    if (!text.isEmpty() && mTable->MergeRow(row)) {
        // In a merging row with the texts A, B, B, C, column 2 gives {1, 2}. The loops have no
        // bound of their own: they rely on text() answering a column outside the table with
        // something other than this text.
        while (mTable->text(row, first - 1) == text)
            --first;
        while (mTable->text(row, last + 1) == text)
            ++last;
    }
    return {first, last};
}

void Grid::paintCell(QPainter& painter, const QRect& rect, int row, int col, bool selected) const
{
    Cell cell = mTable->cell(row, col);
    const auto [first, last] = mergedColumns(row, col, cell.text);
    if (first != col)
        cell = mTable->cell(row, first);

    // Each column paints the whole merged cell, clipped to its own share.
    QRect whole = rect;
    // If columns 1 to 3 are 50 wide and column 2 is painted at x = 100, `whole` runs from 50 to
    // 199. Text placed in it falls in the same spot whichever column paints.
    for (int other = first; other <= last; ++other) {
        if (other < col)
            whole.setLeft(whole.left() - columnWidth(other));
        else if (other > col)
            whole.setRight(whole.right() + columnWidth(other));
    }

    const bool fixed = row < mTable->FixedRows() || col < mFixedCols || cell.disabled;
    const QColor back = cell.back.isValid() ? cell.back : palette().color(fixed ? QPalette::Window : QPalette::Base);
    // The palette's text colour suits only the palette's background, so a cell with its own
    // background gets a colour chosen to be readable on that.
    QColor fore =
        cell.back.isValid() ? readableOn(back) : palette().color(fixed ? QPalette::WindowText : QPalette::Text);
    QColor line = palette().color(QPalette::Text);
    line.setAlphaF(0.2f);

    painter.save();
    // Intersecting keeps the clip that the view has already set for this repaint.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(whole, back);
    if (selected) {
        // A tint, so that the cell's own colours, which carry meaning, still show.
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlphaF(0.3f);
        painter.fillRect(whole, tint);
    }
    // Stops one pixel above the bottom line: the colour is translucent, and an overlap would show
    // as a darker corner.
    painter.fillRect(QRect(whole.right(), whole.top(), 1, whole.height() - 1), line);
    painter.fillRect(QRect(whole.left(), whole.bottom(), whole.width(), 1), line);

    const QRect content = whole.adjusted(kTextMargin, 0, -kTextMargin, -1);
    const Qt::Alignment alignment = (cell.alignment ? cell.alignment : mTable->ColAlignment(first)) | Qt::AlignVCenter;
    if (!cell.picture.isNull()) {
        // Shrinks a picture that is too large for the cell but does not enlarge a small one.
        const QSize size = cell.picture.deviceIndependentSize().toSize().boundedTo(content.size());
        painter.drawImage(QStyle::alignedRect(layoutDirection(), alignment, size, content), cell.picture);
    }
    if (cell.checked) {
        QStyleOptionButton box;
        box.initFrom(this);
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
        box.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, {side, side}, content);
        // Of the grid's own state only the enabled bit is kept, so focus or hover on the grid does
        // not show in each box.
        box.state = (box.state & QStyle::State_Enabled) | (*cell.checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    } else {
        painter.setFont(font());
        painter.setPen(cell.fore.isValid() ? cell.fore : fore);
        painter.drawText(content, int(alignment) | Qt::TextSingleLine,
                         fontMetrics().elidedText(cell.text, Qt::ElideRight, content.width()));
    }
    painter.restore();
}

} // namespace kt410
