#include "printing/page_layout.h"

#include "foundation/dates.h"

#include <QLocale>

namespace kt410 {
namespace {

constexpr double kRowStep = 1.1;
constexpr double kRuleDrop = 30;
constexpr double kPageBottom = 0.95;
constexpr double kRestartByWidth = 0.1;
constexpr double kTitleSize = 12;
constexpr double kTextSize = 9;
constexpr double kSmallestSize = 2;
constexpr double kRightAlignedEnd = 0.8;
constexpr double kHeaderRightMargin = 300;

bool isNumeric(const QString& text)
{
    bool ok = false;
    QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

/// Codes 3 and 4 come down to one of the first three.
int placement(int code, const QString& text)
{
    switch (code) {
    case PrintNumberRight: return isNumeric(text) ? PrintRight : PrintCentred;
    case PrintNumberCentred: return text.contains("---") || isNumeric(text) ? PrintCentred : PrintLeft;
    case PrintCentred:
    case PrintRight: return code;
    default: return PrintLeft;
    }
}

/// The largest font, up to `font`, in which the text fits `room`.
QFont fitted(const ReportSurface& surface, const QString& text, QFont font, double room)
{
    double width = surface.TextWidth(text, font);
    while (width > room && font.pointSizeF() > kSmallestSize) {
        // A text's width grows nearly in proportion to its size, so the first step all but lands on the size.
        font.setPointSizeF(std::max(kSmallestSize, font.pointSizeF() * std::min(0.99, room / width)));
        width = surface.TextWidth(text, font);
    }
    return font;
}

/// The surface's font in the size of column `col`.
QFont columnFont(const ReportSurface& surface, const ColumnLayout& layout, int col)
{
    QFont font = surface.font();
    const double size = layout.ColumnSize[col];
    if (size > 0 && size < font.pointSizeF())
        font.setPointSizeF(size);
    return font;
}

/// Where cell `k` of a row goes, and the width that its text may take there.
struct CellPlace {
    int code;
    double room;
};

/// A little room between neighbours, so that they never touch.
double gapOf(const ReportSurface& surface)
{
    return surface.TextWidth("0") * 0.6;
}

CellPlace placeOf(const ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells, int count, int k,
                  double gap)
{
    const double start = layout.ColumnX[k];
    const double width = layout.ColumnX[k + 1] - start;
    const int code = placement(layout.ColumnAlign[k], cells[k]);
    double room = code == PrintRight ? kRightAlignedEnd * width : width;
    if (code == PrintLeft) {
        // A left-aligned text may run on over the empty cells after it.
        int next = k + 1;
        while (next < count && cells[next].isEmpty())
            ++next;
        room = (next < count ? layout.ColumnX[next] : std::max(start + width, surface.ScaleWidth())) - start;
    }
    return {code, room - gap};
}

} // namespace

void ColumnLayout::setPositions(const ReportSurface& surface, std::initializer_list<double> fractions, int first)
{
    for (const double fraction : fractions)
        ColumnX.at(first++) = float(fraction * surface.ScaleWidth());
    ColumnSize.fill(0);
}

void ColumnLayout::setAlign(std::initializer_list<int> codes)
{
    int col = 0;
    for (const int code : codes)
        ColumnAlign.at(col++) = code;
}

QList<int> columnRange(int count)
{
    QList<int> cols;
    for (int col = 0; col < count; ++col)
        cols += col;
    return cols;
}

QStringList textsOf(const Table& table, int row, const QList<int>& cols)
{
    QStringList texts;
    for (const int col : cols)
        texts += table.text(row, col);
    return texts;
}

QFont reportFont()
{
    // Latin text from a face whose digits read back from the PDF; the Japanese from one that gives each kanji a
    // glyph of its own. A face that shares a kanji's glyph with the radical of the same shape has the PDF read that
    // kanji back as the radical, whose code comes first, so that a reader neither finds nor copies the text.
    QFont font;
    font.setFamilies({"Liberation Sans", "TakaoGothic", "Noto Sans CJK JP"});
    font.setPointSizeF(kTextSize);
    return font;
}

void PrintHeader(ReportSurface& surface, const QString& kindText, DateTime today)
{
    surface.setFont(reportFont());
    surface.setFontSize(kTitleSize);
    surface.setBold(true);
    surface.CurrentX = 10;
    surface.CurrentY = 10;
    surface.Print("KT-410 Data Logger");
    surface.Print(kindText);
    surface.setFontSize(kTextSize);
    const QString date = generalDate(today);
    surface.CurrentX = surface.ScaleWidth() - surface.TextWidth(date) - kHeaderRightMargin;
    surface.Print(date, true);
    surface.setBold(false);
}

void PrintRow(ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells)
{
    const double step = kRowStep * surface.TextHeight();
    const int count = std::min<int>(int(cells.size()), ColumnLayout::kColumns);
    const double gap = gapOf(surface);
    surface.CurrentX = layout.ColumnX[0];
    for (int k = 0; k < count; ++k) {
        const QString& text = cells[k];
        if (text.isEmpty())
            continue;
        const double start = layout.ColumnX[k];
        const double width = layout.ColumnX[k + 1] - start;
        const CellPlace place = placeOf(surface, layout, cells, count, k, gap);
        const QFont font = fitted(surface, text, columnFont(surface, layout, k), place.room);
        const double textWidth = surface.TextWidth(text, font);
        const double offset = place.code == PrintCentred ? (width - textWidth) / 2
                              : place.code == PrintRight ? width - textWidth - (1 - kRightAlignedEnd) * width
                                                         : 0;
        surface.CurrentX = start + std::max(0.0, offset);
        surface.Print(text, font);
    }
    surface.CurrentY += step;
}

void PrintTitleRow(ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells)
{
    ColumnLayout own = layout;
    own.ColumnSize.fill(0);
    PrintRow(surface, own, cells);
}

void FitColumns(const ReportSurface& surface, ColumnLayout& layout, int count,
                const std::function<QStringList(int index)>& row)
{
    layout.ColumnSize.fill(0);
    const double gap = gapOf(surface);
    for (int index = 0; index < count; ++index) {
        const QStringList cells = row(index);
        const int cols = std::min<int>(int(cells.size()), ColumnLayout::kColumns);
        for (int k = 0; k < cols; ++k) {
            if (cells[k].isEmpty())
                continue;
            const QFont font = columnFont(surface, layout, k);
            const double size =
                fitted(surface, cells[k], font, placeOf(surface, layout, cells, cols, k, gap).room).pointSizeF();
            if (size < font.pointSizeF())
                layout.ColumnSize[k] = size;
        }
    }
}

void PrintBlankRow(ReportSurface& surface, const ColumnLayout& layout)
{
    PrintRow(surface, layout, {QString()});
}

void PrintRule(ReportSurface& surface, double width)
{
    surface.setDrawWidth(width);
    surface.CurrentX = 0;
    const double y = surface.CurrentY + kRuleDrop;
    surface.Line(0, y, surface.ScaleWidth(), y);
}

void PagedTable::print(ReportSurface& surface, int count, const std::function<void(int index)>& item) const
{
    titles();
    for (int index = 0; index < count; ++index) {
        item(index);
        if (surface.isPrinter() && index < count - 1 && surface.CurrentY > kPageBottom * surface.ScaleHeight()) {
            surface.NewPage();
            pageHeader();
            surface.CurrentY = float(kRestartByWidth * surface.ScaleWidth());
            titles();
        }
    }
}

} // namespace kt410
