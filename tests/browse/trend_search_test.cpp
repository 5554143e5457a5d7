/*
 * Follows the way from an event in a log to the alarm trend recorded near it, first with the
 * database search alone and then through clicks on grid cells and graph marks. The fixture
 * collects what the page reports through trendFound in one list, so a test can tell a hit from a
 * click that did nothing. Searches that fail or find nothing show up as dialog messages instead.
 * The page has to be opened with a log before its grid or graph is used.
 */
#include "browse_fixture.h"

#include <sys/stat.h>

namespace kt410 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The event row of trendWithAlarm() that leads to a trend. kNormalRow is an event row as well, but
// a click there finds nothing even when a trend is stored.
constexpr int kAlarmRow = 362;
constexpr int kNormalRow = 383;
constexpr int kEventCol = 2;

struct TrendSearch : PageTest {
    TrendSearch()
    {
        QObject::connect(&page, &BrowsePage::trendFound, [this](const TrendSelection& t) { found.push_back(t); });
    }

    // Works out the place of the mark from the graph's present layout, so call it after the log is
    // open and the graph is showing, and again after anything that moves the layout.
    QPoint alarmMark() const
    {
        const GraphLayout& layout = ui.graph->graphLayout();
        return QPointF(layout.xPos(ui.graph->model().secondsOf(alarmTime)), layout.MarkRow(0)).toPoint();
    }

    // Sends the move straight to the widget, so the result does not depend on where the real
    // pointer is. For a grid this has to be the viewport, which is what receives the mouse events.
    static Qt::CursorShape pointerAt(QWidget* widget, QPoint position)
    {
        QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(widget, &move);
        return widget->cursor().shape();
    }

    std::vector<TrendSelection> found;
};

TEST_F(TrendSearch, FindsTheNearestTrendWithinTheWindow)
{
    // With the default end the window reaches from 30 seconds before the event to 45 after, both
    // included: -30 and 45 are found, -31 and 46 are not. The nearer trend wins, so 5 beats -10,
    // and at equal distance the earlier one does, so -5 beats 5. A larger setting does not reach
    // without limit: with 900, the trend at 599 is found and the one at 600 is not.
    const struct {
        std::vector<int> stored; ///< seconds from the event
        std::optional<int> expected;
        int windowEnd = 45;
    } cases[] = {
        {{-30}, -30}, {{45}, 45}, {{-31, 46}, {}}, {{-10, 5}, 5}, {{5, -5}, -5}, {{599}, 599, 900}, {{600}, {}, 900},
    };
    // The apostrophe would end a quoted text early if the serial number were pasted into the SQL.
    writer.ids.SerialNo = "O'NEIL";
    DateTime event = alarmTime;
    for (const auto& [stored, expected, windowEnd] : cases) {
        // Moves every case to a day of its own, so that trends stored for earlier cases lie far
        // outside the window.
        event = event.addDays(1);
        std::optional<int> expectedSeqNo;
        for (const int offset : stored) {
            const LogRef log = alarmTrend(event.addSecs(offset), 1);
            // An empty optional equals no offset, so a case that expects nothing leaves
            // expectedSeqNo empty.
            if (offset == expected)
                expectedSeqNo = log.SeqNo;
        }
        settings.gTrendSearchEnd = windowEnd;
        Database db = database();
        const auto result = SearchTrendSample(db, settings, {.ModelName = kModelName}, "O'NEIL", event);
        EXPECT_EQ(result ? std::optional(result->SeqNo) : std::nullopt, expectedSeqNo) << stored.front();
    }
}

