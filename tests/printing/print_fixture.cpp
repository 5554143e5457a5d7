/*
 * Produces the PDFs that the printing tests look at, through the printer dialog or straight on a
 * print job, and reads them back with the command-line tools pdftotext, pdfinfo and pdftoppm.
 * Text, word boxes and page size end up in a PrintedDocument, on which the tests make their
 * checks. The documents go to a temporary folder that run.gPdfFolder names, and a longer listing
 * of that folder is how a new document is noticed. A job has to be finished before its file is
 * read, and the answer to the dialog has to be set up before the call that opens it.
 */
#include "printing/print_fixture.h"

#include "printing/printer_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace kt410 {
namespace {

// A tool that does not start, overruns kPatienceMs or ends with an error code fails the test
// without ending it; the caller still gets what output there is. Inside PrintTest's methods the
// name `run` means the fixture's member, not this function.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kPatienceMs) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

PrintedDocument PrintedDocument::read(const QString& path)
{
    PrintedDocument document{.path = path};
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // piece. Just that one piece is dropped: with an empty second page, "A\f\f", two pages remain.
    document.pages = run("pdftotext", {"-layout", path, "-"}).split(u'\f');
    if (!document.pages.isEmpty() && document.pages.last().trimmed().isEmpty())
        document.pages.removeLast();

    const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+))");
    const QRegularExpressionMatch match = size.match(run("pdfinfo", {path}));
    // Without a match both captures are empty and the size is 0 by 0, which landscape() takes for
    // portrait.
    document.pageSize = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());

    // A page element spans several lines, so the dot has to match line breaks; the lazy `.*?`
    // stops at the nearest end tag instead of the last page's.
    const QRegularExpression page("<page [^>]*>(.*?)</page>", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    const QString boxes = run("pdftotext", {"-bbox", path, "-"});
    for (auto pages = page.globalMatch(boxes); pages.hasNext();) {
        // Added before its words are looked for, so that a page without words keeps an empty entry
        // and the index stays the page number, counted from 0.
        std::vector<PdfWord>& onPage = document.words.emplace_back();
        for (auto words = word.globalMatch(pages.next().captured(1)); words.hasNext();) {
            const QRegularExpressionMatch w = words.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            QString text = w.captured(5);
            text.replace("&amp;", "&")
                .replace("&lt;", "<")
                .replace("&gt;", ">")
                .replace("&quot;", "\"")
                .replace("&apos;", "'");
            onPage.push_back({text, QRectF(topLeft, bottomRight)});
        }
    }
    return document;
}

// A line counts once however often it contains `part`, so the size of the result is a number of
// lines, not of occurrences.
QStringList PrintedDocument::linesWith(const QString& part) const
{
    QStringList lines;
    for (const QString& page : pages) {
        for (const QString& line : page.split(u'\n')) {
            if (line.contains(part))
                lines += line;
        }
    }
    return lines;
}

// Compares whole words, unlike linesWith(): "Max" does not find "Maximum". A page number past the
// last one throws.
std::vector<PdfWord> PrintedDocument::wordsOf(int page, const QString& text) const
{
    std::vector<PdfWord> found;
    for (const PdfWord& word : words.at(page)) {
        if (word.text == text)
            found.push_back(word);
    }
    return found;
}

PrintTest::PrintTest()
{
    run.gPdfFolder = pdfFolder.path();
}

PrintTest::~PrintTest()
{
    // The copying belongs in the destructor's body, as pdfFolder deletes its folder right after
    // it. QFile::copy does not overwrite, so a document of the same name from an earlier run
    // stays.
    const QString keep = qEnvironmentVariable("KT410_SCREENSHOTS");
    if (keep.isEmpty())
        return;
    const QString test = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const QString& path : documents())
        QFile::copy(path, QDir(keep).filePath(test + '-' + QFileInfo(path).fileName()));
}

QStringList PrintTest::documents() const
{
    QStringList paths;
    const QDir folder(pdfFolder.path());
    // Sorting by name gives the order of writing because the names carry a padded number, as in
    // report-0001.pdf.
    for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files, QDir::Name))
        paths += folder.filePath(name);
    return paths;
}

void PrintTest::choosePdf(QWidget* dialog)
{
    auto* list = dialog->findChild<QComboBox*>("cmbList");
    ASSERT_TRUE(list);
    // If no "PDF" is listed, findText gives -1 and the selection is cleared; OK then prints
    // nothing, and the caller notices the lack of a document.
    list->setCurrentIndex(list->findText("PDF"));
    click(dialog->findChild<QPushButton*>("cmdOK"));
}

