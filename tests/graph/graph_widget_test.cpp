/*
 * Drives a shown uclOtkGraph with simulated presses and keys and checks its model, its readout
 * label and its pixels. Where a test changes what is drawn through model(), it calls Refresh
 * before looking; presses and arrow keys take effect by themselves. The cursor line is not part of
 * Picture, so it is searched for in a grab of the whole widget, while an unchanged Picture shows
 * that nothing was drawn again.
 */
#include "graph/graph_widget.h"
#include "graph_fixtures.h"
#include "support/widget_checks.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace kt410 {
namespace {

struct GraphWidget : testing::Test {
    GraphWidget()
    {
        graph.model() = flatGraph(1000);
        graph.resize(650, 370);
        graph.show();
    }

    QPoint pointAt(double seconds, double y = 100) const
    {
        return QPointF(graph.graphLayout().xPos(seconds), y).toPoint();
    }
    QRect cursorLine() { return boundsOf(graph.grab().toImage(), Qt::red, graph.rect()); }

    uclOtkGraph graph;
    // Looked up in `graph`, which therefore has to be declared first: members are built in the
    // order of their declaration.
    QLabel* lblMsg = graph.findChild<QLabel*>("lblMsg");
    QScrollBar* hslWidth = graph.findChild<QScrollBar*>("hslWidth");
};

TEST_F(GraphWidget, APressPutsTheCursorOnTheNextSampleWithItsReadoutBesideIt)
{
    graph.model() = graphOf({1, 2, 3, 4, 5});
    graph.Refresh();

    QTest::mouseClick(&graph, Qt::LeftButton, {}, pointAt(1.2));
    // A press at 1.2 goes up to sample 2, whose value is 3.
    EXPECT_EQ(lblMsg->text(), "[12/31 23:59:02]\nCH4 : 3.0");
    EXPECT_NEAR(cursorLine().x(), pointAt(2).x(), 1);
    EXPECT_GT(lblMsg->x(), pointAt(2).x());
    EXPECT_NEAR(lblMsg->geometry().bottom(), graph.graphLayout().yPos(3), 2);

    // Going up from 4.1 would pass the last sample, so the cursor stops at 4. There the readout
    // has to stand on the left of the line.
    QTest::mouseClick(&graph, Qt::RightButton, {}, pointAt(4.1));
    EXPECT_THAT(lblMsg->text(), HasText("5.0"));
    EXPECT_LT(lblMsg->geometry().right(), pointAt(4).x());
    EXPECT_TRUE(boundsOf(graph.Picture(), Qt::red, graph.rect()).isEmpty());

    graph.model().CursorVisible = false;
    graph.Refresh();
    EXPECT_FALSE(lblMsg->isVisible());
    EXPECT_TRUE(cursorLine().isEmpty());
}

TEST_F(GraphWidget, ArrowKeysMoveCursorAndReadoutWithoutRedrawing)
{
    // Qt gives an image a new key when its pixels are changed, so the same key at the end proves
    // that none of the key presses redrew the graph.
    const qint64 picture = graph.Picture().cacheKey();
    // Shift moves by ten samples, and a step that would go too far is left out, not shortened:
    // from 9 to the left nothing happens. To the right 988 still goes to 998, while 989 stays.
    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
        int to;
    } cases[] = {
        {0, Qt::Key_Left, Qt::NoModifier, 0},         {1, Qt::Key_Left, Qt::NoModifier, 0},
        {9, Qt::Key_Left, Qt::ShiftModifier, 9},      {10, Qt::Key_Left, Qt::ShiftModifier, 0},
        {998, Qt::Key_Right, Qt::NoModifier, 999},    {999, Qt::Key_Right, Qt::NoModifier, 999},
        {988, Qt::Key_Right, Qt::ShiftModifier, 998}, {989, Qt::Key_Right, Qt::ShiftModifier, 989},
    };
    for (const auto& c : cases) {
        graph.model().CursorIndex = c.from;
        QTest::keyClick(&graph, c.key, c.modifier);
        EXPECT_EQ(graph.model().CursorIndex, c.to) << "from " << c.from;
    }

