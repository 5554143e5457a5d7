// The progress dialog and the choice of the USB adapter.

#include "foundation/texts.h"
#include "link/link_rig.h"
#include "link/module_port.h"
#include "link/upload_dialog.h"
#include "support/fixtures.h"

#include <QTest>

namespace kt410 {
namespace {

// Escape is pressed in every mode but counts as a cancel just where the mode shows the button.
// Elsewhere Canceled() stays false, and in both cases the dialog stays open.
TEST(ProgressDialog, TakesItsTextsAndCancelFromTheMode)
{
    struct Case {
        ProgressMode mode;
        const char* caption;
        bool cancellable;
    } cases[] = {
        {ProgressMode::Download, "Now Downloading", false},
        {ProgressMode::CancellableUpload, "Now Uploading", true},
        {ProgressMode::Upload, "Now Uploading", false},
        {ProgressMode::Zero, "Adjusting Zero", false},
        {ProgressMode::Span, "Adjusting Span Settings.", false},
        {ProgressMode::CompleteDownload, "Now Downloading", true},
        {ProgressMode::AutomaticDownload, "Now Downloading", true},
        {ProgressMode::CancellableDownload, "Now Downloading", true},
        {ProgressMode::Writing, "Now Writing", false},
    };
    for (const Case& c : cases) {
        frmUpload dialog;
        dialog.showProgress(c.mode);
        EXPECT_EQ(dialog.windowTitle(), c.caption) << int(c.mode);
        EXPECT_EQ(dialog.lblUpload->text(), c.caption) << int(c.mode);
        EXPECT_EQ(dialog.cmdUpload->isVisible(), c.cancellable) << int(c.mode);
        EXPECT_EQ(dialog.mode(), c.mode);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.Canceled(), c.cancellable) << int(c.mode);
        EXPECT_TRUE(dialog.isVisible()) << "only the caller closes it";
        // unload() brings back the starting state whatever was shown: the cancel flag falls and
        // the mode is Download again, so a cancel does not carry over into the next use.
        dialog.unload();
        EXPECT_FALSE(dialog.Canceled());
        EXPECT_EQ(dialog.mode(), ProgressMode::Download);
    }
}

// The port stays closed because nothing is exchanged with an instrument here: the link serves as
// the sender of the messages and as the receiver of the cancel.
TEST(ProgressDialog, CancelsTheLinkAndFollowsItsImageMessages)
{
    Workspace workspace;
    LinkRig rig(workspace, LinkRig::PortClosed);
    frmUpload dialog(nullptr, &rig.link);
    dialog.showDumpList();
    EXPECT_EQ(dialog.windowTitle(), GetResString(Text::ProgressTitleDumpList));
    emit rig.link.DumpMessage("Get FLASH Image 1000");
    EXPECT_EQ(dialog.lblUpload->text(), "Get FLASH Image 1000");

    // One click has to reach both sides: the dialog's own flag and that of the link, which also
    // leaves an entry in the serial log.
    QTest::mouseClick(dialog.cmdUpload, Qt::LeftButton);
    EXPECT_TRUE(dialog.Canceled());
    EXPECT_TRUE(rig.link.Cancel());
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("= User Cancel ="));
}

// No adapter gives an empty port without a message, and one adapter gives its path. With two, none
// is picked: the port is empty and one critical message tells why. The messages are checked as
// empty before the third call, so the one counted afterwards comes from it.
TEST(ModulePort, TakesTheOneAdapterAndComplainsAboutSeveral)
{
    ScriptedDialogs dialogs;
    EXPECT_EQ(chooseModulePort({}, dialogs), "");
    EXPECT_EQ(chooseModulePort({"/dev/ttyUSB0"}, dialogs), "/dev/ttyUSB0");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(chooseModulePort({"/dev/ttyUSB0", "/dev/ttyUSB1"}, dialogs), "");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.messages[0].text, "More than one USB Serial Converter is connected.");
    EXPECT_EQ(dialogs.messages[0].title, "module finder error");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);

    // A device that the run names stands in for the attached adapter.
    const SimulatedAdapter adapter;
    EXPECT_EQ(FindModulePort(kAdapterUsbId, adapter.simulator.portPath(), dialogs), adapter.simulator.portPath());
}

} // namespace
} // namespace kt410
