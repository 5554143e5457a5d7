#include "foundation/dates.h"
#include "foundation/text_helpers.h"
#include "history_views/latest_page.h"
#include "printing/print_fixture.h"
#include "sample_data/sample_folder.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <map>
#include <set>

namespace kt410 {
namespace {

using namespace GasValueCode;

const DateTime kDay = at(2024, 3, 5, 9);

/// A table as a view shows it: the titles, then `rows` rows that are marked R0001, R0002 and so on in `markCol`.
std::shared_ptr<CellTable> longTable(const QStringList& titles, int rows, int markCol)
{
    auto table = std::make_shared<CellTable>(titles);
    for (int row = 1; row <= rows; ++row) {
        table->addRow();
        for (int col = 0; col < table->Cols(); ++col)
            table->at(row, col).text = col == 0 ? QString::number(row) : QString("c%1").arg(col);
        table->at(row, markCol).text = QString("R%1").arg(row, 4, 10, QChar('0'));
    }
    return table;
}

/// The numbers of the rows that each page shows, found by `row`, whose first capture is the number.
std::vector<std::vector<int>> rowsByPage(const PrintedDocument& printed, const QRegularExpression& row)
{
    std::vector<std::vector<int>> pages;
    for (const QString& page : printed.pages) {
        std::vector<int>& numbers = pages.emplace_back();
        for (auto match = row.globalMatch(page); match.hasNext();)
            numbers.push_back(match.next().captured(1).toInt());
    }
    return pages;
}

/// Every row once, in order, over more than one page; each page under the header and the titles.
void expectPaged(const PrintedDocument& printed, const QRegularExpression& row, const QRegularExpression& titles,
                 int count)
{
    ASSERT_GE(printed.pages.size(), 2) << "the rows should need more than one page";
    const std::vector<std::vector<int>> pages = rowsByPage(printed, row);
    std::vector<int> all;
    for (size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        const QString& text = printed.pages[int(page)];
        EXPECT_THAT(text, HasText("KT-410 Data Logger"));
        EXPECT_EQ(text.count(titles), 1) << "the titles once on every page";
        EXPECT_FALSE(pages[page].empty());
        all.insert(all.end(), pages[page].begin(), pages[page].end());
        // Nothing may run off the paper.
        for (const PdfWord& word : printed.words.at(page))
            EXPECT_LE(word.box.bottom(), printed.pageSize.height()) << word.text.toStdString();
    }
    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(all, expected);
}

const QRegularExpression kMarkedRow(R"(R(\d{4}))");

struct TableKind {
    LogKind kind;
    std::function<LogRef(sample::LogWriter&)> store;
    QStringList titles; ///< of the grid; the printed ones may differ
    QString printedTitles;
    int markCol;
};

// Every kind of table breaks its pages, and repeats the page header and the titles on each.
TEST_F(PrintTest, EveryTableReportBreaksItsPagesAndRepeatsTheTitles)
{
    const QStringList eight = {"No", "Date/Time", "g1", "g2", "g3", "g4", "g5", "g6"};
    const TableKind kinds[] = {
        {LogKind::IntervalTrend,
         [](auto& w) {
             return w.intervalTrend({.values = {1, 2}});
         },
         eight, R"(No\s+Date/Time\s+CH4)", 1},
        {LogKind::AlarmTrend,
         [](auto& w) {
             return w.alarmTrend({.Dates = kDay, .values = {1, 2}});
         },
         eight, R"(No\s+Date/Time\s+CH4)", 1},
        {LogKind::CalibrationHistory,
         [](auto& w) {
             return w.calibrations({{kDay, 0, 50}});
         },
         eight + QStringList{"x"}, R"(No\s+Date/Time\s+Ch1)", 1},
        {LogKind::BumpTest,
         [](auto& w) {
             return w.bumpTests({{kDay, 45, 50, BumpJudge::Pass}});
         },
         eight + QStringList{"x"}, R"(No\s+Date/Time\s+Ch1)", 1},
        {LogKind::SnapShot, [](auto& w) { return w.snapShot(kDay, 12); }, eight + QStringList{"x", "y"},
         R"(No\s+User ID\s+Station ID\s+Date/Time)", 3},
        {LogKind::LeakCheck,
         [](auto& w) { return w.leakCheck(kDay, 7, 3); },
         {"No", "User ID", "Station ID", "Gas", "Date/Time", "Bar Mark", "MODE", ""},
         R"(No\s+User ID\s+Station ID\s+Gas\s+Date/Time\s+Bar Mark\s+MODE)",
         4},
        {LogKind::SettingChanges,
         [](auto& w) {
             return w.settingChanges({{kDay, sample::settingBytes()}});
         },
         {"No", "Date/Time", "Setting", "Value"},
         R"(No\s+Date/Time\s+Setting\s+Value)",
         1},
    };
    constexpr int kRows = 130;
    for (const TableKind& kind : kinds) {
        SCOPED_TRACE(int(kind.kind));
        PrintRequest request = requestFor(kind.store(writer));
        request.table = longTable(kind.titles, kRows, kind.markCol);
        const std::optional<PrintedDocument> printed = print(request);
        ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
        expectPaged(*printed, kMarkedRow, QRegularExpression(kind.printedTitles), kRows);
    }
}

TEST_F(PrintTest, EventListsBreakTheirPagesAndRepeatTheTitles)
{
    constexpr int kEvents = 120;
    std::vector<EventItem> alarms;
    std::vector<PowerEventItem> switchings;
    for (int i = 0; i < kEvents; ++i) {
        alarms.push_back({0, kDay.addSecs(60 * i), i % 2 ? Alarm : Normal});
        switchings.push_back({i, kDay.addSecs(60 * i), i % 2 == 0});
    }
    const LogRef logs[] = {writer.alarmEvents(alarms), writer.troubleEvents(alarms), writer.powerEvents(switchings)};
    // A running number, then the date.
    const QRegularExpression row(R"((?:^|\n)\s*(\d+)\s+\d+/\d+/\d{4} )");
    for (const LogRef& log : logs) {
        SCOPED_TRACE(int(log.Types));
        const std::optional<PrintedDocument> printed = print(requestFor(log));
        ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
        expectPaged(*printed, row, QRegularExpression(R"(No\s+Date/Time)"), kEvents);
        // Newest first.
        EXPECT_THAT(printed->linesWith(" 1 ").value(0), HasText("10:59:00 AM"));
    }
}

// The rows of one test stay together: the pages break only between tests.
TEST_F(PrintTest, TheHistoryListBreaksItsPagesBetweenTests)
{
    constexpr int kTests = 60;
    std::vector<sample::TestData> tests;
    for (int i = 0; i < kTests; ++i)
        tests.push_back({kDay.addDays(-i), 45, 50, BumpJudge::Pass});
    const LogRef bumps = writer.bumpTests(tests);
    const PrintRequest request{.DataType = LogKind::BumpTest, .SeqNo = bumps.SeqNo, .ModelName = bumps.ModelName};
    const PrintedDocument printed = printDirect(request, [](ReportBody& body) { body.PrintHistory(); });
    expectPaged(printed, QRegularExpression(R"((?:^|\n)\s*(\d+)\s+\d+/\d+/\d{4} )"),
                QRegularExpression(R"(No\s+Date/Time)"), kTests);
    for (const QString& page : printed.pages) {
        const qsizetype results = page.count("Test Result");
        EXPECT_EQ(page.count("Concentration"), results);
        EXPECT_EQ(page.count("Judge"), results);
    }
}

TEST_F(PrintTest, LatestTablesBreakTheirPagesInTheirSmallFontOnEveryPage)
{
    const QStringList titles = {"No.", "SerialNo", "UserID", "StationID", "CH4",
                                "O2",  "-----",    "-----",  "-----",     "Last Download"};
    constexpr int kRows = 160;
    for (const LogKind kind : {LogKind::LastCalibration, LogKind::LastBumpTest}) {
        const PrintRequest request{.DataType = kind, .table = longTable(titles, kRows, 1)};
        const std::optional<PrintedDocument> printed = print(request);
        ASSERT_TRUE(printed);
        expectPaged(*printed, kMarkedRow, QRegularExpression(R"(No\.\s+SerialNo\s+UserID)"), kRows);

        // On a portrait page the rows of every page are in the small font.
        const PrintedDocument portrait = printDirect(request, [](ReportBody& body) { body.PrintLatest(); });
        ASSERT_GE(portrait.pages.size(), 2);
        const double firstHeight = portrait.wordsOf(0, "R0001").at(0).box.height();
        const double lastHeight =
            portrait.wordsOf(int(portrait.words.size()) - 1, QString("R%1").arg(kRows, 4, 10, QChar('0')))
                .at(0)
                .box.height();
        const double headerHeight = portrait.wordsOf(0, "Logger").at(0).box.height();
        EXPECT_LT(firstHeight, headerHeight * 0.6);
        EXPECT_NEAR(lastHeight, firstHeight, 0.01);
    }
}

TEST_F(PrintTest, EachAlignmentCodePlacesItsTextInItsColumn)
{
    const PrintedDocument printed = printOnPage([](ReportSurface& surface) {
        surface.setFont(reportFont());
        ColumnLayout layout;
        layout.setPositions(surface, {0, 0.2, 0.4, 0.6, 0.8, 1.0});
        layout.setAlign({PrintRight, PrintNumberRight, PrintNumberRight, PrintNumberCentred, PrintNumberCentred});
        surface.CurrentY = 1000;
        PrintRow(surface, layout, {"42", " 7.5 ", "word", "-----", "plain"});
    });
    const double margin = 10 / 25.4 * 72;
    const auto at = [&](double fraction) { return margin + fraction * (printed.pageSize.width() - 2 * margin); };
    const auto box = [&](const QString& text) { return printed.wordsOf(0, text).at(0).box; };
    // Right-aligned text ends at 0.8 of its column.
    EXPECT_NEAR(box("42").right(), at(0.16), 1);
    EXPECT_NEAR(box("7.5").right(), at(0.36), 4);
    EXPECT_NEAR(box("word").center().x(), at(0.5), 1);
    EXPECT_NEAR(box("-----").center().x(), at(0.7), 1);
    EXPECT_NEAR(box("plain").left(), at(0.8), 1);
}

// A rule lies 30 twips below the row above it, and the next row starts at the rule's height.
TEST_F(PrintTest, TheRowAfterARuleStartsAtTheRulesHeight)
{
    const PrintedDocument printed = printOnPage([](ReportSurface& surface) {
        surface.setFont(reportFont());
        ColumnLayout layout;
        layout.setPositions(surface, {0, 1.0});
        surface.CurrentY = 1000;
        for (const QString row : {"first", "second"})
            PrintRow(surface, layout, {row});
        PrintRule(surface);
        PrintRow(surface, layout, {"third"});
    });
    const auto top = [&](const QString& text) { return printed.wordsOf(0, text).at(0).box.top(); };
    const double step = top("second") - top("first");
    const double twip = 1.0 / 20;
    EXPECT_NEAR(top("third") - top("second"), step + 30 * twip, 0.1);
}

// The coloured cells of an interval trend's table are its events, which are printed left-aligned.
TEST_F(PrintTest, AnIntervalTrendsEventCellsAreLeftAlignedAndItsReadingsCentred)
{
    const LogRef trend = writer.intervalTrend(
        {.values = {1, 2, 3}, .events = {{.Datetimes = at(2024, 3, 5, 8, 0, 5), .GasEvent = {Warning, NoData}}}});
    const std::optional<PrintedDocument> printed = print(requestFor(trend));
    ASSERT_TRUE(printed);
    const double margin = 10 / 25.4 * 72;
    const double gasColumn = margin + 0.25 * (printed->pageSize.width() - 2 * margin);
    const std::vector<PdfWord> events = printed->wordsOf(0, "WARNING");
    ASSERT_EQ(events.size(), 1);
    EXPECT_NEAR(events[0].box.left(), gasColumn, 1);
    const std::vector<PdfWord> units = printed->wordsOf(0, "%LEL");
    ASSERT_FALSE(units.empty());
    EXPECT_GT(units.back().box.left(), gasColumn + 10);
}

// The row of the alarm moment has a line under it across the page, and no other row has one.
TEST_F(PrintTest, AFullAlarmTrendsTableUnderlinesTheAlarmMoment)
{
    const LogRef trend = writer.alarmTrend({.Dates = kDay, .values = sample::wave(clsAlarm::kSampleCount)});
    const std::optional<PrintedDocument> printed = print(requestFor(trend));
    ASSERT_TRUE(printed);
    const auto lineBetween = [&](int upper, int lower) { return lineUnderRow(*printed, upper, lower); };
    EXPECT_TRUE(lineBetween(361, 362));
    EXPECT_FALSE(lineBetween(360, 361));
    EXPECT_FALSE(lineBetween(362, 363));
}

/// A table that says what its cells mean, whatever they look like.
class MeaningTable : public CellTable {
public:
    explicit MeaningTable(const CellTable& cells) : CellTable(cells) {}

