#include "printing/page_layout.h"

#include "foundation/dates.h"

#include <QLocale>

#include <algorithm>
#include <map>
#include <optional>

namespace kt410 {
namespace {

constexpr double kRowStep = 1.1;
constexpr double kRuleDrop = 30;
constexpr double kPageBottom = 0.95;
constexpr double kRestartByWidth = 0.1;
constexpr double kTitleSize = 12;
constexpr double kTextSize = 9;
constexpr double kSmallestSize = 2;
/// A table widens a column whose cells would print smaller than this before it widens any to the surface's size.
constexpr double kLeastReadingSize = 8;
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

/// The column after the last that a cell's room reaches: the next cell with a text for a left-aligned text, which
/// may be `used`, the page beside the table, when it runs on to the page's edge.
int roomEnd(const ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells, int count, int k,
            int code, int used)
{
    if (code != PrintLeft)
        return k + 1;
    int next = k + 1;
    while (next < count && cells[next].isEmpty())
        ++next;
    if (next < count)
        return next;
    return surface.ScaleWidth() > layout.ColumnX[k + 1] ? used + 1 : k + 1;
}

/// Columns from `first` to before `end`, where column `used` is the page beside the table.
struct Span {
    int first = 0;
    int end = 0;

    bool contains(int col) const { return first <= col && col < end; }
    auto operator<=>(const Span&) const = default;
};

/// What the cells of a table ask of its widths: the width that each column lacks for its cells at the surface's
/// size and at the least size of a reading, the columns over which its lacking cells run, and what each span of
/// columns could give up at the surface's size.
struct WidthNeeds {
    explicit WidthNeeds(int used) : lack(used + 1), leastLack(used + 1), lackEnd(used + 1) {}

    bool any() const
    {
        const auto positive = [](double width) { return width > 0; };
        return std::ranges::any_of(lack, positive) || std::ranges::any_of(leastLack, positive);
    }

