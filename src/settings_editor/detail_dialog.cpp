/*
 * Edits the station and user ID lists of an instrument together with a grid of settings, and
 * carries such edits from one instrument object to another. The constructor fills the three
 * editors from the instrument; nothing flows back until OK, when cmdOK_Click() checks them and
 * then stores them. CopyInstrument() works apart from the dialog, guided by the change flags of
 * its source.
 */
#include "settings_editor/detail_dialog.h"

#include "controls/twips.h"
#include "settings_editor/detail_grid.h"
#include "settings_editor/id_list_editor.h"
#include "settings_editor/named_control.h"

namespace kt410 {

// Both editors are given the same mLastFile. It is declared ahead of them in the class, so it is
// already constructed at this point; keep that order.
frmFsDialog::frmFsDialog(AppContext context, clsInstrument& instrument, QWidget* parent)
    : QDialog(parent), mInstrument(instrument), mStations(new IdListEditor(context, kStationList, mLastFile, this)),
      mUsers(new IdListEditor(context, kUserList, mLastFile, this)), vfgDatas(named<DetailGrid>("vfgDatas", this))
{
    setWindowTitle(GetResString(Text::DetailSettingsTitle));
    setFixedSize(toPixels(10005), toPixels(7110));
    CopyFont(this, context.settings.gFont);

    auto* lblSpaceCount = named<Label>("lblSpaceCount", this, "(Left space 0)");
    auto* cmdOK = named<Button>("cmdOK", this, GetResString(Text::Ok));
    auto* cmdCancel = named<Button>("cmdCancel", this, GetResString(Text::Cancel));
    Move(mStations, 480, 480);
    Move(mUsers, 5160, 480);
    Move(lblSpaceCount, 4800, 6480, 1575, 255);
    Move(cmdOK, 6360, 6360, 1572, 492);
    Move(cmdCancel, 8160, 6360, 1572, 492);
    Move(vfgDatas, 120, 3360, 2295, 2955);
    // Hidden, but still filled below and read back on OK.
    vfgDatas->hide();

    mStations->SetListGrid(instrument);
    mUsers->SetListGrid(instrument);
    vfgDatas->SetDatasGrid(instrument);

    connect(mStations, &IdListEditor::leftSpaceChanged, lblSpaceCount, &Label::setText);
    connect(cmdOK, &Button::clicked, this, &frmFsDialog::cmdOK_Click);
    connect(cmdCancel, &Button::clicked, this, &QDialog::reject);
}

void frmFsDialog::cmdOK_Click()
{
    // All checks come before the first write, so a refused entry or list leaves the instrument
    // untouched and the dialog open. They stop at the first failure: the users are not checked
    // while the stations are wrong.
    if (!vfgDatas->commitEdit() || !mStations->CheckList() || !mUsers->CheckList())
        return;
    vfgDatas->GetDatasGrid(mInstrument);
    mStations->storeInto(mInstrument);
    mUsers->storeInto(mInstrument);
    accept();
}

void CopyInstrument(clsInstrument& dest, const clsInstrument& src)
{
    for (int i = 0; i < kIdListSize; ++i) {
        // Flags are kept per list position, so an entry that was not changed in the source does
        // not overwrite the one in the destination.
        if (src.Change_StationList[i])
            dest.setStationList(i, src.StationList(i));
        if (src.Change_UserList[i])
            dest.setUserList(i, src.UserList(i));
    }
    using I = clsInstrument;
    // Ties each flag to its getter and setter through member pointers, so a further setting needs
    // one more line here and no new branch. A line that mixed two settings would still compile,
    // because the types are the same.
    static constexpr struct {
        bool InstrumentChanges::*changed;
        int (I::*value)() const;
        void (I::*setValue)(int);
    } kSettings[] = {
        {&I::Change_CalLimit, &I::CalLimit, &I::setCalLimit},
        {&I::Change_DispCalLimit, &I::DispCalLimit, &I::setDispCalLimit},
        {&I::Change_CalCheck, &I::CalCheck, &I::setCalCheck},
        {&I::Change_AutoZero, &I::AutoZero, &I::setAutoZero},
        {&I::Change_FlowLevel, &I::FlowLevel, &I::setFlowLevel},
    };
    for (const auto& setting : kSettings) {
        if (src.*setting.changed)
            (dest.*setting.setValue)((src.*setting.value)());
    }
}

} // namespace kt410
