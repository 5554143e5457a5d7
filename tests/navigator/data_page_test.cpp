/*
 * Drives the Data page as a user does, with clicks on its tree, list, boxes and delete menu, and
 * compares what it then shows, requests and leaves in the log database. A test stores its logs
 * first and then calls open(), since the page reads its tree at that point and keeps it until it
 * is stale, regrouped or the file has changed. Later changes go through the program's own
 * connection, unless the test is about another program changing the file. The fixtures build on
 * each other: the plain page, then a page whose database gets replaced, then the same with four
 * ways of changing it.
 */
#include "navigator/data_page.h"

#include "controls/twips.h"
#include "foundation/work_file.h"
#include "platform/files.h"
#include "records/log_kinds.h"
#include "sample_data/sample_folder.h"
#include "support/log_rows.h"
#include "support/table_lines.h"
#include "support/widget_checks.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include <cstdio>

namespace kt410 {
namespace {

using enum LogKind;
using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

// Reads the first column of one level, in the order shown and without going into the branches.
// Without a parent it gives the top level.
QStringList rowTexts(const QTreeView* view, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(parent); ++row)
        texts += view->model()->index(row, 0, parent).data().toString();
    return texts;
}

/// Where the row is that these texts lead to. Its branch is opened.
QPoint spotOf(QTreeView* view, const QStringList& path)
{
    // An invalid index stands for the root, so the first text is looked up among the top rows and
    // each later one among the children of the row before. A text that is not there gives row -1
    // and again an invalid index, which the expectation reports along with the text.
    QModelIndex index;
    for (const QString& text : path) {
        index = view->model()->index(int(rowTexts(view, index).indexOf(text)), 0, index);
        EXPECT_TRUE(index.isValid()) << text.toStdString();
    }
    // scrollTo() also expands the parents of the row. Without it a row in a closed branch has an
    // empty rectangle, and the click would land elsewhere.
    view->scrollTo(index);
    return view->visualRect(index).topLeft() + QPoint(8, 8);
}

void clickRow(QTreeView* view, const QStringList& path, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(view->viewport(), button, {}, spotOf(view, path));
}

// Plays the whole sequence of a real double click: press and release, the second press as a
// double-click event, then its release. It takes a spot instead of a path so that the empty space
// below the rows can be hit too.
void doubleClick(QTreeView* view, QPoint spot)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, spot);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, spot);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, spot);
}

// The page is not built in a SetUp() of its own: a test has to store its logs before open() reads
// them. The workspace must outlive the page, which works with its context; as a base class it is
// destroyed after the members.
struct DataPageTest : testing::Test, Workspace {
    // May be called again within a test. The new page takes the place of the old one, and the tree
    // and list pointers are fetched anew, so pointers that a test has kept from the old page no
    // longer hold.
    void open()
    {
        // The password answer is read from the fixture each time the page asks, so a test can
        // change it while the page is open.
        page = std::make_unique<DataPage>(context, [this] { return passwordGiven; });
        tree = find<QTreeView>("tvwLog");
        list = find<QTreeView>("lvwLog");
        QObject::connect(page.get(), &DataPage::viewRequested, [this](LogRef log) {
            // Tied to the file that the page has read from.
            EXPECT_EQ(log.generation, logDatabase.generation());
            // Cleared after the check so that the log compares equal to the one that
            // addHeaderRow() returned when it was stored.
            log.generation = 0;
            viewed.push_back(log);
        });
        CopyFont(page.get(), settings.gFont);
        page->resize(kSmallestPage);
        page->MakeLogTree();
        page->show();
    }

    // Gives null unless a child has both this name and this type, so a control has to be asked for
    // by a class that it really is.
    template <typename Control = QWidget>
    Control* find(const QString& name) const
    {
        return page->findChild<Control*>(name);
    }

    QStringList detail() const { return tableLines(find<Grid>("vfgLog")->table()); }

    /// The program's own connection: a change through any other counts as the file replaced.
    Database& programs() { return *services.database.connection(); }

    QStringList listTitles() const
    {
        QStringList titles;
        for (int col = 0; col < list->model()->columnCount(); ++col)
            titles += list->model()->headerData(col, Qt::Horizontal).toString();
        return titles;
    }

    /// What View Data opens now.
    LogRef chosenLog()
    {
        // Earlier requests are dropped first, so an old one cannot pass for the answer to this
        // click. An empty LogRef means that nothing was opened. Tests that look at the history in
        // `viewed` must not call this in between.
        viewed.clear();
        click(find("cmdDetail"));
        return viewed.empty() ? LogRef() : viewed.back();
    }

    // The answer is queued before the click because the question comes up while the menu action
    // runs. Pass std::nullopt where no question is expected, as when the password is refused;
    // otherwise an answer would be left over.
    void chooseDelete(QTreeView* view, const QStringList& path, std::optional<bool> answer = true)
    {
        if (answer)
            dialogs.answers.push_back(*answer);
        clickRow(view, path, Qt::RightButton);
        auto* menu = find<QMenu>("mnuDeletes");
        ASSERT_TRUE(menu->isVisible());
        // The action is hit by its place in the open menu rather than triggered directly, so a
        // menu that is hidden or has the action disabled would make the test fail.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(find<QAction>("mnuDelete")).center());
    }