    std::vector<double> lack;
    std::vector<double> leastLack;
    std::vector<int> lackEnd;
    std::map<Span, double> spare;
};

/// A title asks only for the width that brings it up to the least size of a reading: above that it is drawn
/// smaller on its own, as before.
enum class Asks { Everything, LeastSize };

void measureRow(const ReportSurface& surface, const ColumnLayout& layout, const QStringList& cells, int used,
                WidthNeeds& needs, Asks asks = Asks::Everything)
{
    const double gap = gapOf(surface);
    const double size = surface.font().pointSizeF();
    // A text's width grows nearly in proportion to its size.
    const double least = std::min(1.0, kLeastReadingSize / size);
    const int count = std::min<int>(int(cells.size()), ColumnLayout::kColumns);
    for (int k = 0; k < count; ++k) {
        if (cells[k].isEmpty())
            continue;
        const CellPlace place = placeOf(surface, layout, cells, count, k, gap);
        // A right-aligned text ends at 0.8 of its column: the column grows by more than its text.
        const double share = place.code == PrintRight ? kRightAlignedEnd : 1;
        const double width = surface.TextWidth(cells[k]);
        const double lacking = (width - place.room) / share;
        const double leastLacking = (width * least - place.room) / share;
        const Span span{k, roomEnd(surface, layout, cells, count, k, place.code, used)};
        // A widened column takes a gap more than its cells need, as one that gives width keeps.
        if (leastLacking > 0)
            needs.leastLack[k] = std::max(needs.leastLack[k], leastLacking + gap / share);
        if (lacking > 0 && asks == Asks::Everything) {
            needs.lack[k] = std::max(needs.lack[k], lacking + gap / share);
            needs.lackEnd[k] = std::max(needs.lackEnd[k], span.end);
            continue;
        }
        const double giving = std::max(0.0, -lacking - gap / share);
        const auto [spare, added] = needs.spare.try_emplace(span, giving);
        spare->second = std::min(spare->second, giving);
    }
}

/// Widens column `col` by up to `width`, first from the page beside the table, then from the nearest columns that
/// fit. A column gives only what the cells whose room it is part of can spare; the columns that the lacking cells
/// already run over give nothing, as their width would not help.
void widen(std::vector<double>& widths, WidthNeeds& needs, int col, double width)
{
    const int used = int(widths.size()) - 1;
    std::vector<int> donors = {used};
    for (int distance = 1; distance <= used; ++distance) {
        for (const int donor : {col + distance, col - distance}) {
            if (donor >= 0 && donor < used)
                donors.push_back(donor);
        }
    }
    const Span lacking{col, std::max(col + 1, needs.lackEnd[col])};
    for (const int donor : donors) {
        if (width <= 0)
            break;
        if (lacking.contains(donor) || needs.lack[donor] > 0)
            continue;
        double given = std::min(width, widths[donor]);
        for (const auto& [span, spare] : needs.spare) {
            if (span.contains(donor) && !span.contains(col))
                given = std::min(given, spare);
        }
        if (given <= 0)
            continue;
        for (auto& [span, spare] : needs.spare) {
            if (span.contains(donor) && !span.contains(col))
                spare -= given;
        }
        widths[donor] -= given;
        widths[col] += given;
        width -= given;
    }
}

/// Gives a column whose cells would be drawn smaller than the surface's size the width that the page beside the
/// table and the other columns leave unused: first as much as brings every column up to the least size of a
/// reading, then up to the surface's size. The columns that fit keep their size, and their titles too, which are
/// measured centred. A table whose cells all fit keeps its columns.
void giveUnusedWidth(const ReportSurface& surface, ColumnLayout& layout, int count,
                     const std::function<QStringList(int index)>& row, const QStringList& titles)
{
    int used = std::min<int>(int(titles.size()), ColumnLayout::kColumns);
    std::vector<QStringList> rows;
    rows.reserve(count);
    for (int index = 0; index < count; ++index) {
        rows.push_back(row(index));
        used = std::max(used, std::min<int>(int(rows.back().size()), ColumnLayout::kColumns));
    }
    WidthNeeds needs(used);
    for (int index = 0; index < count; ++index) {
        row(index);
        measureRow(surface, layout, rows[index], used, needs);
    }
    ColumnLayout centred = layout;
    centred.setAlign(PrintCentred);
    measureRow(surface, centred, titles, used, needs, Asks::LeastSize);
    if (used == 0 || !needs.any())
        return;

    std::vector<double> widths(used + 1);
    for (int col = 0; col < used; ++col)
        widths[col] = layout.ColumnX[col + 1] - layout.ColumnX[col];
    widths[used] = std::max(0.0, surface.ScaleWidth() - layout.ColumnX[used]);
    // In rounds, so that where the others cannot give every lacking column all it lacks, each gets a like share.
    const std::vector<double> before = widths;
    const auto share = [&](const std::vector<double>& lack) {
        constexpr int kRounds = 8;
        for (int round = 1; round <= kRounds; ++round) {
            for (int col = 0; col < used; ++col) {
                if (lack[col] > 0)
                    widen(widths, needs, col, lack[col] * round / kRounds - (widths[col] - before[col]));
            }
        }
    };
    share(needs.leastLack);
    share(needs.lack);
    for (int col = 0; col < used; ++col)
        layout.ColumnX[col + 1] = layout.ColumnX[col] + widths[col];
}

/// Gives each column the largest size, up to the surface's, at which every one of its cells fits.
void sizeColumns(const ReportSurface& surface, ColumnLayout& layout, int count,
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

/// What one column of a kind asks of its width.
struct KindColumn {
    /// A cell of the column, with its text's width at the surface's size, the width that it has to be drawn in, and
    /// the share of a widening of the column that this room gains.
    struct Cell {
        double text;
        double room;
        double share;
    };

    int col = 0;
    double width = 0;
    std::vector<Cell> cells;
    /// The width of the title's text at the surface's size; 0 for none.
    double title = 0;

    /// The width that the column needs for its cells in `size`, a text's width growing nearly in proportion to its
    /// size. A title asks only for the least size of a reading, and never for more width than it has now.
    double need(double size, double full, double gap) const
    {
        double width = title > 0 ? std::min(this->width, title * std::min(size, kLeastReadingSize) / full + gap) : 0;
        for (const Cell& cell : cells)
            width = std::max(width, this->width + (cell.text * size / full - cell.room) / cell.share);
        return width;
    }
};

/// The size of the smallest column of a kind, and whether all of them have it.
struct KindSize {
    double smallest;
    bool one;
};

KindSize kindSize(const ReportSurface& surface, const ColumnLayout& layout, const ColumnKind& kind)
{
    KindSize size{.smallest = surface.font().pointSizeF(), .one = true};
    std::optional<double> first;
    for (const int col : kind) {
        if (col < 0 || col >= ColumnLayout::kColumns)
            continue;
        const double own = columnFont(surface, layout, col).pointSizeF();
        size.smallest = std::min(size.smallest, own);
        size.one = size.one && own == first.value_or(own);
        first = own;
    }
    return size;
}

/// Where the columns of a kind would print in different sizes, shares the width that they take together out anew,
/// so that each has what its cells need at the largest size at which all of them fit, and what is left over goes
/// to those that had more. Where that would leave the smallest of the kind no larger, or shrink another column, the
/// widths stay.
void shareKindWidth(const ReportSurface& surface, ColumnLayout& layout, int count,
                    const std::function<QStringList(int index)>& row, const QStringList& titles, const ColumnKind& kind)
{
    const double full = surface.font().pointSizeF();
    const auto sizeOf = [&](const ColumnLayout& columns, int col) {
        return columnFont(surface, columns, col).pointSizeF();
    };
    std::vector<KindColumn> columns;
    for (const int col : kind) {
        if (col >= 0 && col < ColumnLayout::kColumns)
            columns.push_back({.col = col, .width = layout.ColumnX[col + 1] - layout.ColumnX[col]});
    }
    const KindSize sized = kindSize(surface, layout, kind);
    if (sized.one)
        return;
    const double before = sized.smallest;

    const double gap = gapOf(surface);
    for (int index = 0; index < count; ++index) {
        const QStringList cells = row(index);
        const int cols = std::min<int>(int(cells.size()), ColumnLayout::kColumns);
        for (KindColumn& column : columns) {
            if (column.col >= cols || cells[column.col].isEmpty())
                continue;
            const CellPlace place = placeOf(surface, layout, cells, cols, column.col, gap);
            column.cells.push_back({.text = surface.TextWidth(cells[column.col]),
                                    .room = place.room,
                                    .share = place.code == PrintRight ? kRightAlignedEnd : 1});
        }
    }
    for (KindColumn& column : columns) {
        if (column.col < titles.size() && !titles[column.col].isEmpty())
            column.title = surface.TextWidth(titles[column.col]);
    }

    double together = 0;
    for (const KindColumn& column : columns)
        together += column.width;
    const auto needed = [&](double size) {
        double width = 0;
        for (const KindColumn& column : columns)
            width += column.need(size, full, gap);
        return width;
    };
    double size = before;
    if (needed(size) > together)
        return;
    constexpr int kHalvings = 30;
    double above = full;
    for (int step = 0; step < kHalvings; ++step) {
        const double middle = (size + above) / 2;
        (needed(middle) <= together ? size : above) = middle;
    }

    // What is left over goes to the columns that had more than they now need, in proportion to that.
    std::vector<double> widths;
    double spare = together;
    double surplus = 0;
    for (const KindColumn& column : columns) {
        widths.push_back(column.need(size, full, gap));
        spare -= widths.back();
        surplus += std::max(0.0, column.width - widths.back());
    }
    const ColumnLayout kept = layout;
    for (size_t i = 0; i < columns.size(); ++i) {
        const double had = std::max(0.0, columns[i].width - widths[i]);
        const double width = widths[i] + (surplus > 0 ? spare * had / surplus : spare / double(columns.size()));
        const int col = columns[i].col;
        // The columns after it move with its right edge; the kind's width together stays.
        const double moved = width - (layout.ColumnX[col + 1] - layout.ColumnX[col]);
        for (int next = col + 1; next <= ColumnLayout::kColumns; ++next)
            layout.ColumnX[next] += moved;
    }
    // Past the kind's last column, nothing has moved.
    const int last = std::ranges::max(columns, {}, &KindColumn::col).col;
    std::copy(kept.ColumnX.begin() + last + 1, kept.ColumnX.end(), layout.ColumnX.begin() + last + 1);

    sizeColumns(surface, layout, count, row);
    bool better = kindSize(surface, layout, kind).smallest > before;
    for (int col = 0; col < ColumnLayout::kColumns; ++col) {
        if (!kind.contains(col) && sizeOf(layout, col) < sizeOf(kept, col))
            better = false;
    }
    if (!better) {
        layout.ColumnX = kept.ColumnX;
        layout.ColumnSize = kept.ColumnSize;
    }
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
    return columnsFrom(0, count);
}

QList<int> columnsFrom(int first, int count)
{
    QList<int> cols;
    for (int col = first; col < first + count; ++col)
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
                const std::function<QStringList(int index)>& row, const QStringList& titles,
                const std::vector<ColumnKind>& kinds)
{
    layout.ColumnSize.fill(0);
    giveUnusedWidth(surface, layout, count, row, titles);
    sizeColumns(surface, layout, count, row);
    for (const ColumnKind& kind : kinds)
        shareKindWidth(surface, layout, count, row, titles, kind);
    // Every column of a kind in the size of its smallest, at which all of them fit.
    for (const ColumnKind& kind : kinds) {
        const double size = kindSize(surface, layout, kind).smallest;
        for (const int col : kind) {
            if (col >= 0 && col < ColumnLayout::kColumns)
                layout.ColumnSize[col] = size < surface.font().pointSizeF() ? size : 0;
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
