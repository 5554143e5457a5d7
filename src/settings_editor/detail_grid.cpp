/*
 * Shows an instrument's detail settings as caption and value rows, and writes back those that were
 * edited. kSettings drives both directions, so SetDatasGrid() and GetDatasGrid() agree on which
 * row belongs to which setting. In between, accepted entries live in the table as text, and
 * mEditedRows remembers their rows. Settings with a fixed set of values show words in place of
 * their codes.
 */
#include "settings_editor/detail_grid.h"

#include "controls/twips.h"
#include "foundation/texts.h"
#include "settings_editor/detail_rules.h"

namespace kt410 {
namespace {

enum Column { CaptionColumn, ValueColumn, ColumnCount };

// Rows above this one get no editor.
constexpr int kFirstEditableRow = 2;

// One setting: the grid row it occupies and the instrument's accessors for it.
struct Setting {
    int row;
    Text caption;
    int (clsInstrument::*value)() const;
    void (clsInstrument::*setValue)(int);
};

constexpr Setting kSettings[] = {
    {DetailRow::CalLimit, Text::CalTimeLimit, &clsInstrument::CalLimit, &clsInstrument::setCalLimit},
    {DetailRow::DispCalLimit, Text::CalLimitDisplay, &clsInstrument::DispCalLimit, &clsInstrument::setDispCalLimit},
    {DetailRow::CalCheck, Text::CalLimitCheck, &clsInstrument::CalCheck, &clsInstrument::setCalCheck},
    {DetailRow::AutoZero, Text::AutoZeroAdjustment, &clsInstrument::AutoZero, &clsInstrument::setAutoZero},
    {DetailRow::FlowLevel, Text::MinimumFlow, &clsInstrument::FlowLevel, &clsInstrument::setFlowLevel},
};

/// In the order of their codes; none for a number.
QStringList choicesOf(int row)
{
    switch (row) {
    case DetailRow::DispCalLimit:
    case DetailRow::AutoZero: return {"Off", "On"};
    case DetailRow::CalCheck:
        return {GetResString(Text::CalLimitConfirmToUse), GetResString(Text::CalLimitCannotUse),
                GetResString(Text::CalLimitNoAction)};
    // The empty list is also the mark of a number: AddDataRow() and GetDatasGrid() both test for
    // it.
    default: return {};
    }
}

} // namespace

DetailGrid::DetailGrid(QWidget* parent) : Grid(parent)
{
    // ValueColumn is 1, so this fixes one column, the captions.
    setFixedCols(ValueColumn);
    setEditing([this](int row, int) { return row < kFirstEditableRow ? std::nullopt : std::optional(editorOf(row)); });
}

void DetailGrid::SetDatasGrid(const clsInstrument& instrument)
{
    mTable = std::make_shared<CellTable>(DetailRow::Count, ColumnCount);
    for (const Setting& setting : kSettings)
        AddDataRow(setting.row, GetResString(setting.caption), (instrument.*setting.value)(), choicesOf(setting.row));
    mTable->at(DetailRow::FlowLevel, ValueColumn).disabled = true;
    // A fresh load starts without edits; rows left over from an earlier one would be written back
    // as if the user had changed them.
    mEditedRows.clear();
    setTable(mTable);
    setColWidth(CaptionColumn, Width(this) * 0.6);
}

void DetailGrid::GetDatasGrid(clsInstrument& instrument) const
{
    for (const Setting& setting : kSettings) {
        // A row that was not edited never reaches its setter.
        if (!mEditedRows.contains(setting.row))
            continue;
        const QString text = mTable->text(setting.row, ValueColumn);
        const bool isNumber = choicesOf(setting.row).isEmpty();
        const int value = isNumber ? text.toInt() : GetSettingValue(setting.row, text);
        // A choice that was changed and then put back, say Off to On to Off, equals the
        // instrument's value and is skipped. A number that was entered is set even when it is the
        // same as before.
        if (isNumber || value != (instrument.*setting.value)())
            (instrument.*setting.setValue)(value);
    }
}

void DetailGrid::AddDataRow(int row, const QString& caption, int value, const QStringList& choices)
{
    // The code serves as index into the choices: 1 in an Off/On row shows "On". For a code outside
    // the list, value() yields an empty text instead of failing.
    mTable->SetGridRow(row, CaptionColumn, false,
                       {caption, choices.isEmpty() ? QString::number(value) : choices.value(value)});
}

CellEditor DetailGrid::editorOf(int row)
{
    // Judges single characters as they are typed, while take judges the finished text. Both
    // capture row by value, because they are called after this method has returned.
    const auto allows = [row](int code) { return CheckNumberRow(row, QChar(code)); };
    const auto take = [this, row](const QString& text) {
        // A refused entry changes neither the table nor the set of edited rows.
        if (!isDetailEntry(row, text))
            return false;
        mTable->at(row, ValueColumn).text = text;
        mEditedRows += row;
        return true;
    };
    return {.choices = choicesOf(row), .input = {.allows = allows, .capitalize = true}, .take = take};
}

} // namespace kt410
