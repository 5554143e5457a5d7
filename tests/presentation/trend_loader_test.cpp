/*
 * Checks how logs are turned into a graph: which samples are kept, how readings, statuses and unit
 * changes are plotted, and which events, labels and titles go with them. Logs are built in memory
 * by trendOf and passed through the fixture's load into one GraphModel. That model is reused
 * within a test, so a second load also shows whether anything of the first stays behind. The last
 * tests draw the result in a widget and in a PDF.
 */
#include "graph/graph_painter.h"
#include "graph/graph_widget.h"
#include "presentation/trend_loader.h"
#include "records/trend/alarm.h"
#include "records/trend/interval.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <cmath>

namespace kt410 {
namespace {

using namespace GasValueCode;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kGap = GraphNoDataValue;
constexpr int kInterval = 10;

// Samples stand 10 seconds apart, so sample 1 is at 08:00:10.
DateTime timeOf(int sample)
{
    return dateOf("2024-03-05 08:00:00").addSecs(sample * kInterval);
}

IntervalEvent eventAt(DateTime time, int code)
{
    // The code goes to channel 0; NoData in channel 1 means it has no event.
    return {.Datetimes = time, .GasEvent = {code, NoData}};
}

/// For trends that are never stored nor read back.
RunServices& noServices()
{
    // Both objects are static because a reference is handed out. The database comes first since
    // the services are built from it, and it is destroyed after them.
    static LogDatabase none;
    static RunServices services(systemClock(), none);
    return services;
}

template <typename Trend>
Trend trendOf(const std::vector<float>& values)
{
    Trend trend{RunState(), noServices()};
    trend.header.Names = "05080000";
    // Only channel 0 is set up. Its warning level has more decimals than Point allows, which shows
    // later as a level of 5 and not 5.04.
    trend.header.gases[0] = {.Name = "H2S", .Full = 30, .Point = 1, .Enable = true, .Warning = 5.04F, .Alarm = 15};
    std::vector<TrendSample> samples(values.size());
    for (int i = 0; i < int(values.size()); ++i) {
        samples[i].date = timeOf(i);
        samples[i].values[0] = values[i];
    }
    trend.setSamples(samples);
    return trend;
}

/// A slow wave with a peak in the middle and a stretch without readings.
std::vector<float> exposure(int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        // The peak adds up to 20 at the middle sample, so the sum stays below the full scale of
        // 30.
        const double peak = 20 * std::exp(-std::pow((i - count / 2) * 40.0 / count, 2));
        // Integer division cuts the samples into twentieths, and part 15 has no readings. For
        // 10'000 samples these are 7500 to 7999.
        values.push_back(i * 20 / count == 15 ? NoData
                                              : float(3 + 2 * std::sin(i * 25.0 / count) + i % 7 * 0.1 + peak));
    }
    return values;
}

struct TrendLoader : testing::Test {
    void load(const LogRecord& log) { loadTrend(graph, log, TrendGraphOptions::screen(settings, true, true)); }
    const std::vector<float>& values() const { return graph.series(0).Values; }

    std::vector<int> plottedSamples() const
    {
        std::vector<int> samples;
        // The seconds are divided by the interval to get back the index in the original readings:
        // a point at 30 seconds was sample 3.
        for (int i = 0; i < graph.SampleCount(); ++i)
            samples.push_back(int(graph.Seconds(i)) / kInterval);
        return samples;
    }

    Settings settings;
    GraphModel graph;
};

TEST_F(TrendLoader, PlotsBothEndsOfEachRunOfAnIntervalTrend)
{
    // Samples inside a run of equal readings are dropped, but its first and last stay so that the
    // line keeps its shape. In the fourth case the 20s run from 1 to 4, and 2 and 3 go.
    const std::pair<std::vector<float>, std::vector<int>> cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{5, 5, 5, 5}, {0, 3}},
        {{19.5F, 20, 20, 20, 20, 21}, {0, 1, 4, 5}},
        {{5, 5, 5, 9, 5, 5, 5}, {0, 2, 3, 4, 6}},
    };
    for (const auto& [readings, kept] : cases) {
        load(trendOf<clsInterval>(readings));
        EXPECT_EQ(plottedSamples(), kept);
    }
}

