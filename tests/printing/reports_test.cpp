#include "printing/print_fixture.h"

#include "foundation/dates.h"
#include "graph/graph_painter.h"
#include "navigator/log_detail.h"
#include "records/log_kinds.h"
#include "support/table_lines.h"

#include <QPainter>
#include <QPdfWriter>

namespace kt410 {
namespace {

using namespace GasValueCode;

const DateTime kDay = at(2024, 3, 5, 9);

/// The cells of a printed line, split where the layout leaves two blanks or more.
QStringList cellsOf(const QString& line)
{
    static const QRegularExpression gap(R"(\s{2,})");
    return line.trimmed().split(gap);
}

/// The cells of the line after the one that ends with `label`.
QStringList cellsAfter(const QString& line, const QString& label)
{
    const QStringList cells = cellsOf(line);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i].endsWith(label))
            return cells.mid(i + 1);
    }
    return {};
}

TEST_F(PrintTest, ThePropertyBlockOfAnIntervalTrendFillsEveryCellThatApplies)
{
    writer.gas.Point = 1;
    const PrintRequest request = requestFor(writer.intervalTrend({.values = {10, 20, 30}}));
    const std::optional<PrintedDocument> printed = print(request);
    ASSERT_TRUE(printed);
    // The only gas's average is printed as the screen shows it.
    EXPECT_EQ(cellsOf(printed->linesWith("Avg").value(0)),
              (QStringList{"Avg", "20.0 %LEL", "-----", "-----", "-----", "-----", "-----"}));
    EXPECT_EQ(cellsOf(printed->linesWith("Max ").value(0)).value(1), "30.0 %LEL");
    for (const QString label : {"Min", "STEL", "TWA"})
        EXPECT_EQ(cellsOf(printed->linesWith(label + " ").value(0)).value(1), "*****") << label.toStdString();
    EXPECT_EQ(cellsOf(printed->linesWith("Data Count").value(0)), (QStringList{"Data Count", "3"}));
    EXPECT_THAT(printed->linesWith("Sampling Date/Time").value(0), HasText("3/5/2024 8:00:00 AM to"));
}

// A Null time of a maximum is no time: the report shows it as the Data page and the Data View page do.
TEST_F(PrintTest, ANullTimeOfAMaximumIsPrintedAsTheViewsShowIt)
{
    const LogRef log = writer.intervalTrend({.values = {10, 20, 30}});
    database().execute("UPDATE Log_head SET Gas1MaxDate = NULL, Gas1MinDate = NULL WHERE SeqNo = ?", {log.SeqNo});
    // The cell of `channel` in the row of `label`, in lines whose cells are split by "|".
    const auto cellOf = [](const QStringList& lines, const QString& label, int channel) {
        for (const QString& line : lines) {
            const QStringList cells = line.split(u'|');
            if (cells.value(0) == label)
                return cells.value(1 + channel, cells.last());
        }
        return QString("no row");
    };
    Database db = database();
    const QStringList dataPage = tableLines(logDetail(db, log, run.gTrendFolder));
    const BrowseDatasType loaded = BrowseDatasType::load(run, services, connection(), log).value();
    const QStringList dataView = tableLines(browseSummary(loaded, *browseTable(connection(), loaded), kBrowseSummary));
    const std::optional<PrintedDocument> printed = print(requestFor(log));
    ASSERT_TRUE(printed);
    const auto reportCell = [&](const QString& label, int channel) {
        return cellsOf(printed->linesWith(label).value(0)).value(1 + channel);
    };
    EXPECT_EQ(cellOf(dataPage, "Max Date/Time", 0), kNotApplicableText);
    EXPECT_EQ(cellOf(dataView, "Max Date/Time", 0), kNotApplicableText);
    EXPECT_EQ(reportCell("Max Date/Time", 0), kNotApplicableText);
}

// An alarm trend that the instrument recorded by interval sampling is titled and dated as a sampling.
TEST_F(PrintTest, AnAlarmTrendRecordedBySamplingIsNamedAsAnIntervalTrend)
{
    for (const int sampling : {0, kIntervalSampling}) {
        SCOPED_TRACE(sampling);
        // On a day of its own, since a log that is already stored is not stored again.
        const DateTime day = kDay.addDays(sampling);
        const LogRef trend = writer.alarmTrend({.Dates = day, .values = {4, 5}, .Sampling = sampling});
        const std::optional<PrintedDocument> printed = print(requestFor(trend));
        ASSERT_TRUE(printed);
        const bool sampled = sampling == kIntervalSampling;
        EXPECT_THAT(printed->pages[0], HasText(sampled ? "(Interval Trend)" : "(Alarm Trend)"));
        EXPECT_EQ(cellsOf(printed->linesWith(" Date/Time ").value(0)),
                  (QStringList{sampled ? "Sampling Date/Time" : "Alarm Date/Time", generalDate(day)}));
    }
}

