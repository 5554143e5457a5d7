#include "settings_editor/option_grid.h"

#include "controls/twips.h"
#include "foundation/texts.h"
#include "settings_editor/cell_marks.h"
#include "settings_editor/column_widths.h"
#include "settings_editor/gas_dialog.h"
#include "settings_editor/option_rules.h"

namespace kt410 {
namespace {

enum TitleRow { GroupRow, HeaderRow, FirstChannelRow };

} // namespace

struct OptionGrid::AlarmColumn {
    Column column;
    SettingKind kind;
    Text title;
    float (clsInstrument::*value)(int) const;
    void (clsInstrument::*setValue)(int, float);
    bool isCode; ///< rather than a concentration
};

const OptionGrid::AlarmColumn* OptionGrid::alarmColumn(Column column)
{
    using I = clsInstrument;
    static constexpr AlarmColumn kColumns[] = {
        {Column::Normal, SettingKind::Normal, Text::Normal, &I::Warning, &I::setWarning, true},
        {Column::Differential, SettingKind::Differential, Text::Differential, &I::Alarm, &I::setAlarm, true},
        {Column::Stel, SettingKind::Stel, Text::OptionStel, &I::Stel, &I::setStel, false},
        {Column::Twa, SettingKind::Twa, Text::OptionTwa, &I::Twa, &I::setTwa, false},
    };
    const auto* found = std::ranges::find(kColumns, column, &AlarmColumn::column);
    return found == std::end(kColumns) ? nullptr : found;
}

OptionGrid::OptionGrid(AppContext context, InstrumentSession& session, QWidget* parent)
    : Grid(parent), mContext(context), mSession(session), mInstrument(session.instrument())
{
    setEditing([this](int row, int col) { return vfgOption_BeforeEdit(row, col); });
    // Queued, so that the click is over before a dialog opens and the grid is filled anew.
    connect(this, &Grid::cellToggled, this, &OptionGrid::vfgOption_AfterEdit, Qt::QueuedConnection);
}

void OptionGrid::fill(bool instrumentRead)
{
    using enum Column;
    mInstrumentRead = instrumentRead;
    mPositions.assign(kGasChannels, kNoPosition);
    mColumns = {Gas, Enable, Normal, Differential, Stel, Twa, AutoCal, Channel};
    if (!hasServiceLayout())
        mColumns.removeOne(Enable);

    mTable = std::make_shared<CellTable>(FirstChannelRow + kGasChannels, mColumns.size(), FirstChannelRow);
    mTable->setMergeRow(GroupRow);
    for (int col = 0; col < mColumns.size(); ++col) {
        const Column column = mColumns[col];
        if (alarmColumn(column))
            mTable->at(GroupRow, col).text = GetResString(Text::WarningAndAlarmPoint);
        mTable->at(HeaderRow, col).text = title(column);
        for (int channel = 0; channel < kGasChannels; ++channel)
            cellAt(column, channel) = cellOf(column, channel);

        const bool unused = column == Stel || column == Twa || column == Channel ||
                            (column == Differential && !hasDifferential(mInstrument));
        mTable->setColHidden(col, unused && !hasServiceLayout());
        if (column != Gas)
            mTable->setColAlignment(col, Qt::AlignHCenter);
    }
    setTable(mTable);
    fitColumns();
}

void OptionGrid::showAutoCal(int channel)
{
    cellAt(Column::AutoCal, channel) = cellOf(Column::AutoCal, channel);
    Refresh();
}

void OptionGrid::resizeEvent(QResizeEvent* event)
{
    Grid::resizeEvent(event);
    fitColumns();
}

bool OptionGrid::hasServiceLayout() const
{
    return mContext.run.gServiceMode || mContext.run.gOptionServiceLayout;
}

QString OptionGrid::title(Column column) const
{
    switch (column) {
    case Column::Gas: return GetResString(Text::OptionGas);
    case Column::Enable: return GetResString(Text::OptionEnable);
    case Column::Channel: return "Ch";
    case Column::AutoCal:
        return GetResString(Text::OptionAutoCal) + u' ' +
               trimBlanks(mInstrument.LS_Name(mInstrument.sensorUnit(), mInstrument.LSindex)) +
               (mInstrument.UnitType >= 2 ? "(ppm)" : "");
    default: return GetResString(alarmColumn(column)->title);
    }
}

Cell OptionGrid::cellOf(Column column, int channel) const
{
    const int decimals = mInstrument.GasPoint(channel);
    const bool enabled = mInstrument.GasEnabled(channel);
    Cell cell;
    if (column == Column::Gas) {
        cell.text = mInstrumentRead ? mInstrument.GasName(channel)
                                    : GasTitleText(mContext.settings.gDefaultInstrument, channel);
    } else if (column == Column::Enable) {
        cell.checked = enabled;
        cell.disabled = enabled && mContext.settings.gGasLocked[channel];
    } else if (!mInstrumentRead) {
        cell.text = kNoValueText;
    } else if (const AlarmColumn* alarm = alarmColumn(column)) {
        cell.text = GasValueToString((mInstrument.*alarm->value)(channel), alarm->isCode ? 0 : decimals);
    } else if (column == Column::AutoCal) {
        cell.text = GasValueToString(mInstrument.AutoCalib(channel), mInstrument.AutoCalPoint(channel));
    } else if (mPositions[channel] != kNoPosition) {
        cell.text = QString::number(mPositions[channel]);
    }

    if (hasServiceLayout() && alarmColumn(column))
        cell.disabled =
            !alarmColumn(column)->isCode || (column == Column::Differential && !hasDifferential(mInstrument));
    return cell;
}

Cell& OptionGrid::cellAt(Column column, int channel)
{
    return mTable->at(FirstChannelRow + channel, int(mColumns.indexOf(column)));
}

void OptionGrid::fitColumns()
{
    std::vector<int> shown;
    for (int col = 0; col < table().Cols(); ++col) {
        if (!table().ColHidden(col))
            shown.push_back(col);
    }
    const double room = Width(this) - 100;
    for (int col = 0; col < table().Cols(); ++col)
        setColWidth(col, room / double(shown.size()));
    // The service layout's eight columns do not all fit their titles in an equal share.
    shareWidth(this, shown, room);
}

std::optional<CellEditor> OptionGrid::vfgOption_BeforeEdit(int row, int col)
{
    const Column column = mColumns[col];
    if (!mInstrumentRead || column == Column::Gas)
        return std::nullopt;
    const int channel = row - FirstChannelRow;
    return CellEditor{.take = [=, this](QString& text) { return vfgOption_ValidateEdit(column, channel, text); }};
}

bool OptionGrid::vfgOption_ValidateEdit(Column column, int channel, QString& text)
{
    const bool stored = storeEntry(column, channel, text);
    if (trimBlanks(text).isEmpty())
        text = kNoValueText;
    CheckOptionGrid();
    return stored;
}

bool OptionGrid::storeEntry(Column column, int channel, const QString& text)
{
    if (const AlarmColumn* alarm = alarmColumn(column)) {
        const auto value = settingEntry(mInstrument, channel, alarm->kind, text);
        if (!value)
            return false;
        mSession.editInstrument([&](clsInstrument& instrument) { (instrument.*alarm->setValue)(channel, *value); });
        cellAt(column, channel) = cellOf(column, channel);
    } else if (column == Column::AutoCal) {
        const auto value = autoCalEntry(mInstrument, channel, text);
        if (!value)
            return false;
        mSession.editInstrument([&](clsInstrument& instrument) { instrument.setAutoCalib(channel, *value); });
        cellAt(column, channel).text =
            GasValueToString(*value, mInstrument.LS_Point(mInstrument.sensorUnit(), mInstrument.LSindex));
    } else {
        if (!moveChannel(mPositions, channel, text))
            return false;
        for (int other = 0; other < kGasChannels; ++other)
            cellAt(column, other) = cellOf(column, other);
    }
    return true;
}

void OptionGrid::CheckOptionGrid()
{
    for (int channel = 0; channel < kGasChannels; ++channel) {
        const auto mark = [&](Column column, bool good) {
            cellAt(column, channel).back = good ? QColor() : kBadValueColor;
        };
        for (const Column column : {Column::Normal, Column::Differential}) {
            const AlarmColumn& alarm = *alarmColumn(column);
            const float value = (mInstrument.*alarm.value)(channel);
            const bool isNumber = classOfGasValue(value) == GasValueClass::Reading;
            mark(column, CheckDummy(channel) && (!isNumber || CheckSettingValue(mInstrument, value, alarm.kind)));
        }
        mark(Column::AutoCal, CheckAutoCalRange(mInstrument, channel, mInstrument.AutoCalib(channel)));
    }
}

void OptionGrid::vfgOption_AfterEdit(int row, int, bool ticked)
{
    if (!mContext.run.gServiceMode)
        return;

    const int channel = row - FirstChannelRow;
    if (mContext.settings.gGasLocked[channel]) {
        mContext.dialogs.message(this, GetResString(Text::SensorLocked), GetResString(Text::SensorLockedTitle),
                                 MessageIcon::Information);
    } else if (ticked) {
        frmGasSel dialog(mContext.settings, channel, this);
        dialog.exec();
        if (dialog.Flags())
            SetChangeGas(channel, dialog.SelNum());
    } else if (mContext.dialogs.askYesNo(this, GetResString(Text::ConfirmSensorDisable),
                                         GetResString(Text::SensorDisableTitle))) {
        disableSensor(channel);
    }
    emit sensorSwitched();
}

void OptionGrid::SetChangeGas(int channel, int gasNumber)
{
    mSession.editInstrument([&](clsInstrument& instrument) {
        instrument.setGas(channel, mContext.settings.gGasTable.at(gasNumber));
        instrument.setGasEnabled(channel, true);
    });
}

void OptionGrid::disableSensor(int channel)
{
    GasTableEntry gas = mInstrument.gas(channel);
    gas.Enabled = false;
    gas.Warning = gas.Alarm = gas.STEL = gas.TWA = gas.AutoCal = GasValueCode::NoData;
    mSession.editInstrument([&](clsInstrument& instrument) { instrument.setGas(channel, gas); });
}

} // namespace kt410