    const QStringList kFolderRows = {"Property|Value", "Type|Folder"};
    // The path to a month in the default grouping: model, serial number, month. The folders of the
    // log kinds lie below it. These are the values that a row stored without other fields has.
    const QStringList kMonth = {"KT-410", "S1", "03/24"};
    const QStringList kBarHoles = kMonth + QStringList{"BarHole"};
    const QStringList kSnapShots = kMonth + QStringList{"Normal Op Snap Log"};

    // A connection of the test's own, meant for rows stored before the page opens. Once it is
    // open, use programs(), or the page takes the change for one made by another program.
    Database db = database();
    bool passwordGiven = true;
    std::vector<LogRef> viewed;
    std::unique_ptr<DataPage> page;
    QTreeView* tree = nullptr;
    QTreeView* list = nullptr;
};

// Starts with nothing selected, where View Data has to complain instead of opening something. The
// name is stored with blanks around it and has to be listed without them.
TEST_F(DataPageTest, DoubleClicksLeadFromTheRootToALog)
{
    const LogRef log = addHeaderRow(db, BarHole, {{"Names", " hole "}});
    open();
    EXPECT_EQ(chosenLog(), LogRef());
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("No data selected. Select data to view."));

    clickRow(tree, {"KT-410"});
    // Each pass checks the level that the last double click led to and then goes one deeper: S1 is
    // opened under "Serial No.", which brings up 03/24 under "(MM/YY)", and that brings up BarHole
    // under "Folder". On these levels there is no log to view, so the button is disabled.
    for (const auto& [title, item] : {std::pair("Serial No.", "S1"), {"(MM/YY)", "03/24"}, {"Folder", "BarHole"}}) {
        EXPECT_THAT(listTitles(), ElementsAre(title, "Type", "Date/Time"));
        EXPECT_EQ(detail(), kFolderRows);
        EXPECT_FALSE(find("cmdDetail")->isEnabled());
        doubleClick(list, spotOf(list, {item}));
    }
    EXPECT_THAT(listTitles(), ElementsAre("Name", "SerialNo", "StationID", "UserID", "Date/Time"));
    EXPECT_EQ(list->model()->index(0, 4).data(), "3/5/2024 2:07:09 PM");

    // A spot below the last row. A double click there opens nothing while no log is selected, but
    // once "hole" has been selected it opens that log again, hence the same log twice at the end.
    const QPoint emptySpace(20, list->viewport()->height() - 5);
    doubleClick(list, emptySpace);
    EXPECT_THAT(viewed, IsEmpty());
    doubleClick(list, spotOf(list, {"hole"}));
    doubleClick(list, emptySpace);
    EXPECT_THAT(viewed, ElementsAre(log, log));
}

TEST_F(DataPageTest, TheButtonsOpenTheLogThatIsSelected)
{
    // "B" is stored before "a" and also comes before it in byte order. The list still has to begin
    // with "a", so its order follows neither of the two.
    const LogRef second = addHeaderRow(db, SensorHistory, {{"Names", "B"}, {"Model", "other"}});
    const LogRef first = addHeaderRow(db, SensorHistory, {{"Names", "a"}, {"Model", "other"}});
    addHeaderRow(db, PowerEvents);
    open();
    clickRow(tree, {"other", "S1", "03/24", "Sensor Change History"});
    EXPECT_EQ(chosenLog(), first);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(chosenLog(), second);

    const int width = list->columnWidth(0);
    // The click lands 20 pixels into the second column's header. Each one turns the order around,
    // from "a", "B" to "B", "a" and back, while the selection stays with the log "B" instead of
    // its row number and the first column keeps its width.
    for (const QStringList& order : {QStringList{"B", "a"}, {"a", "B"}}) {
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, {width + 20, 5});
        EXPECT_EQ(rowTexts(list), order);
        EXPECT_EQ(list->currentIndex().data(), "B");
        EXPECT_EQ(list->columnWidth(0), width);
    }

    LogRef instrumentOf;
    QObject::connect(page.get(), &DataPage::instrumentRequested, [&](const LogRef& log) {
        instrumentOf = log;
        instrumentOf.generation = 0;
    });
    EXPECT_FALSE(find("cmdLogInst")->isVisible() || find("chkRawData")->isVisible());
    // The button is hidden, so a mouse click could not reach it; click() acts on a hidden button
    // as long as it is enabled.
    find<Button>("cmdLogInst")->click();
    EXPECT_EQ(instrumentOf, second);

    // Going up to a folder drops the log chosen before: the list now holds folders, and View Data
    // must not open "B" from the earlier selection.
    clickRow(tree, kMonth);
    EXPECT_THAT(listTitles(), ElementsAre("DataName", "Type", "Date/Time"));
    EXPECT_EQ(detail(), kFolderRows);
    EXPECT_EQ(chosenLog(), LogRef());
}

