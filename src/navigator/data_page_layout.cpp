// The Data page's controls, and where they stand.

#include "navigator/data_page.h"

#include "controls/grid.h"
#include "controls/twips.h"
#include "navigator/item_models.h"
#include "navigator/item_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>

namespace kt410 {
namespace {

constexpr Text kGroupingCaptions[] = {Text::GroupBySerialNo, Text::GroupByStationId, Text::GroupByUserId};
constexpr int kIndentPixels = 16;
constexpr int kListRowsToMeasure = 50;
constexpr int kCellMarginPixels = 10;

template <typename Object>
Object* named(const QString& name, Object* object)
{
    object->setObjectName(name);
    return object;
}

/// A column's share of the detail grid's width, or 0 where the column count gives it none: the last of up to five
/// columns or of seven, and every column of one or of eight and more. Six columns get 1.2 W between them.
double detailColumnShare(int col, int cols)
{
    const int shared = cols == 6 ? 6 : cols <= 7 ? cols - 1 : 0;
    if (col >= shared)
        return 0;
    if (cols <= 4)
        return col == 0 ? 0.3 : 0.7 / (cols - 1);
    if (cols == 5 && !isJapanese())
        return col == 0 ? 0.25 : 0.7 / 4;
    return 0.2;
}

/// In twips: the width in which no text of the column is cut, but for those that are merged with a neighbour's.
double widthOfTexts(const Grid& grid, int col)
{
    const Table& table = grid.table();
    int widest = 0;
    for (int row = 0; row < table.Rows(); ++row) {
        if (col == 0 || !table.MergeRow(row))
            widest = std::max(widest, grid.fontMetrics().horizontalAdvance(table.text(row, col)));
    }
    return toTwips(widest + kCellMarginPixels);
}

} // namespace

void DataPage::createControls()
{
    mTreeModel = new LogTreeModel(this);
    tvwLog = named("tvwLog", new ItemView(this));
    tvwLog->setModel(mTreeModel);
    tvwLog->setHeaderHidden(true);
    tvwLog->setIndentation(kIndentPixels);
    // A long ID deep in the tree is scrolled to, not cut.
    tvwLog->header()->setStretchLastSection(false);
    tvwLog->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    fraLog = named("fraLog", new Frame(this));
    fraLogCenter = named("fraLogCenter", new Frame(fraLog));
    fraLogCenter->setBorderVisible(false);
    for (int i = 0; i < int(chkLog.size()); ++i) {
        chkLog[i] =
            named("chkLog" + QString::number(i), new QCheckBox(GetResString(kGroupingCaptions[i]), fraLogCenter));
        chkLog[i]->setChecked(mContext.settings.dataSelect[i]);
    }

    mListModel = new LogListModel(this);
    lvwLog = named("lvwLog", new ItemView(this));
    lvwLog->setModel(mListModel);
    lvwLog->setRootIsDecorated(false);
    lvwLog->header()->setStretchLastSection(false);
    lvwLog->header()->setSectionsMovable(false);
    lvwLog->header()->setSectionsClickable(true);
    lvwLog->header()->setResizeContentsPrecision(kListRowsToMeasure);
    setFocusProxy(lvwLog);

    vfgLog = named("vfgLog", new Grid(this));
    vfgLog->horizontalHeader()->setStretchLastSection(true);

    cmdDetail = named("cmdDetail", new Button(this, GetResString(Text::ViewData)));
    cmdLogInst = named("cmdLogInst", new Button(this, GetResString(Text::Instrument)));
    cmdLogInst->hide();
    chkRawData = named("chkRawData", new QCheckBox("Export Raw Data", this));
    chkRawData->setHidden(!mContext.run.gDebugMode);

    mnuDeletes = named("mnuDeletes", new QMenu(this));
    mnuDelete = named("mnuDelete", mnuDeletes->addAction("Delete"));
}

void DataPage::resizeEvent(QResizeEvent* event)
{
    Frame::resizeEvent(event);
    layOut();
}

void DataPage::changeEvent(QEvent* event)
{
    Frame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layOut();
}

void DataPage::layOut()
{
    const double pageWidth = Width(this);
    const double pageHeight = Height(this);
    Move(tvwLog, 120, 240, pageWidth * 0.35, pageHeight * 0.75);
    Move(fraLog, 120, Bottom(tvwLog), Width(tvwLog), pageHeight - Bottom(tvwLog) - 120);
    Move(fraLogCenter, (Width(fraLog) - 2655) / 2, (Height(fraLog) - 975) / 2, 2655, 975);
    for (int i = 0; i < int(chkLog.size()); ++i)
        Move(chkLog[i], 0, 300 * i, 2655, 300);

    const double left = Right(tvwLog) + 120;
    const double width = pageWidth - left - 120;
    Move(lvwLog, left, 240, width, pageHeight * 0.42);
    Move(vfgLog, left, Bottom(lvwLog) + 120, width, pageHeight * 0.42);

    // The button gives way to the caption of the box beside it.
    const double buttonLeft = left + 60 + width * 0.24;
    const double boxWidth = toTwips(chkRawData->sizeHint().width());
    const double room = chkRawData->isHidden() ? width : left + width - buttonLeft - 100 - boxWidth;
    Move(cmdDetail, buttonLeft, Bottom(vfgLog) + 240, std::min(width * 0.48, room), pageHeight - Bottom(vfgLog) - 480);
    Move(chkRawData, Right(cmdDetail) + 100, Top(cmdDetail), boxWidth, 465);
    Move(cmdLogInst, 4680, 4800, 1932, 372);
    setDetailColumnWidths();
}

void DataPage::setListColumnWidths()
{
    // Never narrower than its texts: IDs often differ only at the end.
    const auto& columns = mListModel->list().columns;
    for (int col = 0; col < int(columns.size()); ++col) {
        lvwLog->resizeColumnToContents(col);
        lvwLog->setColumnWidth(col, std::max(lvwLog->columnWidth(col), toPixels(Width(lvwLog) * columns[col].share)));
    }
}

void DataPage::setDetailColumnWidths()
{
    const int cols = vfgLog->table().Cols();
    for (int col = 0; col < cols; ++col)
        vfgLog->setColWidth(col, std::max(Width(vfgLog) * detailColumnShare(col, cols), widthOfTexts(*vfgLog, col)));
}

} // namespace kt410
