/*
 * Exercises the grid through real clicks and key strokes on a shown widget. Tables are handed over
 * with setTable(), while edits travel the other way: the grid asks a callback for a CellEditor and
 * passes the entered text to its take function, whose result decides whether the editor closes.
 */
#include "controls/grid.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace kt410 {
namespace {

// Has far more rows than fit on the screen and counts the cells asked of it. The counter is
// mutable because makeCell() is const.
class CountingTable : public Table {
public:
    int Rows() const override { return 100'000; }
    int Cols() const override { return 2; }

    mutable int cellsMade = 0;

protected:
    Cell makeCell(int row, int) const override
    {
        ++cellsMade;
        return {QString::number(row)};
    }
};

struct GridTest : testing::Test {
    GridTest()
    {
        grid.resize(420, 200);
        grid.show();
    }

    Grid grid;
};

TEST_F(GridTest, ALongTableMakesOnlyTheCellsThatAreShown)
{
    const auto table = std::make_shared<CountingTable>();
    grid.setTable(table);
    grid.setTopRow(70'000);
    // Paints at once, so the cells are made here without waiting for a paint event.
    grid.grab();

    EXPECT_EQ(grid.TopRow(), 70'000);
    // The table has 200,000 cells. The bound leaves room for a window of 420 by 200 pixels, but
    // not for making cells of rows out of view.
    EXPECT_THAT(table->cellsMade, testing::AllOf(testing::Gt(0), testing::Lt(500)));
}

TEST_F(GridTest, RowsCountTheTitlesAndANewTableKeepsOnlyTheWidths)
{
    CellTable table(4, 3, 2);
    table.SetGridRow(0, 0, true, {"Property", "Value"});
    // Starts at column 1, so "a" and "b" fill the row and the third text has no column and is
    // dropped.
    table.SetGridRow(3, 1, false, {"a", "b", "beyond the last column"});
    table.setMergeRow(0);
    table.setColHidden(0);
    grid.setTable(table);
    grid.setColWidth(1, 900);
    // Two texts were given for three columns; merging lets the last one run on to the end of the
    // row.
    EXPECT_THAT(table.rowTexts(0), testing::ElementsAre("Property", "Value", "Value"));

    const QSignalSpy clicks(&grid, &Grid::cellClicked);
    clickCell(&grid, 3, 2);
    EXPECT_THAT(clicks, testing::ElementsAre(QVariantList{3, 2}));
    EXPECT_EQ(grid.currentIndex().data().toString(), "b");

    // The new table starts without a current row and with no column hidden. The width set by hand
    // stays.
    grid.setTable(CellTable(5, 2));
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.ColWidth(1), 900);
}

TEST_F(GridTest, EditsGoToTheOwnerAndOnlyFromCellsThatAllowThem)
{
    CellTable table(3, 3);
    // A value in checked, even false, makes a cell a check box. The second one is disabled and
    // must not react to the click below.
    table.at(1, 2).checked = false;
    table.at(2, 2) = {.checked = false, .disabled = true};
    grid.setTable(table);
    grid.setFixedCols(1);
    QList<QVariantList> edits;
    grid.setEditing([&](int row, int col) {
        // Keeps row and col by value, because take is called after the callback that made it has
        // returned.
        const auto take = [&edits, row, col](const QString& text) {
            edits += QVariantList{row, col, text};
            return true;
        };
        return CellEditor{.input = {.maxLength = 3}, .take = take};
    });
    const QSignalSpy toggles(&grid, &Grid::cellToggled);

    typeIntoCell(&grid, 2, 1, "12345");
    clickCell(&grid, 1, 2);
    clickCell(&grid, 2, 2);
    // Column 0 is fixed, so F2 must not open an editor there.
    grid.setCurrentCell(1, 0);
    QTest::keyClick(&grid, Qt::Key_F2);

    EXPECT_FALSE(grid.indexWidget(grid.currentIndex()));
    // The limit of three characters cuts "12345" to "123". The toggle reports the new state, hence
    // true for a cell that was false.
    EXPECT_THAT(edits, testing::ElementsAre(QVariantList{2, 1, "123"}));
    EXPECT_THAT(toggles, testing::ElementsAre(QVariantList{1, 2, true}));
}

TEST_F(GridTest, ARefusedEntryStaysInItsEditorUntilItIsCorrectedOrGivenUp)
{
    grid.setTable(CellTable(3, 2));
    grid.setEditing([](int, int) { return CellEditor{.take = [](const QString& text) { return text == u"good"; }}; });
    // Looks up the editor afresh on each call and gives null when the current cell has none.
    const auto editor = [&] { return qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex())); };

    typeIntoCell(&grid, 1, 1, "bad");
    EXPECT_FALSE(grid.commitEdit());
    clickCell(&grid, 2, 0);
    // The click moves to row 2 first, and the grid may return to the refused entry only once
    // events are handled, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.Row() == 1; }, kPatienceMs));
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "bad");

    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor());

    typeIntoCell(&grid, 2, 1, "bad");
    // Typing again replaces the refused text; once "good" is taken, the editor is gone.
    typeIntoCell(&grid, 2, 1, "good");
    EXPECT_FALSE(editor());
}

} // namespace
} // namespace kt410
