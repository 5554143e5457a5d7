/*
 * Drives the password gate, the password window and the splash window by key presses and clicks on
 * child widgets found by object name. The gate's tests hand a script to the modal window and judge
 * it by the gate's result, the last prompt and the text left in the field. Messages gather over a
 * whole test and a changed password stays in force, so later calls within one test see what
 * earlier ones did.
 */
#include "shell/password_dialog.h"
#include "shell/splash.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

#include <QTest>

namespace kt410 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Password : testing::Test, Workspace {
    /// Opens the gate and enters each text: with Enter, or with the change button when it ends in ">".
    bool enter(const QStringList& entries)
    {
        // The script has to be registered before the gate is called below, because that call does
        // not return until the modal window has gone.
        whenModal([&](QWidget* dialog) {
            auto* txtPass = dialog->findChild<QLineEdit*>("txtPass");
            for (const QString& entry : entries) {
                txtPass->clear();
                // Types what stands before the ">": "wrong>" types wrong, and ">" alone types
                // nothing.
                QTest::keyClicks(txtPass, entry.section(u'>', 0, 0));
                if (entry.endsWith(u'>'))
                    click(dialog->findChild<QWidget*>("cmdPass1"));
                else
                    QTest::keyClick(txtPass, Qt::Key_Return);
            }
            // Both texts are read while the window still exists; the tests look at them after it
            // has closed.
            prompt = dialog->findChild<QLabel*>("lblPass")->text();
            shown = txtPass->displayText();
            if (dialog->isVisible())
                dialog->close();
        });
        return passwordGate(context, nullptr)();
    }

    QString prompt;
    QString shown;
};

TEST_F(Password, OnlyTheRightOneOpensTheGate)
{
    EXPECT_FALSE(enter({""}));
    EXPECT_THAT(dialogs.messages, IsEmpty());

    EXPECT_FALSE(enter({"wrong"}));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Incorrect Password Entered"));
    EXPECT_EQ(shown, "*****");

    EXPECT_TRUE(enter({"wrong", "MxW"}));
}

TEST_F(Password, AChangeNeedsTheCurrentOneAndAMatchingConfirmation)
{
    EXPECT_FALSE(enter({">", "wrong>", ">"}));
    EXPECT_EQ(prompt, "Input current password.");
    EXPECT_FALSE(enter({">", "mxw>", ">"}));
    EXPECT_EQ(prompt, "Input new password.");
    EXPECT_FALSE(enter({">", "mxw>", "fresh>", "frish>"}));
    EXPECT_EQ(prompt, "Please input password.");
    EXPECT_EQ(shown, "");

    // FRESH confirms fresh, so case does not count. The gate still stays shut, since a change
    // alone does not open it.
    EXPECT_FALSE(enter({">", "mxw>", "fresh>", "FRESH>"}));
    EXPECT_EQ(shown, "*****");
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Not Changed password.", "Change new password."));
    EXPECT_FALSE(enter({"mxw"}));
    EXPECT_TRUE(enter({"fresh"}));
}

TEST(SmallWindows, FitTheirCaptionsInBothLanguages)
{
    for (const QString language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        Workspace workspace;
        frmOpen splash(workspace.dialogs);
        splash.showFor({});
        EXPECT_THAT(layoutProblems(&splash), IsEmpty());
        screenshot(&splash, "splash-" + language);

        workspace.settings.gUserPassword = PasswordHash::of("a");
        frmPassword password(workspace.context, nullptr);
        password.show();
        // The stored password is "a", so the same key can serve in turn as the current, the new
        // and the confirming one while the prompts change.
        for (int step = 0; step < 4; ++step) {
            QTest::keyClicks(password.findChild<QWidget*>("txtPass"), "a");
            EXPECT_THAT(layoutProblems(&password), IsEmpty());
            screenshot(&password, "password-" + language);
            click(password.findChild<QWidget*>("cmdPass1"));
        }
    }
}

TEST(Splash, ADoubleClickPauses)
{
    ScriptedDialogs dialogs;
    frmOpen splash(dialogs);
    splash.show();
    QTest::mouseDClick(splash.findChild<QWidget*>("fraOpen"), Qt::LeftButton);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre("Pause!!"));
}

} // namespace
} // namespace kt410
