/*
 * Shows one row per gas channel with its "Use" box, span gas and latest reading, and takes edits
 * of the first two. SetCalGrid() builds the table that the other methods then read and change in
 * place, so it has to run before readings are shown. Span gas comes from the program's settings in
 * service mode and from the instrument otherwise; spanGas() and vfgCal_ValidateEdit() must make
 * that choice alike, or an edit would land in one place and be displayed from the other.
 */
#include "settings_editor/calibration_grid.h"

#include "controls/twips.h"
#include "foundation/texts.h"
#include "settings_editor/cell_marks.h"

#include <QHeaderView>

namespace kt410 {
namespace {

enum Column { GasColumn, UseColumn, AutoCalColumn, ReadingColumn };

// Row 0 holds the headings, so channel 0 is in row 1.
constexpr int kFirstChannelRow = 1;

} // namespace

CalibrationGrid::CalibrationGrid(AppContext context, InstrumentSession& session, QWidget* parent)
    : Grid(parent), mContext(context), mSession(session), mInstrument(session.instrument())
{
    horizontalHeader()->setStretchLastSection(true);
    setEditing([this](int row, int col) -> std::optional<CellEditor> {
        const int channel = row - kFirstChannelRow;
        // Refuses the blank row that an unread grid has below its channels: its channel number
        // equals kGasChannels.
        if (channel >= kGasChannels || (col != UseColumn && col != AutoCalColumn))
            return std::nullopt;
        return CellEditor{.take = [=, this](QString& text) { return vfgCal_ValidateEdit(channel, text); }};
    });
    connect(this, &Grid::cellToggled, this, [this](int row, int col, bool checked) {
        // The tick is kept in the table, where selection() finds it; the instrument is not
        // changed.
        mTable->at(row, col).checked = checked;
        Refresh();
    });
}

void CalibrationGrid::SetCalGrid(bool instrumentRead)
{
    const bool service = mContext.run.gServiceMode;
    // Before the instrument has been read its gas names mean nothing yet, so the titles come from
    // the default instrument.
    const clsInstrument& titled = instrumentRead ? mInstrument : mContext.settings.gDefaultInstrument;
    mTable = std::make_shared<CellTable>(
        GetResString(service ? Text::CalGridServiceHeader : Text::CalGridHeader).split(u'|'));
    for (int channel = 0; channel < kGasChannels; ++channel) {
        const int row = mTable->addRow({GasTitleText(titled, channel)});
        const bool enabled = mInstrument.GasEnabled(channel);
        // An unread instrument has no span gas to show, but the factory values of service mode do
        // not depend on it.
        const float value = instrumentRead || service ? spanGas(channel) : float(GasValueCode::NoData);
        // Channels that are switched on start ticked; one that is switched off cannot be ticked.
        mTable->at(row, UseColumn) = {.checked = enabled, .disabled = !instrumentRead || !enabled};
        mTable->at(row, AutoCalColumn) = {.text = GasValueToString(value, mInstrument.AutoCalPoint(channel)),
                                          .back = service ? kFactoryValueColor : QColor(),
                                          .disabled = !instrumentRead};
    }
    if (!instrumentRead)
        mTable->addRow();
    setTable(mTable);
    fitColumns();
}

void CalibrationGrid::SetCalReading(const ChannelValues& readings)
{
    for (int channel = 0; channel < kGasChannels; ++channel) {
        mTable->at(kFirstChannelRow + channel, ReadingColumn).text =
            GasValueToString(readings[channel], mInstrument.GasPoint(channel));
    }
    Refresh();
}

ChannelSet CalibrationGrid::selection() const
{
    ChannelSet selected;
    // A cell without a box counts as not ticked.
    for (int channel = 0; channel < kGasChannels; ++channel)
        selected[channel] = table().cell(kFirstChannelRow + channel, UseColumn).checked.value_or(false);
    return selected;
}

void CalibrationGrid::resizeEvent(QResizeEvent* event)
{
    Grid::resizeEvent(event);
    fitColumns();
}

float CalibrationGrid::spanGas(int channel) const
{
    return mContext.run.gServiceMode ? mContext.settings.gFactoryAutoCal[channel] : mInstrument.AutoCalib(channel);
}

void CalibrationGrid::fitColumns()
{
    // These three take 0.7 of the width; the stretched last section gives the readings the rest.
    setColWidth(GasColumn, Width(this) * 0.3);
    setColWidth(UseColumn, Width(this) * 0.1);
    setColWidth(AutoCalColumn, Width(this) * 0.3);
}

bool CalibrationGrid::vfgCal_ValidateEdit(int channel, QString& text)
{
    const int row = kFirstChannelRow + channel;
    // Empty when the entry is refused; then neither branch below stores anything, and the cell
    // goes back to the value in force.
    const auto value = spanGasEntry(mInstrument, channel, text);
    if (value && mContext.run.gServiceMode) {
        mContext.settings.gFactoryAutoCal[channel] = *value;
    } else if (value) {
        // Goes through the session because mInstrument is read-only here.
        mSession.editInstrument([&](clsInstrument& instrument) { instrument.setAutoCalib(channel, *value); });
        emit autoCalChanged(channel);
    }
    // Read back after storing, so the cell shows the value in its standard format rather than as
    // it was typed.
    text = GasValueToString(spanGas(channel), mInstrument.AutoCalPoint(channel));
    // An entry that means "no gas" is accepted, but it blanks the cell and unticks the channel, so
    // that selection() leaves it out of the next span.
    if (value == GasValueCode::NoData) {
        text.clear();
        mTable->at(row, UseColumn).checked = false;
    }
    mTable->at(row, AutoCalColumn).text = text;
    return value.has_value();
}

} // namespace kt410
