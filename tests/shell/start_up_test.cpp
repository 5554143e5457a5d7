/*
 * Tests how a run begins and ends: the switches and environment variables that fill RunState, the
 * claim that turns a second copy away, and ProgramFiles, which ties settings, run state and log
 * database together. The StartUp tests prepare a temporary folder, construct ProgramFiles on it,
 * then look at its problems and at what is left on disk. A lock held elsewhere makes the
 * construction throw DatabaseInUse, while an unusable database, lock or settings file is listed in
 * problems() and the run goes on. close() is the orderly end that saves the settings and deletes
 * the lock file; destruction alone does neither.
 */
#include "shell/start_up.h"

#include "platform/files.h"
#include "platform/host.h"
#include "records/trend/snapshot.h"
#include "shell/command_line.h"
#include "shell/serial_log_files.h"
#include "support/fixtures.h"

#include <QDirIterator>

#include <sys/stat.h>
#include <unistd.h>

namespace kt410 {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;

/// What stands at a path, to see that it is left as it was: its kind, its inode and what a device it is.
std::tuple<quint32, quint64, quint64> statusOf(const QString& path)
{
    // lstat() describes a symbolic link itself, not its target. Its result is not checked: with
    // nothing at the path, the zeros set here are returned.
    struct stat status = {};
    ::lstat(QFile::encodeName(path), &status);
    return {quint32(status.st_mode), quint64(status.st_ino), quint64(status.st_rdev)};
}

/// How many handles of this process are open on the file at `path`.
int openHandles(const QString& path)
{
    // The links under /proc/self/fd carry resolved paths, so the path is made canonical before it
    // is compared with them.
    const QString file = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Linux keeps one symbolic link here for each open descriptor, so a file opened twice counts
    // as two. QDir::System lets descriptors of pipes, sockets and devices be listed too.
    for (QDirIterator handles("/proc/self/fd", QDir::System | QDir::Files); handles.hasNext();)
        count += QFileInfo(handles.next()).symLinkTarget() == file;
    return count;
}

// Switches are found in any letter case and even inside an argument: "x-410y" turns the dump list
// on, and "-410-D:here" gives both the dump list and the folder "here". Text that belongs to the
// folder is not searched, so "-D:/srv/KT-410" leaves the dump list off. An empty "-d:" takes the
// argument after it, the first of two folders wins, and a quote that is not closed gives no
// folder.
TEST(CommandLine, FindsTheSwitchesButNeverInsideTheFolder)
{
    const struct {
        QStringList arguments;
        QString folder;
        bool debug = false;
        bool dumpList = false;
    } cases[] = {
        {{}, ""},
        {{"-debug", "x-410y"}, "", true, true},
        {{"-D:/srv/My Data", "-DEBUG"}, "/srv/My Data", true},
        {{"-D:/srv/KT-410"}, "/srv/KT-410"},
        {{"-d:", "/srv/KT-410-DEBUG"}, "/srv/KT-410-DEBUG"},
        {{"-410-D:here"}, "here", false, true},
        {{"-D:first", "-D:KT-410"}, "first"},
        {{"-D:\"My Data\""}, "My Data"},
        {{"-D:\"My Data"}, ""},
        {{"-410", "-D:"}, "", false, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.arguments.join(" | ").toStdString());
        // Each case gets a fresh RunState, so a flag set by one case cannot make the next one
        // pass.
        RunState run;
        applyCommandLine(run, expected.arguments);
        EXPECT_EQ(run.gBaseFolderArg, expected.folder);
        EXPECT_EQ(run.gDebugMode, expected.debug);
        EXPECT_EQ(run.gDumpListMode, expected.dumpList);
    }
}

TEST(Environment, GivesTheRunItsDevicesAndFoldersAndAStopOnlyWhenItIsTwoPositiveNumbers)
{
    QProcessEnvironment environment;
    RunState run;
    applyEnvironment(run, environment);
    EXPECT_EQ(run.gPortDevice, "");
    EXPECT_EQ(run.gInfraredDevice, "/dev/ircomm0");
    EXPECT_EQ(run.gPdfFolder, "");
    EXPECT_EQ(run.gRuntimeFolder, "");
    EXPECT_EQ(run.gStopPoint.transaction, 0);
    EXPECT_EQ(run.gStatementTrace, "");

    environment.insert("KT410_PORT", "/dev/pts/7");
    // Set but empty differs from not set: the empty value is kept and turns off the default
    // /dev/ircomm0 seen above.
    environment.insert("KT410_IRDA_PORT", "");
    environment.insert("KT410_PDF_PRINTER", "reports");
    environment.insert("XDG_RUNTIME_DIR", "/run/user/1000");
    environment.insert("KT410_TRACE_STATEMENTS", "/tmp/trace");
    applyEnvironment(run, environment);
    EXPECT_EQ(run.gStatementTrace, "/tmp/trace");
    EXPECT_EQ(run.gPortDevice, "/dev/pts/7");
    EXPECT_EQ(run.gInfraredDevice, "");
    EXPECT_EQ(run.gPdfFolder, "reports");
    EXPECT_EQ(run.gRuntimeFolder, "/run/user/1000");

    const struct {
        QString text;
        int transaction;
        int statement;
    } stops[] = {{"3:37", 3, 37}, {"3", 0, 0},   {"3:", 0, 0},   {"0:1", 0, 0},
                 {"2:-1", 0, 0},  {"2:x", 0, 0}, {"1:2:3", 0, 0}};
    // The same run serves all the cases, and "3:37" comes first on purpose: "3" after it has to
    // bring the stop point back from 3 and 37 to 0 and 0, so a refused text also clears what was
    // there.
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.text.toStdString());
        environment.insert("KT410_STOP_AFTER", stop.text);
        applyEnvironment(run, environment);
        EXPECT_EQ(run.gStopPoint.transaction, stop.transaction);
        EXPECT_EQ(run.gStopPoint.statement, stop.statement);
    }
}

