#include "history_views/latest_pane.h"

#include "controls/twips.h"
#include "foundation/log_database.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>

namespace kt410 {

LatestPane::LatestPane(const Description& description, AppContext context, DeletionGate gate, QWidget* parent)
    : Frame(parent, GetResString(description.caption)), mDescription(description), mContext(context),
      mGate(std::move(gate)),
      mShown(
          context.services.database, this, [this] { dropReplacedRows(); },
          warningBoxTelling(this, context, GetResString(Text::LastCalibration), Text::ListReadAgain, parentWidget())),
      mViews(new QButtonGroup(this))
{
    const auto& names = description.names;
    setObjectName(names.frame);

    for (int index = 0; index < int(description.viewCaptions.size()); ++index) {
        auto* option = new QRadioButton(GetResString(description.viewCaptions[index]), this);
        option->setObjectName(names.options + QString::number(index));
        mViews->addButton(option, index);
    }
    setView(LatestHistView::Needed);
    connect(mViews, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            viewChanged();
    });

    mPrint = new Button(this, GetResString(Text::Print));
    mPrint->setObjectName(names.print);
    connect(mPrint, &Button::clicked, this, &LatestPane::print);

    mGrid = new Grid(this);
    mGrid->setObjectName(names.grid);
    mGrid->setSelectionBehavior(Grid::SelectRows);
    mGrid->horizontalHeader()->setStretchLastSection(true);
    mGrid->viewport()->installEventFilter(this);

    mMenu = new QMenu(this);
    mMenu->setObjectName(names.menu);
    mMenu->addAction("Delete", this, &LatestPane::deleteCurrentRow)->setObjectName(names.deleteItem);
}

void LatestPane::refill()
{
    // First, so that a failure leaves neither the old rows nor an empty table that could be printed as the truth.
    dropRows();

    const auto connection = mContext.services.database.connection();
    Database& database = *connection;
    const std::vector<Row> instruments = readLatest(database, mDescription.source);
    const DueRules rules{mContext.services.clock.now(), mContext.settings.gLimitDays.value_or(0)};
    showListing(listLatest(instruments, mDescription.source, view(), rules));
    mShown.read();
    mPrint->setEnabled(view() != LatestHistView::Record);
    if (instruments.empty())
        emit foundEmpty();
}

void LatestPane::setView(LatestHistView view)
{
    mViews->button(int(view))->setChecked(true);
}

void LatestPane::resizeEvent(QResizeEvent*)
{
    constexpr double kMargin = 60;
    constexpr double kRowTop = 240;
    constexpr double kRowHeight = 252;
    constexpr double kOptionGap = 120;
    constexpr double kPrintShare = 0.142;

    const QList<QAbstractButton*> options = mViews->buttons();
    const double optionWidth = Width(this) / double(options.size() + 1);
    for (int index = 0; index < options.size(); ++index)
        Move(options[index], kMargin + index * (optionWidth + kOptionGap), kRowTop, optionWidth, kRowHeight);

    const double gridTop = kRowTop + kRowHeight + kMargin;
    Move(mGrid, kMargin, gridTop, Width(this) - 2 * kMargin, Height(this) - gridTop - kMargin);
    const double printWidth = Width(mGrid) * kPrintShare;
    Move(mPrint, Right(mGrid) - printWidth, kRowTop, printWidth, kRowHeight);
    setColumnWidths();
}

bool LatestPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            offerDeletion(press->position().toPoint());
            return true;
        }
    }
    return Frame::eventFilter(watched, event);
}

LatestHistView LatestPane::view() const
{
    return LatestHistView(mViews->checkedId());
}

void LatestPane::showListing(LatestListing listing)
{
    mOwners = std::move(listing.owners);
    mGrid->setTable(std::move(listing.table));
    // Once for each filling, as a resize does not change the texts; with the last column at its own width, not
    // stretched.
    mGrid->horizontalHeader()->setStretchLastSection(false);
    mTextWidths.clear();
    for (int col = 0; col < mGrid->table().Cols(); ++col) {
        mGrid->AutoSize(col, col, mGrid->table().Rows());
        mTextWidths.push_back(mGrid->ColWidth(col));
    }
    mGrid->horizontalHeader()->setStretchLastSection(true);
    setColumnWidths();
}