// A log stored by the program itself does not show up by calling MakeLogTree() alone: S0 is
// missing until markTreeStale() has been called. Code that stores logs therefore has to mark the
// tree.
TEST_F(DataPageTest, TheTreeIsReadAgainOnlyWhenItIsStaleOrRegrouped)
{
    addHeaderRow(db, SnapShot);
    open();
    // Stored by the program meanwhile, as a download does.
    addHeaderRow(programs(), SnapShot, {{"SerialNo", "S0"}, {"UserID", "U0"}});
    page->MakeLogTree();
    EXPECT_THAT(rowTexts(tree, tree->model()->index(0, 0)), ElementsAre("S1"));
    page->markTreeStale();
    page->MakeLogTree();
    EXPECT_THAT(rowTexts(tree, tree->model()->index(0, 0)), ElementsAre("S0", "S1"));

    // The folder is visited twice to show that filling the list replaces its rows and columns
    // instead of adding to them. Snapshots have four columns, where bar hole logs have five.
    for (int visit = 0; visit < 2; ++visit) {
        clickRow(tree, kSnapShots);
        EXPECT_THAT(rowTexts(list), ElementsAre("log"));
        EXPECT_EQ(listTitles().size(), 4);
    }

    // Regrouping leaves every box as usable as it was.
    find("chkLog1")->setEnabled(false);
    // The default groups by serial number alone. Ticking the third box and clearing the first
    // leaves (false, false, true), so the level below the model now holds the user IDs U0 and U1
    // in place of S0 and S1.
    click(find("chkLog2"));
    click(find("chkLog0"));
    EXPECT_THAT(settings.dataSelect, ElementsAre(false, false, true));
    EXPECT_THAT((std::vector{find("chkLog0")->isEnabled(), find("chkLog1")->isEnabled(), find("chkLog2")->isEnabled()}),
                ElementsAre(true, false, true));
    EXPECT_THAT(rowTexts(list), ElementsAre("U0", "U1"));
    EXPECT_EQ(chosenLog(), LogRef());
}

TEST_F(DataPageTest, AWorkFileThatIsAFolderIsNamedAsSuchAndNotAsTheDatabase)
{
    addHeaderRow(db, AlarmTrend);
    const QString file = TrendWorkFile::path(run.gTrendFolder, "03/24", "log");
    // A folder made at the very path where the trend of this log is looked for, so that it exists
    // but cannot be read as a file.
    QDir().mkpath(file);
    open();
    // Opening the folder shows its first log, and clicking that log shows it again: one message each time.
    const auto named = AllOf(HasText("The file could not be read."), HasText(file), HasText("a folder"));
    clickRow(tree, kMonth + QStringList{GetResString(findLogKind(AlarmTrend)->caption)});
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(named));
    dialogs.messages.clear();
    clickRow(list, {"log"});
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(named));
}

TEST_F(DataPageTest, AFailingQueryIsReportedOnceAndThePageWorksAgainAfterwards)
{
    const LogRef log = addHeaderRow(db, SnapShot);
    open();
    // The three ways to make the page query: selecting a log, opening a folder and regrouping.
    // Regrouping has to be last because it adds a level to the tree, after which the path used at
    // the top of the loop would not be found.
    const std::function<void()> commands[] = {[&] { clickRow(list, {"log"}); }, [&] { clickRow(tree, kSnapShots); },
                                              [&] { click(find("chkLog1")); }};
    for (const auto& command : commands) {
        clickRow(tree, kSnapShots);
        // Besides setting up the pass, this proves that the page has recovered from the failure of
        // the pass before.
        ASSERT_EQ(chosenLog(), log);
        // The table is renamed through the program's own connection, so the page meets a failing
        // query and not a replaced file. Renaming it back restores the rows unchanged.
        programs().execute("ALTER TABLE Log_head RENAME TO Gone");
        command();
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("KT410.mdb")));
        // After a failure the detail must not look like that of a folder, no log may stay chosen,
        // and the wait cursor must have been taken away although the query was broken off.
        EXPECT_NE(detail(), kFolderRows);
        EXPECT_EQ(chosenLog(), LogRef());
        EXPECT_FALSE(QApplication::overrideCursor());
        dialogs.messages.clear();
        programs().execute("ALTER TABLE Gone RENAME TO Log_head");
    }
    // The tree is not marked stale here: a reading that failed has to be made up for by itself.
    // The box ticked in the last pass still counts, so the station T1 now stands between the
    // serial number and the month.
    page->MakeLogTree();
    clickRow(tree, {"KT-410", "S1", "T1", "03/24", "Normal Op Snap Log"});
    EXPECT_EQ(chosenLog(), log);
}

