/*
 * Paints small graphs onto white images and checks the pixels that come out. A Sheet runs
 * paintGraph in its constructor and keeps both the image and the GraphLayout that it returned, so
 * ink found in the image can be compared with positions that the layout computes. The painter
 * tests go through missing samples, a full graph, a window, paper at two resolutions and crowded
 * labels. The layout tests at the end ask the layout alone and look at no pixels.
 */
#include "graph/graph_painter.h"
#include "graph/trace.h"
#include "graph_fixtures.h"

#include <QPainter>

namespace kt410 {
namespace {

using testing::ElementsAre;

/// A graph painted into the middle of a white sheet.
struct Sheet {
    // With no paperDpi the sheet is a screen image of 800 by 500 pixels. Otherwise all lengths are
    // multiplied by paperDpi / 100, so 300 gives 2400 by 1500 with the graph in a rectangle of
    // 2100 by 1050 at (150, 300). The division is in whole numbers, so a value below 100 would
    // give an empty image.
    explicit Sheet(const GraphModel& graph, int paperDpi = 0)
    {
        const int scale = paperDpi ? paperDpi / 100 : 1;
        image = QImage(QSize(800, 500) * scale, QImage::Format_RGB32);
        if (paperDpi) {
            // Set before the painter is made, as the 9-point font gets its size in pixels from the
            // resolution of the device. 300 / 0.0254 rounds to 11811 dots per metre.
            image.setDotsPerMeterX(qRound(paperDpi / 0.0254));
            image.setDotsPerMeterY(image.dotsPerMeterX());
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QFont("Arial", 9));
        layout = paintGraph(painter, QRectF(QPointF(50, 100) * scale, QSizeF(700, 350) * scale), graph,
                            paperDpi ? GraphSurface::paper(image) : GraphSurface::screen());
    }

    QRect inkBetween(double from, double to, const QColor& color = kTraceColor) const
    {
        const QRectF plot = layout.plot();
        return boundsOf(image, color,
                        {QPointF(layout.xPos(from), plot.top()), QPointF(layout.xPos(to), plot.bottom() + 3)});
    }