void LatestPane::setColumnWidths()
{
    constexpr double kNumberShare = 0.06;
    const int last = int(mTextWidths.size()) - 1;
    for (int col = 0; col <= last; ++col) {
        // A cut date hides its day, so a narrow window gets a scroll bar rather than columns too narrow for their
        // texts.
        const double share = col == last ? 0 : Width(mGrid) * (col == 0 ? kNumberShare : (1 - kNumberShare) / last);
        mGrid->setColWidth(col, std::max(share, mTextWidths[col]));
    }
    // The last column then stretches over what is left.
}

void LatestPane::refillOrReport()
{
    try {
        refill();
    } catch (const Failure& failure) {
        cannotRead([&] { mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message())); });
    }
}

void LatestPane::endCommand(Text why, bool changed)
{
    if (changed || mShown.replaced())
        refillOrReport();
    mShown.tell(why);
}

void LatestPane::dropReplacedRows()
{
    // A pane out of view is filled again when its page is opened.
    if (isVisible())
        emit changedWhileShown();
    else
        dropRows();
}

void LatestPane::dropRows()
{
    showListing({CellTable()});
    mPrint->setEnabled(false);
    mShown.clear();
}

void LatestPane::print()
{
    if (mShown.replaced())
        return endCommand(Text::ReplacedListNotPrinted);
    if (!mPrinter)
        return;
    const PrintOutcome outcome = mPrinter({.DataType = mDescription.report,
                                           .PrintType = false,
                                           .generation = mShown.generation(),
                                           .table = mGrid->sharedTable()});
    // The printer's list may have been open when the file was found changed.
    const bool refused = outcome == PrintOutcome::Changed;
    endCommand(refused ? Text::ReplacedListNotPrinted : Text::ListReadAgain, refused);
}

void LatestPane::viewChanged()
{
    // A hidden pane is filled when its page is opened.
    if (isVisible())
        endCommand(Text::ListReadAgain, true);
}

void LatestPane::offerDeletion(QPoint point)
{
    const int row = mGrid->rowAtPoint(point);
    if (row < 0 || view() == LatestHistView::Record)
        return;
    mGrid->setCurrentCell(row, mGrid->columnAt(point.x()));
    mMenu->popup(mGrid->viewport()->mapToGlobal(point));
}

void LatestPane::deleteCurrentRow()
{
    const int index = mGrid->Row() - mGrid->table().FixedRows();
    if (index < 0 || index >= int(mOwners.size()))
        return;
    // Copies, as the grid may be refilled while the dialogs are open.
    const LatestOwner owner = mOwners[index];
    const quint64 generation = mShown.generation();
    const QString question = GetResString(mDescription.deleteQuestion, owner.shownSerialNo);
    // The dialogs may have been open when the file was found changed.
    if (!mGate())
        return endCommand();
    // A change made while the password was asked for is told at once, without asking about a row of the file before.
    if (mContext.services.database.replacedSince(generation))
        return endCommand(Text::ReplacedNothingDeleted, true);
    if (!mContext.dialogs.askYesNo(this, question, GetResString(mDescription.deleteTitle), MessageIcon::Information))
        return endCommand();

    try {
        const auto connection = mContext.services.database.connection(generation);
        Database& database = *connection;
        deleteLatest(database, mDescription.source, owner);
    } catch (const DatabaseReplaced&) {
        return endCommand(Text::ReplacedNothingDeleted, true);
    } catch (const LatestNotStored& gone) {
        mContext.dialogs.message(this, gone.message(), GetResString(mDescription.deleteTitle),
                                 MessageIcon::Information);
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::DeleteFailed, failure.message()));
        return;
    }
    endCommand(Text::ListReadAgain, true);
}

} // namespace kt410