TEST_F(DataPageTest, NothingIsDeletedWithoutThePasswordAndAYesOrWhenTheDatabaseRefuses)
{
    const LogRef log = addHeaderRow(db, BarHole);
    open();
    clickRow(tree, kBarHoles);
    passwordGiven = false;
    // Without the password the page must not get as far as the question, so no answer is queued
    // for it.
    chooseDelete(list, {"log"}, std::nullopt);
    passwordGiven = true;
    chooseDelete(list, {"log"}, false);
    EXPECT_THAT(dialogs.messages, IsEmpty());

    // The trigger makes SQLite abort the deletion with a text of its own, which has to appear in
    // the message. The row stays, and the log is still the chosen one.
    programs().execute("CREATE TRIGGER refuse BEFORE DELETE ON Log_head BEGIN SELECT RAISE(ABORT, 'read only'); END");
    chooseDelete(list, {"log"});
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(AllOf(HasText("Nothing was deleted"), HasText("read only"))));
    EXPECT_EQ(rowCount("Log_head"), 1);
    EXPECT_EQ(chosenLog(), log);
}

TEST_F(DataPageTest, ADeletedLogIsNoLongerShownOrChosen)
{
    const LogRef first = addHeaderRow(db, BarHole, {{"Names", "a"}});
    addHeaderRow(db, BarHole, {{"Names", "b"}});
    // The work file of log "a" of 03/24 lies at 24/03/a.Das. A folder with something in it stands
    // there instead, which cannot be removed like a file, so deleting "a" succeeds in the database
    // and fails on the disk.
    QDir().mkpath(joinPath(run.gTrendFolder, "24/03/a.Das/in the way"));
    open();
    clickRow(tree, kBarHoles);

    // "b" goes first, and the page moves on to the log that is left: its detail is shown and View
    // Data opens it without another click.
    chooseDelete(list, {"b"});
    EXPECT_EQ(dialogs.questions.back().text, "Delete sample b.\r\nReady?");
    EXPECT_THAT(rowTexts(list), ElementsAre("a"));
    EXPECT_EQ(detail()[1], "Name|a");
    EXPECT_EQ(chosenLog(), first);

    // The message has to say both that the logs were deleted and which file stayed behind. The
    // list is handled as after any deletion: nothing of "a" may still be chosen.
    chooseDelete(list, {"a"});
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(AllOf(HasText("were deleted"), HasText("a.Das"))));
    EXPECT_EQ(detail(), kFolderRows);
    EXPECT_EQ(chosenLog(), LogRef());
    page->MakeLogTree();
    EXPECT_THAT(rowTexts(tree, tree->model()->index(0, 0)), IsEmpty());
}

/// The log database holds iv1 of S1; a valid one put over it from outside, as a backup put back, holds zz of S7 under
/// the same SeqNo, with its items and its work file.
struct ReplacedDatabase : DataPageTest {
    // Both logs must have the same SeqNo, which the ASSERT makes sure of: a page that went by the
    // number alone would then show, open or delete zz when iv1 was meant. It ends with iv1
    // selected, the state from which the tests change the file. One test calls it again by hand.
    void SetUp() override
    {
        iv1 = addHeaderRow(db, IntervalTrend, {{"Names", "iv1"}, {"Sampling", 0}});
        CreateLogDatabase(backupPath);
        Database backup = openLogDatabase(backupPath);
        zz = addHeaderRow(backup, IntervalTrend, {{"Names", "zz"}, {"Sampling", 0}, {"SerialNo", "S7"}});
        ASSERT_EQ(zz.SeqNo, iv1.SeqNo);
        addZzItems(backup);
        const std::vector<TrendSample> samples(10, {.values = {1, 1, 1, 1, 1, 1}});
        TrendWorkFile::write(zzFile, samples);
        open();
        clickRow(tree, kIntervalTrends);
        clickRow(list, {"iv1"});
        ASSERT_EQ(detail()[1], "Name|iv1");
    }

    // One row in each of the two item tables, under the SeqNo of zz. expectZzWhole() counts on
    // exactly these two.
    void addZzItems(Database& database) const
    {
        addItemRow(database, "Interval_Data", zz);
        addItemRow(database, "Interval_Event", zz, {{"Datetimes", "2024-03-05 14:08:09"}, {"Gas1Event", -102}});
    }

    /// In one step, as a rename over it does.
    void replace()
    {
        // std::rename() replaces an existing file, which QFile::rename() refuses to do. The backup
        // is gone from its own path afterwards, so a second replacement needs a new one.
        ASSERT_EQ(std::rename(QFile::encodeName(backupPath), QFile::encodeName(path(kDatabaseFileName))), 0);
    }

    // The tree holds the new serial number with nothing chosen in it: an empty list and a detail
    // of just the heading and one blank row.
    void expectTreeOfTheNewFile()
    {
        EXPECT_THAT(rowTexts(tree, tree->model()->index(0, 0)), ElementsAre("S7"));
        EXPECT_THAT(rowTexts(list), IsEmpty());
        EXPECT_EQ(detail(), QStringList({"Property|Value", ""}));
        EXPECT_EQ(chosenLog(), LogRef());
    }

