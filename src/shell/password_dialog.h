#pragma once

#include "controls/context.h"
#include "controls/widgets.h"

#include <QDialog>
#include <QLineEdit>

namespace kt410 {

/// Asks for the deletion password, and lets the user change it. It is accepted only when the password was given.
class frmPassword : public QDialog {
public:
    frmPassword(AppContext context, QWidget* parent);

private:
    enum Command { Continue, ChangePassword };
    enum class Step { Entry, CurrentPassword, NewPassword, Confirmation };

    void arrange();
    void checkEntry();
    void advanceChange();
    void confirmChange();
    void showStep(Step step);

    AppContext mContext;
    Step mStep = Step::Entry;
    QString mNewPassword;
    Label* lblPass;
    QLineEdit* txtPass;
    std::array<Button*, 2> cmdPass;
};

/// The gate that every deletion passes: a new frmPassword each time.
DeletionGate passwordGate(AppContext context, QWidget* parent);

} // namespace kt410
