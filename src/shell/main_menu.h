#pragma once

#include "controls/widgets.h"

namespace kt410 {

/// The column of buttons at the right edge of the main window.
class MainMenu : public QWidget {
    Q_OBJECT

public:
    enum Item { Download, InstrumentInfo, Data, LastCalibration, Set, Exit, Timeline, ItemCount };

    MainMenu(bool debugMode, QWidget* parent);

    void setItemEnabled(Item item, bool enabled) { cmdInst[item]->setEnabled(enabled); }

signals:
    void chosen(kt410::MainMenu::Item item);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::array<Button*, ItemCount> cmdInst;
};

} // namespace kt410
