#pragma once

#include "controls/dialogs.h"
#include "controls/widgets.h"

#include <chrono>

namespace kt410 {

/// The splash window.
class frmOpen : public QWidget {
public:
    static constexpr std::chrono::milliseconds kShowingTime{2500};

    explicit frmOpen(Dialogs& dialogs);

    /// Shows the window and returns when the time is over, and so is a pause that the user has asked for. The window
    /// stays on the screen.
    void showFor(std::chrono::milliseconds time = kShowingTime);

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { ShowPause(); }
    void closeEvent(QCloseEvent* event) override;

private:
    Label* addLabel(const char* name, const QString& caption, int pointSize, bool bold = false);
    void ArrangeOpenForm();
    void ShowPause();

    Dialogs& mDialogs;
    Frame* fraOpen;
    Label* imgGasVigil;
    Label* lblTitle;
    Label* lblTM;
    std::array<Label*, 2> lblBorder;
    Label* lblPCs;
    Label* lblVersion;
    Label* lblCompany;
    Label* lblCopyright;
};

} // namespace kt410
