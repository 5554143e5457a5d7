/*
 * Makes one button for each row of a table and turns a click on it into the signal `chosen` with
 * the item's number. The rows must stand in the order of MainMenu::Item, because the constructor
 * and resizeEvent both use the item as the index.
 */
#include "shell/main_menu.h"

#include "controls/twips.h"
#include "foundation/texts.h"

namespace kt410 {
namespace {

enum class Shown { Always, Never, InDebugMode };

struct MenuEntry {
    std::optional<Text> caption;
    Shown shown;
    int place; ///< from the top; a hidden button shares its neighbour's
};

constexpr std::array<MenuEntry, MainMenu::ItemCount> kEntries = {{
    {Text::MenuDownload, Shown::Always, 0},
    {Text::MenuInstrumentInfo, Shown::Never, 0},
    {Text::MenuData, Shown::Always, 1},
    // No control reaches the Last Calibration page: its button never shows. Tests open it with cmdInst_Click.
    {Text::MenuLastCalibration, Shown::Never, 1},
    {Text::MenuSet, Shown::Always, 2},
    {Text::MenuExit, Shown::Always, 3},
    {std::nullopt, Shown::InDebugMode, 4},
}};

} // namespace

MainMenu::MainMenu(bool debugMode, QWidget* parent) : QWidget(parent)
{
    for (int item = 0; item < ItemCount; ++item) {
        const MenuEntry& entry = kEntries[item];
        cmdInst[item] = new Button(this, entry.caption ? GetResString(*entry.caption) : "Time");
        cmdInst[item]->setObjectName(QString("cmdInst%1").arg(item));
        // Visibility is settled here once; a button that is hidden still exists, so it can be
        // enabled and placed like the others.
        cmdInst[item]->setVisible(entry.shown == Shown::Always || (entry.shown == Shown::InDebugMode && debugMode));
        connect(cmdInst[item], &Button::clicked, this, [this, item] { emit chosen(Item(item)); });
    }
}

void MainMenu::resizeEvent(QResizeEvent*)
{
    // The divisor counts the hidden buttons too. In a menu 7840 twips high each button gets 7000 /
    // 7 = 1000, and the one at place 2 starts at 180 + 2 * 1120 = 2420.
    const double height = (Height(this) - 840) / int(ItemCount);
    for (int item = 0; item < ItemCount; ++item)
        Move(cmdInst[item], 0, 180 + kEntries[item].place * (height + 120), Width(this), height);
}

} // namespace kt410
