/*
 * Shows the enabled entries of a gas table as radio buttons and remembers the entry whose button
 * was clicked last. The constructor builds the buttons, OK or Cancel ends the dialog, and
 * resizeEvent lays everything out from the current size.
 */
#include "settings_editor/gas_dialog.h"

#include "controls/twips.h"
#include "settings_editor/named_control.h"

#include <QRadioButton>

namespace kt410 {
namespace {

constexpr int kOfferedEntries = 8;
constexpr int kMostInOneRow = 4;
constexpr double kButtonHeight = 435;
constexpr double kOptionHeight = 315;

} // namespace

frmGasSel::frmGasSel(const Settings& settings, int GasNo, QWidget* parent)
    : QDialog(parent),
      fraGasSel(named<Frame>("fraGasSel", this, "Select List")), cmdGasSel{named<Button>("cmdGasSel0", this, "OK"),
                                                                           named<Button>("cmdGasSel1", this, "Cancel")}
{
    setWindowTitle("Gas Select");
    CopyFont(this, settings.gFont);
    MakeGasList(GasNo == 0 ? settings.gGasTable : GasTable());
    setMinimumSize(toPixels(3000), toPixels(2500));
    resize(toPixels(6690), minimumHeight());

    connect(cmdGasSel[0], &Button::clicked, this, [this] { done(mSelNum < 0 ? Rejected : Accepted); });
    // Cancel leaves mSelNum as it is, so Flags() has to be asked before SelNum() is used.
    connect(cmdGasSel[1], &Button::clicked, this, &QDialog::reject);
}

void frmGasSel::MakeGasList(const GasTable& gases)
{
    for (int entry = 0; entry < kOfferedEntries; ++entry) {
        const GasTableEntry& gas = gases[entry];
        if (!gas.Enabled)
            continue;
        // Qt takes a single & in a caption as the mark of a shortcut key; doubled, it shows as
        // itself.
        const QString caption = GasRangeText(gas.Name, gas.Unit, gas.FullScale, gas.Points).replace(u'&', "&&");
        optGasList.push_back(named<QRadioButton>(indexed("optGasList", entry), caption, fraGasSel));
        // Keeps the place in the gas table, not in optGasList: with entry 0 disabled and entry 1
        // enabled, the first button stands for 1.
        connect(optGasList.back(), &QRadioButton::clicked, this, [this, entry] { mSelNum = entry; });
    }
}

void frmGasSel::resizeEvent(QResizeEvent*)
{
    Move(fraGasSel, 0, 0, Width(this), Height(this) - kButtonHeight - 180);

    // At a width of 6690 each button gets 3210; the second starts at 3390 and ends 90 short of the
    // edge.
    const double buttonWidth = (Width(this) - 90) / cmdGasSel.size() - 90;
    for (size_t i = 0; i < cmdGasSel.size(); ++i)
        Move(cmdGasSel[i], (buttonWidth + 90) * i + 90, Height(fraGasSel) + 90, buttonWidth, kButtonHeight);

    const int count = int(optGasList.size());
    // Five buttons make a row of 3 and a row of 2. Without any, perRow is 0, but then the loop
    // that divides by it does not run.
    const int perRow = count <= kMostInOneRow ? count : (count + 1) / 2;
    const double pitch = Width(fraGasSel) / (perRow + 0.1);
    for (int i = 0; i < count; ++i)
        Move(optGasList[i], pitch * (i % perRow) + 60, Height(fraGasSel) / 3 * (i / perRow) + 240, pitch,
             kOptionHeight);
}

} // namespace kt410