TEST(OnlyCopy, ASecondCopyIsToldAndTakesNothing)
{
    const QTemporaryDir runtime;
    const RunState run{.gRuntimeFolder = runtime.path()};

    ScriptedDialogs dialogs;
    // The claim lasts as long as this value, so it must outlive the second call below. An empty
    // outer optional means that another copy runs; the inner value is checked as well, to see that
    // something is really held.
    const auto first = claimOnlyCopy(dialogs, run);
    ASSERT_TRUE(first && *first);
    EXPECT_THAT(dialogs.messages, IsEmpty());

    EXPECT_EQ(claimOnlyCopy(dialogs, run), std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "It has already started.");
    EXPECT_EQ(dialogs.messages[0].title, "KT-410  - Data Logger Management Program");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
}

// The order of the members matters: settings and run take their paths from folder, which must be
// constructed before them. Being first, it is also destroyed last, so the directory is removed
// after the database object has gone.
struct StartUp : testing::Test {
    QString path(const QString& name) const { return folder.filePath(name); }
    bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }

    QTemporaryDir folder;
    Settings settings{folder.path()};
    RunState run{.gProgramFolder = folder.path()};
    LogDatabase database;
};

TEST_F(StartUp, MakesTheDatabaseWhereTheSwitchOrElseTheSettingsSay)
{
    // The settings file is a line of name, tab and value. It has to be on disk before ProgramFiles
    // is constructed, since the construction reads it and takes the database folder from it.
    writeFileAtomically(path(kSettingsFileName), "DataLocation\t" + path("saved").toUtf8());
    {
        const ProgramFiles files(settings, run, database);
        EXPECT_THAT(files.problems(), IsEmpty());
        EXPECT_EQ(database.path(), path("saved/KT410.mdb"));
    }

    // The switch now wins over the saved location. Its value is relative and ends in a backslash,
    // and it still comes out as the folder "given" below the program folder.
    run.gBaseFolderArg = "given\\";
    const ProgramFiles files(settings, run, database);
    EXPECT_THAT(files.problems(), IsEmpty());
    EXPECT_EQ(database.path(), path("given/KT410.mdb"));
    EXPECT_EQ(run.gTrendFolder, path("given/Data"));
    EXPECT_TRUE(exists("given/Data"));
    EXPECT_TRUE(database.available());
}

