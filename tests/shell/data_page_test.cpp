/*
 * Runs the Data page inside the whole main window against a real log database file: logs appear
 * after a download and are deleted behind a password, the pages share one database connection, and
 * a damaged file leads to messages instead of a crash. Tests move between pages with choose(),
 * since visiting a page is what makes it read the database.
 */
#include "main_window_fixture.h"

#include "sample_data/image_builder.h"
#include "sample_data/sample_folder.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace kt410 {
namespace {

using DataPageInWindow = MainWindowTest;

TEST_F(DataPageInWindow, DownloadedLogsAppearOnTheNextVisitAndAreDeletedBehindThePassword)
{
    simulator.instrument.memory = sample::realisticImage();
    openConnected();
    choose(MainMenu::Data);
    auto* tree = find<QTreeView>("tvwLog");
    // Fetched anew at each use, because an index kept from before the tree is read again would no
    // longer be valid.
    const auto root = [&] { return tree->model()->index(0, 0); };
    ASSERT_TRUE(tree->isVisible());
    EXPECT_EQ(window->focusWidget(), find("lvwLog"));
    EXPECT_FALSE(tree->model()->hasChildren(root()));

    choose(MainMenu::Download);
    press(DownloadCommand::Complete);
    choose(MainMenu::Data);
    ASSERT_TRUE(tree->model()->hasChildren(root()));

    // Makes the root the thing to delete, so that all logs go. The menu this opens is closed
    // again, and its action is triggered directly below.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(root()).center());
    find("mnuDeletes")->close();
    // The password handler and the answer must be queued before the trigger, which does not return
    // until both dialogs are done.
    whenModal([](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "mxw");
        click(dialog->findChild<QWidget*>("cmdPass0"));
    });
    dialogs.answers = {true};
    find<QAction>("mnuDelete")->trigger();
    EXPECT_EQ(rowCount("Log_head"), 0);
    EXPECT_FALSE(tree->model()->hasChildren(root()));
}

TEST_F(DataPageInWindow, EveryPageReadsTheLogsThroughTheRunsOneConnection)
{
    sample::writeSampleData(run, services);
    open();
    // Then only the run's own connection can read the file: a page that opened it anew would find it locked.
    const auto connection = services.database.connection();
    connection->execute("BEGIN EXCLUSIVE");
    for (const MainMenu::Item item : {MainMenu::Data, MainMenu::LastCalibration, MainMenu::Timeline}) {
        SCOPED_TRACE(int(item));
        choose(item);
        EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
    }
    choose(MainMenu::Data);
    auto* tree = find<QTreeView>("tvwLog");
    // Shows that the quiet visits really read logs, rather than finding nothing to complain about.
    EXPECT_TRUE(tree->model()->hasChildren(tree->model()->index(0, 0)));
    connection->execute("ROLLBACK");
}

// Overwrites the root pages of these tables and of their indexes, or with none given every page but the first, with
// noise.
void damage(const QString& databasePath, const QStringList& tables = {})
{
    std::vector<qint64> pages;
    qint64 pageSize = 0;
    {
        // The inner block closes the database before the file is overwritten underneath it.
        Database database = openLogDatabase(databasePath);
        pageSize = database.firstRow("PRAGMA page_size")->integer("page_size");
        for (const QString& table : tables) {
            // In sqlite_master, tbl_name names the table for an index too, so one query finds the
            // root pages of both.
            database.forEachRow("SELECT rootpage FROM sqlite_master WHERE tbl_name = ?", {table},
                                [&](const Row& row) { pages.push_back(row.integer("rootpage")); });
        }
    }
    QFile file(databasePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    if (tables.isEmpty()) {
        // SQLite counts pages from 1, and page 1 holds the file header and the schema. Sparing it
        // keeps the file recognizable as a database, so the damage shows up only when the tables
        // are read.
        for (qint64 page = 2; page <= file.size() / pageSize; ++page)
            pages.push_back(page);
    }
    for (const qint64 page : pages) {
        // Page 3 with a page size of 4096, for example, starts at byte 8192.
        file.seek((page - 1) * pageSize);
        file.write(QByteArray(pageSize, '\xA5'));
    }
}

TEST_F(DataPageInWindow, ADamagedDatabaseGivesAMessageAndNoCrash)
{
    run.gDebugMode = true;
    sample::writeSampleData(run, services);
    const QString databasePath = services.database.path();
    const auto malformed = HasText("the file is damaged");
    for (const QStringList& tables : {QStringList{"Log_head", "cLatestHist"}, QStringList{}}) {
        SCOPED_TRACE(tables.join(",").toStdString());
        // The window goes first, so that no page is using the file while it is damaged. The second
        // round damages the same file further.
        window.reset();
        damage(databasePath, tables);
        dialogs.messages.clear();
        open();
        // What the start does not find, the first page to read the database does; after that each says so once.
        bool named = !dialogs.messages.empty();
        for (const ScriptedDialogs::Box& message : dialogs.messages)
            EXPECT_THAT(message.text, testing::AllOf(HasText(databasePath + ": "), malformed));
        for (const MainMenu::Item item : {MainMenu::Data, MainMenu::LastCalibration, MainMenu::Timeline}) {
            SCOPED_TRACE(int(item));
            dialogs.messages.clear();
            choose(item);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            // A page's message need not name the damage itself, but at least one message, at the
            // start or from a page, has to.
            named |= testing::Value(dialogs.messages.front().text, malformed);
        }
        EXPECT_TRUE(named);
        choose(MainMenu::Download);
        EXPECT_TRUE(find("fraMenu0")->isVisible());
    }
}

} // namespace
} // namespace kt410
