/*
 * Edits one ID list in a grid whose cells live in mTable, the store that all methods here read and
 * write. SetListGrid has to fill it first and notes the IDs it started with. A typed or imported
 * ID goes into the table and through mark(), which records whether it is good; CheckList reads
 * those records, and storeInto compares the table with the noted IDs to decide what to write.
 * Export writes the table to a file, and import overwrites rows from one.
 */
#include "settings_editor/id_list_editor.h"

#include "controls/file_export.h"
#include "controls/twips.h"
#include "platform/files.h"
#include "settings_editor/cell_marks.h"
#include "settings_editor/id_list_file.h"
#include "settings_editor/named_control.h"

#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>

namespace kt410 {
namespace {

enum Column { NumberColumn, IdColumn, ColumnCount };

constexpr double kNumberWidth = 400;

FileRequest listFileRequest(const QString& proposedPath)
{
    return {.proposedPath = proposedPath,
            .filter = "All files (*.*)|*.*|Comma separated (*.csv)|*.csv|",
            .filterIndex = 2,
            .confirmOverwrite = true};
}

} // namespace

IdListEditor::IdListEditor(AppContext context, const IdListKind& kind, QString& lastFile, QWidget* parent)
    : QWidget(parent), mContext(context), mKind(kind), mLastFile(lastFile),
      mTable(std::make_shared<CellTable>(kIdListSize, ColumnCount, 0)),
      mGrid(named<Grid>(QString("vfg%1").arg(kind.name), this)),
      mExport(named<Button>(QString("cmd%1Export").arg(kind.name), this, GetResString(Text::ExportCsvFile))),
      mImport(named<Button>(QString("cmd%1Import").arg(kind.name), this, GetResString(Text::ImportCsvFile)))
{
    Move(named<Label>(kind.label, this, GetResString(kind.title)), 0, 0, 3135, 315);
    Move(mGrid, 0, 360, 3135, 5295);
    placeButtons();
    // The editor takes its size from its children, so the grid and the buttons must have their
    // places by now.
    Move(this, 0, 0, Right(mImport), Bottom(mGrid));

    mGrid->setFixedCols(IdColumn);
    // A bad ID is accepted into the table all the same and merely marked; CheckList is what holds
    // the user back.
    mGrid->setEditing([this](int row, int) {
        const auto take = [this, row](const QString& id) {
            mTable->at(row, IdColumn).text = id;
            mark(row);
            return true;
        };
        // These limits apply to typing. An imported ID goes past them, so mark() tests the length
        // and the text again.
        return CellEditor{.input = {.allows = IsUpperIdKeyAscii, .maxLength = kIdLength}, .take = take};
    });

    const auto showCell = [this](int row, int col) {
        if (col == IdColumn)
            ShowLeftSpace(mTable->text(row, col));
        else
            emit leftSpaceChanged({});
    };
    // A click on the cell that is already current does not change the current cell, so the click
    // is followed as well.
    connect(mGrid, &Grid::cellClicked, this, showCell);
    connect(mGrid, &Grid::currentCellChanged, this, showCell);
    connect(mGrid, &Grid::cellDoubleClicked, this, [this] { emit leftSpaceChanged({}); });
    connect(mGrid, &Grid::editTextChanged, this, &IdListEditor::ShowLeftSpace);
    connect(mExport, &Button::clicked, this, &IdListEditor::cmdExport_Click);
    connect(mImport, &Button::clicked, this, &IdListEditor::cmdImport_Click);
}

void IdListEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Another font may wrap the captions differently and so change the height that the buttons
    // need.
    if (event->type() == QEvent::FontChange)
        placeButtons();
}

void IdListEditor::placeButtons()
{
    // The usual height, unless a caption needs more (two lines of Japanese do); then both take the taller one's.
    constexpr double kWidth = 1095;
    constexpr double kHeight = 555;
    double height = kHeight;
    for (Button* button : {mExport, mImport}) {
        // The button first gets its usual size, because captionArea() is measured on it; the final
        // places are set after the loop. A caption that needs less than its room gives a negative
        // difference, and max() then keeps the usual height.
        Move(button, mKind.buttonsLeft, 0, kWidth, kHeight);
        const QRect room = button->captionArea();
        const int needed = button->fontMetrics().boundingRect(room, Qt::TextWordWrap, button->text()).height();
        height = std::max(height, kHeight + toTwips(needed - room.height()));
    }
    Move(mExport, mKind.buttonsLeft, 4320, kWidth, height);
    Move(mImport, mKind.buttonsLeft, 4980, kWidth, height);
}

