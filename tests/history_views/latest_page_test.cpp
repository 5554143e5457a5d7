/*
 * Runs the page of the latest calibrations and bump tests against a log database. Its two halves
 * behave much alike, so a Half names the table, columns and controls of one, and the helpers take
 * it as an argument; EachHalf runs a test once for each and checks that the other kept its row. A
 * test stores instruments, opens the page, picks views or deletes rows, and reads the outcome from
 * the grids, the recorded dialogs and the database. Deletions use up passwords and answers that
 * were prepared beforehand, in their order.
 */
#include "history_views/latest_page.h"

#include "controls/twips.h"
#include "foundation/dates.h"
#include "platform/files.h"
#include "sample_data/sample_folder.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace kt410 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

const QColor kRed(255, 0, 0), kOrange(255, 128, 0), kPink(255, 64, 224);
const QString kOff = "-----";
const QString kBlankId(16, u'-');

// The number of a view is also the end of the name of its option button: optHistory0 is Needed,
// optHistory2 is Record.
enum View { Needed, Dates, Record };

/// One half of the page, as the database and the user know it.
struct Half {
    QString table, intervalColumn, dateItem;
    QString grid, options, print;
    LogKind report;
    QString deleteTitle;
};

// googletest finds this function through the type of its argument and prints the parameter of a
// test with it. Without it a Half would appear as raw bytes.
void PrintTo(const Half& half, std::ostream* out)
{
    *out << half.table.toStdString();
}

const Half kCalibration = {
    "cLatestHist",   "CalLimit", "CalDate", "vfgHistory", "optHistory", "cmdLastCal", LogKind::LastCalibration,
    "Delete History"};
const Half kBump = {"cLatestBumpHist", "BumpLimit",           "BumpDate",           "vfgBumpHistory", "optBumpHistory",
                    "cmdLastBump",     LogKind::LastBumpTest, "Delete Bump History"};

/// With one gas, CH4, that is due every 30 days.
struct Instrument {
    SqlValue serialNo;
    SqlValue user = "JOHN";
    SqlValue station = "NORTH";
    // Against the interval of 30 days this makes an instrument ten days overdue unless a test says
    // otherwise, so it appears in the Needed view with which the page opens.
    int testedDaysAgo = 40;
    int downloadedDaysAgo = 1;
    SqlFields more;
};

class LatestPageTest : public testing::Test, public Workspace {
protected:
    LatestPageTest() { page.resize(kSmallestPage); }

    // Counts from `start`, which is read once, so a date that was stored and the same date
    // expected later are equal. A negative number gives a day in the future.
    DateTime daysAgo(int days) const { return start.addDays(-days); }

    void store(const Half& half, const Instrument& instrument)
    {
        SqlFields fields = instrument.more;
        fields.insert(fields.end(), {{"SerialNo", instrument.serialNo},
                                     {"UserID", instrument.user},
                                     {"StationID", instrument.station},
                                     {"WriteDates", daysAgo(instrument.downloadedDaysAgo)},
                                     {half.intervalColumn, 30},
                                     {"Gas1Name", "CH4"},
                                     {"Gas1Enable", true},
                                     {"Gas1" + half.dateItem, daysAgo(instrument.testedDaysAgo)}});
        database().insert(half.table, fields);
    }

    void open()
    {
        page.ShowLatestHist();
        page.show();
    }

    void pick(const Half& half, View view) { click(page.findChild<QWidget*>(half.options + QString::number(view))); }
    Grid* grid(const Half& half) { return page.findChild<Grid*>(half.grid); }
    const Table& table(const Half& half) { return grid(half)->table(); }
    QWidget* printButton(const Half& half) { return page.findChild<QWidget*>(half.print); }

    QStringList column(const Half& half, int col)
    {
        QStringList texts;
        for (int row = 1; row < table(half).Rows(); ++row)
            texts += table(half).text(row, col);
        return texts;
    }

    using Colors = std::map<std::pair<int, int>, QColor>;