TEST_F(PrintTest, EventListsPrintEmptyCellsForMissingValuesAndNoRowsWithoutTheirTable)
{
    const LogRef alarms = writer.alarmEvents({{0, kDay, Alarm}, {0, kDay.addSecs(60), Warning}});
    database().execute("UPDATE Alarm_Event SET GasName = NULL WHERE Dates = ?", {kDay.addSecs(60).storageText()});
    const std::optional<PrintedDocument> printed = print(requestFor(alarms));
    ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(cellsOf(printed->linesWith("WARNING").value(0)), (QStringList{"1", "3/5/2024 9:01:00 AM", "WARNING"}));
    EXPECT_EQ(cellsOf(printed->linesWith("ALARM").value(0)).value(2), "CH4(100%LEL)");

    // This database has no table of sensor changes.
    const std::optional<PrintedDocument> sensors = print(requestFor(writer.sensorHistory(kDay)));
    ASSERT_TRUE(sensors);
    EXPECT_THAT(sensors->text(), HasText("Serial No."));
    EXPECT_THAT(sensors->text(), testing::Not(HasText("SensorNO")));
    EXPECT_THAT(dialogs.messageTexts(), testing::IsEmpty());
}

TEST_F(PrintTest, TheHistoryListTakesItsTitlesAndValuesFromTheLoadedTests)
{
    const LogRef bumps =
        writer.bumpTests({{kDay, 45, 50, BumpJudge::Pass}, {kDay.addDays(1), 120, 50, BumpJudge::Fail}});
    PrintRequest request{.DataType = LogKind::BumpTest, .SeqNo = bumps.SeqNo, .ModelName = bumps.ModelName};
    const PrintedDocument printed = printDirect(request, [](ReportBody& body) { body.PrintHistory(); });
    EXPECT_EQ(cellsOf(printed.linesWith("Date/Time").value(0)),
              (QStringList{"No", "Date/Time", "CH4(100%LEL)", "----(---)", "----(---)", "----(---)", "----(---)",
                           "----(---)"}));
    const QStringList results = printed.linesWith("Test Result");
    ASSERT_EQ(results.size(), 2);
    // Newest first; a result above the full scale is OVER.
    EXPECT_EQ(cellsOf(results[0]).value(0), "1");
    EXPECT_THAT(results[0], HasText("3/6/2024 9:00:00 AM"));
    EXPECT_EQ(cellsAfter(results[0], "Test Result"), (QStringList{"OVER", "-----", "-----", "-----", "-----"}));
    EXPECT_EQ(cellsAfter(results[1], "Test Result").mid(0, 2), (QStringList{"45 %LEL", "-----"}));
    const QStringList judges = printed.linesWith("Judge");
    ASSERT_EQ(judges.size(), 2);
    EXPECT_EQ(cellsAfter(judges[0], "Judge"), (QStringList{"FAIL", "-----", "-----", "-----", "-----", "-----"}));
    EXPECT_EQ(cellsAfter(judges[1], "Judge").value(0), "PASS");

    const LogRef calibrations = writer.calibrations({{kDay, 2, 50}});
    request = {
        .DataType = LogKind::CalibrationHistory, .SeqNo = calibrations.SeqNo, .ModelName = calibrations.ModelName};
    const PrintedDocument calibrated = printDirect(request, [](ReportBody& body) { body.PrintHistory(); });
    EXPECT_EQ(cellsAfter(calibrated.linesWith("Before").value(0), "Before").value(0), "2 %LEL");
    EXPECT_EQ(cellsAfter(calibrated.linesWith("After").value(0), "After").value(0), "50 %LEL");
    EXPECT_THAT(calibrated.text(), testing::Not(HasText("Judge")));
}

TEST_F(PrintTest, TheGraphReportDrawsTheTrendWithoutMarksAndTitlesWhatItPlots)
{
    // More changing samples than a graph holds: the title ends at the last one plotted.
    std::vector<float> values(GraphModel::MaxSamples + 100);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i % 2 + 1);
    const LogRef trend =
        writer.intervalTrend({.Interval = 10,
                              .values = values,
                              .events = {{.Datetimes = at(2024, 3, 5, 8, 1), .GasEvent = {Warning, NoData}}}});
    const std::optional<PrintedDocument> printed = print(requestFor(trend, true));
    ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(printed->pages.size(), 1);
    const DateTime lastPlotted = at(2024, 3, 5, 8).addSecs(10LL * GraphModel::MaxSamples);
    EXPECT_THAT(printed->text(), HasText("Sampling Date/Time: 05-Mar-24 08:00:00 to " + mediumDate(lastPlotted) +
                                         formatDate(lastPlotted, u" hh:nn:ss")));
    EXPECT_THAT(printed->text(), HasText("Data Browse ("));
    EXPECT_THAT(printed->text(), HasText("Avg"));
    // The event is in the property block's count, but has no mark on the graph.
    EXPECT_THAT(printed->text(), testing::Not(HasText("WARNING")));
}

