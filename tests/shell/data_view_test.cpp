#include "main_window_fixture.h"

#include "browse/browse_fixture.h"
#include "navigator/data_page.h"
#include "sample_data/sample_folder.h"

namespace kt410 {
namespace {

using DataViewInWindow = MainWindowTest;

TEST_F(DataViewInWindow, ALogLeadsToItsPageAndAnEventToItsTrendAndReturnLeadsBack)
{
    const sample::SampleLogs logs = sample::writeSampleData(run);
    run.gDebugMode = true;
    open();
    choose(MainMenu::Data);
    auto* dataPage = find<DataPage>("fraMenu2");
    auto* page = find<BrowsePage>("fraMenu3");
    const BrowseControls ui(page);

    emit dataPage->viewRequested({LogKind::IntervalTrend, 9999, kModelName});
    EXPECT_THAT(dialogs.messageTexts(), testing::ElementsAre("The log is no longer in the log database."));
    EXPECT_TRUE(dataPage->isVisible() && !page->isVisible());

    click(find("chkRawData"));
    emit dataPage->viewRequested(logs.intervalTrend);
    ASSERT_TRUE(page->isVisible() && !dataPage->isVisible());
    EXPECT_TRUE(QFile::exists(TrendWorkFile::path(run.gTrendFolder, "03/24", "iv05080000", ".csv")));
    EXPECT_THAT(layoutProblems(window.get()), testing::IsEmpty());
    screenshot(window.get(), "main_data_view");

    QString shownTrend;
    whenModal([&](QWidget* trendWindow) {
        const BrowseControls trendUi(trendWindow);
        shownTrend = trendUi.summary->table().text(1, 1);
        EXPECT_FALSE(trendUi.summary->isVisible());
        click(trendUi.returnButton);
    });
    click(ui.summaryButton);
    click(ui.eventOnly);
    clickCell(ui.grid, 2, 2);
    EXPECT_EQ(shownTrend, "al05090000");

    click(ui.returnButton);
    EXPECT_TRUE(dataPage->isVisible() && !page->isVisible());
}

TEST_F(DataViewInWindow, AfterAPowerOffAnExportProposesItsDefaultNameAgain)
{
    const sample::SampleLogs logs = sample::writeSampleData(run);
    openConnected();
    const BrowseControls ui(find<BrowsePage>("fraMenu3"));
    const auto proposed = [&](const QString& chosen) {
        choose(MainMenu::Data);
        emit find<DataPage>("fraMenu2")->viewRequested(logs.snapShot);
        dialogs.files = {FileChoice{path(chosen)}};
        click(ui.exportButton);
        return QFileInfo(dialogs.fileRequests.back().proposedPath).fileName();
    };
    EXPECT_EQ(proposed("day.csv"), "Sample.csv");
    EXPECT_EQ(proposed("night.csv"), "day.csv");

    choose(MainMenu::Download);
    dialogs.answers = {true};
    press(DownloadCommand::PowerOff);
    EXPECT_EQ(proposed("morning.csv"), "Sample.csv");
}

} // namespace
} // namespace kt410