    /// One message, which names the file and says `why` and that the list was read again; then the new file's tree.
    void expectToldOnceAndTheNewTree(Text why)
    {
        // The whole text is compared, so a second message or one with another reason fails. The
        // messages are then cleared, and chosenLog() may add its own.
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(GetResString(why, path(kDatabaseFileName))));
        dialogs.messages.clear();
        expectTreeOfTheNewFile();
    }

    // Looks at the file itself and not at the page: the header row, both item rows and the work
    // file of zz must have outlived whatever the page did.
    void expectZzWhole() const
    {
        EXPECT_EQ(rowCount("Log_head", "Names = 'zz' AND SerialNo = 'S7'"), 1);
        EXPECT_EQ(rowCount("Interval_Data") + rowCount("Interval_Event"), 2);
        EXPECT_TRUE(QFile::exists(zzFile));
    }

    const QStringList kIntervalTrends = kMonth + QStringList{"Interval Trend"};
    // Kept in the same folder as the database, since a rename cannot move a file to another file
    // system.
    const QString backupPath = path("backup.mdb");
    const QString zzFile = TrendWorkFile::path(run.gTrendFolder, "03/24", "zz");
    LogRef iv1;
    LogRef zz;
};

TEST_F(ReplacedDatabase, ThePageOpenedAgainReadsTheTreeAgainAndSaysWhy)
{
    // Nobody marks the tree as stale here; MakeLogTree() has to find out by itself that the file
    // is another one.
    replace();
    page->MakeLogTree();
    EXPECT_THAT(dialogs.messageTexts(),
                ElementsAre(AllOf(HasText(path(kDatabaseFileName)), HasText("was changed by another program"))));
    expectTreeOfTheNewFile();
}

// Another page that reads first opens the new file; the Data page, in view or opened later, says it once.
TEST_F(ReplacedDatabase, AReplacementNoticedByAnotherPageIsToldOnce)
{
    // The file changes three times in this test and each replacement uses up the backup, so copies
    // of both databases are kept to make new ones from. The local zzFile is such a database and
    // hides the member of that name, which is a work file.
    const QString iv1File = path("iv1.mdb");
    const QString zzFile = path("zz.mdb");
    ASSERT_TRUE(QFile::copy(path(kDatabaseFileName), iv1File));
    ASSERT_TRUE(QFile::copy(backupPath, zzFile));
    const auto putInPlace = [&](const QString& file) {
        ASSERT_TRUE(QFile::copy(file, backupPath));
        replace();
    };
    for (const bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        // The second pass puts iv1 back and lets the page take note of it before it is hidden.
        // What that reports is cleared below, so just the next replacement is counted.
        if (!inView) {
            putInPlace(iv1File);
            page->MakeLogTree();
            page->hide();
        }
        dialogs.messages.clear();
        if (inView)
            replace();
        else
            putInPlace(zzFile);
        // Stands for the other page's read: asking for the connection opens the new file. The
        // events are then processed so that the notice can arrive. A page in view tells it at
        // once, hence 1 message; a hidden one keeps quiet, hence 0.
        services.database.connection();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.messages.size(), inView ? 1u : 0u);
        // The hidden page catches up here. Whichever way it learned of the change, reading the
        // tree again, showing the page and moving about must leave the count at one.
        page->MakeLogTree();
        page->show();
        clickRow(tree, {"KT-410", "S7", "03/24", "Interval Trend"});
        page->MakeLogTree();
        QCoreApplication::processEvents();
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("was changed by another program while this one ran")));
        EXPECT_EQ(detail()[1], "Name|zz");
    }
}

TEST_F(ReplacedDatabase, TheInstrumentOfALogChosenInTheOldFileIsNotAsked)
{
    // Counted on the page's own signal: a request that went out would name a log of the old file,
    // whose SeqNo belongs to zz in the new one.
    int asked = 0;
    QObject::connect(page.get(), &DataPage::instrumentRequested, [&](const LogRef&) { ++asked; });
    replace();
    find<Button>("cmdLogInst")->click(); // no control shows it
    EXPECT_EQ(asked, 0);
    expectToldOnceAndTheNewTree(Text::ReplacedNotOpened);
}

TEST_F(ReplacedDatabase, AFolderDeletionChosenInTheOldFileLeavesTheNewOneWhole)
{
    bool first = true;
    // From the narrowest folder to the widest: the log kind, the month and the whole model. The
    // new file has a folder for the kind and the model under the same names, which must not be
    // emptied in place of the old ones.
    for (const QStringList& folder : {kIntervalTrends, kMonth, QStringList{"KT-410"}}) {
        SCOPED_TRACE(folder.join("/").toStdString());
        // The first pass uses what SetUp() has already prepared. The later ones build it again,
        // since the replacement has used up the backup and put zz in place of iv1.
        if (!std::exchange(first, false)) {
            // From a file with iv1 again.
            removeFile(path(kDatabaseFileName));
            removeFile(zzFile);
            CreateLogDatabase(path(kDatabaseFileName));
            // The old connection still belongs to the file just removed; rows stored through it
            // would not reach the new one.
            db = database();
            dialogs.messages.clear();
            SetUp();
        }
        // The file is swapped while the question is open, so a check made before asking would come
        // too early. The deletion has to look again after the answer.
        dialogs.whileAsking = [this] { replace(); };
        chooseDelete(tree, folder);
        dialogs.whileAsking = nullptr;
        EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("so nothing was deleted")));
        expectZzWhole();
    }
}

