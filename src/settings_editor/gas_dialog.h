#pragma once

#include "foundation/settings.h"

#include <QDialog>

class QRadioButton;

namespace kt410 {

class Button;
class Frame;

/// "Gas Select": offers the gas table's gases for a channel. No control reaches it: only a ticked channel in service
/// mode, which no switch turns on, opens it. Tests do.
class frmGasSel : public QDialog {
public:
    /// The table holds gases for channel 0 only; any other is offered none.
    frmGasSel(const Settings& settings, int GasNo, QWidget* parent = nullptr);

    /// Whether the dialog was left with OK and a gas. OK without one counts as Cancel.
    bool Flags() const { return result() == Accepted; }
    /// The chosen entry of the gas table, or -1.
    int SelNum() const { return mSelNum; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeGasList(const GasTable& gases);

    int mSelNum = -1;
    Frame* fraGasSel;
    std::vector<QRadioButton*> optGasList;
    std::array<Button*, 2> cmdGasSel;
};

} // namespace kt410