    // Keyed by row and column, with the headings as row 0. A cell without a colour of its own gets
    // no entry, so comparing the whole map also proves that no other cell is coloured.
    Colors coloredCells(const Half& half)
    {
        Colors colors;
        for (int row = 0; row < table(half).Rows(); ++row) {
            for (int col = 0; col < table(half).Cols(); ++col) {
                if (const QColor back = table(half).cell(row, col).back; back.isValid())
                    colors[{row, col}] = back;
            }
        }
        return colors;
    }

    // Right-clicks a cell of the row and chooses the first entry of the menu by keyboard. The page
    // must open the menu without waiting in it, or clickCell() would not return before the menu is
    // closed. A failed ASSERT leaves only this function; the calling test goes on.
    void deleteRow(const Half& half, int row)
    {
        clickCell(grid(half), row, 3, Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->actions().first()->text(), "Delete");
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    const DateTime start = services.clock.now();
    // One entry is used up each time the page asks for the password. at() throws when it asks more
    // often than the test has prepared for.
    std::deque<bool> passwords;
    DeletionGate gate = [this] {
        const bool given = passwords.at(0);
        passwords.pop_front();
        return given;
    };
    // Declared last because it is built from the gate, and so destroyed before the gate and the
    // passwords that the gate reads through this fixture.
    LatestPage page{context, gate};
};

/// The other half holds one instrument, which nothing here may touch.
class EachHalf : public LatestPageTest, public testing::WithParamInterface<Half> {
protected:
    EachHalf() { store(other, {"A"}); }
    ~EachHalf() override { EXPECT_EQ(rowCount(other.table), 1); }

