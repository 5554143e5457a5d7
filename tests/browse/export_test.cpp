/*
 * Checks what the export and copy commands of the browse page hand out. A test stores a log, opens
 * it, and compares the bytes written through the button with a golden file or with a telling part
 * of a line. Other tests cover the proposed file name, refused and failed writing, and a page that
 * changes while an export runs. The queues and records in the dialogs stand in for the user, so
 * their order has to match the order of the clicks.
 */
#include "browse_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTimer>

namespace kt410 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace GasValueCode;

// Numbered from 1, as the file dialog reports the chosen type.
enum FileType { Comma = 1, Tab, CommaText, Fourth, Fifth };

QByteArray golden(const QString& name)
{
    return readFile(TEST_SOURCE_DIR "/golden/" + name);
}

struct Export : PageTest {
    QString copied() const
    {
        // Clicked directly, since the button is hidden and has no place on the screen for a mouse
        // click.
        ui.copyButton->click();
        return QApplication::clipboard()->text();
    }
};

TEST_F(Export, TrendsMatchTheirGoldenFiles)
{
    open(mixedTrend());
    EXPECT_EQ(exported(ui, Comma), golden("interval.csv"));
    EXPECT_EQ(exported(ui, CommaText), golden("interval.csv"));
    EXPECT_EQ(exported(ui, Fourth), golden("interval_as_lel.csv"));
    // The unit changes to vol% at 08:00:45, so the last sample, at 08:00:50, is the one that
    // carries it.
    EXPECT_THAT(exported(ui, Fifth), HasText("08:00:50,3.0, vol%\r\n"));
    {
        const ScopedLocale german("de_DE");
        EXPECT_EQ(exported(ui, Comma), golden("interval_decimal_comma.csv"));
    }
    run.gDebugMode = true;
    // Debug mode puts the row number in front. The samples up to 08:00:30 take four rows and the
    // events at 08:00:10 and 08:00:15 two more, so the change to ppm is row 7.
    EXPECT_THAT(exported(ui, Comma), HasText("7,2024/03/05 08:00:35,ppm\r\n8,"));

    open(shortAlarmTrend());
    EXPECT_EQ(exported(ui, Tab), golden("alarm_tabs.csv"));
    open(writer.barHole({.values = {2, 4}}));
    EXPECT_EQ(exported(ui), golden("bar_hole.csv"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(Export, OtherLogsMatchTheirGoldenFiles)
{
    QByteArray first(kSettingBytes, '\xFF');
    first[120] = 5;
    first[123] = 10;
    QByteArray second = first;
    // The two settings differ in this byte alone, 10 against 30, which leaves one change between
    // them to be reported.
    second[123] = 30;
    const std::pair<const char*, LogRef> logs[] = {
        {"calibrations", writer.calibrations({{at(2024, 3, 1, 8, 30), 47, 50}, {at(2024, 3, 28, 8, 35), 101, 50}})},
        {"bump_tests", writer.bumpTests({{at(2024, 3, 27, 8), 31, 50, BumpJudge::Fail}})},
        {"alarm_events", writer.alarmEvents({{0, at(2024, 3, 5), Warning}, {0, alarmTime, Alarm}})},
        {"trouble_events", writer.troubleEvents({{0, alarmTime, SensorFailure}})},
        {"power_events", writer.powerEvents({{1, start, true}, {2, at(2024, 3, 5, 16), false}})},
        {"setting_changes", writer.settingChanges({{at(2024, 9, 1, 9), first}, {at(2024, 10, 1, 9), second}})},
        {"sensor_history", writer.sensorHistory(start)},
        {"leak_checks", writer.leakCheck(at(2024, 3, 14, 13), 2, 0, 2)},
        {"snapshots", writer.snapShot(at(2024, 3, 4, 9), 61, 0x03)},
    };
    // These logs are not opened themselves, but they are in the database when the ones listed
    // above are.
    writer.leakCheck(at(2024, 3, 14, 14), 9, 5, 3);
    writer.leakCheck(at(2024, 3, 14, 15), 45, 12, 4);
    writer.gas = sample::hydrogenSulfide();
    writer.snapShot(at(2024, 3, 5, 9), 5.6f);
    writer.snapShot(at(2024, 3, 6, 9), 31, 0x80);
    // Filled from the heads already stored, with SeqNo as RelNo, so it has to come after the logs
    // have been written.
    database().execute("CREATE TABLE SensorHistory AS SELECT SeqNo AS RelNo, Dates, 'S-17' AS SensorNo, "
                       "'CH4' AS GasName, 100 AS FullScale FROM Log_head WHERE Types = 8");
    database().execute("UPDATE Log_head SET Dates = '2024-05-01 12:00:00' WHERE FolderID = '-----'");

    for (const auto& [name, log] : logs) {
        open(log);
        EXPECT_EQ(exported(ui), golden(name + QString(".csv"))) << name;
        EXPECT_EQ(dialogs.fileRequests.back().filter, GetResString(Text::FilterText));
    }
}

TEST_F(Export, VolumeIsConvertedOnlyByTheLelFileTypeAndOnlyWithARatio)
{
    // The change of unit comes one second before the first sample, so that it holds from that
    // sample on.
    const sample::TrendData inVolume{.values = {3}, .events = {eventAt(start.addSecs(-1), UnitVol)}};
    open(writer.intervalTrend(inVolume));
    EXPECT_THAT(exported(ui, Fourth), HasText("08:00:00,3, %LEL\r\n"));
    EXPECT_EQ(dialogs.fileRequests.back().filter, GetResString(Text::FilterTextLelAndUnits));

    // For a gas in ppm the fourth file type is the one that keeps the units.
    writer.ids.SerialNo = "OTHER";
    // The ratio is set here so that a missing one cannot be the reason why the value stays in
    // vol%.
    writer.gas = sample::hydrogenSulfide();
    writer.gas.Ratio = 50'000;
    open(writer.intervalTrend(inVolume));
    EXPECT_THAT(exported(ui, Fourth), HasText("08:00:00,3.0, vol%\r\n"));
    EXPECT_EQ(dialogs.fileRequests.back().filter, GetResString(Text::FilterTextUnits));
}

TEST_F(Export, AGasWithoutReadingsOrSwitchedOffHasDashesForItsFigures)
{
    // Without a maximum the gas has recorded nothing, and neither its statistics nor its alarm points are written.
    open(writer.intervalTrend({.values = {NoData, NoData}}));
    EXPECT_THAT(exported(ui), HasText("TWA\r\nCH4(100%LEL),-----,-----,-----,-----,-----,-----,-----,-----,-----\r\n"));

    // The trend does have readings, 5 and 7, so these dashes come from the gas being switched off.
    writer.gas.Enable = false;
    open(writer.alarmTrend({.Dates = alarmTime, .values = {5, 7}}));
    EXPECT_THAT(exported(ui), HasText("TWA\r\nCH4(100%LEL),-----,-----,-----,-----\r\n"));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(Export, AMaximumOrMinimumWithoutATimeIsWrittenWithoutOne)
{
    const LogRef log = writer.intervalTrend({.values = {10, 20, 30}});
    // Done before the log is opened, because the page reads the head then. The figures stay in the
    // head, and stars take the place of their times.
    database().execute("UPDATE Log_head SET Gas1MaxDate = NULL, Gas1MinDate = NULL WHERE SeqNo = ?", {log.SeqNo});
    open(log);
    const QString stars(kNotApplicableText);
    EXPECT_THAT(exported(ui), HasText(",30 %LEL," + stars + ",10 %LEL," + stars + ","));
}

TEST_F(Export, ProposesTheLastFileWithTheSuffixOfTheView)
{
    open(trendWithAlarm());
    exported(ui, Comma, "report");
    click(ui.graphOption);
    // Both images are compared in one format, since QImage also compares formats and a BMP need
    // not come back in that of the picture.
    EXPECT_EQ(QImage::fromData(exported(ui, 1, "peak.bmp"), "bmp"),
              ui.graph->Picture().convertToFormat(QImage::Format_RGB32));
    click(ui.tableOption);
    dialogs.files.push_back(std::nullopt);
    click(ui.exportButton);

    QStringList proposed;
    for (const FileRequest& request : dialogs.fileRequests)
        proposed += request.proposedPath;
    // The first proposal is the default name. "report" then gets the suffix of the graph view, and
    // "peak.bmp" changes its suffix for the table. The third dialog is cancelled, but its proposal
    // is recorded all the same.
    EXPECT_THAT(proposed, ElementsAre(path("Sample.csv"), path("report.bmp"), path("peak.csv")));
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(Export, AnOldFileSurvivesNoAndAFullDisk)
{
    open(trendWithAlarm());
    writeFileAtomically(path("old.csv"), "precious");
    dialogs.files = {FileChoice{path("old.csv")}, FileChoice{path("old.csv")}};
    // The first click is answered with No and ends without a message. The second is answered with
    // Yes and runs into the size limit below.
    dialogs.answers = {false, true};
    click(ui.exportButton);
    EXPECT_THAT(dialogs.messages, IsEmpty());
    {
        // The trend's 720 rows take far more than 1000 bytes, so writing breaks off midway.
        const ScopedFileSizeLimit fullDisk(1000);
        click(ui.exportButton);
    }

    EXPECT_EQ(readFile(path("old.csv")), "precious");
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("old.csv")));
    // The failure must also take back the wait cursor and the progress window.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_THAT(page.findChildren<QDialog*>(), IsEmpty());
    exported(ui);
    // Neither the refused nor the failed export counts as the last file, so the default name is
    // proposed again.
    EXPECT_EQ(dialogs.fileRequests.back().proposedPath, path("Sample.csv"));
}

TEST_F(Export, WritesTheLogThatWasShownWhateverHappensUnderItsProgressWindow)
{
    const LogRef other = shortAlarmTrend();
    open(mixedTrend());
    bool progressShown = false;
    // Fires when events are next processed, which the export does while its progress window is
    // open. The page is then given another log in the middle of the writing.
    QTimer::singleShot(0, &page, [&] {
        const auto* progress = page.findChild<QDialog*>();
        progressShown = progress && progress->isVisible();
        page.BrowseData(other);
    });
    EXPECT_EQ(exported(ui), golden("interval.csv"));
    EXPECT_TRUE(progressShown);
}

TEST_F(Export, TheHiddenCopyCommandFollowsTheViewAndTheLastFileType)
{
    open(shortAlarmTrend());
    EXPECT_FALSE(ui.copyButton->isVisible());
    // Before any export the copy is separated by tabs. It lacks the last line end of the file,
    // which is added here for the comparison.
    EXPECT_EQ(copied().toUtf8() + "\r\n", golden("alarm_tabs.csv"));
    exported(ui, Fifth);
    EXPECT_THAT(copied(), HasText("\t0.5\t ppm\r\n"));

    open(trendWithAlarm());
    click(ui.graphOption);
    EXPECT_EQ(copied(), "");
    EXPECT_EQ(QApplication::clipboard()->image(), ui.graph->Picture());
    // Two null images would be equal as well, so the comparison above needs this check.
    EXPECT_FALSE(ui.graph->Picture().isNull());
}

} // namespace
} // namespace kt410
