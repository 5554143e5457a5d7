/*
 * Reads a simulated instrument through a LinkRig, shows it on InstrumentPage and compares the
 * labels and the rows of both grids. The tests change the instrument through the session and call
 * DispInstrument before looking at the cells again. Unplugging the rig brings up the default
 * instrument's gas, and sample mode shows a log head from the database instead. Gas 0 is the
 * channel looked at throughout.
 */
#include "editor_test_support.h"
#include "foundation/texts.h"
#include "link/link_rig.h"
#include "settings_editor/instrument_page.h"

namespace kt410 {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;

// Gas 0 is shown on row 2 of both grids.
constexpr int kChannelRow = 2;
constexpr int kDueColumn = 5;

class InstrumentPageTest : public testing::Test, public Workspace {
protected:
    // The claim is held until the instrument and its latest history are both in. An ASSERT that
    // fails here ends read() alone, and the calling test goes on.
    void read()
    {
        const auto claim = rig.session.claim();
        ASSERT_TRUE(rig.session.readInstrument());
        bool latestRead = false;
        rig.session.editInstrument([&](clsInstrument& read) { latestRead = rig.link.GetLatestHistory(read); });
        ASSERT_TRUE(latestRead);
    }

    QStringList identity() const
    {
        QStringList texts;
        for (const char* name : {"lblInst3", "lblInst4", "lblInst5", "lblInst7", "lblInst9"})
            texts += control<QLabel>(page, name)->text();
        return texts;
    }

    const Table& calibration() const { return control<Grid>(page, "vfgInst")->table(); }
    QStringList alarmPoints() const { return control<Grid>(page, "vfgInstSensor")->table().rowTexts(kChannelRow); }

    // The page takes the rig's session, so the rig is declared first: it is built before the page
    // and destroyed after it.
    LinkRig rig{*this};
    /// Changes the current instrument as the pages do.
    void edit(const std::function<void(clsInstrument&)>& change) { rig.session.editInstrument(change); }