void PrintTest::whenChoosing(std::function<void(QWidget*)> answer)
{
    whenModal([answer = std::move(answer)](QWidget* window) {
        EXPECT_TRUE(qobject_cast<frmSetPrinter*>(window)) << "not the printer dialog";
        answer(window);
    });
}

std::optional<PrintedDocument> PrintTest::print(const PrintRequest& request)
{
    const QStringList before = documents();
    whenChoosing(choosePdf);
    printer.GoPrinter(request);
    const QStringList after = documents();
    // A failed or cancelled run is told by the unchanged number of files, not by the outcome that
    // GoPrinter returns.
    if (after.size() == before.size())
        return std::nullopt;
    EXPECT_EQ(after.size(), before.size() + 1);
    return PrintedDocument::read(after.last());
}

PrintedDocument PrintTest::printOnPage(const std::function<void(ReportSurface&)>& draw)
{
    const std::unique_ptr<PrintJob> job = Printers::open("PDF", QPageLayout::Portrait, run.gPdfFolder);
    ReportSurface surface(job->painter(), ReportSurface::Kind::Printer, [&] { job->newPage(); });
    draw(surface);
    // The file is complete only once the job is finished, so reading has to come after this.
    job->finish();
    return PrintedDocument::read(documents().last());
}

// Like printOnPage(), this passes by the dialog and `printer`, so a failure raises no message of
// theirs. The header is printed first because `draw` goes on below it.
PrintedDocument PrintTest::printDirect(const PrintRequest& request, const std::function<void(ReportBody&)>& draw,
                                       QPageLayout::Orientation orientation)
{
    const std::unique_ptr<PrintJob> job = Printers::open("PDF", orientation, run.gPdfFolder);
    ReportSurface surface(job->painter(), ReportSurface::Kind::Printer, [&] { job->newPage(); });
    ReportBody body(request, run, services, surface);
    body.PrintHeader();
    draw(body);
    job->finish();
    return PrintedDocument::read(documents().last());
}

bool PrintTest::lineUnderRow(const PrintedDocument& printed, int upper, int lower)
{
    const auto rowOf = [&](int number) -> std::pair<int, QRectF> {
        for (int page = 0; page < int(printed.words.size()); ++page) {
            for (const PdfWord& word : printed.words[page]) {
                // The limit of 60 points keeps to the first column, so that an equal number in a
                // later column is not taken for the row.
                if (word.text == QString::number(number) && word.box.left() < 60)
                    return {page, word.box};
            }
        }
        ADD_FAILURE() << "no row " << number;
        return {};
    };
    const auto [page, top] = rowOf(upper);
    const auto [nextPage, bottom] = rowOf(lower);
    EXPECT_EQ(page, nextPage);
    const QString picture = pdfFolder.filePath("page");
    // At 72 dots per inch a pixel is a point, so the word boxes serve as pixel positions unscaled.
    // pdftoppm counts pages from 1, hence the + 1, and -singlefile keeps the page number out of
    // the picture's name.
    QProcess::execute("pdftoppm", {"-r", "72", "-f", QString::number(page + 1), "-l", QString::number(page + 1), "-png",
                                   "-singlefile", printed.path, picture});
    const QImage image(picture + ".png");
    // The line lies at the top of the lower row, which the PDF tools may box a little higher; the row's glyphs
    // start well over a point lower.
    for (int y = int(top.bottom()); y <= int(bottom.top() + 1); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
        // Of 600 pixels, at least 481 in one row must be dark, which text does not reach but a
        // rule across the table does.
        if (dark > image.width() * 0.8)
            return true;
    }
    return false;
}

PrintRequest PrintTest::requestFor(const LogRef& log, bool graph)
{
    const std::optional<BrowseDatasType> loaded = BrowseDatasType::load(run, services, connection(), log);
    // A log that cannot be loaded fails the test but not at once: the caller goes on with an empty
    // request.
    if (!loaded) {
        ADD_FAILURE() << "no such log";
        return {};
    }
    return {.DataType = log.Types,
            .PrintType = graph,
            .SeqNo = log.SeqNo,
            .ModelName = log.ModelName,
            .record = loaded->record,
            .table = browseTable(connection(), *loaded)};
}

} // namespace kt410