    const Half& half = GetParam();
    // Chosen by looking at `half`, so it has to be declared after it. The constructor stores the
    // row of the other half once both are set.
    const Half& other = half.table == kBump.table ? kCalibration : kBump;
};

INSTANTIATE_TEST_SUITE_P(LatestPage, EachHalf, testing::Values(kCalibration, kBump));

TEST_P(EachHalf, ListsTheDatesNewestFirstAndPicksOutWhatIsDue)
{
    settings.gLimitDays = 5;
    const SqlFields overdueButOff = {{"Gas2Name", "O|2"}, {"Gas2" + half.dateItem, daysAgo(99)}};
    const SqlFields overdueFifth = {{"Gas5Enable", true}, {"Gas5" + half.dateItem, daysAgo(99)}};
    // The interval is 30 days. `fine` has 29 left; its second gas is 99 days old but not enabled,
    // so it does not count. `overdue` is 10 days late, `soon` has 3 left, which is within the
    // limit of 5, and `future` was tested on a day still to come, which is treated as due. `fifth`
    // is late only in its fifth gas.
    store(half, {.serialNo = "unvisited", .testedDaysAgo = 1, .downloadedDaysAgo = 92});
    store(half, {.serialNo = "fine", .testedDaysAgo = 1, .downloadedDaysAgo = 1, .more = overdueButOff});
    store(half, {.serialNo = "overdue", .user = SqlValue(), .station = " ", .downloadedDaysAgo = 2});
    store(half, {.serialNo = "soon", .testedDaysAgo = 27, .downloadedDaysAgo = 3});
    store(half, {.serialNo = "future", .testedDaysAgo = -10, .downloadedDaysAgo = 80});
    store(half, {.serialNo = "fifth", .testedDaysAgo = 1, .downloadedDaysAgo = 90, .more = overdueFifth});

    open();
    EXPECT_THAT(table(half).rowTexts(0),
                ElementsAre("No.", "SerialNo", "UserID", "StationID", "CH4", "O|2", "", "", "", "Last Download"));
    EXPECT_THAT(table(half).rowTexts(1), ElementsAre("2", "overdue", kBlankId, kBlankId, generalDate(daysAgo(40)), kOff,
                                                     kOff, kOff, kOff, generalDate(daysAgo(2))));
    // The numbers are those of the full list, in which `fine` is 1 and `unvisited` is 6. Both are
    // missing here, as none of their gases is due; a download long ago is not enough to be listed.
    EXPECT_THAT(column(half, 0), ElementsAre("2", "3", "4", "5"));
    // Columns 4 to 8 are the five gases, column 9 is the last download. Red is a gas that is due,
    // orange one within the limit, pink a download 90 days back; one of 80 days stays plain.
    EXPECT_EQ(coloredCells(half),
              (Colors{{{1, 4}, kRed}, {{2, 4}, kOrange}, {{3, 4}, kRed}, {{4, 8}, kRed}, {{4, 9}, kPink}}));

    // Without a limit there is no warning ahead of time, so `soon`, now in row 3, loses its
    // orange.
    settings.gLimitDays.reset();
    pick(half, Dates);
    EXPECT_THAT(column(half, 1), ElementsAre("fine", "overdue", "soon", "future", "fifth", "unvisited"));
    EXPECT_EQ(coloredCells(half), (Colors{{{2, 4}, kRed}, {{4, 4}, kRed}, {{5, 8}, kRed}, {{6, 9}, kPink}}));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(LatestPageTest, TheRecordViewsGiveEachGasARow)
{
    // Gas1Point sets the decimals: 48.25 is shown as 48.3 and 50 as 50.0, while B, which has none,
    // shows 0. The -101 comes out as dashes. The second gas has a name but is not enabled, so its
    // name is followed by dashes only.
    const SqlFields calibrated = {
        {"Gas1Point", 1}, {"Gas1Before", 48.25}, {"Gas1After", -101}, {"Gas1AutoCal", 50}, {"Gas2Name", "O2"}};
    store(kCalibration, {.serialNo = "A", .testedDaysAgo = 10, .more = calibrated});
    store(kCalibration, {.serialNo = "B", .downloadedDaysAgo = 2});
    store(kBump, {.serialNo = "A", .more = {{"Gas1Result", 47}, {"Gas1Concentration", 50}}});
    open();
    pick(kCalibration, Record);
    pick(kBump, Record);

    const Table& calibrations = table(kCalibration);
    // One row of headings and five rows, one for each gas, for both instruments, so B begins in
    // row 6.
    EXPECT_EQ(calibrations.Rows(), 11);
    EXPECT_EQ(calibrations.rowTexts(0).join('|'),
              "No.|SerialNo|UserID|StationID|Gas|Before|After|A.Cal.|Cal.Due(Days)");
    EXPECT_EQ(calibrations.rowTexts(1).join('|'), "1|A|JOHN|NORTH|CH4|48.3|-----|50.0|Remaining 20 Day");
    EXPECT_EQ(calibrations.rowTexts(2).join('|'), "||||O2|-----|-----|-----|-----");
    EXPECT_EQ(calibrations.rowTexts(6).join('|'), "2|B|JOHN|NORTH|CH4|0|0|0|Now");
    EXPECT_EQ(coloredCells(kCalibration), (Colors{{{6, 8}, kRed}}));

    EXPECT_EQ(table(kBump).text(0, 7), "Bump Test Due(Days)");
    EXPECT_EQ(table(kBump).rowTexts(1).join('|'), "1|A|JOHN|NORTH|CH4|47|50|Now");
    EXPECT_EQ(table(kBump).rowTexts(5).join('|'), "|||||-----|-----|-----");
    EXPECT_EQ(coloredCells(kBump), (Colors{{{1, 7}, kRed}}));
}

TEST_F(LatestPageTest, WithoutDataItSaysSoAndTheBumpHalfGoesForGood)
{
    open();
    // Both tables are empty, but only the calibrations are reported; the bump half is hidden
    // without a word.
    ASSERT_THAT(dialogs.messageTexts(), ElementsAre("Calibration data not found."));
    EXPECT_EQ(dialogs.messages[0].title, "Data not found");
    EXPECT_EQ(table(kCalibration).rowTexts(0), QStringList(10));
    EXPECT_TRUE(printButton(kCalibration)->isEnabled());
    pick(kCalibration, Record);
    EXPECT_EQ(table(kCalibration).text(0, 8), "Cal.Due(Days)");

    // A row stored later does not bring the bump half back on this page, and the calibration half
    // keeps the height down to the bottom.
    store(kBump, {"A"});
    open();
    EXPECT_FALSE(grid(kBump)->isVisible());
    EXPECT_EQ(Bottom(page.findChild<QWidget*>("fraMenu41")), Height(&page));
}

/// Where a half's controls stand in the page: its frame at `top`, `height` high, as wide as the page.
std::vector<Place> placesOf(const Half& half, const QString& frame, double top, double height)
{
    const double width = toTwips(kSmallestPage.width());
    const double option = width / 4;
    const double grid = width - 120;
    // All in twips. The grid begins 552 below the top of its frame and leaves 60 free at the other
    // edges, hence the 612. The print button takes 14.2 percent of the grid's width and ends flush
    // with it, as 60 + grid * 0.858 + grid * 0.142 is 60 + grid.
    std::vector<Place> places = {{frame, {0, top, width, height}},
                                 {half.grid, {60, top + 552, grid, height - 612}},
                                 {half.print, {60 + grid * (1 - 0.142), top + 240, grid * 0.142, 252}}};
    for (int index = 0; index < 3; ++index)
        places.push_back(
            {half.options + QString::number(index), {60 + index * (option + 120), top + 240, option, 252}});
    return places;
}

TEST_F(LatestPageTest, TheHalvesShareThePageUntilTheBumpTestsAreFoundEmpty)
{
    // Below the page's caption, down to its bottom edge.
    const double height = toTwips(kSmallestPage.height()) - 240;
    store(kCalibration, {"A"});
    store(kBump, {"A"});
    open();
    EXPECT_THAT(misplaced(&page, placesOf(kCalibration, "fraMenu41", 240, height / 2)), IsEmpty());
    EXPECT_THAT(misplaced(&page, placesOf(kBump, "fraMenu42", 240 + height / 2, height / 2)), IsEmpty());

    database().execute("DELETE FROM cLatestBumpHist");
    open();
    EXPECT_FALSE(page.findChild<QWidget*>("fraMenu42")->isVisible());
    EXPECT_THAT(misplaced(&page, placesOf(kCalibration, "fraMenu41", 240, height)), IsEmpty());
}

TEST_F(LatestPageTest, TheBumpHalfStaysWhileNothingIsDueAndGoesWithItsLastRow)
{
    store(kCalibration, {"A"});
    store(kBump, {.serialNo = "A", .testedDaysAgo = 1});
    open();
    // Tested a day ago, the instrument is not due, so Needed shows the headings alone. The table
    // still holds a row, and that is what keeps the half in view.
    EXPECT_EQ(table(kBump).Rows(), 1);

    pick(kBump, Dates);
    passwords = dialogs.answers = {true};
    deleteRow(kBump, 1);
    EXPECT_FALSE(grid(kBump)->isVisible());
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(LatestPageTest, AnUnreadableDatabaseIsReportedOnceAndIsNotAnEmptyOne)
{
    store(kCalibration, {"A"});
    store(kBump, {"A"});
    open();
    renameFile(services.database.path(), path("away"));
    open();
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText("could not be read"), HasText(services.database.path()))));
    for (const Half& half : {kCalibration, kBump}) {
        EXPECT_TRUE(grid(half)->isVisible());
        EXPECT_THAT(column(half, 1), IsEmpty());
        EXPECT_FALSE(printButton(half)->isEnabled());
    }
    // Picking a view reads the database again, so the failure is told a second time.
    pick(kBump, Dates);
    EXPECT_EQ(dialogs.messages.size(), 2u);

