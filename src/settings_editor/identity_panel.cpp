/*
 * Shows the identity of the session's instrument and lets the user edit it, next to two running
 * clocks. fill() copies the instrument into the controls; edits go the other way through store(),
 * which bindBox and makeIdList connect to the controls. A timer that runs while the panel is
 * visible keeps the clocks going.
 */
#include "settings_editor/identity_panel.h"

#include "controls/input_rule.h"
#include "controls/twips.h"
#include "foundation/dates.h"
#include "link/session.h"
#include "settings_editor/detail_rules.h"
#include "settings_editor/named_control.h"

#include <QComboBox>
#include <QLineEdit>

namespace kt410 {
namespace {

constexpr std::chrono::milliseconds kClockTick(100);
/// 300 seconds, in both hidden lists.
constexpr int kDefaultIntervalEntry = 5;

/// Selects the last entry that equals the ID, or none: an ID need not be in the instrument's list.
void fillIdList(QComboBox* list, const clsInstrument& instrument, QString (clsInstrument::*entry)(int) const,
                const QString& id)
{
    QStringList entries;
    int match = -1;
    for (int i = 0; i < kIdListSize; ++i) {
        entries += (instrument.*entry)(i);
        // The blanks around the list's entry are ignored: "LAB1  " matches the ID "LAB1".
        if (trimBlanks(entries.last()) == id)
            match = i;
    }
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(match);
}

} // namespace

// Members are built in the order of their declaration. fraOptionCenter1 comes before the controls
// because makeIdList and the others use it as their parent.
IdentityPanel::IdentityPanel(InstrumentSession& session, QWidget* parent)
    : Frame(parent, GetResString(Text::SetStatus)), mSession(session),
      fraOptionCenter1(named<QWidget>("fraOptionCenter1", this)),
      txtSerialNo(named<QLineEdit>("txtOption0", fraOptionCenter1)),
      cmbStation(makeIdList("cmbStation", "txtOption1", &clsInstrument::setStationID)),
      cmbUser(makeIdList("cmbUser", "txtOption2", &clsInstrument::setUserID)),
      lblPcClock(valueLabel("lblOption5", fraOptionCenter1)),
      lblInstrumentClock(valueLabel("lblOption6", fraOptionCenter1)),
      cmbInterval(named<QComboBox>("cmbInterval", fraOptionCenter1)),
      cmbIntermittence(named<QComboBox>("cmbIntermittence", fraOptionCenter1))
{
    bindBox(txtSerialNo, kSerialNoLength, &clsInstrument::setSerialNo);
    // Filled in the order of kTrendIntervals, so an entry's index is also the code that SecToIndex
    // gives.
    for (const int seconds : kTrendIntervals)
        cmbInterval->addItem(QString::number(seconds));
    cmbIntermittence->addItems({"30", "60", "120", "180", "240", "300"});

    Move(fraOptionCenter1, 0, 0, 5895, 2940);
    addRow(0, 0, GetResString(Text::SetSerialNo), txtSerialNo);
    addRow(1, 1, GetResString(Text::SetStationId), cmbStation);
    addRow(2, 2, GetResString(Text::SetUserId), cmbUser);
    addRow(3, 3, GetResString(Text::PcDateTime), lblPcClock);
    addRow(4, 4, GetResString(Text::InstrumentDateTime), lblInstrumentClock);
    // The label numbers skip 5 and 6, which the two clock values already use in their names.
    addRow(5, 7, GetResString(Text::IntervalTrendTime), cmbInterval, false);
    addRow(6, 8, GetResString(Text::IntermittenceTime), cmbIntermittence, false);

    connect(&tmrInter, &QTimer::timeout, this, &IdentityPanel::tmrInter_Timer);
}

void IdentityPanel::fill()
{
    const clsInstrument& instrument = mSession.instrument();
    const bool read = mSession.isRead();
    fillIdList(cmbStation, instrument, &clsInstrument::StationList, instrument.StationID());
    fillIdList(cmbUser, instrument, &clsInstrument::UserList, instrument.UserID());
    txtSerialNo->setText(read ? instrument.SerialNo() : QString());
    // Has to follow fillIdList: selecting an entry, or none, also replaces the text in the box.
    // Set afterwards, an ID that is missing from the list is still shown.
    cmbStation->setEditText(read ? instrument.StationID() : QString());
    cmbUser->setEditText(read ? instrument.UserID() : QString());
    if (!read) {
        cmbInterval->setCurrentIndex(kDefaultIntervalEntry);
        cmbIntermittence->setCurrentIndex(kDefaultIntervalEntry);
    }
    // Brings the clocks up to date at once instead of at the next tick.
    tmrInter_Timer();
}

void IdentityPanel::resizeEvent(QResizeEvent*)
{
    centerInParent(fraOptionCenter1);
}

void IdentityPanel::showEvent(QShowEvent*)
{
    // The timer stands still while the panel is hidden, so the clocks may be old when it appears
    // again.
    tmrInter_Timer();
    tmrInter.start(kClockTick);
}

void IdentityPanel::hideEvent(QHideEvent*)
{
    tmrInter.stop();
}

void IdentityPanel::addRow(int row, int labelIndex, const QString& caption, QWidget* control, bool visible)
{
    auto* label = named<Label>(indexed("lblOption", labelIndex), fraOptionCenter1, caption);
    Move(label, 0, 420 * row, 2640, 360);
    Move(control, 2700, 420 * row, 3195, 360);
    label->setVisible(visible);
    control->setVisible(visible);
}

void IdentityPanel::bindBox(QLineEdit* box, int maxLength, IdSetter setId)
{
    restrictInput(box, {.allows = IsIdKeyAscii, .maxLength = maxLength, .capitalize = true});
    // textEdited comes from the user's typing and not from setText, so fill() does not write the
    // shown values back. Each keystroke is stored; nothing waits for Enter or for the box to lose
    // focus.
    connect(box, &QLineEdit::textEdited, this, [this, setId](const QString& id) { store(setId, id); });
}

QComboBox* IdentityPanel::makeIdList(const QString& name, const QString& boxName, IdSetter setId)
{
    auto* list = named<QComboBox>(name, fraOptionCenter1);
    // Must come first, because a combo box has no line edit until it is editable.
    list->setEditable(true);
    // Otherwise Enter would add the typed ID to the drop-down list, which is to show the
    // instrument's own entries.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer would extend a typed beginning to a whole list entry.
    list->setCompleter(nullptr);
    list->lineEdit()->setObjectName(boxName);
    bindBox(list->lineEdit(), kIdLength, setId);
    // Choosing from the list does not count as typing and sends no textEdited, so it needs its own
    // connection.
    connect(list, &QComboBox::textActivated, this, [this, setId](const QString& id) { store(setId, id); });
    return list;
}

void IdentityPanel::store(IdSetter setId, const QString& id)
{
    // Without a read instrument the text stays in the box and is stored nowhere; the next fill()
    // replaces it.
    if (mSession.isRead())
        mSession.editInstrument([&](clsInstrument& instrument) { (instrument.*setId)(id); });
}

void IdentityPanel::tmrInter_Timer()
{
    const DateTime now = mSession.link().clock().now();
    // The offset is in days, and a positive one means that the instrument's clock is behind the
    // PC's: 0.25 shows a time six hours earlier. Rounding keeps a fraction that falls just short
    // of a whole second from losing that second.
    const qint64 behind = std::llround(mSession.instrument().SysDateOffset * DateTime::kSecondsPerDay);
    lblPcClock->setText(generalDate(now));
    // The instrument's time is worked out from the PC clock, not asked for at each tick, and is
    // left blank without a connection.
    lblInstrumentClock->setText(mSession.isConnected() ? generalDate(now.addSecs(-behind)) : QString());
}

} // namespace kt410
