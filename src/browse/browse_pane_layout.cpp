/*
 * Places the pane's controls by hand, in twips, whenever its size or font changes. Form_Resize
 * works from top to bottom, since each step takes the edges of what was placed before it: the top
 * row, then the summary and the views, then the boxes under the graph. The column widths come
 * last, from the grids' new sizes and the text widths that measureGrids has stored.
 */
#include "browse/browse_pane.h"

#include "controls/twips.h"
#include "graph/graph_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QRadioButton>

#include <map>

namespace kt410 {
namespace {

// In twips.
constexpr double kMargin = 120;
constexpr double kTopRow = 240;
constexpr double kLineHeight = 252;
/// Below the graph, for its two rows of controls.
constexpr double kGraphFoot = 800;
constexpr double kZoomLabelWidth = 444;
constexpr double kZoomListWidth = 1452;
constexpr double kZoomListHeight = 345;
constexpr std::array<double, 8> kBoxWidths = {1815, 1875, 1995, 2415, 2415, 1515, 1092, 1092};

// Shares of the pane's height, and of the table's width.
constexpr double kSummaryShare = 0.3;
constexpr double kLoneSummaryShare = 0.8;
constexpr double kButtonShare = 0.12;
constexpr double kPropertyShare = 0.26;

// Columns past the listed shares divide the rest. Eight columns have six shares with a sum of
// 0.88, which leaves 0.12 to the seventh if the eighth is hidden, as in a leak table. A count that
// is not listed gets no shares.
ColumnShares tableShares(int columns)
{
    static const std::map<int, ColumnShares> byCount = {
        {2, {0.29}},
        {3, {0.29, 0.355}},
        {4, {0.07, 0.22, 0.355}},
        {5, {0.1, 0.3, 0.2, 0.2}},
        {6, {0.07, 0.19, 0.185, 0.185, 0.185}},
        {7, {0.05, 0.2, 0.2, 0.08, 0.25, 0.15}},
        {8, {0.05, 0.2, 0.2, 0.08, 0.2, 0.15}},
        {9, {0.05, 0.16, 0.1, 0.12, 0.12, 0.12, 0.12, 0.12}},
        {10, {0.05, 0.16, 0.16, 0.16, 0.1175, 0.1175, 0.1175, 0.1175, 0.1175}},
    };
    const auto found = byCount.find(columns);
    return found == byCount.end() ? ColumnShares() : found->second;
}

// The last column gets no share, so it takes what is left, rounding included: four columns get
// 0.26, 0.247, 0.247 and the rest.
ColumnShares summaryShares(int columns)
{
    ColumnShares shares = {kPropertyShare};
    for (int col = 1; col < columns - 1; ++col)
        shares.push_back((1 - kPropertyShare) / (columns - 1));
    return shares;
}

} // namespace

void BrowsePane::resizeEvent(QResizeEvent*)
{
    Form_Resize();
}

void BrowsePane::changeEvent(QEvent* event)
{
    Frame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The stored text widths belong to the old font, so they are measured again before the
        // columns are fitted.
        measureGrids();
        Form_Resize();
    }
}

// fitColumns takes its column count from these widths, so they must be measured again when a grid
// gets another table.
void BrowsePane::measureGrids()
{
    mSummaryTexts = measureTexts(*vfgSummary);
    mTableTexts = measureTexts(*vfgBrowse);
}

void BrowsePane::Form_Resize()
{
    placeTopRow();
    placeViews();
    placeGraphControls();
    fitColumns(*vfgSummary, summaryShares(vfgSummary->table().Cols()), mSummaryTexts);
    fitColumns(*vfgBrowse, mStyle.trendColumns.empty() ? tableShares(vfgBrowse->table().Cols()) : mStyle.trendColumns,
               mTableTexts);
}

void BrowsePane::placeCaptioned(QWidget* control, double left, double top, double designWidth)
{
    Move(control, left, top, std::max(designWidth, toTwips(control->sizeHint().width())),
         std::max(kLineHeight, toTwips(control->fontMetrics().height() + 2)));
}

void BrowsePane::placeTopRow()
{
    placeCaptioned(optBrowse[TableView], kMargin, kTopRow, mStyle.tableOptionWidth);
    placeCaptioned(optBrowse[GraphView], Right(optBrowse[TableView]) + kMargin, kTopRow, mStyle.graphOptionWidth);
    placeCaptioned(chkEvent, Right(optBrowse[GraphView]) + kMargin, kTopRow, mStyle.eventOnlyWidth);

    const double width = (Width(this) - 2 * kMargin) * kButtonShare;
    double left = Width(this) - kMargin;
    // From the right edge leftwards. In a pane 12240 wide a button is 1440 wide: Return stands at
    // 10680, Summary at 9000 after a gap of two margins, and the others join it at 7560 and 6120.
    for (const Command command : {ReturnCommand, SummaryCommand, ExportCommand, PrintCommand}) {
        left -= command == SummaryCommand ? width + 2 * kMargin : width;
        Move(cmdBrowse[command], left, kTopRow, width, Height(chkEvent));
    }
}

void BrowsePane::placeViews()
{
    const double width = Width(this) - 2 * kMargin;
    double top = Bottom(optBrowse[TableView]) + kMargin;
    // isHidden tells whether the summary itself was hidden; isVisible would also be false while
    // the pane is not on the screen yet.
    if (!vfgSummary->isHidden()) {
        const bool alone = !isChosen(TableView) && !isChosen(GraphView);
        Move(vfgSummary, kMargin, top, width, Height(this) * (alone ? kLoneSummaryShare : kSummaryShare));
        top = Bottom(vfgSummary) + kMargin;
    }
    Move(vfgBrowse, kMargin, top, width, Height(this) - kMargin - top);
    Move(otkGraph, kMargin, top, width, Height(this) - kGraphFoot - top);
}

/// The boxes stand at sevenths of the width.
void BrowsePane::placeGraphControls()
{
    const double seventh = Width(this) / 7;
    for (int channel = 0; channel < kGasColumns; ++channel)
        placeCaptioned(chkBrowse[channel], seventh * (channel + 1), Bottom(otkGraph) + kMargin, kBoxWidths[channel]);

    const double top = Bottom(chkBrowse[0]);
    placeCaptioned(lblTitle, kMargin, top, kZoomLabelWidth);
    Move(cmbBrowse, Right(lblTitle) + 2 * kMargin, top, kZoomListWidth, kZoomListHeight);
    placeCaptioned(chkBrowse[EventBox], seventh * 3, top, kBoxWidths[EventBox]);
    placeCaptioned(chkBrowse[CursorBox], seventh * 4, top, kBoxWidths[CursorBox]);
}

} // namespace kt410