TEST_F(StartUp, AFolderWithDotsPastTheRootIsTakenInItsCleanForm)
{
    makeFolder(path("a"));
    makeFolder(path("a/b"));
    // From a/b up past the root, then down again into the program folder.
    const QString pastTheRoot = QString("../").repeated(int(folder.path().count(u'/')) + 4) + folder.path().mid(1);
    // With a program folder /tmp/x the count of slashes is 2, which gives 6 steps up. /tmp/x/a/b
    // is only 4 levels deep, so 2 steps are left over at the root, where ".." stays at the root.
    // The rest, "tmp/x" without its leading slash, leads down again. One case starts from an
    // absolute path, the other from one relative to the program folder.
    const std::pair<QString, QString> cases[] = {
        {path("a/b/") + pastTheRoot + "/absolute", "absolute"},
        {"a/b/" + pastTheRoot + "/relative", "relative"},
    };
    for (const auto& [given, name] : cases) {
        SCOPED_TRACE(given.toStdString());
        applyCommandLine(run, {"-D:" + given});
        ProgramFiles files(settings, run, database);
        EXPECT_THAT(files.problems(), IsEmpty());
        EXPECT_TRUE(database.available());
        EXPECT_EQ(database.path(), path(name + "/KT410.mdb"));
        EXPECT_EQ(run.gTrendFolder, path(name + "/Data"));
        EXPECT_TRUE(exists(name + "/KT410.LCK"));
    }
}

TEST_F(StartUp, ALockFileThatIsNoFileIsRefusedByWhatItIsAndLeftAlone)
{
    // Opening a FIFO can block until its other end is opened, so a wrong open would stall here
    // instead of failing.
    const ScopedHangGuard hang;
    for (const NonFile& lock : nonFiles()) {
        // The lock is never taken through a link, whatever it leads to.
        if (lock.link)
            continue;
        SCOPED_TRACE(lock.name);
        run.gBaseFolderArg = lock.name;
        makeFolder(path(lock.name));
        const QString lockPath = path(lock.name + QString("/KT410.LCK"));
        // Only root may make a device node.
        if (!lock.make(lockPath))
            continue;
        // This hides the function of the same name above and adds the modification time, so that a
        // write which keeps the inode can show as well.
        const auto statusOf = [&] {
            struct stat status = {};
            ::lstat(QFile::encodeName(lockPath), &status);
            return std::tuple(status.st_mode, status.st_ino, status.st_rdev, status.st_mtime);
        };
        const auto before = statusOf();
        {
            // The inner block destroys ProgramFiles before the status is taken again, so the
            // comparison covers the end of the run as well as its start.
            ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(), ElementsAre(HasText(lockPath + ": " + lock.cause)));
            EXPECT_FALSE(database.available());
        }
        EXPECT_EQ(statusOf(), before);
        EXPECT_FALSE(exists(lock.name + QString("/KT410.mdb")));
    }
}

TEST_F(StartUp, ALinkAtTheLockIsToldAsALinkAndNothingIsWrittenThroughIt)
{
    writeFileAtomically(path("letter"), "somebody's letter");
    ::mkfifo(QFile::encodeName(path("pipe")), 0600);
    // The targets are a plain file, a FIFO and a name with nothing behind it. All three must give
    // the same message, because the link is refused for being a link, whatever it leads to.
    for (const char* target : {"letter", "pipe", "missing"}) {
        SCOPED_TRACE(target);
        run.gBaseFolderArg = QString("to ") + target;
        makeFolder(path(run.gBaseFolderArg));
        const QString lockPath = path(run.gBaseFolderArg + "/KT410.LCK");
        // A relative target counts from the folder that holds the link, so "../letter" in the
        // folder "to letter" is the letter in the program folder.
        QFile::link(QString("../") + target, lockPath);
        {
            const ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(), ElementsAre(HasText(lockPath + ": it is a symbolic link, not a file")));
            EXPECT_FALSE(database.available());
        }
        EXPECT_TRUE(QFileInfo(lockPath).isSymLink());
        EXPECT_FALSE(exists(run.gBaseFolderArg + "/KT410.mdb"));
    }
    EXPECT_EQ(readFile(path("letter")), "somebody's letter");
    // Creating a file through a dangling link would make its target, so the absence of "missing"
    // shows that the link was not followed.
    EXPECT_FALSE(exists("missing"));
}

