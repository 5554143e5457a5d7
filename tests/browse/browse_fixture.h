/*
 * Gives the browse tests a page on a workspace of their own, together with logs to open on it.
 * StoredLogs writes logs through a LogWriter and returns the LogRef that a test hands to
 * PageTest::open(). BrowseControls finds the page's widgets by object name, so that tests can
 * click them and read their state. Exports run through the real button, with the answer of the
 * file dialog queued beforehand.
 */
#pragma once

#include "browse/browse_page.h"
#include "graph/graph_widget.h"
#include "platform/files.h"
#include "sample_data/log_writer.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace kt410 {

using sample::at;

// The code goes into the first gas's slot, and the second gets NoData.
inline IntervalEvent eventAt(DateTime time, int code, const QString& station = {})
{
    return {.Datetimes = time, .GasEvent = {code, GasValueCode::NoData}, .ComEvent = station};
}

inline QStringList columnTexts(const Table& table, int col)
{
    // Row 0 holds the headings, so a table without data rows gives an empty list.
    QStringList texts;
    for (int row = 1; row < table.Rows(); ++row)
        texts += table.text(row, col);
    return texts;
}

/// The texts of a grid that their column is too narrow for.
inline QStringList cutTexts(const Grid& grid)
{
    const Table& table = grid.table();
    QStringList cut;
    for (int row = 0; row < table.Rows(); ++row) {
        for (int col = 0; col < table.Cols() && !table.MergeRow(row); ++col) {
            const QString text = table.text(row, col);
            // Six pixels are kept for the cell's margins: a text 50 wide fits a column of 56 and
            // counts as cut in one of 55. Merged rows and hidden columns are passed over.
            if (!table.ColHidden(col) && grid.fontMetrics().horizontalAdvance(text) + 6 > grid.columnWidth(col))
                cut += text;
        }
    }
    return cut;
}

/// The controls of the page or of the window.
struct BrowseControls {
    explicit BrowseControls(QWidget* owner) : pane(owner) {}

    template <typename Control>
    Control* find(const char* name) const
    {
        // Null when no child has both this name and this type.
        return pane->findChild<Control*>(name);
    }

    // Must stay the first member: the initializers below run in the order of declaration and
    // search this widget.
    QWidget* pane;
    QRadioButton* tableOption = find<QRadioButton>("optBrowse0");
    QRadioButton* graphOption = find<QRadioButton>("optBrowse1");
    QCheckBox* eventOnly = find<QCheckBox>("chkEvent");
    QCheckBox* condensed = find<QCheckBox>("chkOutline");
    QCheckBox* seriesBox = find<QCheckBox>("chkBrowse0");
    QCheckBox* eventBox = find<QCheckBox>("chkBrowse6");
    QCheckBox* cursorBox = find<QCheckBox>("chkBrowse7");
    QComboBox* zoom = find<QComboBox>("cmbBrowse");
    QPushButton* printButton = find<QPushButton>("cmdBrowse0");
    QPushButton* copyButton = find<QPushButton>("cmdBrowse1");
    QPushButton* exportButton = find<QPushButton>("cmdBrowse2");
    QPushButton* summaryButton = find<QPushButton>("cmdBrowse3");
    QPushButton* returnButton = find<QPushButton>("cmdBrowse4");
    Grid* summary = find<Grid>("vfgSummary");
    Grid* grid = find<Grid>("vfgBrowse");
    uclOtkGraph* graph = find<uclOtkGraph>("otkGraph");
};

/// A database to store logs in, and some logs that several tests need.
struct StoredLogs : testing::Test, Workspace {
    /// Six samples 10 s apart from 08:00 with a warning, a station change and two changes of unit, of a gas that has a
    /// ratio and under IDs that need quoting.
    LogRef mixedTrend()
    {
        using namespace GasValueCode;
        // A writer of its own keeps these IDs and this gas from the logs that the test writes
        // later through the shared one.
        sample::LogWriter own(run, services, {.StationID = "A,B", .UserID = "O\"NEIL"});
        own.gas.Point = 1;
        own.gas.Ratio = 50'000;
        return own.intervalTrend(
            {.values = {1.5, 12, 101, NoData, 2.5, 3},
             .events = {eventAt(start.addSecs(10), Warning), eventAt(start.addSecs(15), Station, " DOCK-2 "),
                        eventAt(start.addSecs(35), UnitPpm), eventAt(start.addSecs(45), UnitVol)},
             .LunchBreak = 1});
    }

    LogRef shortAlarmTrend()
    {
        sample::LogWriter own(run, services);
        own.gas = sample::hydrogenSulfide();
        return own.alarmTrend({.Dates = alarmTime, .Interval = 5, .values = {0.5, 30.1f, GasValueCode::NoData}});
    }

    LogRef alarmTrend(DateTime time, int samples = clsAlarm::kSampleCount, int sampling = 0)
    {
        return writer.alarmTrend({.Dates = time,
                                  .Interval = 5,
                                  .values = sample::wave(samples, writer.gas, clsAlarm::kAlarmSample, 62),
                                  .Sampling = sampling});
    }

    /// 720 samples from 08:00, with an alarm in row 362 and its end in row 383.
    LogRef trendWithAlarm()
    {
        // Sample 360 falls 360 x 10 s after 08:00, at 09:00, and stands in row 361 with the alarm
        // below it. The end at 09:03:25 follows sample 380, so 381 samples and one event come
        // before it.
        return writer.intervalTrend({.values = sample::wave(720, writer.gas, 360, 62),
                                     .events = {eventAt(alarmTime, GasValueCode::Alarm),
                                                eventAt(alarmTime.addSecs(205), GasValueCode::Normal)}});
    }

    /// Exports through the button and gives what was written.
    QByteArray exported(const BrowseControls& controls, int fileType = 1, const QString& name = "out.csv")
    {
        // A file left by an earlier export must not pass for the result of this one.
        removeFile(path(name));
        dialogs.files.push_back(FileChoice{path(name), fileType});
        click(controls.exportButton);
        return readFile(path(name));
    }

    const DateTime start = at(2024, 3, 5, 8);
    const DateTime alarmTime = at(2024, 3, 5, 9);
    // What a test changes in its gas or IDs holds for the logs written after that, until the test
    // ends.
    sample::LogWriter writer{run, services};
};

struct PageTest : StoredLogs {
    PageTest()
    {
        CopyFont(&page, settings.gFont);
        page.resize(kSmallestPage);
    }

    /// As the main window does it.
    void open(const LogRef& log)
    {
        page.hide();
        // A failed ASSERT leaves this function but not the test, which then goes on with the page
        // hidden.
        ASSERT_TRUE(page.BrowseData(log)) << dialogs.messageTexts().join(u'\n').toStdString();
        page.show();
    }

    BrowsePage page{context};
    // Declared after the page, since its widgets are looked up as it is constructed.
    BrowseControls ui{&page};
};

} // namespace kt410
