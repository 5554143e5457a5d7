/*
 * Runs one session against a simulated instrument from start to end: the instrument is read, its
 * log blocks are dumped despite an injected fault, and the clear and power-off commands must work
 * after a reconnection.
 */
#include "link/link_rig.h"
#include "platform/files.h"
#include "support/fixtures.h"

namespace kt410 {
namespace {

TEST(LinkReading, DownloadsAndSurvivesAnUnplugging)
{
    Workspace workspace;
    LinkRig rig(workspace);
    ASSERT_TRUE(rig.session.readInstrument()) << rig.link.errorText().toStdString();
    EXPECT_EQ(rig.session.confirmedInstrument().SerialNo(), "KT410-0001");
    rig.simulator.inject({Fault::Drop, "MB,R,1000,", 2});
    EXPECT_TRUE(rig.link.GetBinDump(workspace.path(kImageFileName), kFirstLogBlock, kLastLogBlock));
    rig.unplug();
    rig.replug();
    EXPECT_TRUE(rig.link.BodyDataClear());
    EXPECT_TRUE(rig.link.BodyPowerOff());
}

} // namespace
} // namespace kt410
