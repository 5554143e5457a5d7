#include "main_window_fixture.h"

#include <QLineEdit>

namespace kt410 {
namespace {

using SettingsPages = MainWindowTest;

TEST_F(SettingsPages, TheSetPageShowsTheReadInstrumentAndItsCalibrationPanelLocksTheMenu)
{
    run.gServiceMode = true;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    choose(MainMenu::Set);
    ASSERT_TRUE(find("fraMenu5")->isVisible());
    EXPECT_EQ(find<QLineEdit>("txtOption0")->text(), "KT410-0001");
    EXPECT_THAT(layoutProblems(window.get()), testing::IsEmpty());

    click(find("cmdOption2"));
    EXPECT_FALSE(find("cmdInst0")->isEnabled());
    click(find("cmdCal2"));
    EXPECT_TRUE(find("cmdInst0")->isEnabled());

    choose(MainMenu::InstrumentInfo);
    EXPECT_TRUE(find("fraMenu1")->isVisible());
    EXPECT_EQ(find<QLabel>("lblInst3")->text(), "KT410-0001");
}

} // namespace
} // namespace kt410