TEST_F(StartUp, AFolderSwitchThatNamesNoFolderIsToldByWhatItNames)
{
    writeFileAtomically(path("letter"), "somebody's letter");
    const auto link = [](const char* target) {
        return [target](const QString& at) { return QFile::link(target, at); };
    };
    // Here a link is followed, unlike at the lock: a link to a file is reported as a file, and
    // only one that leads nowhere is named as a link. The causes tell the user what stands at the
    // folder's place.
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* cause;
    } cases[] = {
        {"file", [](const QString& at) { return QFile::copy(QFileInfo(at).dir().filePath("letter"), at); },
         "it is a file, not a folder"},
        {"FIFO", [](const QString& at) { return ::mkfifo(QFile::encodeName(at), 0600) == 0; },
         "it is a FIFO, not a folder"},
        {"socket",
         [](const QString& at) {
             makeSocket(at);
             return true;
         },
         "it is a socket, not a folder"},
        {"device", makeDevice, "it is a device, not a folder"},
        {"link to a file", link("letter"), "it is a file, not a folder"},
        {"link to nothing", link("missing"), "it is a symbolic link that leads nowhere, not a folder"},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named.name);
        const QString at = path(named.name);
        if (!named.make(at))
            continue;
        // The status is taken of the entry itself, so for the two links it shows that the link was
        // neither replaced nor removed.
        const auto before = statusOf(at);
        applyCommandLine(run, {"-D:" + QString(named.name)});
        {
            const ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(), ElementsAre(AllOf(HasText("The log database cannot be used"),
                                                            HasText(at + ": " + named.cause))));
            EXPECT_FALSE(database.available());
        }
        EXPECT_EQ(statusOf(at), before);
    }
    EXPECT_EQ(readFile(path("letter")), "somebody's letter");
    EXPECT_FALSE(exists("missing"));
}

TEST_F(StartUp, ADatabaseThatIsNoFileIsToldByWhatItIsAndTheRunGoesOn)
{
    const ScopedHangGuard hang;
    // Links are not skipped here as they are in the lock test. Each node stands where the database
    // belongs, and the lock beside it can be taken, so the one problem expected comes from the
    // database.
    for (const NonFile& node : nonFiles()) {
        SCOPED_TRACE(node.name);
        run.gBaseFolderArg = node.name;
        makeFolder(path(node.name));
        const QString at = path(node.name + QString("/KT410.mdb"));
        if (!node.make(at))
            continue;
        const auto before = statusOf(at);
        {
            const ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(), ElementsAre(AllOf(HasText("The log database cannot be used"),
                                                            HasText(at + ": " + node.cause))));
            EXPECT_FALSE(database.available());
        }
        EXPECT_EQ(statusOf(at), before);
    }
}

// A link that leads back to itself is no link to a missing file: no database is made, and the loop is told as it is
// for any other file of the program.
TEST_F(StartUp, ADatabaseThatIsALinkToItselfIsToldAsALoopInEitherLanguage)
{
    const QString at = path("KT410.mdb");
    ASSERT_TRUE(QFile::link(at, at));
    const auto before = statusOf(at);
    for (const auto& [language, complaint, loop] :
         {std::tuple{"en_US", "The log database cannot be used",
                     "the path leads through too many symbolic links, or through one that leads back to itself"},
          {"ja_JP", "ログデータベースを使用できない",
           "パスにシンボリックリンクが多すぎるか、自分自身を指すシンボリックリンクがあります"}}) {
        SCOPED_TRACE(language);
        const ScopedLocale user(language);
        {
            const ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(), ElementsAre(AllOf(HasText(complaint), HasText(at + ": " + loop))));
            EXPECT_FALSE(database.available());
        }
        EXPECT_EQ(statusOf(at), before);
        // The pattern would also show a journal or other file made beside the database.
        // QDir::System is needed because Qt lists a link without a reachable target only with that
        // flag.
        EXPECT_THAT(QDir(folder.path()).entryList({"KT410.mdb*"}, QDir::System), ElementsAre("KT410.mdb"));
    }
}