/// Each way in which another program changes the file: renamed over it in one step; written over in place, as cp
/// does, keeping its inode, with another change counter or with the same one, so that SQLite alone would take the
/// pages that it has cached for current; or written through a connection of its own, which commits zz of S7 with its
/// items in place of iv1.
enum class Change { RenamedOver, WrittenOver, WrittenOverWithTheSameCounter, WrittenByAnotherConnection };

struct ChangedDatabase : ReplacedDatabase, testing::WithParamInterface<Change> {
    // After each of these the database holds zz of S7 under the SeqNo of iv1, so the tests below
    // expect the same outcome from all four.
    void change()
    {
        switch (GetParam()) {
        case Change::RenamedOver: return replace();
        // The last argument chooses the change counter: false leaves the two files with different
        // ones, true makes them the same.
        case Change::WrittenOver: return writeOverInPlace(path(kDatabaseFileName), backupPath, false);
        case Change::WrittenOverWithTheSameCounter: return writeOverInPlace(path(kDatabaseFileName), backupPath, true);
        case Change::WrittenByAnotherConnection: {
            Database other = database();
            // The renamed header and its items are committed together, so the page cannot come
            // upon zz without its items. The row keeps the SeqNo of iv1, under which addZzItems()
            // stores them.
            Transaction writing(other);
            other.execute("UPDATE Log_head SET Names = 'zz', SerialNo = 'S7' WHERE SeqNo = ?", {iv1.SeqNo});
            addZzItems(other);
            writing.commit();
        }
        }
    }
};

TEST_P(ChangedDatabase, TheDetailShowsNothingOfTheNewFileAndTheTreeIsReadAgainOnce)
{
    change();
    // The selected row is clicked again although its log is gone from the file. The detail must
    // not be filled with zz, which now has that SeqNo.
    clickRow(list, {"iv1"});
    expectToldOnceAndTheNewTree(Text::ListReadAgain);

    // The new file has been told of and counts as known: another call brings no message, and zz
    // can be chosen like any other log.
    page->MakeLogTree();
    clickRow(tree, {"KT-410", "S7", "03/24", "Interval Trend"});
    EXPECT_EQ(detail()[1], "Name|zz");
    EXPECT_EQ(chosenLog(), zz);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_P(ChangedDatabase, ViewDataOpensNothingOfTheNewFile)
{
    change();
    // View Data is clicked with iv1 still selected. Its number would lead to zz, so no request at
    // all may go out.
    EXPECT_EQ(chosenLog(), LogRef());
    expectToldOnceAndTheNewTree(Text::ReplacedNotOpened);
}

TEST_P(ChangedDatabase, ADeletionChosenBeforeLeavesTheNewFileWhole)
{
    // Changed while the question is open: the password has been given and the user answers Yes.
    dialogs.whileAsking = [this] { change(); };
    chooseDelete(list, {"iv1"});
    expectZzWhole();
    expectToldOnceAndTheNewTree(Text::ReplacedNothingDeleted);
}

TEST_P(ChangedDatabase, ThePageInViewLearnsItAsItHappens)
{
    // Nothing else is due that would look at the file.
    QCoreApplication::processEvents();
    ASSERT_THAT(dialogs.messages, IsEmpty());
    change();
    // Nothing is clicked: the wait just runs the event loop until a message comes or the patience
    // is used up, so the page has to notice the change on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, kPatienceMs));
    expectToldOnceAndTheNewTree(Text::ListReadAgain);
    expectZzWhole();
}

// The value of the parameter is the index into the names, so they must stay in the order of the
// enum: WrittenOver is 1 and gives the second. GoogleTest wants these names unique and made of
// letters, digits or underscores.
std::string nameOf(const testing::TestParamInfo<Change>& change)
{
    constexpr const char* kNames[] = {"RenamedOver", "WrittenOver", "WrittenOverWithTheSameCounter",
                                      "WrittenByAnotherConnection"};
    return kNames[int(change.param)];
}

// Runs the four tests of ChangedDatabase with each of the four changes, 16 runs in all. A value
// added to Change is not tested until it is listed here and named above.
INSTANTIATE_TEST_SUITE_P(Each, ChangedDatabase,
                         testing::Values(Change::RenamedOver, Change::WrittenOver,
                                         Change::WrittenOverWithTheSameCounter, Change::WrittenByAnotherConnection),
                         nameOf);

// Removed by the program past this page, or another log stored under its SeqNo since: the list is not that file's.
TEST_F(DataPageTest, ALogNoLongerAsListedIsNeitherDeletedNorOpened)
{
    // The actions hold references and run on the page as it is at that time, so they can be set up
    // before the page exists.
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"delete", [&] { chooseDelete(list, {"log"}); }},
        {"view", [&] { EXPECT_EQ(chosenLog(), LogRef()); }},
    };
    for (const auto& action : actions) {
        for (const bool another : {false, true}) {
            SCOPED_TRACE(testing::Message() << action.name << (another ? ", another in its place" : ", removed"));
            // Every pass starts from one fresh log. The page is opened in the first pass, once
            // there is a log to read; in the later ones the tree has to be marked stale, because
            // these rows are stored behind its back.
            programs().execute("DELETE FROM Log_head");
            const LogRef log = addHeaderRow(programs(), BarHole);
            if (!page)
                open();
            page->markTreeStale();
            page->MakeLogTree();
            clickRow(tree, kBarHoles);
            ASSERT_EQ(chosenLog(), log);
            programs().execute("DELETE FROM Log_head WHERE SeqNo = ?", {log.SeqNo});
            // The same SeqNo with another name: looking up whether the number exists is not
            // enough, the log found must also be the one listed. "other" has to survive the
            // deletion chosen for "log".
            if (another)
                addHeaderRow(programs(), BarHole, {{"SeqNo", log.SeqNo}, {"Names", "other"}});
            dialogs.messages.clear();
            action.action();
            EXPECT_THAT(dialogs.messageTexts(), ElementsAre("The log is no longer in the log database."));
            EXPECT_EQ(rowCount("Log_head", "Names = 'other'"), another ? 1 : 0);
            // Besides the message, the list has to be brought up to date: empty after the removal,
            // or with the log that took the number.
            EXPECT_EQ(rowTexts(list), another ? QStringList{"other"} : QStringList());
        }
    }
}

