/*
 * Asks for a password and changes it in one dialog, with the same label, field and two buttons
 * throughout. Continue compares the entry with the stored password and ends the dialog. The other
 * button moves mStep from Entry through CurrentPassword and NewPassword to Confirmation, and then
 * back to Entry; showStep sets the texts and empties the field at each move.
 */
#include "shell/password_dialog.h"

#include "controls/twips.h"
#include "foundation/texts.h"

namespace kt410 {

frmPassword::frmPassword(AppContext context, QWidget* parent)
    : QDialog(parent), mContext(context), lblPass(new Label(this)),
      txtPass(new QLineEdit(this)), cmdPass{new Button(this, GetResString(Text::Continue)), new Button(this)}
{
    setObjectName("frmPassword");
    lblPass->setObjectName("lblPass");
    txtPass->setObjectName("txtPass");
    cmdPass[Continue]->setObjectName("cmdPass0");
    cmdPass[ChangePassword]->setObjectName("cmdPass1");

    setWindowTitle("Password");
    txtPass->setEchoMode(QLineEdit::Password);
    // The property takes the character's code, which is 42 for the star.
    txtPass->setStyleSheet(QString("lineedit-password-character: %1").arg(int('*')));
    CopyFont(this, context.settings.gFont);
    CopyFont(txtPass, context.settings.gFont); // a style sheet cuts it off from the window's font
    cmdPass[Continue]->setDefault(true);
    connect(cmdPass[Continue], &Button::clicked, this, &frmPassword::checkEntry);
    connect(cmdPass[ChangePassword], &Button::clicked, this, &frmPassword::advanceChange);

    showStep(Step::Entry);
    arrange();
    centerOnScreen(this);
}

void frmPassword::arrange()
{
    // Half the width is 2182.5 twips. Continue takes 2122.5 of it; the second button starts 60
    // further on, at 2182.5, and ends at 4350, which is 15 twips or one pixel short of the edge,
    // before rounding.
    constexpr double kWidth = 4365;
    Move(lblPass, 0, 0, kWidth, 252);
    Move(txtPass, 0, Height(lblPass), kWidth, 372);
    Move(cmdPass[Continue], 0, Bottom(txtPass) + 60, kWidth / 2 - 60, 372);
    Move(cmdPass[ChangePassword], Right(cmdPass[Continue]) + 60, Bottom(txtPass) + 60, kWidth / 2 - 15, 372);
    setFixedSize(toPixels(kWidth), toPixels(Bottom(cmdPass[Continue]) + 60));
}

void frmPassword::checkEntry()
{
    // An empty entry counts as giving up. A wrong one leaves the dialog open for another try.
    if (txtPass->text().isEmpty())
        reject();
    else if (mContext.settings.gUserPassword.matches(txtPass->text()))
        accept();
    else
        mContext.dialogs.message(this, GetResString(Text::IncorrectPassword), GetResString(Text::PasswordTitle),
                                 MessageIcon::Critical);
}

void frmPassword::advanceChange()
{
    const QString entry = txtPass->text();
    switch (mStep) {
    case Step::Entry: return showStep(Step::CurrentPassword);
    case Step::CurrentPassword:
        // A wrong or empty entry keeps the step as it is, without a message.
        if (!entry.isEmpty() && mContext.settings.gUserPassword.matches(entry))
            showStep(Step::NewPassword);
        return;
    case Step::NewPassword:
        mNewPassword = entry;
        if (!entry.isEmpty())
            showStep(Step::Confirmation);
        return;
    case Step::Confirmation: return confirmChange();
    }
}

void frmPassword::confirmChange()
{
    const QString entry = txtPass->text();
    // Letter case does not count here: "Abc" and "ABC" agree, and the hash is then made from the
    // second entry.
    const bool confirmed = entry.toUpper() == mNewPassword.toUpper();
    if (confirmed)
        mContext.settings.gUserPassword = PasswordHash::of(entry);
    mContext.dialogs.message(this, GetResString(confirmed ? Text::PasswordChanged : Text::PasswordNotChanged),
                             GetResString(Text::ChangePasswordTitle),
                             confirmed ? MessageIcon::Information : MessageIcon::Critical);
    // Confirmed or not, the change is over and begins again from the first step. This call empties
    // the field, so the entry is put back after it.
    showStep(Step::Entry);
    // The user can go straight on with the new password.
    if (confirmed)
        txtPass->setText(entry);
}

void frmPassword::showStep(Step step)
{
    struct StepTexts {
        Text prompt;
        Text caption;
    };
    // Indexed by the number of the Step, so the rows must keep the order of that enum. The second
    // text is the caption of the button that leads on from the step.
    static constexpr StepTexts kSteps[] = {
        {Text::PromptPassword, Text::ChangePassword},
        {Text::PromptCurrentPassword, Text::CurrentPassword},
        {Text::PromptNewPassword, Text::NewPassword},
        {Text::PromptNewPasswordAgain, Text::ConfirmNewPassword},
    };
    mStep = step;
    lblPass->setText(GetResString(kSteps[int(step)].prompt));
    cmdPass[ChangePassword]->setText(GetResString(kSteps[int(step)].caption));
    txtPass->clear();
    txtPass->setFocus();
}

DeletionGate passwordGate(AppContext context, QWidget* parent)
{
    // The gate holds a copy of the context and the bare parent pointer, so the parent must outlive
    // it. Closing the dialog in any way but a right password gives false.
    return [=] { return frmPassword(context, parent).exec() == QDialog::Accepted; };
}

} // namespace kt410