// SQLite would play such changes into a new database of that name: rows of the old file would turn up in it.
TEST_F(StartUp, MakesNoDatabaseBesideChangesLeftOfOneThatIsGoneAndLeavesThemAsTheyAre)
{
    for (const char* suffix : {"-journal", "-wal"}) {
        SCOPED_TRACE(suffix);
        run.gBaseFolderArg = QString("left") + suffix;
        makeFolder(path(run.gBaseFolderArg));
        const QString databasePath = path(run.gBaseFolderArg + "/KT410.mdb");
        const QString left = databasePath + suffix;
        CreateLogDatabase(databasePath);
        // The bytes come from a real database, so they are changes that SQLite would accept. The
        // last argument is true for "-wal" and false for "-journal". The database is removed only
        // afterwards, and the bytes are then written back under the name that SQLite would look
        // for.
        const QByteArray changes = unfinishedChangesOf(databasePath, QString(suffix) == "-wal");
        ASSERT_FALSE(changes.isEmpty());
        removeFile(databasePath);
        writeFileAtomically(left, changes);
        const auto before = statusOf(left);
        {
            const ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(),
                        ElementsAre(AllOf(
                            HasText("The log database cannot be used"),
                            HasText(left + " holds changes to a log database that were never finished"),
                            HasText("Put the log database back as " + databasePath + ", or move " + left + " away"))));
            EXPECT_FALSE(database.available());
        }
        EXPECT_FALSE(QFileInfo::exists(databasePath));
        EXPECT_EQ(statusOf(left), before);
        EXPECT_EQ(readFile(left, 1 << 26), changes);
    }

    // An empty journal holds no change.
    writeFileAtomically(path("KT410.mdb-journal"), "");
    // Without a folder argument the database belongs in the program folder itself, where the empty
    // journal has just been written.
    run.gBaseFolderArg.clear();
    const ProgramFiles files(settings, run, database);
    EXPECT_THAT(files.problems(), IsEmpty());
    EXPECT_TRUE(database.available());
}

TEST_F(StartUp, AHoldersNamesAreShownWithoutTheirControlCharacters)
{
    // The first line of a lock file names the computer and the second the user. The bytes 01, 1b,
    // 7f, the tab and the pair c2 85, which is the control character U+0085 in UTF-8, must
    // disappear, while the space and the Japanese letters stay: "PLANT-7" and "kim さん".
    const auto holder =
        FileLock::tryLock(path("KT410.LCK"), "PLANT\x01-7\x1b\r\nk\x7fi\xc2\x85m\t \xe3\x81\x95\xe3\x82\x93\r\n");
    EXPECT_THAT(
        [&] { ProgramFiles(settings, run, database); },
        testing::ThrowsMessage<DatabaseInUse>(testing::StrEq("A data base is being used for kim さん on PLANT-7.")));
}

TEST_F(StartUp, AHeldLockNamesItsHolderAndNothingIsTouched)
{
    const auto holder = FileLock::tryLock(path("KT410.LCK"), "PLANT-7\r\nkim\r\n");
    writeFileAtomically(path("SerialLog.log"), "the holder's");

    EXPECT_THAT([&] { ProgramFiles(settings, run, database); },
                testing::ThrowsMessage<DatabaseInUse>(testing::StrEq("A data base is being used for kim on PLANT-7.")));
    EXPECT_EQ(readFile(path("KT410.LCK")), "PLANT-7\r\nkim\r\n");
    EXPECT_FALSE(exists("KT410.mdb"));
    // An ordinary start moves or deletes SerialLog.log, so its presence shows that the lock is
    // tried before the serial logs are touched.
    EXPECT_TRUE(exists("SerialLog.log"));
}