    QImage image;
    GraphLayout layout;
};

TEST(GraphPainter, DrawsNothingForMissingSamples)
{
    const Sheet sheet(graphOf({5, kMissing, kMissing, kMissing, 7, 7, kMissing, kMissing}));

    const QRect dot = sheet.inkBetween(-0.5, 2.9);
    EXPECT_EQ(dot.size(), QSize(1, 1));
    EXPECT_NEAR(dot.y(), sheet.layout.yPos(5), 1);
    // The sevens are samples 4 and 5, yet their line is expected to begin at 3: a value is drawn
    // across the second that leads up to its sample. The 5 at second 0 has nothing before it and
    // leaves a single pixel.
    const QRect level = sheet.inkBetween(2.9, 7);
    EXPECT_EQ(level.height(), 1);
    EXPECT_NEAR(level.y(), sheet.layout.yPos(7), 1);
    EXPECT_NEAR(level.left(), sheet.layout.xPos(3), 1);
    EXPECT_NEAR(level.right(), sheet.layout.xPos(5), 1);
}

TEST(GraphPainter, KeepsEveryPeakOfAFullGraphInFewLines)
{
    std::vector<float> values(GraphModel::MaxSamples + 1, 50);
    // Every 311 samples one value rises above the 50 of the rest and the next one falls below it:
    // at 100 they are 60 + 26 = 86 and 18. The windows of 90 to either side do not reach the
    // neighbouring pair.
    for (int i = 100; i < 16000; i += 311) {
        values[i] = float(60 + i % 37);
        values[i + 1] = float(i % 41);
    }
    const GraphModel graph = graphOf(values);
    const Sheet sheet(graph);

    for (int i = 100; i < 16000; i += 311) {
        const QRect ink = sheet.inkBetween(i - 90, i + 90);
        EXPECT_NEAR(ink.top(), sheet.layout.yPos(values[i]), 1.5) << i;
        EXPECT_NEAR(ink.bottom(), sheet.layout.yPos(values[i + 1]), 1.5) << i;
    }
    // The number of lines is bound to the width in pixels, not to the number of samples.
    EXPECT_LE(traceLines(graph, sheet.layout, 0, 1).size(), sheet.layout.plot().width() + 2);
}

TEST(GraphPainter, DrawsOnlyTheWindowAndOnlyWhatIsVisible)
{
    GraphModel graph = graphOf({9, 2, 4, 3, 9});
    graph.MinX = 1;
    graph.MaxX = 3;
    addEvent(graph, 0, 0, "before");
    const Sheet window(graph);
    // Only samples 1 to 3 lie in the window, so the ink reaches from 4 down to 2 and neither 9 may
    // show.
    const QRect ink = window.inkBetween(0, 3.01);
    EXPECT_NEAR(ink.left(), window.layout.plot().left(), 1);
    EXPECT_NEAR(ink.top(), window.layout.yPos(4), 1);
    EXPECT_NEAR(ink.bottom(), window.layout.yPos(2), 1.5);

    addEvent(graph, 0, 2, "inside");
    graph.setEventVisible(0, false);
    graph.setSampleVisible(0, false);
    const Sheet hidden(graph);
    EXPECT_TRUE(boundsOf(hidden.image, kTraceColor, hidden.image.rect()).isEmpty());
}

TEST(GraphPainter, PaperKeepsMarksOnTheirTimeAndPensInThreeHundredthsOfAnInch)
{
    GraphModel graph = graphOf(std::vector<float>(101, 8));
    graph.TitleTop = "Top";
    graph.TitleBottom = "Bottom";
    graph.DrawLineWidth = 3;
    addEvent(graph, 0, 30, "ALARM");
    graph.setEventFlag(kSampleLabels, 70, "Alarm");
    graph.setEventVisible(kSampleLabels, true);

    for (const int dpi : {300, 600}) {
        Sheet sheet(graph, dpi);
        const GraphLayout& layout = sheet.layout;
        const double twip = dpi / 1440.0;
        // Seconds 50 to 51 are clear of the marks at 30 and 70, so this height is that of the pen
        // alone: 3 pixels at 300 dpi, 6 at 600.
        EXPECT_NEAR(sheet.inkBetween(50, 51).height(), 3 * dpi / 300, 1);

        const auto markOf = [&](const QColor& color, double top) {
            return QRectF(boundsOf(sheet.image, color, {layout.plot().left(), top, layout.plot().width(), 110 * twip}));
        };
        const QRectF mark = markOf(kTraceColor, layout.plot().bottom() - 710 * twip);
        EXPECT_NEAR(mark.center().x(), layout.xPos(30), 2);
        EXPECT_NEAR(mark.width(), 83 * twip, 20 * twip);
        EXPECT_NEAR(markOf(QColor(1, 0, 0), layout.plot().bottom() - 300 * twip).center().x(), layout.xPos(70), 2);

        // The ticks of a plot without labels on its left stand just outside.
        QPainter(&sheet.image).fillRect(layout.area().adjusted(-70 * twip, 0, 0, 0), Qt::white);
        QImage blank = sheet.image;
        blank.fill(Qt::white);
        EXPECT_TRUE(sheet.image == blank) << "drew outside its area";
    }
}

TEST(GraphPainter, LeavesOutALabelThatWouldRunIntoTheOneBeforeButKeepsItsMark)
{
    GraphModel graph = graphOf(std::vector<float>(101, 8));
    addEvent(graph, 0, 50, "WARNING");
    const Sheet alone(graph);
    addEvent(graph, 0, 51, "ALARM");
    addEvent(graph, 0, 90, "NORMAL");
    const Sheet crowded(graph);

    // A single series has its marks in a row near the bottom, with their labels below them.
    const GraphLayout& layout = crowded.layout;
    const double apex = layout.MarkRow(0);
    const auto part = [&](const Sheet& sheet, double from, double to, double top, double height) {
        return sheet.image.copy(QRectF(layout.xPos(from), top, layout.xPos(to) - layout.xPos(from), height).toRect());
    };
    // On the screen 15 twips make a pixel, so the labels are looked for from 8 pixels below the
    // mark row.
    const double labelTop = apex + 120.0 / 15;
    EXPECT_EQ(part(crowded, 40, 75, labelTop, 20), part(alone, 40, 75, labelTop, 20));
    EXPECT_NE(part(crowded, 80, 100, labelTop, 20), part(alone, 80, 100, labelTop, 20));
    const double markTop = apex - 110.0 / 15;
    const auto marks = [&](const Sheet& sheet) {
        return boundsOf(sheet.image, kTraceColor, {QPointF(layout.xPos(40), markTop), QPointF(layout.xPos(75), apex)});
    };
    // Marks one second apart overlap, so the second one shows only as ink that reaches further
    // right.
    EXPECT_GT(marks(crowded).right(), marks(alone).right() + 3);
}

TEST(GraphLayout, SplitsTheSeriesBetweenTheSides)
{
    GraphModel graph = flatGraph(10);
    std::vector<int> leftCounts;
    for (int count = 1; count <= 8; ++count) {
        const GraphLayout layout = Sheet(graph).layout;
        int left = 0;
        for (int i = 0; i < count; ++i)
            left += layout.axis(i).labelRight < layout.plot().left();
        leftCounts.push_back(left);
        if (count == 3) {
            EXPECT_DOUBLE_EQ(layout.MarkRow(1), layout.plot().top() + 30);
            EXPECT_DOUBLE_EQ(layout.MarkRow(2), layout.plot().bottom() - 60);
        }
        graph.AddSample("more", Qt::red, "##0.0");
    }
    // With three series two labels stand on the left and one on the right; with five it is two and
    // three.
    EXPECT_THAT(leftCounts, ElementsAre(0, 1, 2, 2, 2, 3, 4, 4));
}

TEST(GraphLayout, FindsTheEventNearAPosition)
{
    GraphModel graph = flatGraph(401);
    graph.AddSample("O2");
    addEvent(graph, 0, 100, "first");
    addEvent(graph, 1, 100, "second");
    addEvent(graph, 0, 200, "");
    addEvent(graph, 0, 402, "beyond");
    const GraphLayout layout = Sheet(graph).layout;
    const double row = layout.MarkRow(0);

    // An event is still found 9 seconds after it but not 10, and less than 12 pixels (180 / 15)
    // below its row. One without text, or one after the last sample at 400, is not found.
    const struct {
        double seconds;
        double y;
        QString found;
    } cases[] = {
        {109, row, "first"},
        {110, row, ""},
        {100, row + 179.0 / 15, "first"},
        {100, row + 180.0 / 15, ""},
        {100.7, row, "first"},
        {100.3, layout.MarkRow(1), "second"},
        {200, row, ""},
        {402, row, ""},
    };
    for (const auto& c : cases) {
        const auto expected = c.found.isEmpty() ? std::nullopt : std::optional(GraphEvent{timeAt(100), c.found});
        EXPECT_EQ(layout.SearchEvent(graph, c.seconds, c.y), expected) << c.seconds << ", " << c.y;
    }
    EXPECT_NEAR(layout.yData(layout.yPos(7)), 7, 1e-9);
}

} // namespace
} // namespace kt410