    renameFile(path("away"), services.database.path());
    open();
    // Had the failure been taken for an empty table, the bump half would be gone for good by now.
    EXPECT_THAT(column(kBump, 1), ElementsAre("A"));
    EXPECT_TRUE(printButton(kBump)->isEnabled());
}

TEST_P(EachHalf, DeletesTheClickedSerialNumberAndUserUnderEveryStation)
{
    store(half, {.serialNo = "B", .downloadedDaysAgo = 1});
    store(half, {.serialNo = "A", .downloadedDaysAgo = 2});
    store(half, {.serialNo = "A", .station = "SOUTH", .downloadedDaysAgo = 3});
    store(half, {.serialNo = "A", .user = "MARY", .downloadedDaysAgo = 4});
    open();
    // Makes row 1 the current one, so a deletion that went by the current row instead of the one
    // under the right click would take B.
    clickCell(grid(half), 1, 1);

    // The password is asked for before the question. The first attempt ends at a refused password,
    // the second gets past it and is answered with no, and the third goes through. That is why
    // three passwords go with two answers.
    passwords = {false, true, true};
    dialogs.answers = {false, true};
    deleteRow(half, 2);
    deleteRow(half, 2);
    EXPECT_EQ(rowCount(half.table), 4);
    deleteRow(half, 2);

    // The single deletion took JOHN's rows at both stations and left MARY's.
    EXPECT_THAT(column(half, 1), ElementsAre("B", "A"));
    EXPECT_THAT(column(half, 2), ElementsAre("JOHN", "MARY"));
    EXPECT_EQ(grid(half)->Row(), -1);
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1].text, half.deleteTitle + " : SerialNo=A");
    EXPECT_EQ(dialogs.questions[1].title, half.deleteTitle);
    EXPECT_EQ(dialogs.questions[1].icon, MessageIcon::Information);
}

