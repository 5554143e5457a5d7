#include "platform/files.h"
#include "sample_data/image_builder.h"
#include "simulator/simulator.h"
#include "support/fixtures.h"

#include <QProcess>

#include <sys/resource.h>
#include <sys/stat.h>

namespace kt410 {
namespace {

/// The real program in automatic mode with download, data removal and termination on, and an instrument with logs.
struct UnattendedRun {
    UnattendedRun()
    {
        simulator.instrument.memory = sample::realisticImage();
        writeFileAtomically(workspace.path(kSettingsFileName), "Auto Load Mode\tTRUE\tTRUE\tTRUE\nTimeout\t60\n");
    }

    /// Runs the program until it ends by itself.
    void runToTheEnd()
    {
        start();
        ASSERT_TRUE(clock.waitFor([&] { return program.state() == QProcess::NotRunning; }, std::chrono::minutes(4)));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }

    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KT410_PORT", simulator.portPath());
        // Its own place for the lock that keeps a second copy out, so that copies started elsewhere do not stop it.
        environment.insert("XDG_RUNTIME_DIR", workspace.folder.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(workspace.folder.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        if (fileSizeLimit > 0) {
            program.setChildProcessModifier([limit = rlim_t(fileSizeLimit)] {
                const rlimit fileSize{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
            });
        }
        program.start(PROGRAM_PATH, {"-D:KT-410 logs"});
    }

    QString serialLog() const
    {
        const QString path = workspace.path(kSerialLogFileName);
        return QFileInfo::exists(path) ? QString::fromUtf8(readFile(path, 1 << 20)) : QString();
    }

    Workspace workspace;
    SystemClock clock;
    Simulator simulator{clock};
    QProcess program;
    /// As `ulimit -f` sets it, in bytes; none when 0.
    qint64 fileSizeLimit = 0;
};

// These run in real time: the splash and the waits of the automatic run take about twelve seconds.
TEST(Program, DownloadsUnattendedAndEndsByItself)
{
    UnattendedRun unattended;
    unattended.runToTheEnd();
    const QProcess& program = unattended.program;
    Workspace& workspace = unattended.workspace;
    const Simulator& simulator = unattended.simulator;

    EXPECT_EQ(program.exitCode(), 0);
    workspace.logDatabase.open(workspace.path("KT-410 logs/KT410.mdb"));
    EXPECT_EQ(workspace.rowCount("SnapShot"), sample::RealisticImage::kSnapShots);
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_EQ(simulator.countRequests("EF,"), 0);
    EXPECT_FALSE(simulator.instrument.poweredOn);
}

TEST(Program, EndsWithAFailureWhenTheSettingsCouldNotBeSaved)
{
    UnattendedRun unattended;
    // A folder in the file's place stops even a user whom no permission stops.
    const QString settingsFile = unattended.workspace.path(kSettingsFileName);
    unattended.simulator.onRequest = [&](const QString& request) {
        if (request == "RO,W,") {
            removeFile(settingsFile);
            for (const QString& folder : {settingsFile, settingsFile + "/taken"})
                makeFolder(folder);
        }
    };
    unattended.runToTheEnd();

    EXPECT_NE(unattended.program.exitCode(), 0);
    EXPECT_EQ(unattended.simulator.instrument.clearCount, 1);
    EXPECT_THAT(QString::fromLocal8Bit(readFile(unattended.workspace.path("SerialLog.log"))),
                HasText("The settings could not be saved."));
}

// A limit on the size of files fails a write as a full disk does; it must not end the program in the middle of a store.
TEST(Program, TellsAStoreThatAFileSizeLimitStopsAsFailedAndKeepsTheLogger)
{
    UnattendedRun unattended;
    Workspace& workspace = unattended.workspace;
    // Room for the image, the settings and the serial log, and a database that has no room left for the logs.
    unattended.fileSizeLimit = 320 * 1024;
    const QString database = workspace.path("KT-410 logs/KT410.mdb");
    makeFolder(workspace.path("KT-410 logs"));
    CreateLogDatabase(database);
    {
        Database filled = openLogDatabase(database);
        filled.execute("CREATE TABLE Filler (bytes BLOB)");
        while (QFileInfo(database).size() < unattended.fileSizeLimit - 4096)
            filled.execute("INSERT INTO Filler VALUES (zeroblob(1000))");
    }
    ASSERT_LE(QFileInfo(database).size(), unattended.fileSizeLimit);

    // A failed run leaves the program standing by for the next; it is stopped once it has told the failure.
    unattended.start();
    QProcess& program = unattended.program;
    const bool told = unattended.clock.waitFor(
        [&] {
            return program.state() == QProcess::NotRunning ||
                   unattended.serialLog().contains("---Automatic Mode Failed Finished---");
        },
        std::chrono::minutes(2));
    EXPECT_TRUE(told);
    EXPECT_EQ(program.state(), QProcess::Running) << "the program has ended, by signal " << program.exitCode();
    program.kill();
    program.waitForFinished();

    EXPECT_EQ(unattended.simulator.instrument.clearCount, 0);
    EXPECT_THAT(unattended.serialLog(), HasText(database + ": the file has reached the largest size allowed"));
    EXPECT_THAT(unattended.serialLog(), HasText("Download Failed"));
}

TEST(Program, OpensItsWindowWithoutADatabaseBesideWhichAFifoStands)
{
    const Workspace workspace;
    const QString journal = workspace.path("KT410.mdb-journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal), 0600), 0);
    struct stat before = {};
    ::lstat(QFile::encodeName(journal), &before);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", workspace.folder.path());
    environment.insert("KT410_IRDA_PORT", "");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(workspace.folder.path());
    program.start(PROGRAM_PATH);
    // The window has come once it stands by, after it has told what went wrong at the start; it then waits for
    // somebody to close the box.
    const auto serialLog = [&] { return QString::fromUtf8(readFile(workspace.path(kSerialLogFileName))); };
    SystemClock clock;
    EXPECT_TRUE(clock.waitFor(
        [&] { return QFileInfo::exists(workspace.path(kSerialLogFileName)) && serialLog().contains("Standby"); },
        std::chrono::milliseconds(kPatienceMs)));
    program.kill();
    program.waitForFinished();

    EXPECT_THAT(serialLog(), HasText("The log database cannot be used"));
    EXPECT_THAT(serialLog(), HasText(journal + ": it is a FIFO, not a file"));
    struct stat after = {};
    ::lstat(QFile::encodeName(journal), &after);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace
} // namespace kt410