TEST_F(TrendSearch, ACellLeadsToTheTrendOfItsOwnInstrumentInAnyLocale)
{
    // This locale writes the day before the month, so a date read back from the cell's text in a
    // fixed American order would be wrong.
    const ScopedLocale dayFirst("de_DE");
    open(trendWithAlarm());
    // Both decoys lie exactly on the alarm time and would be the nearest hits, but one differs in
    // serial number and the other in model. The click must therefore report that nothing was
    // found.
    sample::LogWriter(run, services, {.SerialNo = "OTHER"}).alarmTrend({.Dates = alarmTime, .values = {1}});
    sample::LogWriter(run, services, {.Model = "OTHER"}).alarmTrend({.Dates = alarmTime, .values = {1}});
    clickCell(ui.grid, kAlarmRow, kEventCol);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Trend data not found"));

    const LogRef trend = alarmTrend(alarmTime.addSecs(3));
    // The right button, the date column and the event that is no alarm must each do nothing, even
    // now that a matching trend exists.
    clickCell(ui.grid, kAlarmRow, kEventCol, Qt::RightButton);
    clickCell(ui.grid, kAlarmRow, kEventCol - 1);
    clickCell(ui.grid, kNormalRow, kEventCol);
    EXPECT_THAT(found, IsEmpty());
    clickCell(ui.grid, kAlarmRow, kEventCol);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(LogRef(found[0]), trend);
    // The selection carries the time of the event that was clicked, not that of the trend, which
    // is three seconds later.
    EXPECT_EQ(found[0].Dates, alarmTime);
    // Still the one message from before the trend was stored, so the clicks that led nowhere were
    // silent too.
    EXPECT_EQ(dialogs.messages.size(), 1u);

    EXPECT_EQ(pointerAt(ui.grid->viewport(), ui.grid->cellRect(kAlarmRow, kEventCol).center()), Qt::BitmapCursor);
    EXPECT_EQ(pointerAt(ui.grid->viewport(), ui.grid->cellRect(kAlarmRow, 0).center()), Qt::ArrowCursor);
}

TEST_F(TrendSearch, AReadingThatIsOverIsNoEvent)
{
    open(mixedTrend());
    ASSERT_EQ(ui.grid->table().text(5, kEventCol), "OVER");
    // The cell holds a word like an event does, but belongs to a reading. A search without a hit
    // would have shown a message, so silence means that none was started.
    clickCell(ui.grid, 5, kEventCol);
    EXPECT_THAT(dialogs.messages, IsEmpty());
}

TEST_F(TrendSearch, AMarkLeadsToItsTrendWhileMarksAreShown)
{
    const LogRef trend = alarmTrend(alarmTime);
    open(trendWithAlarm());
    click(ui.graphOption);
    EXPECT_EQ(pointerAt(ui.graph, alarmMark()), Qt::BitmapCursor);
    QTest::mouseClick(ui.graph, Qt::LeftButton, {}, alarmMark());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(LogRef(found[0]), trend);

    // Switches the marks off. The same spot then has neither the special pointer nor a reaction to
    // a click, and the count stays at one.
    click(ui.eventBox);
    EXPECT_EQ(pointerAt(ui.graph, alarmMark()), Qt::ArrowCursor);
    QTest::mouseClick(ui.graph, Qt::LeftButton, {}, alarmMark());
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(TrendSearch, AFailedSearchIsAnError)
{
    open(trendWithAlarm());
    // Refused before SQLite looks at it; a file changed or removed would be another program's change instead.
    const ScopedHangGuard hang;
    // A FIFO stands where SQLite expects its journal. Opening one can wait for ever for the other
    // end, hence the guard set up first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(services.database.path() + "-journal"), 0600), 0);
    clickCell(ui.grid, kAlarmRow, kEventCol);
    ASSERT_THAT(dialogs.messageTexts(), ElementsAre(HasText(kDatabaseFileName)));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
}

// An event of a log that was read from a file replaced since leads to no trend of the new one: the log is dropped.
TEST_F(TrendSearch, AnEventOfALogOfAReplacedFileLeadsNowhere)
{
    // The copy is taken before either trend is stored, so once it is written back the file knows
    // neither the open log nor the trend its event would lead to.
    const QString before = path("before.mdb");
    ASSERT_TRUE(QFile::copy(services.database.path(), before));
    alarmTrend(alarmTime);
    LogRef log = trendWithAlarm();
    // Ties the log to the present state of the file. It has to be read after the last write and
    // before the file is replaced, or the log would not count as one of the old file.
    log.generation = services.database.generation();
    open(log);
    click(ui.graphOption);
    writeOverInPlace(services.database.path(), before);
    // As a press on the mark does, before anything has looked at the file.
    emit ui.graph->MouseDown(Qt::LeftButton, alarmMark());
    EXPECT_THAT(found, IsEmpty());
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText("so it is no longer shown")));
    EXPECT_EQ(page.title(), "Data View");
}

} // namespace
} // namespace kt410