void IdListEditor::SetListGrid(const clsInstrument& instrument)
{
    for (int row = 0; row < kIdListSize; ++row)
        mTable->SetGridRow(row, NumberColumn, false, {QString::number(row + 1), (instrument.*mKind.entry)(row)});
    // Taken from the table, so that storeInto later compares like with like.
    mInitialIds = ids();
    mGrid->setTable(mTable);

    // Leaves room for the frame and the vertical scroll bar, so that the two columns fit side by
    // side.
    const double border = toTwips(2 * mGrid->frameWidth() + mGrid->verticalScrollBar()->sizeHint().width());
    mGrid->setColWidth(NumberColumn, kNumberWidth);
    mGrid->setColWidth(IdColumn, Width(mGrid) - kNumberWidth - border);
}

bool IdListEditor::CheckList()
{
    // The text still being typed has to reach the table and be marked before the marks are looked
    // at.
    mGrid->commitEdit();
    for (int row = 0; row < kIdListSize; ++row) {
        // Stops at the first bad row and makes it current, so the user meets bad IDs one at a
        // time.
        if (mRows[row].check == IdCheck::Bad) {
            mGrid->setCurrentCell(row, IdColumn);
            mContext.dialogs.message(this, GetResString(Text::ImproperData, GetResString(mKind.title)),
                                     GetResString(Text::ProgramTitle), MessageIcon::Critical);
            return false;
        }
    }
    return true;
}

void IdListEditor::storeInto(clsInstrument& instrument) const
{
    for (int row = 0; row < kIdListSize; ++row) {
        const QString id = mTable->text(row, IdColumn);
        // An imported ID is written even if it equals the one at the start; a typed one only if it
        // differs. Bad IDs are not held back here, so CheckList belongs before this call.
        if (mRows[row].imported || id != mInitialIds[row])
            (instrument.*mKind.setEntry)(row, id);
    }
}

void IdListEditor::cmdExport_Click()
{
    mGrid->commitEdit();
    // The station list refuses to export bad IDs; the user list writes them as they stand.
    if (mKind.exportNeedsGoodIds && !CheckList())
        return;

    // Only the folder of the last file is reused: after "C:/data/old.csv" the station list
    // proposes "C:/data/Station.csv".
    const QString folder = mLastFile.isEmpty() ? mContext.run.gProgramFolder : QFileInfo(mLastFile).path();
    const auto written = exportFile(mContext.dialogs, this, listFileRequest(joinPath(folder, mKind.name) + ".csv"),
                                    [this](const FileChoice&) { return idListBytes(ids()); });
    if (!written)
        return;
    mLastFile = written->path;
    mContext.dialogs.message(this, "Export Complete", GetResString(Text::ProgramTitle), MessageIcon::None);
}

void IdListEditor::cmdImport_Click()
{
    mGrid->commitEdit();
    const auto choice = mContext.dialogs.chooseFileToOpen(
        this, listFileRequest(mLastFile.isEmpty() ? mContext.run.gProgramFolder + u'/' : mLastFile));
    if (!choice)
        return;
    // Remembered before the file is read, so a file that cannot be read still becomes the last
    // one.
    mLastFile = choice->path;

    try {
        // The whole file is read and parsed before the first row changes, so a failure here leaves
        // the IDs untouched. A file with fewer lines than the list leaves the remaining rows
        // alone.
        const QStringList imported = parseIdList(readFile(choice->path));
        for (int row = 0; row < imported.size(); ++row) {
            mTable->at(row, IdColumn).text = imported[row];
            mRows[row].imported = true;
        }
        mGrid->AutoSize(IdColumn, IdColumn);
        mGrid->setColWidth(IdColumn, mGrid->ColWidth(IdColumn) - 100);
    } catch (const Failure& failure) {
        mContext.dialogs.error(this, GetResString(Text::FileReadFailed, failure.message()));
    }
    // Tests the whole list, not just the imported rows, and does so after a failed read too. A bad
    // ID that came from the instrument and was never tested gets its mark here and from then on
    // stops CheckList.
    for (int row = 0; row < kIdListSize; ++row)
        mark(row);
    mGrid->Refresh();
}

void IdListEditor::ShowLeftSpace(const QString& id)
{
    // "  A1" gives 2. An ID of nothing but blanks gives its full length, and an empty one 0.
    const auto blanks = std::ranges::find_if(id, [](QChar c) { return c != u' '; }) - id.begin();
    emit leftSpaceChanged(QString("(Left space %1)").arg(blanks));
}

void IdListEditor::mark(int row)
{
    IdCheck& check = mRows[row].check;
    check = isGoodListId(mTable->text(row, IdColumn)) ? IdCheck::Good : IdCheck::Bad;
    mTable->at(row, IdColumn).back = check == IdCheck::Bad ? kBadValueColor : kGoodIdColor;
}

// Element i is the ID of row i, which the comparison in storeInto and the numbering in the
// exported file rely on.
QStringList IdListEditor::ids() const
{
    QStringList ids;
    for (int row = 0; row < kIdListSize; ++row)
        ids += mTable->text(row, IdColumn);
    return ids;
}

} // namespace kt410