TEST_F(LatestPageTest, DeletesByWhatIsStoredNotByWhatIsShown)
{
    // Each of these is a user of its own, even where the list shows them alike, as it does with a
    // null and sixteen dashes. The value with quotes has to be compared as data: as part of the
    // statement its OR would hold for every row.
    const SqlValues users = {SqlValue(), "", "  ", kBlankId, " JOHN ", "JOHN", "x' OR '1'='1", "last"};
    int age = 0;
    // The ages rise from 1, so the list, newest first, has the order of `users`, and row 1 is the
    // next one to go each time.
    for (const SqlValue& user : users)
        store(kCalibration, {.serialNo = SqlValue(), .user = user, .downloadedDaysAgo = ++age});
    open();

    for (size_t next = 1; next < users.size(); ++next) {
        passwords = dialogs.answers = {true};
        deleteRow(kCalibration, 1);
        SqlValues left;
        for (const Row& row : database().rows("SELECT UserID FROM cLatestHist ORDER BY SeqNo"))
            left.push_back(row.value("UserID"));
        // After `next` deletions exactly the users from that index on may be left. One fewer would
        // mean that two different values were taken for the same.
        ASSERT_EQ(left, SqlValues(users.begin() + int(next), users.end())) << next;
    }
    EXPECT_THAT(dialogs.questions[0].text, HasText("SerialNo=" + QString(20, u'-')));
}

TEST_F(LatestPageTest, AFailedDeletionIsReportedAndTheRowStays)
{
    store(kCalibration, {"A"});
    // Makes each deletion from this table fail with a text of its own, which has to reach the
    // message.
    database().execute("CREATE TRIGGER t BEFORE DELETE ON cLatestHist BEGIN SELECT RAISE(ABORT, 'worn out'); END");
    open();
    passwords = dialogs.answers = {true};
    deleteRow(kCalibration, 1);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(AllOf(HasText("Nothing was deleted"), HasText("worn out"))));
    EXPECT_THAT(column(kCalibration, 1), ElementsAre("A"));
}

// Removed by the program past this page since it was filled: nothing is deleted, that is said, and the rows are
// read again.
TEST_P(EachHalf, ADeletionOfRowsNoLongerStoredSaysSo)
{
    store(half, {.serialNo = "B", .downloadedDaysAgo = 1});
    store(half, {.serialNo = "A", .downloadedDaysAgo = 2});
    open();
    services.database.connection()->execute("DELETE FROM " + half.table + " WHERE SerialNo = 'A'");
    passwords = dialogs.answers = {true};
    deleteRow(half, 2);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("The entries of A are no longer in the log database."));
    EXPECT_THAT(column(half, 1), ElementsAre("B"));
    EXPECT_EQ(rowCount(half.table), 1);
}