/// Checks that a graph's time labels stay clear of every other text, that `count` of them are printed, and that each
/// stands centred on its tick but those at the ends of the axis, which still span theirs. The ticks are evenly
/// spaced, and the first and last fall on the ends of the axis.
void expectClearTimeLabels(const std::vector<PdfWord>& words, int count)
{
    // A label is a day without its year, then the time.
    static const QRegularExpression day(R"(^\d\d/\d\d$)");
    std::vector<QRectF> labels;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (!day.match(words[i].text).hasMatch())
            continue;
        const QRectF label = words[i].box.united(words[i + 1].box);
        labels.push_back(label);
        for (size_t other = 0; other < words.size(); ++other) {
            if (other != i && other != i + 1 && label.intersects(words[other].box))
                ADD_FAILURE() << words[other].text.toStdString() << " lies over the time label "
                              << words[i].text.toStdString() << " " << words[i + 1].text.toStdString();
        }
    }
    ASSERT_EQ(int(labels.size()), count);
    std::ranges::sort(labels, {}, [](const QRectF& label) { return label.left(); });
    const double step = labels[2].center().x() - labels[1].center().x();
    for (int i = 1; i < count - 1; ++i)
        EXPECT_NEAR(labels[i].center().x(), labels[1].center().x() + (i - 1) * step, 0.5) << i;
    for (const int end : {0, count - 1}) {
        const double tick = labels[1].center().x() + (end - 1) * step;
        EXPECT_LT(labels[end].left(), tick) << end;
        EXPECT_GT(labels[end].right(), tick) << end;
    }
}

// At the ends of the time axis a label would run into the lowest value label beside the plot, on either side, and a
// series' name into the highest.
TEST_F(PrintTest, TheTimeLabelsOfAGraphStayClearOfItsValueLabelsOnPaperAndOnTheScreen)
{
    // With 481 samples the axis has a place for a label at every 48th: at both ends, and nine between, of which
    // every other is left out for room.
    constexpr int kSamples = 481;
    constexpr int kLabels = 6;
    GraphModel graph;
    graph.AddSample("CH4", Qt::blue, "##0.0");
    graph.AddSample("O2", Qt::red, "##0.0");
    for (int i = 0; i < kSamples; ++i) {
        graph.setValueX(i, at(2024, 3, 5, 8).addSecs(10 * i));
        graph.setValueY(0, i, float(i % 2 + 1));
        graph.setValueY(1, i, float(i % 2 + 20));
    }
    graph.setSampleCount(kSamples);
    // As every trend's graph has them: they set the plot's top.
    graph.TitleTop = "iv1 - Interval Trend";
    graph.TitleBottom = "Sampling Date/Time";

    // The page of a report, and the screen at its resolution, with a unit for each pixel.
    for (const int dpi : {1200, 96}) {
        SCOPED_TRACE(dpi);
        const QString path = pdfFolder.filePath(QString("graph-%1.pdf").arg(dpi));
        {
            QPdfWriter pdf(path);
            pdf.setResolution(dpi);
            QPainter painter(&pdf);
            QFont font = reportFont();
            font.setBold(true);
            painter.setFont(font);
            const GraphSurface surface = dpi == 96 ? GraphSurface::screen() : GraphSurface::paper(pdf);
            paintGraph(painter, QRectF(0.1 * dpi, 0.1 * dpi, 7.5 * dpi, 3.5 * dpi), graph, surface);
        }
        const PrintedDocument printed = PrintedDocument::read(path);
        const std::vector<PdfWord>& words = printed.words.at(0);
        expectClearTimeLabels(words, kLabels);
        // Nor does a series' name touch the highest of its values.
        for (size_t i = 0; i < words.size(); ++i) {
            for (size_t other = i + 1; other < words.size(); ++other) {
                EXPECT_FALSE(words[i].box.intersects(words[other].box))
                    << words[i].text.toStdString() << " and " << words[other].text.toStdString();
            }
        }
    }
}

TEST_F(PrintTest, AnAlarmTrendsGraphLabelsTheAlarmMomentOnlyWhenItHasSamplesAfterIt)
{
    const auto labels = [&](int samples) {
        const LogRef trend = writer.alarmTrend({.Dates = kDay.addSecs(samples), .values = sample::wave(samples)});
        const std::optional<PrintedDocument> printed = print(requestFor(trend, true));
        EXPECT_TRUE(printed);
        return printed ? printed->wordsOf(0, "Alarm").size() : 0;
    };
    const size_t without = labels(clsAlarm::kAlarmSample + 1);
    EXPECT_EQ(labels(clsAlarm::kAlarmSample + 2), without + 1);
}

} // namespace
} // namespace kt410
