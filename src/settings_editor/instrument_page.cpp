/*
 * Shows one instrument: its identity in labels, and its calibrations and alarm points in two
 * grids. Everything shown goes through display(), fed by DispInstrument with the session's
 * instrument or the default one, or by showLogInstrument with one built from a stored log.
 * display() sets mMode, and the table builders read it to choose columns and placeholders. A
 * change of the session redraws the page unless a log is on view; mShown watches over the log and
 * brings the page back to the session's instrument when the log is dropped.
 */
#include "settings_editor/instrument_page.h"

#include "foundation/log_database.h"
#include "foundation/text_helpers.h"
#include "link/session.h"
#include "presentation/due_dates.h"
#include "records/log_queries.h"
#include "settings_editor/cell_marks.h"
#include "settings_editor/column_widths.h"
#include "settings_editor/named_control.h"

#include <numeric>

namespace kt410 {
namespace {

enum TitleRow { GroupRow, HeaderRow, FirstChannelRow };
enum CalibrationColumn { GasColumn, DateColumn, BeforeColumn, AfterColumn, AutoCalColumn, DueColumn };
// Starts at 1 because GasColumn, 0, is the first column of this table too.
enum AlarmPointColumn { WarningColumn = 1, AlarmColumn, StelColumn, TwaColumn };

/// Of a caption and of its value, in twips, unless the font needs more.
constexpr double kLabelWidth = 2415;

/// A calibration that is older than this is not the one that was just run.
constexpr qint64 kFreshCalibrationSeconds = 2 * 60 * 60;

/// A caption and the value below it, as elements of lblInst.
struct IdentityRow {
    int caption;
    int value;
    Text text;
    bool serviceOnly;
    QString (*valueOf)(const clsInstrument&);
};

// resizeEvent walks through all of lblInst, so each of its elements has to be created through a
// row here. The serial number's value must stay element 3, whose font sets the width of the
// labels.
constexpr IdentityRow kIdentityRows[] = {
    {0, 3, Text::InfoSerialNo, false, [](const clsInstrument& i) { return i.SerialNo(); }},
    {1, 4, Text::InfoStationId, false, [](const clsInstrument& i) { return i.StationID(); }},
    {2, 5, Text::InfoUserId, false, [](const clsInstrument& i) { return i.UserID(); }},
    {6, 7, Text::RomNumber, true, [](const clsInstrument& i) { return QString::asprintf("%05d", i.RomNumber); }},
    {8, 9, Text::RomSum, true, [](const clsInstrument& i) { return i.SUM; }},
};

/// Two title rows, the upper one merged over all columns but the first, and a row for each channel.
CellTable titledTable(Text title, const QList<Text>& headers)
{
    // The column count follows the headers, so a table without a due column is simply given one
    // header less.
    CellTable table(FirstChannelRow + kGasChannels, int(headers.size()), FirstChannelRow);
    table.setMergeRow(GroupRow);
    table.SetGridRow(GroupRow, 1, true, {GetResString(title)});
    for (int col = 0; col < headers.size(); ++col)
        table.at(HeaderRow, col).text = GetResString(headers[col]);
    // Centres everything first; the loop below then sets the gas names to the left, which the
    // other order would undo.
    table.setAlignment(Qt::AlignHCenter);
    for (int channel = 0; channel < kGasChannels; ++channel)
        table.at(FirstChannelRow + channel, GasColumn).alignment = Qt::AlignLeft;
    return table;
}

// The texts come in the order of the values, which must be that of the grid columns they are
// written to. All are formatted with the channel's own number of decimals.
QStringList valueTexts(const clsInstrument& instrument, int channel, std::initializer_list<float> values)
{
    QStringList texts;
    for (const float value : values)
        texts += GasValueToString(value, instrument.GasPoint(channel));
    return texts;
}

// Fills the identity and channel 0 from the log's head row; whatever is not set here keeps the
// value of a fresh instrument. An alarm point that the row lacks becomes NoData instead of a
// number that could pass for a real limit.
clsInstrument instrumentOfLog(const Row& head)
{
    const auto alarmPoint = [&](const char* column) { return head.single(column, GasValueCode::NoData); };
    clsInstrument instrument;
    instrument.setSerialNo(head.text("SerialNo"));
    instrument.setStationID(head.text("StationID"));
    instrument.setUserID(head.text("UserID"));
    instrument.setGas(0, {.Enabled = head.yesNo("Gas1Enable"),
                          .Name = head.text("Gas1Name"),
                          .Unit = head.text("Gas1Unit"),
                          .FullScale = head.single("Gas1Full", -1),
                          .Points = head.smallInteger("Gas1Point"),
                          .Warning = alarmPoint("Gas1Warning"),
                          .Alarm = alarmPoint("Gas1Alarm"),
                          .STEL = alarmPoint("Gas1STEL"),
                          .TWA = alarmPoint("Gas1TWA"),
                          .AutoCal = GasValueCode::NoData});
    return instrument;
}

} // namespace

InstrumentPage::InstrumentPage(AppContext context, InstrumentSession& session, QWidget* parent)
    : Frame(parent), mContext(context), mSession(session),
      // Opened from the menu, the page shows the instrument of the moment, not the log: out of view a log of a file
      // changed since is dropped without a word.
      mShown(
          context.services.database, this,
          [this] {
              // The session's instrument does not come from the database, so a change there
              // concerns the page only while a log is on view.
              if (mMode == Mode::Sample)
                  DispInstrument();
          },
          warningBoxTelling(this, context, GetResString(Text::MenuInstrumentInfo), Text::InstrumentDropped)),
      fraInst(named<Frame>("fraInst", this, GetResString(Text::InfoStatus))),
      fraInstCeneter(named<QWidget>("fraInstCeneter", fraInst)), vfgInst(named<Grid>("vfgInst", this)),
      vfgInstSensor(named<Grid>("vfgInstSensor", this))
{
    Move(fraInstCeneter, 0, 0, kLabelWidth, 3015);
    // Five pairs at a pitch of 600 start at 60, 660, 1260, 1860 and 2460. The last value ends at
    // 2460 + 240 + 285 = 2985, just inside the holder's 3015.
    double top = 60;
    for (const IdentityRow& row : kIdentityRows) {
        lblInst[row.caption] = named<Label>(indexed("lblInst", row.caption), fraInstCeneter, GetResString(row.text));
        lblInst[row.value] = valueLabel(indexed("lblInst", row.value), fraInstCeneter);
        Move(lblInst[row.caption], 0, top, kLabelWidth, 225);
        Move(lblInst[row.value], 0, top + 240, kLabelWidth, 285);
        top += 600;
    }

    // These two are not shown; the calibration history is kept filled all the same.
    auto* vfgBump = named<Grid>("vfgBump", this);
    Move(vfgBump, 3000, 1920, 4935, 855);
    vfgBump->hide();
    vfgInst->hide();

    // A log stays on view while the connection comes and goes; calling DispInstrument is what
    // returns to the session.
    connect(&session, &InstrumentSession::stateChanged, this, [this] {
        if (mMode != Mode::Sample)
            DispInstrument();
    });
    // Comes last, because display() writes to all the labels and both grids.
    DispInstrument();
}

void InstrumentPage::DispInstrument()
{
    // From here on no log is on view, so a later change of the database must not be reported for
    // the old one.
    mShown.clear();
    // Without a read instrument the default one supplies the gas names, while display() leaves the
    // identity and the measured values blank.
    if (mSession.isRead())
        display(mSession.instrument(), Mode::Connected);
    else
        display(mContext.settings.gDefaultInstrument, Mode::NotConnected);
}

bool InstrumentPage::showLogInstrument(const LogRef& log)
{
    // Nothing has been touched yet, so the page goes on showing what it did.
    if (log.Types == LogKind::None) {
        mContext.dialogs.message(this, GetResString(Text::NoInstrumentData), GetResString(Text::NoInstrumentDataTitle),
                                 MessageIcon::Information);
        return false;
    }
    try {
        // The generation ties the request to the database from which the log was chosen. Sequence
        // numbers of another database could name a different log, so a replaced one ends in
        // logRefused(true).
        const auto connection = mContext.services.database.connection(log.generation);
        // A reference into the connection, which therefore has to stay alive until the row has
        // been used.
        Database& database = *connection;
        // The row that is shown is the one that is checked.
        if (const auto head = logHeadRow(database, log.SeqNo, log.ModelName); head && isAsShown(*head, log)) {
            // Shown first and registered with mShown afterwards, so a failure on the way does not
            // leave a log registered that was never displayed.
            display(instrumentOfLog(*head), Mode::Sample);
            mShown.read();
            // The Data page that chose the log has told a change that dropped the one before.
            mShown.toldElsewhere();
            return true;
        }
        // The row is gone or no longer matches what the user chose. The database itself is still
        // the same, hence false in the signal.
        mContext.dialogs.message(this, GetResString(Text::LogNoLongerStored), GetResString(Text::NoInstrumentDataTitle),
                                 MessageIcon::Information);
        emit logRefused(false);
    } catch (const DatabaseReplaced&) {
        emit logRefused(true);
    } catch (const Failure& failure) {
        // A failed read is told to the user but sends no logRefused: it does not show that the log
        // is gone.
        mContext.dialogs.error(this, GetResString(Text::DatabaseReadFailed, failure.message()));
    }
    return false;
}

void InstrumentPage::resizeEvent(QResizeEvent*)
{
    // The serial number, the longest value, is never cut, whatever the font.
    const double labelWidth = std::max(kLabelWidth, widthForCharacters(lblInst[3], kSerialNoLength));
    for (Label* label : lblInst)
        Move(label, 0, Top(label), labelWidth);
    Move(fraInstCeneter, 0, 0, labelWidth);
    // A quarter of the page, but never too narrow for the labels. With labels of 2415, a page of
    // 12000 gives 3000, while one of 8000 gives 2655 instead of 2000.
    Move(fraInst, 120, 240, std::max(Width(this) * 0.25, labelWidth + 240), Height(this) * 0.55);
    centerInParent(fraInstCeneter);
    // Both grids are placed from the edges of fraInst, so it must have its new size first. This
    // one ends 120 short of the page's right edge.
    Move(vfgInst, Right(fraInst) + 120, 360, Width(this) - Right(fraInst) - 240, Height(fraInst) - 120);
    // Takes the height that is left under the frame and ends 240 above the bottom of the page.
    Move(vfgInstSensor, 120, Bottom(fraInst) + 120, Width(this) - 240, Height(this) - Bottom(fraInst) - 360);
    // The columns share the width of the grids, so they are fitted after the grids have been
    // placed.
    fitColumns();
}

void InstrumentPage::display(const clsInstrument& instrument, Mode mode)
{
    // Set before the tables are built: calibrationTable, writeCalibrationRow and alarmTable all
    // read it.
    mMode = mode;
    setTitle(GetResString(mode == Mode::NotConnected ? Text::InfoTitleNotConnected
                          : mode == Mode::Sample     ? Text::InfoTitleSampleData
                                                     : Text::InfoTitleConnected));
    for (const IdentityRow& row : kIdentityRows) {
        // The default instrument is no real one, so its identity is left blank rather than shown.
        lblInst[row.value]->setText(mode == Mode::NotConnected ? QString() : row.valueOf(instrument));
        // Decided anew at each display, so a change of the service mode shows the next time an
        // instrument is displayed.
        for (const int index : {row.caption, row.value})
            lblInst[index]->setVisible(!row.serviceOnly || mContext.run.gServiceMode);
    }
    vfgInst->setTable(calibrationTable(instrument));
    vfgInstSensor->setTable(alarmTable(instrument));
    // The new calibration table may have five columns where the old one had six, so the widths
    // have to be shared out again.
    fitColumns();
}

CellTable InstrumentPage::calibrationTable(const clsInstrument& instrument) const
{
    QList<Text> headers = {Text::CalGas, Text::CalDate, Text::CalBefore, Text::CalAfter, Text::CalAutoValue};
    // How many days are left makes no sense for an old log, so its table ends at AutoCalColumn. In
    // that mode nothing may write to DueColumn.
    if (mMode != Mode::Sample)
        headers += Text::CalDueDays;
    CellTable table = titledTable(Text::InfoCalibrationHistory, headers);

    for (int channel = 0; channel < kGasChannels; ++channel) {
        const int row = FirstChannelRow + channel;
        table.at(row, GasColumn).text = GasTitleText(instrument, channel);
        table.at(row, DateColumn).alignment = Qt::AlignLeft;
        // Without an instrument the date stays blank and the three values get the placeholder. A
        // channel that is switched off gets it from the date column on. A log's channels are
        // written out even if they are disabled.
        if (mMode == Mode::NotConnected)
            table.SetGridRow(row, BeforeColumn, false, {kNoValueText, kNoValueText, kNoValueText});
        else if (mMode == Mode::Connected && !instrument.GasEnabled(channel))
            table.SetGridRow(row, DateColumn, true, {kNoValueText});
        else
            writeCalibrationRow(table, instrument, channel);
    }
    return table;
}

void InstrumentPage::writeCalibrationRow(CellTable& table, const clsInstrument& instrument, int channel) const
{
    const int row = FirstChannelRow + channel;
    const DateTime date = instrument.CalibDate(channel);
    table.at(row, DateColumn).text = GetDateText(date);
    table.SetGridRow(
        row, BeforeColumn, false,
        valueTexts(instrument, channel, {instrument.CalibBefore(channel), instrument.CalibAfter(channel)}));
    // A stored log does not tell the step of the instrument's sensor.
    const int autoCalPoint = mMode == Mode::Sample ? instrument.GasPoint(channel) : instrument.AutoCalPoint(channel);
    table.at(row, AutoCalColumn).text = GasValueToString(instrument.AutoCalib(channel), autoCalPoint);
    // Has to leave before anything below touches DueColumn, which the table of a log does not
    // have.
    if (mMode == Mode::Sample)
        return;

    // Without a limit in the settings, the rules are given 0 days.
    const DueRules rules{.now = mContext.services.clock.now(), .limitDays = mContext.settings.gLimitDays.value_or(0)};
    // A date ahead of the PC's clock does not count as fresh. At 7199 seconds a calibration still
    // does, at 7200 no longer.
    const bool fresh = date <= rules.now && date.secsTo(rules.now) < kFreshCalibrationSeconds;
    // For a channel set in mSpanSelect, a date that is not fresh means that the calibration left
    // no new record. FAIL replaces the value written above, so this must come after it.
    if (mSpanSelect[channel] && !fresh) {
        table.at(row, AfterColumn).text = "FAIL";
        for (int col = DateColumn; col <= DueColumn; ++col)
            table.at(row, col).back = kBadValueColor;
    }
    // Without a date there is nothing to count from. The FAIL mark is set before this return, so a
    // channel that was never calibrated can show it too.
    if (GetDateText(date).isEmpty())
        return;

    const qint64 days = rules.daysLeft(date, instrument.CalLimit());
    const CalDueState state = rules.CheckCalDue(date, instrument.CalLimit());
    // The assignment replaces the whole cell, so the colour of the due state takes the place of
    // the FAIL colour there. A calibration not yet due shows the bare number of days; the other
    // states get their text from dueText.
    table.at(row, DueColumn) = {.text = state == CalDueState::NotDue ? QString::number(days) : dueText(state, days),
                                .back = dueStateColor(state)};
}

CellTable InstrumentPage::alarmTable(const clsInstrument& instrument) const
{
    CellTable table = titledTable(Text::WarningAndAlarmPoint,
                                  {Text::AlarmPointGas, Text::Warning, Text::Alarm, Text::Stel, Text::Twa});
    // The two columns are hidden but still filled, so the column numbers and the four values of a
    // row stay in step.
    table.setColHidden(StelColumn);
    table.setColHidden(TwaColumn);
    if (mMode == Mode::NotConnected)
        table.setColAlignment(GasColumn, Qt::AlignLeft);

    for (int channel = 0; channel < kGasChannels; ++channel) {
        const int row = FirstChannelRow + channel;
        const QStringList points = valueTexts(instrument, channel,
                                              {instrument.Warning(channel), instrument.Alarm(channel),
                                               instrument.Stel(channel), instrument.Twa(channel)});
        table.at(row, GasColumn).text = GasTitleText(instrument, channel);
        // The default instrument's alarm points are not passed off as those of a real one; the
        // placeholder stands in for them.
        table.SetGridRow(row, WarningColumn, true, mMode == Mode::NotConnected ? QStringList(kNoValueText) : points);
    }
    return table;
}

void InstrumentPage::fitColumns()
{
    // The last column takes the rest; a date or a title in Japanese may need more than its part.
    std::vector<double> shares = {0.19, 0.25, 0.12, 0.12, 0.12};
    std::vector<int> cols;
    const int count = vfgInst->table().Cols();
    // Six columns keep all five shares, 0.80 together, and the last gets 0.20. The five columns of
    // a log keep four shares, 0.68 together, and the last gets 0.32.
    shares.resize(count - 1);
    shares.push_back(1 - std::accumulate(shares.begin(), shares.end(), 0.0));
    for (int col = 0; col < count; ++col)
        cols.push_back(col);
    // The viewport is measured, not the grid, because the frame and a scroll bar take no part in
    // the sharing.
    shareWidth(vfgInst, cols, shares, toTwips(vfgInst->viewport()->width()));
    // Three columns are visible, the gas, the warning and the alarm: a grid of 12100 gives each of
    // them 4000.
    for (int col = GasColumn; col < StelColumn; ++col)
        vfgInstSensor->setColWidth(col, (Width(vfgInstSensor) - 100) / 3);
}

} // namespace kt410