TEST_P(EachHalf, OffersDeletionOnlyOnTheRowsOfAListView)
{
    store(half, {"A"});
    open();
    QWidget* cells = grid(half)->viewport();
    // Row 1 becomes the current one first, so the right click into the empty space below the rows
    // must not fall back on it.
    clickCell(grid(half), 1, 1);
    QTest::mouseClick(cells, Qt::RightButton, {}, cells->rect().center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    pick(half, Record);
    clickCell(grid(half), 1, 1, Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_P(EachHalf, PrintsTheShownListAsATableReport)
{
    std::vector<PrintRequest> requests;
    page.setPrinter([&](const PrintRequest& request) {
        requests.push_back(request);
        return PrintOutcome::Printed;
    });
    store(half, {.serialNo = "B", .testedDaysAgo = 1});
    open();
    pick(half, Record);
    click(printButton(half));
    pick(half, Dates);
    click(printButton(half));

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].DataType, half.report);
    EXPECT_FALSE(requests[0].PrintType);
    EXPECT_EQ(requests[0].table->text(1, 1), "B");
}

// Each half reads again what it had read from a file that another has replaced since, and the page says it once for
// both: at once while it is in view, else when it is opened again. Nothing is printed or deleted by rows of the file
// before.
TEST_F(LatestPageTest, AReplacedFileIsReadAgainAndToldOnceForBothHalves)
{
    std::vector<PrintRequest> requests;
    page.setPrinter([&](const PrintRequest& request) {
        requests.push_back(request);
        return PrintOutcome::Printed;
    });
    store(kCalibration, {"A"});
    store(kBump, {"B"});
    open();
    // Each file put in place of the one before has the serial numbers of that one with an X before them.
    const QString next = path("next.mdb");
    // Each call adds one X to the serial numbers, so the list itself tells which file it was read
    // from: XXA comes from the second replacement.
    const auto replace = [&] {
        ASSERT_TRUE(QFile::copy(services.database.path(), next));
        Database copy = openLogDatabase(next);
        for (const Half& half : {kCalibration, kBump})
            copy.execute("UPDATE " + half.table + " SET SerialNo = 'X' || SerialNo");
        writeOverInPlace(services.database.path(), next);
        removeFile(next);
    };
    const QString readAgain =
        "The log database " + services.database.path() +
        " was changed by another program while this one ran. The list was read again from the new file.";
    // The half that acted reads again at once, the other one as soon as it learns of the replacement.
    const auto expectSerials = [&](const QString& calibration, const QString& bump) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return column(kCalibration, 1) == QStringList{calibration} && column(kBump, 1) == QStringList{bump};
            },
            kPatienceMs));
    };

    replace();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(readAgain));
    expectSerials("XA", "XB");

    dialogs.messages.clear();
    page.hide();
    replace();
    // While hidden, the page clears both tables down to no columns and says nothing. The message
    // waits for open().
    ASSERT_TRUE(QTest::qWaitFor([&] { return table(kCalibration).Cols() + table(kBump).Cols() == 0; }, kPatienceMs));
    EXPECT_THAT(dialogs.messages, IsEmpty());
    open();
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(readAgain));
    expectSerials("XXA", "XXB");

    dialogs.messages.clear();
    replace();
    // Pressed without waiting for the page to notice the new file, so the printing itself has to
    // find out, stop and read again.
    page.findChild<QAbstractButton*>(kCalibration.print)->click();
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText(services.database.path()), HasText("so the report was not printed"))));
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_THAT(column(kCalibration, 1), ElementsAre("XXXA"));
    expectSerials("XXXA", "XXXB");
    // The other half has read again by now and must not have added a message of its own.
    EXPECT_EQ(dialogs.messages.size(), 1u);

    dialogs.messages.clear();
    passwords = dialogs.answers = {true};
    // Puts the new file in place while the question is open. The yes that follows belongs to a row
    // of the file before, so it must delete nothing.
    dialogs.whileAsking = replace;
    clickCell(grid(kBump), 1, 1);
    deleteRow(kBump, 1);
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText(services.database.path()), HasText("so nothing was deleted"))));
    EXPECT_THAT(column(kBump, 1), ElementsAre("XXXXB"));
    expectSerials("XXXXA", "XXXXB");
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // As it is seen then, in either language.
    dialogs.whileAsking = nullptr;
    // Once hidden, this page keeps quiet about the replacements below, so the one message expected
    // is that of `seen`.
    page.hide();
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        LatestPage seen(context, gate);
        seen.resize(kSmallestPage);
        seen.ShowLatestHist();
        seen.show();
        dialogs.messages.clear();
        replace();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(services.database.path())));
        screenshot(&seen, "latest_replaced_" + language);
    }
}