TEST_F(StartUp, OnlyTheOrderlyEndSavesAndALeftLockFileHoldsNothing)
{
    {
        // Destroyed at the end of the block without close(), as in a run that is broken off: the
        // lock file stays and no settings are written.
        const ProgramFiles endedAtOnce(settings, run, database);
    }
    EXPECT_TRUE(exists("KT410.LCK"));
    EXPECT_FALSE(exists(kSettingsFileName));

    ProgramFiles files(settings, run, database);
    // The file left behind did not stop this start, since what counts is the lock held on it and
    // not its existence. Its text is written anew for the present holder.
    EXPECT_EQ(readFile(path("KT410.LCK")), (computerName() + "\r\n" + userName() + "\r\n").toLocal8Bit());
    files.close();
    EXPECT_FALSE(exists("KT410.LCK"));
    EXPECT_TRUE(exists(kSettingsFileName));
}

TEST_F(StartUp, TheConnectionIsClosedBeforeTheLockGoesThoughARecordOfTheRunIsStillKept)
{
    for (const bool orderly : {true, false}) {
        SCOPED_TRACE(orderly ? "the orderly end" : "an immediate end");
        RunServices services(systemClock(), database);
        // The optional lets the test destroy ProgramFiles at a chosen moment, while services and
        // the kept record are still alive. That is the situation in which a connection could
        // outlast the lock.
        std::optional<ProgramFiles> files(std::in_place, settings, run, database);
        // As a page keeps the log that it shows.
        clsSnapShot kept(run, services);
        kept.SeqNo = 1;
        kept.ModelName = kModelName;
        // The new database holds no log, so the reload finds nothing, but asking for the
        // connection has opened the file. The next check needs that one handle.
        EXPECT_FALSE(kept.ReLoad(*services.database.connection()));
        ASSERT_EQ(openHandles(path("KT410.mdb")), 1);

        // Watching begins once the connection is open, so the events read below belong to the end
        // of the run and not to its start.
        const FolderEvents events(folder.path());
        if (orderly)
            files->close();
        files.reset();
        EXPECT_EQ(openHandles(path("KT410.mdb")), 0);
        // The lock file is deleted, or kept, only when its handle goes; the database has been closed by then.
        const QStringList seen = events.read();
        // The orderly end shows as the deletion of the lock file, the immediate one only as its
        // closing. From that position on, no closing of the database may follow, or another run
        // could take the lock while this one still had the file open.
        const qsizetype lockGone = seen.indexOf(orderly ? "deleted KT410.LCK" : "closed KT410.LCK");
        ASSERT_NE(lockGone, -1) << seen.join(", ").toStdString();
        EXPECT_THAT(seen.mid(lockGone), testing::Not(testing::Contains("closed KT410.mdb")))
            << seen.join(", ").toStdString();
        EXPECT_EQ(exists("KT410.LCK"), !orderly);
    }
}

TEST_F(StartUp, AnUnusableDatabaseIsReportedAndLeftAlone)
{
    makeFolder(path("foreign"));
    writeFileAtomically(path("foreign/KT410.mdb"), "somebody's letter");
    makeFolder(path("unlockable"));
    makeFolder(path("unlockable/KT410.LCK"));

    // Three ways to fail: a parent folder that does not exist and is not created, a file that is
    // no database, and a folder where the lock file belongs. Each leaves the database unavailable,
    // with the path in its cause.
    for (const char* base : {"no/parent", "foreign", "unlockable"}) {
        run.gBaseFolderArg = base;
        const ProgramFiles files(settings, run, database);
        EXPECT_THAT(files.problems(), ElementsAre(HasText(path(base))));
        EXPECT_FALSE(database.available());
        EXPECT_THAT(database.cause(), HasText(path(base)));
    }
    EXPECT_FALSE(exists("no"));
    EXPECT_EQ(readFile(path("foreign/KT410.mdb")), "somebody's letter");
}

