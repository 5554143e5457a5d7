#include "main_window_fixture.h"

#include "sample_data/image_builder.h"

#include <QAction>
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
    const auto root = [&] { return tree->model()->index(0, 0); };
    ASSERT_TRUE(tree->isVisible());
    EXPECT_EQ(window->focusWidget(), find("lvwLog"));
    EXPECT_FALSE(tree->model()->hasChildren(root()));

    choose(MainMenu::Download);
    press(DownloadCommand::Complete);
    choose(MainMenu::Data);
    ASSERT_TRUE(tree->model()->hasChildren(root()));

    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(root()).center());
    find("mnuDeletes")->close();
    whenModal([](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPass"), "mxw");
        click(dialog->findChild<QWidget*>("cmdPass0"));
    });
    dialogs.answers = {true};
    find<QAction>("mnuDelete")->trigger();
    EXPECT_EQ(rowCount("Log_head"), 0);
    EXPECT_FALSE(tree->model()->hasChildren(root()));
}

} // namespace
} // namespace kt410