TEST_F(LatestPageTest, ResettingTheViewsOfTheHiddenPageReadsNothing)
{
    open();
    pick(kCalibration, Record);
    page.hide();
    dialogs.messages.clear();
    page.resetViews();
    EXPECT_TRUE(page.findChild<QRadioButton*>("optHistory0")->isChecked());
    // The database is empty, so reading it would have brought up the message about missing data
    // again.
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

/// The cells whose text the grid would have to cut short.
QStringList cutCells(const Grid* grid)
{
    // The grid keeps a few pixels of each cell clear of its text.
    constexpr int kCellMargins = 7;
    QStringList cut;
    const Table& table = grid->table();
    for (int row = 0; row < table.Rows(); ++row) {
        for (int col = 0; col < table.Cols(); ++col) {
            const int room = grid->columnWidth(col) - kCellMargins;
            if (grid->fontMetrics().horizontalAdvance(table.text(row, col)) > room)
                cut += QString("%1 (%2, %3)").arg(table.text(row, col)).arg(row).arg(col);
        }
    }
    return cut;
}

TEST_F(LatestPageTest, ShowsTheSampleDataWholeInEveryViewAndLanguage)
{
    sample::writeSampleData(run, services);
    for (const QString locale : {"en_US", "ja_JP"}) {
        const ScopedLocale language(locale);
        LatestPage translated(context, gate);
        CopyFont(&translated, Settings().gFont);
        translated.resize(kSmallestPage);
        translated.ShowLatestHist();
        translated.show();
        for (const View view : {Needed, Dates, Record}) {
            SCOPED_TRACE(QString("%1, view %2").arg(locale).arg(view).toStdString());
            for (const Half& half : {kCalibration, kBump})
                click(translated.findChild<QWidget*>(half.options + QString::number(view)));
            EXPECT_THAT(layoutProblems(&translated), IsEmpty());
            for (const Half& half : {kCalibration, kBump}) {
                const Grid* shown = translated.findChild<Grid*>(half.grid);
                // On a grid without entries the check for cut texts would look at nothing but the
                // headings.
                EXPECT_GT(shown->table().Rows(), 1);
                EXPECT_THAT(cutCells(shown), IsEmpty());
            }
            screenshot(&translated, QString("latest_%1_view%2").arg(locale).arg(view));
        }
    }
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(LatestPageTest, SharesTheWidthOutWhereTheTextsLeaveRoom)
{
    for (const Half& half : {kCalibration, kBump})
        store(half, {"410A0001"});
    page.resize(kSmallestPage.width() * 3, kSmallestPage.height());
    open();
    for (const View view : {Dates, Record}) {
        pick(kBump, view);
        const Grid* shown = grid(kBump);
        const int last = shown->table().Cols() - 1;
        // The first column gets 6 percent of the width and the others share 94 evenly: about 10.4
        // percent for each of nine in Dates and 13.4 for each of seven in Record.
        EXPECT_NEAR(shown->ColWidth(0), Width(shown) * 0.06, kTwipsPerPixel);
        for (int col = 1; col < last; ++col)
            EXPECT_NEAR(shown->ColWidth(col), Width(shown) * 0.94 / last, kTwipsPerPixel) << col;
        // The last column is left out of the loop and checked by its right edge: it may differ
        // from its share, but it has to end exactly where the grid does.
        EXPECT_EQ(shown->cellRect(1, last).right(), shown->viewport()->rect().right());
    }
}

} // namespace
} // namespace kt410