TEST_F(StartUp, SettingsThatCouldNotBeReadAreNotReplaced)
{
    makeFolder(path(kSettingsFileName));
    ProgramFiles files(settings, run, database);
    EXPECT_THAT(files.problems(), ElementsAre(HasText(path(kSettingsFileName))));

    // The obstacle is replaced by an ordinary file before close(), so a save would now succeed if
    // it were tried. The unchanged text shows that a failed read at the start rules out saving for
    // the whole run.
    QDir().rmdir(path(kSettingsFileName));
    writeFileAtomically(path(kSettingsFileName), "readable again");
    files.close();
    EXPECT_EQ(readFile(path(kSettingsFileName)), "readable again");
}

TEST_F(StartUp, SettingsThatAreNoFileOrTooLargeAreRefusedByNameAndKept)
{
    const ScopedHangGuard hang;
    for (const OddFile& odd : oddFiles()) {
        SCOPED_TRACE(odd.name);
        const QString ini = path(kSettingsFileName);
        odd.make(ini, kTextFileLimit);
        // The very file stays: nothing is written in its place at the end.
        const auto inode = [&] {
            struct stat status = {};
            ::lstat(QFile::encodeName(ini), &status);
            return status.st_ino;
        };
        // A new file renamed into place would have another inode even with the same content, so
        // comparing inodes also catches a replacement.
        const auto before = inode();
        {
            ProgramFiles files(settings, run, database);
            EXPECT_THAT(files.problems(),
                        ElementsAre(testing::AllOf(HasText("The settings could not be read."), HasText(ini),
                                                   HasText(odd.cause(kTextFileLimit)))));
            files.close();
        }
        EXPECT_EQ(inode(), before);
        // QFile::remove() fails on a folder, and only then does the recursive removal run. Either
        // way the name is free for the next case.
        QFile::remove(ini) || QDir(ini).removeRecursively();
    }
}

TEST_F(StartUp, KeepsNineSerialLogsOrNone)
{
    // Ten files, ages 0 to 9, each hold their own age as text, so the content tells where a file
    // came from. One start moves each up by one: "0" goes to SerialLog1.log, "8" to
    // SerialLog9.log, and the "9" is dropped instead of becoming a tenth.
    for (int age = 0; age <= 9; ++age)
        writeFileAtomically(serialLogPath(folder.path(), age), QByteArray::number(age));
    settings.gSerialLogOn = true;
    ProgramFiles(settings, run, database);
    EXPECT_FALSE(exists("SerialLog.log"));
    EXPECT_EQ(readFile(path("SerialLog1.log")), "0");
    EXPECT_EQ(readFile(path("SerialLog9.log")), "8");
    EXPECT_FALSE(exists("SerialLog10.log"));

    writeFileAtomically(path("SerialLog.log"), "newest");
    settings.gSerialLogOn = false;
    // With logging off, the current log is deleted and not rotated: "newest" is gone, and
    // SerialLog1.log still holds the "0" of the step before.
    ProgramFiles(settings, run, database);
    EXPECT_FALSE(exists("SerialLog.log"));
    EXPECT_EQ(readFile(path("SerialLog1.log")), "0");
}

TEST_F(StartUp, ASerialLogThatCannotBeRotatedIsKept)
{
    writeFileAtomically(path("SerialLog.log"), "evidence");
    // A folder takes the name that the current log would move to. The failed move is told as a
    // problem, and the log must stay under its old name and not be deleted as if it had been
    // moved.
    makeFolder(path("SerialLog1.log"));
    settings.gSerialLogOn = true;
    EXPECT_THAT(ProgramFiles(settings, run, database).problems(), ElementsAre(HasText("SerialLog1.log")));
    EXPECT_EQ(readFile(path("SerialLog.log")), "evidence");
}

} // namespace
} // namespace kt410