    const int top = lblMsg->y();
    QTest::keyClick(&graph, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&graph, Qt::Key_Down);
    // Ten pixels up with Shift, one down without.
    EXPECT_EQ(lblMsg->y(), top - 9);
    // A hundred such steps ask for 1000 pixels in a widget 370 high, so the offset has to be held
    // back.
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(&graph, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_GT(graph.model().ReadoutOffset, -graph.height() - 10);
    EXPECT_THAT(layoutProblems(&graph), testing::IsEmpty());
    EXPECT_EQ(graph.Picture().cacheKey(), picture);
}

TEST_F(GraphWidget, ZoomBringsAScrollBarAndTheCursorFollowsTheWindow)
{
    EXPECT_FALSE(hslWidth->isVisible());
    graph.model().CursorIndex = 700;
    graph.model().setZoom(2);
    graph.Refresh();
    ASSERT_TRUE(hslWidth->isVisible());
    // Zoom 2 shows half of the 1000 samples, so a cursor at 700 is brought back to the last sample
    // of the first window.
    EXPECT_EQ(graph.model().CursorIndex, 499);
    EXPECT_LT(graph.Picture().height(), hslWidth->geometry().top() + 1);

    graph.model().CursorIndex = 0;
    QTest::keyClick(hslWidth, Qt::Key_End);
    EXPECT_EQ(graph.graphLayout().timeRange(), GraphRange({499, 999}));
    EXPECT_EQ(graph.model().CursorIndex, 499);

    graph.resize(800, 500);
    EXPECT_EQ(graph.graphLayout().timeRange(), GraphRange({499, 999}));
    EXPECT_EQ(graph.Picture().width(), graph.contentsRect().width());
    EXPECT_THAT(layoutProblems(&graph), testing::IsEmpty());
}

TEST_F(GraphWidget, AnEmptyGraphShowsNothingOfTheOneBefore)
{
    graph.model().setZoom(5);
    graph.Refresh();
    graph.model().Clear();
    graph.Refresh();
    QTest::mouseClick(&graph, Qt::LeftButton);
    QTest::keyClick(&graph, Qt::Key_Down);

    const QImage shown = graph.grab(graph.contentsRect()).toImage();
    QImage blank = shown;
    blank.fill(Qt::white);
    EXPECT_TRUE(shown == blank);
    EXPECT_EQ(lblMsg->text(), "");
}

TEST_F(GraphWidget, AHostFindsTheMarkUnderThePress)
{
    addEvent(graph.model(), 0, 300, "ALARM");
    graph.Refresh();
    std::optional<GraphEvent> found;
    QObject::connect(&graph, &uclOtkGraph::MouseDown,
                     [&](Qt::MouseButton, QPointF position) { found = graph.SearchEvent(position); });

    const QRect mark = boundsOf(graph.grab().toImage(), kTraceColor, {0, graph.graphLayout().MarkRow(0) - 7, 500, 7});
    QTest::mouseClick(&graph, Qt::LeftButton, {}, mark.center());
    EXPECT_EQ(found, GraphEvent({timeAt(300), "ALARM"}));
    QTest::mouseClick(&graph, Qt::LeftButton, {}, pointAt(300, 20));
    // The same time but far above the mark row: the search runs again and finds nothing.
    EXPECT_EQ(found, std::nullopt);
}

TEST_F(GraphWidget, WithoutAutoRedrawOnlyRefreshDraws)
{
    const QSize before = graph.Picture().size();
    graph.AutoRedraw = false;
    graph.resize(0, 0);
    EXPECT_EQ(graph.Picture().size(), before);
    // Even a widget without any size gets a picture of one pixel.
    graph.Refresh();
    EXPECT_EQ(graph.Picture().size(), QSize(1, 1));
}

} // namespace
} // namespace kt410
