#include "controls/dialogs.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

namespace kt410 {
namespace {

TEST(SystemDialogsTest, OnlyYesIsYesAndTheTextIsPlain)
{
    SystemDialogs dialogs;
    whenModal([](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.askYesNo(nullptr, "<b>ID</b>", "title"));

    whenModal([](QWidget* box) { click(qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)); });
    EXPECT_TRUE(dialogs.askYesNo(nullptr, "text", "title"));
}

TEST(SystemDialogsTest, TheSaveDialogTellsFiltersWithTheSamePatternApart)
{
    const QTemporaryDir folder;
    SystemDialogs dialogs;
    const FileRequest request = {folder.filePath("Sample.csv"), "Comma (*.csv)|*.csv|Tab|*.csv| "};

    whenModal([](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        EXPECT_THAT(dialog->nameFilters(), testing::ElementsAre("Comma (*.csv)", "Tab (*.csv)"));
        dialog->selectNameFilter("Tab (*.csv)");
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto choice = dialogs.chooseFileToSave(nullptr, request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, request.proposedPath);
    EXPECT_EQ(choice->filterIndex, 2);

    whenModal([](QWidget* window) { window->close(); });
    EXPECT_FALSE(dialogs.chooseFileToSave(nullptr, request));
}

} // namespace
} // namespace kt410