    std::optional<int> AlarmRow() const override { return alarmRow; }
    QList<int> PrintOrder() const override { return printOrder; }

    std::optional<int> alarmRow;
    QList<int> printOrder;
};

// An event cell starts at its column's start for being an event, not for its colour.
TEST_F(PrintTest, ATableReportAlignsACellByWhatItMeansNotByItsColour)
{
    PrintRequest request = requestFor(writer.intervalTrend({.values = {1, 2}}));
    auto table = std::make_shared<MeaningTable>(*longTable({"No", "Date/Time", "g1", "g2"}, 2, 1));
    table->at(1, 2) = {.text = "EVENT", .event = true};
    table->at(2, 2) = {.text = "RED", .back = Qt::red};
    request.table = table;
    const std::optional<PrintedDocument> printed = print(request);
    ASSERT_TRUE(printed);
    const double margin = 10 / 25.4 * 72;
    const double gasColumn = margin + 0.25 * (printed->pageSize.width() - 2 * margin);
    const auto leftOf = [&](const QString& text) {
        const std::vector<PdfWord> words = printed->wordsOf(0, text);
        return words.size() == 1 ? words[0].box.left() : -1;
    };
    EXPECT_NEAR(leftOf("EVENT"), gasColumn, 1);
    EXPECT_GT(leftOf("RED"), gasColumn + 10);
}

// The table names its alarm row and the order of the columns that print; the report follows both.
TEST_F(PrintTest, ATableReportUnderlinesTheTablesAlarmRowAndPrintsItsColumnsInItsOrder)
{
    const QStringList eight = {"No", "Date/Time", "g1", "g2", "g3", "g4", "g5", "g6"};
    PrintRequest alarm = requestFor(writer.alarmTrend({.Dates = kDay, .values = {1, 2}}));
    auto underlined = std::make_shared<MeaningTable>(*longTable(eight, 6, 1));
    underlined->alarmRow = 3;
    alarm.table = underlined;
    const std::optional<PrintedDocument> printed = print(alarm);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(lineUnderRow(*printed, 3, 4));
    EXPECT_FALSE(lineUnderRow(*printed, 2, 3));
    EXPECT_FALSE(lineUnderRow(*printed, 4, 5));

    PrintRequest leak = requestFor(writer.leakCheck(kDay, 7, 3));
    auto reordered = std::make_shared<MeaningTable>(
        *longTable({"No", "User ID", "Station ID", "Gas", "Date/Time", "Bar Mark", "MODE"}, 1, 4));
    reordered->printOrder = {0, 1, 2, 3, 4, 6, 5};
    leak.table = reordered;
    const std::optional<PrintedDocument> leakPrinted = print(leak);
    ASSERT_TRUE(leakPrinted);
    const QString line = leakPrinted->linesWith("R0001").join(u'\n');
    EXPECT_TRUE(line.contains(QRegularExpression(R"(R0001\s+c6\s+c5)"))) << line.toStdString();
}

// A text that would reach into the next column, when the page has too little width to give it, is drawn smaller,
// and whole.
TEST_F(PrintTest, LongTextsAreDrawnSmallerUntilTheyFitTheirColumn)
{
    const QString user = "USER-WITH-A-MUCH-LONGER-NAME";
    const QString station = "STATION-WITH-A-MUCH-LONGER-NAME";
    sample::LogWriter own(run, services, {.SerialNo = "SN-ABCDEFGHIJKLMNOPQ", .StationID = station, .UserID = user});
    const LogRef log = own.snapShot(kDay, 12);
    PrintRequest request = requestFor(log);
    auto table = std::make_shared<CellTable>(
        QStringList{"No", "User ID", "Station ID", "Date/Time", "CH4(100%LEL)", "g2", "g3", "g4", "g5", "g6"});
    const QString reading = "100.000 %LEL";
    table->addRow({"1", user, station, "12/31/2024 11:59:59 PM", reading, reading, reading, reading, reading, reading});
    request.table = table;
    const std::optional<PrintedDocument> printed = print(request);
    ASSERT_TRUE(printed);

    // The cells in their order, each whole, clear of the next, and on the paper within its margins.
    const std::vector<PdfWord> numbers = printed->wordsOf(0, "1");
    ASSERT_FALSE(numbers.empty());
    std::vector<PdfWord> row;
    for (const PdfWord& word : printed->words.at(0)) {
        if (std::abs(word.box.center().y() - numbers.back().box.center().y()) < 2)
            row.push_back(word);
    }
    std::ranges::sort(row, {}, [](const PdfWord& word) { return word.box.left(); });
    QStringList texts;
    for (const PdfWord& word : row)
        texts += word.text;
    EXPECT_EQ(texts.join(u' '), table->rowTexts(1).join(u' '));
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LT(row[i - 1].box.right(), row[i].box.left()) << row[i].text.toStdString();
    const double margin = 10 / 25.4 * 72;
    EXPECT_GE(row.front().box.left(), margin - 0.5);
    EXPECT_LE(row.back().box.right(), printed->pageSize.width() - margin);

    // A text drawn smaller stays on the line of its row. The PDF tools box a word from its font's ascent to its
    // descent, so the baseline lies a fixed share of the box's height above its bottom.
    const auto only = [&](const QString& text) {
        const std::vector<PdfWord> words = printed->wordsOf(0, text);
        return words.empty() ? QRectF() : words.back().box;
    };
    const auto baseline = [](const QRectF& box) { return box.bottom() - 0.19 * box.height(); };
    const QRectF fullSize = only("%LEL");
    for (const QString& shrunk : {user, station}) {
        EXPECT_LT(only(shrunk).height(), fullSize.height()) << shrunk.toStdString();
        EXPECT_NEAR(baseline(only(shrunk)), baseline(fullSize), 0.3) << shrunk.toStdString();
    }
}

// A column has one size over the whole report: the largest at which every one of its cells fits, on every page.
TEST_F(PrintTest, EveryCellOfAColumnIsPrintedInTheSizeOfItsWidestOnEveryPage)
{
    const QStringList titles = {"No.", "SerialNo", "UserID", "StationID", "CH4",
                                "O2",  "-----",    "-----",  "-----",     "Last Download"};
    constexpr int kRows = 160;
    const std::shared_ptr<CellTable> table = longTable(titles, kRows, 1);
    for (int row = 1; row <= kRows; ++row)
        table->at(row, 2).text = QString("U%1").arg(row, 4, 10, QChar('0'));
    // Only the last row's user needs a smaller size, wider than the page has room for.
    const QString wide = "USER-" + QString(100, u'W');
    table->at(kRows, 2).text = wide;
    const std::optional<PrintedDocument> printed = print({.DataType = LogKind::LastCalibration, .table = table});
    ASSERT_TRUE(printed);
    ASSERT_GE(printed->pages.size(), 2);

    // The box of a word, and the page it is on.
    const auto find = [&](const QString& text) -> std::pair<int, QRectF> {
        for (int page = 0; page < int(printed->words.size()); ++page) {
            if (const std::vector<PdfWord> words = printed->wordsOf(page, text); !words.empty())
                return {page, words[0].box};
        }
        ADD_FAILURE() << text.toStdString() << " is not printed whole";
        return {};
    };
    const auto [widestPage, widest] = find(wide);
    // Clear of the station in its row.
    const std::vector<PdfWord> stations = printed->wordsOf(widestPage, "c3");
    ASSERT_FALSE(stations.empty());
    EXPECT_LT(widest.right(), stations.back().box.left());
    for (const QString user : {"U0001", "U0002", "U0159"}) {
        SCOPED_TRACE(user.toStdString());
        const auto [page, box] = find(user);
        EXPECT_NEAR(box.height(), widest.height(), 0.01);
        if (user == "U0001") {
            EXPECT_LT(page, widestPage);
        }
    }
    // The other columns keep their size.
    EXPECT_GT(find("R0001").second.height(), widest.height() * 1.2);
}

/// The size in points at which a word is printed, from its width against that of the same text at 9 points.
double pointsOf(const PdfWord& word)
{
    // Measured at the resolution of the PDF printer, where no hinting bends the widths.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(device.dotsPerMeterX());
    const double nine = QFontMetricsF(reportFont(), &device).horizontalAdvance(word.text) * 72 / 1200;
    return 9 * word.box.width() / nine;
}

/// Checks that no word under the page header of any page is printed below 8 points, and that the rows of a table
/// print each column in one size.
void expectReadable(const PrintedDocument& printed)
{
    for (int page = 0; page < int(printed.words.size()); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        const std::vector<PdfWord>& words = printed.words[page];
        ASSERT_FALSE(words.empty());
        // The header's line starts with the program's name.
        const double headerBottom = words[0].box.bottom();
        for (const PdfWord& word : words) {
            if (word.box.top() > headerBottom) {
                EXPECT_GE(pointsOf(word), 7.95) << word.text.toStdString();
            }
        }

        // The rows of a table start with their number at the left; the n-th words of rows of as many words are the
        // same column.
        std::vector<std::vector<PdfWord>> rows;
        for (const PdfWord& number : words) {
            bool isNumber = false;
            number.text.toInt(&isNumber);
            if (!isNumber || number.box.left() > 60 || number.box.top() < headerBottom)
                continue;
            std::vector<PdfWord>& row = rows.emplace_back();
            for (const PdfWord& word : words) {
                if (std::abs(word.box.center().y() - number.box.center().y()) < 1)
                    row.push_back(word);
            }
            std::ranges::sort(row, {}, [](const PdfWord& word) { return word.box.left(); });
        }
        for (const std::vector<PdfWord>& row : rows) {
            if (row.size() != rows[0].size())
                continue;
            for (size_t col = 0; col < row.size(); ++col) {
                EXPECT_NEAR(pointsOf(row[col]), pointsOf(rows[0][col]), 0.1)
                    << row[col].text.toStdString() << " beside " << rows[0][col].text.toStdString();
            }
        }
    }
}

// The date of each gas and that of the last download are one kind of value: where they do not fit at the surface's
// size, they share their width so that all print in one size, the largest at which every one fits.
TEST_F(PrintTest, TheLatestDatesPrintInOneSizeWhenTheyAreDrawnSmaller)
{
    const QStringList gases = {"CH4", "O2", "CO", "H2S", "CO2"};
    for (const QString language : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(language.toStdString());
        const ScopedLocale locale(language);
        auto table = std::make_shared<CellTable>(textPattern(Text::LatestDatesHeader).split(u'|'));
        for (int col = 0; col < gases.size(); ++col)
            table->at(0, 4 + col).text = gases[col];
        // Blank IDs print as their widest, and one calibration later in the day has a wider time.
        QStringList cells = {"1", DashIfBlank({}, IdKind::Serial), DashIfBlank({}, IdKind::User),
                             DashIfBlank({}, IdKind::Station)};
        for (int gas = 0; gas < gases.size(); ++gas)
            cells += generalDate(at(2026, 6, 5, gas == 4 ? 18 : 8, 30 + gas));
        table->addRow(cells << generalDate(at(2026, 6, 15, 10)));
        const std::optional<PrintedDocument> printed = print({.DataType = LogKind::LastCalibration, .table = table});
        ASSERT_TRUE(printed);

        // The row's words from left to right; those after the three IDs are the dates'.
        const std::vector<PdfWord> numbers = printed->wordsOf(0, "1");
        ASSERT_EQ(numbers.size(), 1);
        std::vector<PdfWord> row;
        for (const PdfWord& word : printed->words[0]) {
            if (std::abs(word.box.center().y() - numbers[0].box.center().y()) < 1)
                row.push_back(word);
        }
        std::ranges::sort(row, {}, [](const PdfWord& word) { return word.box.left(); });
        ASSERT_GE(row.size(), 4 + 2 * 6);
        const double size = pointsOf(row[4]);
        EXPECT_GE(size, 7.95);
        for (size_t i = 4; i < row.size(); ++i) {
            EXPECT_NEAR(pointsOf(row[i]), size, 0.05) << row[i].text.toStdString();
            if (i + 1 < row.size()) {
                EXPECT_LT(row[i].box.right(), row[i + 1].box.left()) << row[i].text.toStdString();
            }
        }
    }
}

// A report's dates are printed whole at a size that reads beside its other text: a column whose cells would be
// drawn smaller takes the width that the others and the page leave unused.
TEST_F(PrintTest, TheReadingsOfEveryReportWithDatesPrintAtEightPointsOrMoreInOneSizeForEachColumn)
{
    const sample::SampleLogs logs = sample::writeSampleData(run, services);
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        std::vector<std::pair<QString, PrintRequest>> requests;
        for (const LogRef& log : {logs.leakCheck, logs.bumpTests, logs.calibrations, logs.powerEvents, logs.alarmEvents,
                                  logs.troubleEvents}) {
            requests.emplace_back(QString("kind %1").arg(int(log.Types)), requestFor(log));
        }
        LatestPage latest(context, [] { return false; });
        latest.setPrinter([&](const PrintRequest& request) {
            requests.emplace_back("latest", request);
            return PrintOutcome::Printed;
        });
        latest.ShowLatestHist();
        latest.show();
        for (const QString half : {"optHistory", "optBumpHistory"}) {
            click(latest.findChild<QRadioButton*>(half + "1"));
            click(latest.findChild<QPushButton*>(half == "optHistory" ? "cmdLastCal" : "cmdLastBump"));
        }
        ASSERT_EQ(requests.size(), 8);

        for (const auto& [name, request] : requests) {
            SCOPED_TRACE((language + ", " + name).toStdString());
            const std::optional<PrintedDocument> printed = print(request);
            ASSERT_TRUE(printed) << dialogs.messageTexts().join(u'\n').toStdString();
            expectReadable(*printed);
        }
    }
}

} // namespace
} // namespace kt410