TEST_F(DataPageTest, ASnapshotOrLeakLineGoesWithAllOfItsInstrumentAndMonth)
{
    struct Case {
        LogKind kind;
        QString table;
        QString folder;
        LogKind otherKind; ///< shares the IDs and the month, and stays
    };
    const Case cases[] = {{SnapShot, "SnapShot", "Normal Op Snap Log", LeakCheck},
                          {LeakCheck, "Leak", "Leak Check Snap Log", SnapShot}};
    for (const auto& [kind, table, folder, otherKind] : cases) {
        // Both kinds use the same tables, so they are emptied before each; the counts at the end
        // would otherwise include what the last pass left.
        for (const char* emptied : {"Log_head", "SnapShot", "Leak"})
            db.execute(QString("DELETE FROM ") + emptied);
        // Items that carry the IDs of their log, as leak checks do, go by their log all the same.
        const auto addLog = [&](const SqlFields& fields) {
            const LogRef log = addHeaderRow(db, kind, fields);
            // The header is read back because the IDs that were not given explicitly are filled in
            // when it is stored, and the items need the same ones. The month goes just into the
            // items of leak checks.
            const Row head = *db.firstRow("SELECT * FROM Log_head WHERE SeqNo = ?", {log.SeqNo});
            SqlFields ids;
            for (const QString column : {"SerialNo", "StationID", "UserID", "FolderID"}) {
                if (column != "FolderID" || table == "Leak")
                    ids.emplace_back(column, head.value(column));
            }
            addItemRow(db, table, log, ids);
        };
        // The quote in O'NEIL would break a statement that pasted the user ID into its text. "c"
        // of another user lies between the logs of O'NEIL.
        for (const auto& [name, user] : {std::pair("a", "O'NEIL"), {"b", "O'NEIL"}, {"c", "U2"}, {"d", "O'NEIL"}})
            addLog({{"Names", name}, {"UserID", user}});
        // Three logs that each differ from the deleted ones in a single respect: the month, the
        // model and the kind. None of them may go along.
        addLog({{"UserID", "O'NEIL"}, {"FolderID", "04/24"}});
        addLog({{"UserID", "O'NEIL"}, {"Model", "other"}});
        addHeaderRow(db, otherKind, {{"UserID", "O'NEIL"}});
        open();
        clickRow(tree, kMonth + QStringList{folder});
        // Neighbours with the same IDs share one line, so "b" is hidden behind "a". "c" interrupts
        // the run, and "d" gets a line of its own.
        ASSERT_THAT(rowTexts(list), ElementsAre("a", "c", "d"));

        // Deleting the line "d" takes "a" and "b" along, as they have the same IDs. Of 7 headers 4
        // stay: "c", the other month, the other model and the other kind. Of 6 items 3 stay, since
        // the log of the other kind was stored without one.
        chooseDelete(list, {"d"});
        EXPECT_THAT(rowTexts(list), ElementsAre("c"));
        EXPECT_EQ(rowCount("Log_head"), 4);
        EXPECT_EQ(rowCount(table), 3);
    }
}

