/*
 * Checks the graph model's limits on samples and events, its automatic ranges, zooming with
 * scrolling, and the text read out at the cursor. The graphs come from the fixtures, one sample
 * per second, so a sample's index is also its offset in seconds.
 */
#include "graph_fixtures.h"

namespace kt410 {
namespace {

TEST(GraphModel, ClearLeavesOneSeriesForTheNextToTake)
{
    GraphModel graph = flatGraph(10);
    EXPECT_EQ(graph.AddSample("O2"), 1);
    addEvent(graph, 0, 3, "ALARM");
    graph.setEventFlag(kSampleLabels, 3, "Alarm");
    graph.CursorIndex = graph.ReadoutOffset = 4;

    graph.Clear();

    EXPECT_EQ(graph.SampleCount(), 0);
    EXPECT_EQ(graph.EventCount(0), 0);
    EXPECT_EQ(graph.EventFlag(kSampleLabels, 3), "");
    EXPECT_EQ(graph.CursorIndex, 0);
    EXPECT_EQ(graph.ReadoutOffset, 0);
    // The new name takes over series 0 instead of being added after it.
    EXPECT_EQ(graph.AddSample("CO"), 0);
    EXPECT_EQ(graph.SampleDataCount(), 1);
}

TEST(GraphModel, TakesTheHighestIndexesAndIgnoresWhatLiesBeyond)
{
    GraphModel graph = flatGraph(GraphModel::MaxSamples + 5);
    EXPECT_EQ(graph.SampleCount(), 16361);
    EXPECT_EQ(graph.valueY(0, 16360), 5);
    EXPECT_EQ(graph.valueY(0, 16361), kMissing);

    // Index 2048 is the last one kept, for a series' events and for the sample labels alike.
    for (const int series : {-1, 0, kSampleLabels}) {
        for (const int index : {-1, 2048, 2049}) {
            graph.setEventX(series, index, timeAt(1));
            graph.setEventFlag(series, index, "x");
            EXPECT_EQ(graph.EventFlag(series, index), series >= 0 && index == 2048 ? "x" : "");
        }
    }
    graph.setEventCount(0, 5000);
    EXPECT_EQ(graph.EventCount(0), 2049);

    // Setting values on a series that was not added must not create it; reading it gives defaults.
    graph.setValueColor(5, Qt::red);
    graph.setValueY(5, 0, 1);
    EXPECT_EQ(graph.SampleDataCount(), 1);
    EXPECT_EQ(graph.series(5).Color, Qt::black);
}

TEST(GraphModel, FitsAnAutomaticRangeToTheValues)
{
    // A positive minimum still starts the range at 0, and a negative one loses its fraction: -3.4
    // gives -3. Missing, NaN and infinite values are passed over, and with no value left the range
    // is 0 to 0, whatever the hint.
    const struct {
        std::vector<float> values;
        float hint;
        GraphRange range;
    } cases[] = {
        {{0, 25}, 5, {0, 31}},
        {{3, 25}, 10, {0, 40}},
        {{8.3F}, 1, {0, 11}},
        {{0, 0}, 10, {0, 10}},
        {{0, 0}, 1, {0, 1}},
        {{-3.4F, 2}, 10, {-3, 10}},
        {{-2.5F, -1}, 10, {-2, 0}},
        {{kMissing, 4}, 10, {0, 10}},
        {{kMissing, kMissing}, 10, {0, 0}},
        {{NAN, INFINITY, 4}, 10, {0, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphOf(c.values, c.hint).valueRange(0), c.range) << testing::PrintToString(c.values);

    GraphModel graph = graphOf({0, 25});
    graph.setRangeY(0, 10, 50);
    EXPECT_EQ(graph.valueRange(0), GraphRange({10, 50}));
    // A maximum below the minimum counts as not set: the lower end stays 10 and the upper is
    // fitted again, to 40.
    graph.setRangeY(0, 10, 5);
    EXPECT_EQ(graph.valueRange(0), GraphRange({10, 40}));
}

TEST(GraphModel, ZoomShowsAShareOfTheSamples)
{
    GraphModel graph = flatGraph(1000);
    graph.setZoom(3);
    // A third of the last index is 999 / 3 = 333. The scroll maximum is 999 - 333 = 666, from
    // where the view ends exactly on the last sample.
    EXPECT_EQ(graph.timeRange(), GraphRange({0, 332}));
    EXPECT_EQ(graph.scrollMaximum(), 666);
    graph.scrollTo(100);
    EXPECT_EQ(graph.timeRange(), GraphRange({100, 433}));
    graph.setZoom(1);
    EXPECT_EQ(graph.timeRange(), GraphRange({0, 999}));
}

TEST(GraphModel, EveryZoomScrollsToTheLastSampleAndNoFurther)
{
    for (int count = 2; count < 130; ++count) {
        GraphModel graph = flatGraph(count);
        for (const int zoom : {-1, 0, 1, 2, 3, 10, 50, 1000}) {
            SCOPED_TRACE(testing::Message() << count << " samples, zoom " << zoom);
            graph.setZoom(zoom);
            ASSERT_GT(graph.MaxX, 0);
            // Goes one position too far at both ends. The last pass therefore leaves the view at
            // its clamped end, which the check after the loop reads.
            for (int position = -1; position <= graph.scrollMaximum() + 1; ++position) {
                graph.scrollTo(position);
                ASSERT_TRUE(graph.MinX >= 0 && graph.MinX < graph.MaxX && graph.MaxX <= count - 1) << position;
            }
            ASSERT_EQ(graph.MaxX, count - 1);
        }
    }
}

TEST(GraphModel, ReadsOutEveryVisibleSeriesAtTheCursor)
{
    GraphModel graph = graphOf({12.25F, 3});
    graph.AddSample("O2");
    // Sample 0 of this series is never set, hence the dashes in the first readout.
    graph.setValueY(1, 1, 20.94F);
    graph.setSampleVisible(graph.AddSample("hidden"), false);

    // 12.25 is exact in binary, so 12.3 shows that a half is rounded up, not to the even digit.
    EXPECT_EQ(graph.readoutText(), "[12/31 23:59:00]\r\nCH4 : 12.3\r\nO2 : -----\r\n");
    graph.CursorIndex = 1;
    EXPECT_EQ(graph.readoutText(), "[12/31 23:59:01]\r\nCH4 : 3.0\r\nO2 : 20.9\r\n");
}

} // namespace
} // namespace kt410
