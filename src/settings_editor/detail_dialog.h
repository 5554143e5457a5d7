#pragma once

#include "controls/context.h"

#include <QDialog>

namespace kt410 {

class DetailGrid;
class IdListEditor;

/// "Detail Settings": the station and user ID lists of an instrument. OK stores what was edited or imported into the
/// instrument, where it waits for the next Update; nothing is sent from here.
class frmFsDialog : public QDialog {
public:
    frmFsDialog(AppContext context, clsInstrument& instrument, QWidget* parent = nullptr);

private:
    void cmdOK_Click();

    clsInstrument& mInstrument;
    QString mLastFile;
    IdListEditor* mStations;
    IdListEditor* mUsers;
    DetailGrid* vfgDatas;
};

/// Copies into `dest` the items that the dialog edits and that are flagged in `src`, each through its setter.
void CopyInstrument(clsInstrument& dest, const clsInstrument& src);

} // namespace kt410
