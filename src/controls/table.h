#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>

#include <optional>
#include <vector>

namespace kt410 {

struct Cell {
    QString text;
    QColor back;             ///< invalid: the grid's own colour
    QColor fore;             ///< invalid: whatever reads well on the background
    Qt::Alignment alignment; ///< none: the column's
    QImage picture;
    std::optional<bool> checked; ///< a check box, if set
    bool disabled = false;       ///< drawn like a fixed cell and never edited
    /// One of the log's events, marked in its colour: a report prints it from the column's start.
    bool event = false;
};

/// What a grid shows and a report prints. Rows count from 0, title rows included. A long table implements this
/// itself and makes each cell only when it is asked for.
class Table {
public:
    virtual ~Table() = default;

    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    /// The title rows, which do not scroll.
    virtual int FixedRows() const { return 1; }
    /// Whether equal neighbours in the row are shown as one cell.
    virtual bool MergeRow(int /*row*/) const { return false; }
    virtual bool ColHidden(int /*col*/) const { return false; }
    virtual Qt::Alignment ColAlignment(int /*col*/) const { return Qt::AlignLeft; }
    /// In pixels, of the pictures that the data rows must have room for.
    virtual int PictureHeight() const { return 0; }
    /// The row of an alarm trend's alarm moment, which a report underlines. Other tables have none.
    virtual std::optional<int> AlarmRow() const { return std::nullopt; }
    /// The columns that a report prints, in their order, where they are not simply the first ones.
    virtual QList<int> PrintOrder() const { return {}; }

    /// Outside the table a cell is empty.
    Cell cell(int row, int col) const { return contains(row, col) ? makeCell(row, col) : Cell(); }
    QString text(int row, int col) const { return cell(row, col).text; }
    QStringList rowTexts(int row) const;
    bool contains(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < Cols(); }

protected:
    virtual Cell makeCell(int row, int col) const = 0;
};

/// A table that holds its cells.
class CellTable : public Table {
public:
    explicit CellTable(int rows = 1, int cols = 0, int fixedRows = 1);
    /// One row of column titles.
    explicit CellTable(const QStringList& titles);

    int Rows() const override { return int(mRows.size()); }
    int Cols() const override { return int(mColumns.size()); }
    int FixedRows() const override { return std::min(mFixedRows, Rows()); }
    bool MergeRow(int row) const override { return mRows.at(row).merged; }
    bool ColHidden(int col) const override { return mColumns.at(col).hidden; }
    Qt::Alignment ColAlignment(int col) const override { return mColumns.at(col).alignment; }

    void setRows(int rows);
    /// Appends a row and returns its number.
    int addRow(const QStringList& texts = {});
    /// Writes texts from `startCol` on, as far as there are columns. With `fill` the last one is repeated to the end.
    void SetGridRow(int row, int startCol, bool fill, const QStringList& texts);
    /// The cell must exist.
    Cell& at(int row, int col) { return mRows.at(row).cells.at(col); }

    void setMergeRow(int row, bool merged = true) { mRows.at(row).merged = merged; }
    void setColHidden(int col, bool hidden = true) { mColumns.at(col).hidden = hidden; }
    void setColAlignment(int col, Qt::Alignment alignment) { mColumns.at(col).alignment = alignment; }
    /// Of every column.
    void setAlignment(Qt::Alignment alignment);

protected:
    Cell makeCell(int row, int col) const override { return mRows[row].cells[col]; }

private:
    struct StoredRow {
        std::vector<Cell> cells;
        bool merged = false;
    };
    struct Column {
        Qt::Alignment alignment = Qt::AlignLeft;
        bool hidden = false;
    };

    std::vector<StoredRow> mRows;
    std::vector<Column> mColumns;
    int mFixedRows;
};

} // namespace kt410