TEST_F(TrendLoader, PlotsReadingsAsShownUpToTheFullScaleAndStatusesAsGaps)
{
    const std::vector<float> readings = {1.26F, 0.35F, -2, 30, 45, NoData, Over, SensorFailure};
    // Readings are rounded to one decimal and capped, so 45 is plotted at 30. The three different
    // statuses keep a sample each, although they all plot as the same gap.
    const std::vector<float> plotted = {1.3F, 0.4F, -2, 30, 30, kGap, kGap, kGap};
    auto interval = trendOf<clsInterval>(readings);
    auto alarm = trendOf<clsAlarm>(readings);
    load(interval);
    EXPECT_EQ(values(), plotted);
    load(alarm);
    EXPECT_EQ(values(), plotted);
    // Counts the five numbers, with the negative one and the one above the scale among them, but
    // not the three statuses.
    EXPECT_EQ(CountGasValues(interval), 5);

    // For a gas that is switched off, an interval trend plots gaps, while an alarm trend keeps its
    // values uncapped and hides the series.
    interval.header.gases[0].Enable = alarm.header.gases[0].Enable = false;
    load(interval);
    EXPECT_THAT(values(), testing::Each(kGap));
    load(alarm);
    EXPECT_EQ(values()[4], 45);
    EXPECT_FALSE(graph.series(0).Visible);
    EXPECT_EQ(CountGasValues(interval), 0);
}

TEST_F(TrendLoader, AReadingJustBelowZeroIsNoGap)
{
    auto trend = trendOf<clsAlarm>({-0.01F, 1});
    // With two decimals, -0.01 isn't rounded to zero and stays a small negative number, which must
    // not be mistaken for a gap.
    trend.header.gases[0].Point = 2;
    load(trend);
    EXPECT_THAT(graph.readoutText(), HasText("H2S : -0.01"));
}

TEST_F(TrendLoader, ConvertsTheVolRangeOnlyWithARatio)
{
    auto trend = trendOf<clsInterval>({2, 2, 2, 2, Over, 3, 3, 3});
    // The vol range starts after the sample at the time of its event, so sample 1 stays 2 and
    // sample 2 becomes 40. The alarm event in between doesn't end it. The ppm event comes a second
    // before sample 7, which is therefore plotted as 3 again.
    trend.events = {eventAt(timeOf(1), UnitVol), eventAt(timeOf(2), Alarm), eventAt(timeOf(7).addSecs(-1), UnitPpm)};

    trend.header.gases[0].Ratio = 50'000;
    load(trend);
    EXPECT_THAT(values(), ElementsAre(2, 2, 40, 40, kGap, 60, 60, 3));

    for (const float ratio : {0, NoData}) {
        trend.header.gases[0].Ratio = ratio;
        load(trend);
        // Without a ratio nothing is converted, so the first four readings are a single run of
        // which two samples remain.
        EXPECT_THAT(values(), ElementsAre(2, 2, kGap, 3, 3));
    }
}

TEST_F(TrendLoader, MarksTheEventsOfChannelZero)
{
    auto trend = trendOf<clsInterval>({1, 2});
    for (const int code : {Alarm, UnitLel, UnitPpm, UnitVol, NoData})
        trend.events.push_back(eventAt(timeOf(1), code));
    // The last event has a code only in channel 1 and must not be marked on channel 0.
    trend.events.back().GasEvent[1] = Warning;
    load(trend);
    EXPECT_THAT(graph.series(0).Events, ElementsAre(GraphEvent{timeOf(1), "ALARM"}, GraphEvent{timeOf(1), "ppm"}));
    EXPECT_EQ(graph.SampleDataCount(), 1);

    // The event at index 2048 must still be there, so the list isn't cut at 2048 entries.
    trend.events.assign(2049, eventAt(timeOf(1), Warning));
    load(trend);
    EXPECT_EQ(graph.EventFlag(0, 2048), "WARNING");
}