TEST_F(DataPageTest, AFolderIsDeletedFromTheTreeOrTheListAndItsParentIsShown)
{
    // Both models get the same three kinds, six logs in all, so a deletion that ignored the model
    // would show in the count at the end.
    for (const char* model : {"A", kModelName}) {
        for (const LogKind kind : {BarHole, BumpTest, SnapShot})
            addHeaderRow(db, kind, {{"Model", model}});
    }
    open();
    chooseDelete(tree, kBarHoles);
    EXPECT_EQ(dialogs.questions.back().title, "Delete Data in Folder");
    EXPECT_EQ(tree->currentIndex().data(), "03/24");
    EXPECT_THAT(rowTexts(list), ElementsAre("BumpTest", "Normal Op Snap Log"));

    chooseDelete(list, {"BumpTest"});
    EXPECT_THAT(rowTexts(list), ElementsAre("Normal Op Snap Log"));

    // This was the last folder of its month, so the month, the serial number and the model
    // disappear with it and the selection falls to the model that is left. The three logs that
    // remain are all of "A".
    chooseDelete(tree, kSnapShots);
    EXPECT_EQ(tree->currentIndex().data(), "A");
    EXPECT_EQ(rowCount("Log_head"), 3);
    EXPECT_EQ(rowCount("Log_head", "Model = 'A'"), 3);
}

TEST_F(DataPageTest, ARootTakesOnlyItsOwnModelWhateverIsStoredMeanwhile)
{
    // The doubled backslash is one in the name, KT-410\B. It begins with the name of the default
    // model, so comparing just the beginning, or splitting a path at backslashes, would mix up the
    // two.
    addHeaderRow(db, SnapShot, {{"Model", "KT-410\\B"}});
    open();
    // The tree is rebuilt while the question is open and gains the root KT-410. A row position
    // remembered from before could now mean that root, so the deletion has to go by the model that
    // was asked about.
    dialogs.whileAsking = [&] {
        addHeaderRow(programs(), SnapShot);
        page->markTreeStale();
        page->MakeLogTree();
    };
    chooseDelete(tree, {"KT-410\\B"});
    EXPECT_EQ(dialogs.questions.back().title, "Delete Samples");
    EXPECT_THAT(rowTexts(tree), ElementsAre("KT-410"));
    EXPECT_THAT(rowTexts(list), ElementsAre("S1"));
}

TEST_F(DataPageTest, TheDetailGridSharesItsWidthByItsColumnCount)
{
    // The columns given a share, in parts of the grid's width; the others are as wide as their texts.
    const struct {
        int cols;
        const char* locale;
        // One share per column from the left. With five columns they depend on the language: 0.25
        // and three times 0.175 in English, four times 0.2 in Japanese. With six they add up to
        // 1.2, so the columns are wider than the grid.
        std::vector<double> shares;
    } cases[] = {
        {2, "en_US", {0.3}},
        {3, "ja_JP", {0.3, 0.35}},
        {4, "en_US", {0.3, 0.7 / 3, 0.7 / 3}},
        {5, "en_US", {0.25, 0.175, 0.175, 0.175}},
        {5, "ja_JP", {0.2, 0.2, 0.2, 0.2}},
        {6, "en_US", {0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
        {7, "ja_JP", {0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
        {8, "en_US", {}},
        {12, "en_US", {}},
    };
    open();
    auto* grid = find<Grid>("vfgLog");
    int widen = 0;
    for (const auto& [cols, locale, shares] : cases) {
        SCOPED_TRACE(QString("%1 columns, %2").arg(cols).arg(locale).toStdString());
        const ScopedLocale language(locale);
        // The table has no texts, so a column without a share has to come out narrow, below a
        // tenth of the width.
        grid->setTable(CellTable(1, cols));
        // Each resize lays the page out anew.
        page->resize(kSmallestPage.width() + ++widen % 2, kSmallestPage.height());
        const double width = Width(grid);
        for (int col = 0; col < int(shares.size()); ++col)
            EXPECT_NEAR(grid->ColWidth(col), width * shares[col], kTwipsPerPixel) << col;
        // The last column is left out of this check. For seven columns with six shares the loop
        // therefore has nothing to do, and for twelve without shares it covers the first eleven.
        for (int col = int(shares.size()); col < cols - 1; ++col)
            EXPECT_LT(grid->ColWidth(col), width * 0.1) << col;
    }
}

TEST_F(DataPageTest, EveryKindFitsTheSmallestPageInBothLanguages)
{
    sample::writeSampleData(run, services);
    run.gDumpListMode = true;
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        // Turned over in each pass, so the two languages together cover the page both with the raw
        // data box and without it.
        run.gDebugMode = !run.gDebugMode;
        open();
        EXPECT_EQ(find("chkRawData")->isVisible(), run.gDebugMode);
        int shown = 0;
        for (const QString month : {"-----", "03/24"}) {
            const QStringList path = {"KT-410", "410A0001", month};
            clickRow(tree, path);
            // The kinds are read once, before the loop: clicking a kind fills the same list with
            // its logs, and the names would be lost.
            for (const QString& kind : rowTexts(list)) {
                clickRow(tree, path + QStringList{kind});
                EXPECT_NE(chosenLog(), LogRef()) << kind.toStdString();
                screenshot(page.get(), QString("data_%1_%2").arg(language).arg(++shown));
            }
        }
        // Guards against a run that proves nothing: with empty folders the loops would pass
        // without a single check. The count runs over both months and also numbers the
        // screenshots.
        EXPECT_GE(shown, 11);
        EXPECT_THAT(layoutProblems(page.get()), IsEmpty());
    }
}

} // namespace
} // namespace kt410