    InstrumentPage page{context, rig.session};
};

TEST_F(InstrumentPageTest, ShowsTheInstrumentOnlyWhileItIsReadAndConnected)
{
    read();
    EXPECT_EQ(page.title(), "Instrument Information [Connected]");
    EXPECT_THAT(identity(), ElementsAre("KT410-0001", "STATION 001", "USER 001", "04100", "5A3C"));
    EXPECT_THAT(calibration().rowTexts(kChannelRow),
                ElementsAre("CH4(100%LEL)", HasText("3/5/2024 2:07:09"), "48", "50", "50", "Now"));
    EXPECT_THAT(alarmPoints(), ElementsAre("CH4(100%LEL)", "10", "50", "-----", "-----"));

    edit([](clsInstrument& instrument) { instrument.setGasEnabled(0, false); });
    page.DispInstrument();
    EXPECT_THAT(calibration().rowTexts(kChannelRow), ElementsAre(_, "-----", "-----", "-----", "-----", "-----"));

    // The default's gas differs from the one read, so H2(2000ppm) proves where the row comes from.
    // Its warning point of 4 stays dashed while nothing is connected.
    settings.gDefaultInstrument.setGas(0, {.Name = "H2", .Unit = "ppm", .FullScale = 2000, .Warning = 4});
    rig.unplug();
    EXPECT_EQ(page.title(), "Instrument Information [No connected]");
    EXPECT_THAT(identity(), testing::Each(""));
    EXPECT_THAT(calibration().rowTexts(kChannelRow), ElementsAre("H2(2000ppm)", "", "-----", "-----", "-----", ""));
    EXPECT_THAT(alarmPoints(), ElementsAre("H2(2000ppm)", "-----", "-----", "-----", "-----"));
}

TEST_F(InstrumentPageTest, AutoCalReadsWithTheDecimalsOfItsStepWhereTheGasHasFewer)
{
    // The step 0.5 has one decimal and the gas shows none: the auto-cal value in column 4 reads
    // 2.5, while column 3 reads 50.
    rig.simulator.instrument.sensor = "0,100,0.5,1,CH4";
    rig.simulator.instrument.autoCal = "2.5";
    read();
    page.DispInstrument();
    EXPECT_EQ(calibration().text(kChannelRow, 4), "2.5");
    EXPECT_EQ(calibration().text(kChannelRow, 3), "50") << "before and after keep the gas's decimals";
}

TEST_F(InstrumentPageTest, TheDueCellWarnsByTheDaysLeft)
{
    read();
    settings.gLimitDays = 30;
    // The cases imply an interval of 90 days: 10 days ago leaves 80, well above gLimitDays, and
    // has no colour; 80 ago leaves 10 and turns orange; 91 ago is overdue and red. A date 40000
    // days back shows nothing at all.
    const struct {
        int daysAgo;
        const char* text;
        QColor back;
    } cases[] = {{10, "80", {}}, {80, "Remaining 10 Day", {255, 128, 0}}, {91, "Now", kRed}, {40000, "", {}}};
    for (const auto& c : cases) {
        edit([&](clsInstrument& instrument) { instrument.setCalibDate(0, rig.clock.now().addDays(-c.daysAgo)); });
        page.DispInstrument();
        EXPECT_EQ(calibration().text(kChannelRow, kDueColumn), c.text);
        EXPECT_EQ(calibration().cell(kChannelRow, kDueColumn).back, c.back) << c.text;
    }
}

TEST_F(InstrumentPageTest, DuringASpanAChannelWithoutAFreshCalibrationHasFailed)
{
    read();
    page.setSpanSelect(ChannelSet(1));
    // -60 is an hour ahead of the clock and 130 is over two hours behind it. Neither counts as
    // fresh, but 10 minutes does.
    for (const int minutesAgo : {-60, 10, 130}) {
        edit([&](clsInstrument& instrument) { instrument.setCalibDate(0, rig.clock.now().addSecs(-60 * minutesAgo)); });
        page.DispInstrument();
        const bool failed = minutesAgo != 10;
        EXPECT_THAT(calibration().rowTexts(kChannelRow), ElementsAre(_, _, "48", failed ? "FAIL" : "50", "50", _));
        EXPECT_EQ(calibration().cell(kChannelRow, 1).back == kRed, failed);
    }
}

TEST_F(InstrumentPageTest, SampleModeShowsTheSelectedLogsIdsAndGas)
{
    database().insert("Log_head", {{"SeqNo", 7},
                                   {"Model", kModelName},
                                   {"Types", LogKind::SnapShot},
                                   {"SerialNo", "OLD-1"},
                                   {"StationID", "PIT"},
                                   {"Gas1Name", "O2"},
                                   {"Gas1Unit", "vol%"},
                                   {"Gas1Full", 25.0f},
                                   {"Gas1Point", 1},
                                   {"Gas1Warning", 19.5f}});
    EXPECT_FALSE(page.showLogInstrument({}));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("No data selected. Select data to view."));

    // The log is chosen before read(), to show that a connected instrument does not replace the
    // sample.
    EXPECT_TRUE(page.showLogInstrument({LogKind::SnapShot, 7, kModelName}));
    read();
    EXPECT_EQ(page.title(), "Instrument Information [Sample data]");
    // The log head was stored without a user id, hence the dashes.
    EXPECT_THAT(identity(), ElementsAre("OLD-1", "PIT", "----------------", _, _));
    EXPECT_THAT(alarmPoints(), ElementsAre("O2(25.0vol%)", "19.5", "-----", "-----", "-----"));
    // One column fewer than for a connected instrument, whose row has six with the due cell last.
    EXPECT_EQ(calibration().Cols(), 5);
}

TEST_F(InstrumentPageTest, FitsInBothLanguages)
{
    run.gServiceMode = true;
    read();
    for (const QString locale : {"en_US", "ja_JP"}) {
        const ScopedLocale language(locale);
        // A page of its own, because the fixture's was built before the locale was set.
        InstrumentPage shown(context, rig.session);
        CopyFont(&shown, settings.gFont);
        shown.resize(kSmallestPage);
        shown.show();
        EXPECT_FALSE(control(shown, "vfgInst")->isVisible());
        // Shown by hand, since it starts hidden and its layout and column widths are to be
        // measured too.
        control(shown, "vfgInst")->show();
        EXPECT_THAT(layoutProblems(&shown), IsEmpty());
        EXPECT_THAT(cutColumns(control<Grid>(shown, "vfgInst")), IsEmpty());
        screenshot(&shown, "instrument_" + locale);
    }
}

} // namespace
} // namespace kt410
