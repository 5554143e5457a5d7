#include "platform/files.h"
#include "sample_data/image_builder.h"
#include "simulator/simulator.h"
#include "support/fixtures.h"

#include <QProcess>

namespace kt410 {
namespace {

// This one runs in real time: the splash and the waits of the automatic run take about twelve seconds.
TEST(Program, DownloadsUnattendedAndEndsByItself)
{
    Workspace workspace;
    SystemClock clock;
    Simulator simulator(clock);
    simulator.instrument.memory = sample::realisticImage();
    writeFileAtomically(workspace.path(kSettingsFileName), "Auto Load Mode\tTRUE\tTRUE\tTRUE\nTimeout\t60\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KT410_PORT", simulator.portPath());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workspace.folder.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(PROGRAM_PATH, {"-D:KT-410 logs"});
    ASSERT_TRUE(clock.waitFor([&] { return program.state() == QProcess::NotRunning; }, std::chrono::minutes(4)));

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    workspace.run.gDatabasePath = workspace.path("KT-410 logs/KT410.mdb");
    EXPECT_EQ(workspace.rowCount("SnapShot"), sample::RealisticImage::kSnapShots);
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_EQ(simulator.countRequests("EF,"), 0);
    EXPECT_FALSE(simulator.instrument.poweredOn);
}

} // namespace
} // namespace kt410