TEST_F(TrendLoader, TheTitleEndsWhereAFullGraphDoes)
{
    std::vector<float> readings;
    for (int i = 0; i < 20'000; ++i)
        readings.push_back(float(1 + i % 2));
    load(trendOf<clsInterval>(readings));

    EXPECT_EQ(graph.SampleCount(), 16'361);
    EXPECT_EQ(graph.TitleTop, "Data Browse (05080000) - Interval Trend");
    // The last of the 16'361 samples lies 163'600 seconds after the start, which is 45 hours, 26
    // minutes and 40 seconds. The title names that time and not the end of the log.
    EXPECT_EQ(graph.TitleBottom, "Sampling Date/Time: 05-Mar-24 08:00:00 to 07-Mar-24 05:26:40");
}

TEST_F(TrendLoader, LabelsTheAlarmMomentAndKeepsNothingOfTheLogBefore)
{
    load(trendOf<clsAlarm>(exposure(362)));
    // Sample 360 gets the label only if another sample follows it: 362 samples have the label, and
    // 361 below do not.
    EXPECT_EQ(graph.EventFlag(kSampleLabels, 360), "Alarm");
    // Zoom and position are changed so that the next load has something to reset.
    graph.setZoom(10);
    graph.scrollTo(100);

    load(trendOf<clsAlarm>(exposure(361)));
    EXPECT_THAT(graph.sampleLabels(), IsEmpty());
    EXPECT_EQ(graph.Zoom(), 1);
    EXPECT_EQ(graph.timeRange().size(), 360 * kInterval);

    auto barHole = trendOf<clsInterval>({1, 2, 3});
    // A bar hole log has no trend to plot, so loading it must empty the graph, title included.
    barHole.barHole = true;
    load(barHole);
    EXPECT_EQ(graph.SampleCount(), 0);
    EXPECT_EQ(graph.TitleTop, "");
}

TEST_F(TrendLoader, OffersAZoomWhileMoreThanTenSamplesStayInView)
{
    // At zoom 3, 30 samples leave exactly ten in view, which isn't enough, while 31 leave a little
    // more. In the same way 501 samples just allow a zoom of 50.
    EXPECT_THAT(zoomFactors(30), ElementsAre(1));
    EXPECT_THAT(zoomFactors(31), ElementsAre(1, 3));
    EXPECT_THAT(zoomFactors(501), ElementsAre(1, 3, 5, 10, 20, 30, 50));
}

TEST_F(TrendLoader, PlotsAStatusAtItsLevel)
{
    const auto trend = trendOf<clsAlarm>({1, 1, 1, 1, 1, 1});
    load(trend);
    int sample = 0;
    for (const float value : {Normal, Over, Warning, Normal, NotMeasured, 7})
        SetGraphEvent(graph, trend, 0, sample++, value);

    // Over is plotted at the full scale and Warning at the rounded warning level. Normal is 0 at
    // the start, but right after the warning it stays at 5.
    EXPECT_THAT(values(), ElementsAre(0, 30, 5, 5, kGap, 7));
    EXPECT_EQ(graph.EventFlag(0, 2), "Warn");
    EXPECT_EQ(graph.EventFlag(0, 4), "");
}

struct TrendPictures : TrendLoader {
    TrendPictures()
    {
        // The members below are initialized before this body runs, so the trend is already there.
        // The first two events lie on either side of the peak at sample 5000, and the last falls
        // where the readings stop.
        interval.events = {eventAt(timeOf(4700), Warning), eventAt(timeOf(5300), Normal),
                           eventAt(timeOf(7500), SensorFailure)};
    }

    clsInterval interval = trendOf<clsInterval>(exposure(10'000));
    clsAlarm alarm = trendOf<clsAlarm>(exposure(720));
};

TEST_F(TrendPictures, FitTheSmallestPage)
{
    for (const QString language : {"en_US", "ja_JP"}) {
        // Set before the widget is made, so that its texts are already in this language.
        const ScopedLocale locale(language);
        uclOtkGraph widget;
        widget.setFont(QFont("Arial", 9));
        widget.resize(kSmallestPage.width() - 16, kSmallestPage.height() / 2);
        widget.show();
        for (const auto& [log, zoom] : {std::pair<const LogRecord*, int>(&interval, 1), {&alarm, 3}}) {
            loadTrend(widget.model(), *log, TrendGraphOptions::screen(settings, true, true));
            widget.model().setZoom(zoom);
            widget.model().scrollTo(250);
            widget.Refresh();
            EXPECT_THAT(layoutProblems(&widget), IsEmpty());
            screenshot(&widget, QString("graph_zoom%1_%2").arg(zoom).arg(language));
        }
    }
}

TEST_F(TrendPictures, OnPaperOnlyTheAlarmMomentIsMarked)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("graphs.pdf");
    {
        // The inner block ends the painter and then the writer, in that order, so the file is
        // complete before it is read below.
        QPdfWriter pdf(path);
        QPainter painter(&pdf);
        painter.setFont(QFont("Arial", 9));
        // The area covers the upper part of the page; the second graph is drawn half a page lower.
        QRectF area(0.02 * pdf.width(), 0, 0.95 * pdf.width(), 0.45 * pdf.height());
        for (const LogRecord* log : std::initializer_list<const LogRecord*>{&interval, &alarm}) {
            loadTrend(graph, *log, TrendGraphOptions::paper(settings));
            paintGraph(painter, area, graph, GraphSurface::paper(pdf));
            area.translate(0, pdf.height() / 2.0);
        }
    }

    QProcess reader;
    // The text is taken from the PDF by the external program pdftotext, which must be installed;
    // the last argument sends its result to standard output.
    reader.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(reader.waitForFinished(kPatienceMs));
    const QString text = reader.readAllStandardOutput().simplified();
    EXPECT_THAT(text, HasText("Data Browse (05080000) - Alarm Trend"));
    EXPECT_THAT(text, HasText("05-Mar-24 08:00:00 to 05-Mar-24 09:59:50"));
    // One "Alarm" is in the title of the alarm trend and the other marks the alarm moment. The
    // warning event of the interval trend must not appear on paper.
    EXPECT_EQ(text.count("Alarm"), 2);
    EXPECT_EQ(text.count("WARNING"), 0);
}

} // namespace
} // namespace kt410
