/*
 * Downloads a simulated instrument's logs through the main window and judges the result by
 * database rows, coloured screen lines, the serial log, files and counted requests. Manual tests
 * press a command and look at once; automatic runs start by themselves on a connection and are
 * awaited by their closing line. Such a run transfers the memory, reads the serial number again,
 * stores, fetches the dump list, makes stamped copies, reads the serial number a third time and
 * clears. Many tests strike between two of these steps. Some call the store routine directly with
 * an image file.
 */
#include "main_window_fixture.h"

#include "foundation/dates.h"
#include "foundation/memory_image.h"
#include "link/upload_dialog.h"
#include "navigator/data_page.h"
#include "platform/files.h"
#include "sample_data/image_builder.h"
#include "sample_data/sample_folder.h"
#include "shell/log_store.h"

#include <QDir>
#include <QTreeView>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <stdexcept>

namespace kt410 {
namespace {

using sample::RealisticImage;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

/// As another program puts a file in place of another: in one step, whatever stood there before.
void renameOver(const QString& from, const QString& to)
{
    // std::filesystem::rename replaces a file that already has the target name, where
    // QFile::rename would refuse. The names go through encodeName so that they reach the system in
    // the same bytes that Qt's own file calls use.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
}

/// The main window, and an instrument with six days of logs.
struct DownloadRig : MainWindowRig {
    DownloadRig() { simulator.instrument.memory = sample::realisticImage(); }

    /// The rows of snapshots, leak checks, trouble events and power events.
    using Rows = std::array<int, 4>;
    static constexpr Rows kNothing = {};
    // The order of the four counts is the order that stored() returns. Tests compare by position
    // and also take single elements, such as kEverything[0] for the snapshots, so the two lists
    // have to change together.
    static constexpr Rows kEverything = {RealisticImage::kSnapShots, RealisticImage::kLeakChecks,
                                         RealisticImage::kTroubleEvents, RealisticImage::kPowerEvents};
    Rows stored() const
    {
        return {rowCount("SnapShot"), rowCount("Leak"), rowCount("Trouble_Event"), rowCount("Power_Event")};
    }

    frmUpload* progress() const { return window->findChild<frmUpload*>(); }

    /// Does something when the instrument gets its nth request of a kind.
    void at(const QString& prefix, int nth, std::function<void()> action)
    {
        // The count at the time of arranging is captured, so nth counts from now and not from the
        // start of the simulator. With 3 earlier requests of the prefix and nth 1, the action runs
        // when the count reaches 4; the request being handled is already in the count. Assigning
        // onRequest replaces the previous hook, so a test has one hook at a time.
        simulator.onRequest = [=, this, before = simulator.countRequests(prefix)](const QString& request) {
            if (request.startsWith(prefix) && simulator.countRequests(prefix) == before + nth)
                action();
        };
    }
    void cancelAt(const QString& prefix)
    {
        // progress() is called when the request comes and not while arranging, because the
        // automatic tests arrange their cancel before open() has made the window.
        at(prefix, 1, [this] { click(progress()->cmdUpload); });
    }

    /// Puts a block whose gas entries never end into the last slot of an area.
    void spoil(ImageArea area)
    {
        // The block starts with the two marker bytes and is filled up to a whole slot with 0x02,
        // so that no byte of the record that stood there is left.
        const QByteArray block = QByteArray("\xEE\xEE").leftJustified(area.step, '\x02');
        // The area's last address is inclusive, hence the + 1. For the snapshots it is 0x1FFFF
        // with slots of 0x80 bytes, so the block goes to 0x20000 - 0x80 = 0x1FF80.
        simulator.instrument.memory.replace(area.last + 1 - area.step, area.step, block);
    }
    void refuseRowsOf(const QString& table)
    {
        // RAISE(ABORT) makes the insert fail with an error that carries the given words, so the
        // program is told of the refusal and the words can be looked for in the log. The triggers
        // in kTamperings use IGNORE instead, which loses the row without an error.
        database().execute("CREATE TRIGGER refuse BEFORE INSERT ON " + table +
                           " BEGIN SELECT RAISE(ABORT, 'no room'); END");
    }
};

struct ManualDownload : testing::Test, DownloadRig {};

TEST_F(ManualDownload, StoresEveryLogOnce)
{
    // The tests that click cmdInportDat set this before the window is opened.
    run.gDebugMode = true;
    openConnected();
    press(DownloadCommand::Complete);

    EXPECT_EQ(stored(), kEverything);
    EXPECT_EQ(rowCount("cLatestHist", "SerialNo = 'KT410-0001'"), 1);
    EXPECT_THAT(screenLog(LogColor::Green),
                ElementsAre("KT-410 Instrument Information Download.",
                            "KT-410 Instrument Information Download Complete.", "KT-410 Log Data Download",
                            "KT-410 Snap Shot Data Download.", "Snap Shot Data Update Database.",
                            "KT-410 Snap Shot Data Download Complete.", "KT-410 Trouble Events Download.",
                            "Trouble Events Update Database.", "KT-410 Trouble Events Download Complete."));
    for (const char* line : {"Snap Shot finished[Time =", "---Power Events Download Finished---", "sequence Finished."})
        EXPECT_THAT(serialLog(), HasText(line));
    EXPECT_FALSE(progress()->isVisible());

    // The second download brings the same memory again. Equal counts afterwards show that records
    // already in the database are not added twice.
    press(DownloadCommand::LoggerData);
    EXPECT_EQ(stored(), kEverything);
    // With the power events deleted and the request list emptied, full counts after the import can
    // come only from the image file, and the empty list proves that the link was not used for it.
    database().execute("DELETE FROM Power_Event");
    simulator.requests.clear();
    click(find("cmdInportDat"));
    EXPECT_EQ(stored(), kEverything);
    EXPECT_THAT(simulator.requests, IsEmpty());
    EXPECT_THAT(screenLog(LogColor::Red), IsEmpty());
}

TEST_F(ManualDownload, TheImportReadsTheImageFileOnce)
{
    run.gDebugMode = true;
    writeFileAtomically(path(kImageFileName), sample::realisticImage());
    // The blank image has the full size, so a scan of it would find no logs rather than complain
    // of a short file. It waits under another name until it is renamed into place during the
    // import.
    writeFileAtomically(path("blank"), QByteArray(kImageSize, kBlankByte));
    open();
    // Between the scans of two kinds a blank image takes the file's place.
    QObject::connect(&window->session(), &InstrumentSession::AddLog, window.get(), [this](const QString& text) {
        if (text.trimmed() == "KT-410 Snap Shot Data Download Complete.")
            renameOver(path("blank"), path(kImageFileName));
    });
    click(find("cmdInportDat"));

    EXPECT_EQ(stored(), kEverything);
    EXPECT_THAT(screenLog(LogColor::Red), IsEmpty());
}

// An image file of any other size than a download's is told as what it is, and what can be read of it is stored.
TEST(ImportedImage, OfAnotherSizeIsToldAsWhatItIs)
{
    const QByteArray image = sample::realisticImage();
    // The cut files show where the areas lie. At 65600 bytes the power events are whole and the
    // rest is missing; at 98304 bytes, where the snapshot area begins, the trouble events are
    // there too, and both snapshots and leak checks are still absent. A longer file is read up to
    // the image's size as long as it keeps within the limit; one byte more, 1048577, and nothing
    // is stored.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* told; ///< after the file's name
        DownloadRig::Rows stored;
    } files[] = {
        {"Whole", image, nullptr, DownloadRig::kEverything},
        {"Half",
         image.left(65600),
         " holds 65600 of its 131072 bytes, so logs may be missing from it.",
         {0, 0, 0, RealisticImage::kPowerEvents}},
        {"Short",
         image.left(kSnapShotArea.first),
         " holds 98304 of its 131072 bytes, so logs may be missing from it.",
         {0, 0, RealisticImage::kTroubleEvents, RealisticImage::kPowerEvents}},
        {"Longer", image + QByteArray(100, '\0'),
         " is longer than an image: it holds 131172 bytes, of which the first 131072 were read.",
         DownloadRig::kEverything},
        {"AtTheReadLimit", image.leftJustified(kImageFileLimit, kBlankByte),
         " is longer than an image: it holds 1048576 bytes, of which the first 131072 were read.",
         DownloadRig::kEverything},
        {"PastTheReadLimit", image.leftJustified(kImageFileLimit + 1, kBlankByte),
         ": it holds 1048577 bytes, more than the 1048576 that such a file may hold", DownloadRig::kNothing},
    };
    // Each file gets a rig of its own, so rows and messages of one case cannot pass for those of
    // the next.
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        DownloadRig rig;
        rig.run.gDebugMode = true;
        writeFileAtomically(rig.path(kImageFileName), file.bytes);
        rig.open();
        click(rig.find("cmdInportDat"));

        EXPECT_EQ(rig.stored(), file.stored);
        // The one red message, which may take two lines.
        const QStringList red = rig.screenLog(LogColor::Red);
        if (file.told) {
            EXPECT_THAT(red, Contains(HasText(rig.path(kImageFileName) + file.told)));
            // Filtering by the path leaves the lines that name the file, and there must be exactly
            // one. The limit of two on the whole red list below leaves room for a second line
            // without the path, but not for a further complaint.
            EXPECT_THAT(red.filter(rig.path(kImageFileName)), ElementsAre(HasText(file.told)));
            EXPECT_LE(red.size(), 2) << qPrintable(red.join('\n'));
            EXPECT_THAT(rig.serialLog(), HasText(rig.path(kImageFileName) + file.told));
        } else {
            EXPECT_THAT(red, IsEmpty());
        }
    }
}

TEST_F(ManualDownload, DatesWhatItWritesOfItsOwnByTheRunsClock)
{
    // The start lies at a fixed date far from the dates in the sample memory, so a date copied
    // from a record or taken from the machine's clock would fall outside the span from start to
    // end.
    clock.start = dateOf("2031-07-08 09:10:11");
    openConnected();
    press(DownloadCommand::Complete);
    const DateTime end = clock.now();

    // Every query gives its column the alias date, so that one loop can read them all. They select
    // the dates that the program sets itself, not those of the events, which come from the
    // instrument.
    const QString ownDates[] = {
        "SELECT Dates AS date FROM Log_head WHERE Names IN ('Trouble Events', 'Power Events')",
        "SELECT Last AS date FROM Log_head WHERE Names LIKE 'ss%' OR Names LIKE 'lk%'",
        "SELECT WriteDates AS date FROM SnapShot UNION ALL SELECT WriteDates FROM Leak",
        "SELECT WriteDates AS date FROM cLatestHist",
    };
    for (const QString& query : ownDates) {
        const std::vector<Row> rows = database().rows(query);
        // Without this check a query that finds no rows would pass, because the loop below would
        // have nothing to compare.
        EXPECT_FALSE(rows.empty()) << query.toStdString();
        for (const Row& row : rows) {
            EXPECT_GE(row.date("date", {}), clock.start) << query.toStdString();
            EXPECT_LE(row.date("date", {}), end) << query.toStdString();
        }
    }
    EXPECT_THAT(serialLog(), HasText("All download sequence start. Date =" + shortDate(clock.start)));
}

TEST_F(ManualDownload, FilesLogsUnderTheInstrumentsIdsAndNotUnderUnsentEdits)
{
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    // The edit changes the session's copy of the instrument and is not sent. The download that
    // follows must therefore file its logs under the number that the instrument itself reports,
    // KT410-0001.
    window->session().editInstrument([](clsInstrument& instrument) { instrument.setSerialNo("UNSENT"); });
    press(DownloadCommand::LoggerData);

    EXPECT_EQ(stored(), kEverything);
    EXPECT_EQ(rowCount("Log_head", "SerialNo = 'UNSENT'"), 0);
    EXPECT_EQ(rowCount("Log_head", "Types = 7 AND SerialNo = 'KT410-0001'"), 1);
}

TEST_F(ManualDownload, StoresNothingOfAnotherInstrumentUnderTheOldIds)
{
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    // The number changes behind the program's back, after the information was read. The download
    // must notice that the instrument no longer matches what it has shown, store nothing, and name
    // the new number in red.
    simulator.instrument.serialNo = "KT410-0002";
    press(DownloadCommand::LoggerData);

    EXPECT_EQ(stored(), kNothing);
    EXPECT_THAT(screenLog(LogColor::Red), ElementsAre(HasText("KT410-0002"), "Data Download Failed."));
    EXPECT_FALSE(find("cmdDown3")->isEnabled());
}

TEST_F(ManualDownload, KeepsTheGoodRecordsAndShowsEveryFailureInRed)
{
    // Two failures of different kinds in one download: a block that cannot be read and a table
    // that refuses its rows. Neither may hide the other or stop the kinds in between.
    spoil(kSnapShotArea);
    refuseRowsOf("Power_Event");
    openConnected();
    press(DownloadCommand::Complete);

    // The snapshot count is still complete, because the spoiled slot holds none of the counted
    // records. The power events are at 0, since the trigger refuses them from the first row on.
    EXPECT_THAT(stored(), ElementsAre(kEverything[0], kEverything[1], kEverything[2], 0));
    EXPECT_THAT(screenLog(LogColor::Red),
                IsSupersetOf({"KT-410 Snap Shot Data Download Failed.", "KT-410 Power Events Download Failed."}));
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText("no room")));
    EXPECT_THAT(screenLog(), Not(Contains("KT-410 Snap Shot Data Download Complete.")));
    EXPECT_THAT(serialLog(), HasText("---Power Events Download Fail Line---"));
    EXPECT_THAT(serialLog(), Not(HasText("sequence Finished.")));
}

TEST_F(ManualDownload, NamesABadBlockOnceInTheSerialLog)
{
    spoil(kTroubleArea);
    openConnected();
    press(DownloadCommand::Complete);

    const QString log = serialLog();
    EXPECT_EQ(log.count("Bad block at address"), 1) << qPrintable(log);
    // The pattern fixes the order as well as the words: the line that announces the failure, an
    // empty line with a time, the block's address and cause, then the closing line. The cause
    // reads 2 bytes at offset 128, which is just past a block whose offsets run from 0 to 127.
    static const QRegularExpression failure(
        R"(---Trouble Events Download Fail Line---\r\n\d\d:\d\d:\d\d \r\n)"
        R"(Bad block at address 0x[0-9A-F]{5}: 2 bytes at 128 lie outside the block\r\n\r\n)"
        R"(\d\d:\d\d:\d\d ---Trouble Events Download Failed---)");
    EXPECT_TRUE(failure.match(log).hasMatch()) << qPrintable(log);
}

// Each bad block on a line of its own, and in the user's language from the address to the cause.
TEST(BadBlocks, AreToldEachOnItsLineInTheUsersLanguage)
{
    const struct {
        const char* language;
        const char* noGas;
        const char* unknownMode;
    } languages[] = {
        {"en_US", "Bad block at address 0x1FF00: no entry for gas 1", "Bad block at address 0x1FF80: unknown mode 6"},
        {"ja_JP", "アドレス 0x1FF00 のブロックが不正です: ヘッダにガス 1 の情報がありません",
         "アドレス 0x1FF80 のブロックが不正です: モード 6 は不明です"},
    };
    for (const auto& [language, noGas, unknownMode] : languages) {
        SCOPED_TRACE(language);
        const ScopedLocale locale(language);
        DownloadRig rig;
        // Two bad snapshots in the last two slots of the area.
        sample::ImageBuilder bad;
        bad.addSnapShot({.gases = {}}, 1);
        bad.addSnapShot({.LunchBreak = 6}, 1);
        // The builder puts its first snapshots at the start of the area, so the two slots from
        // there on are exactly the bad blocks.
        const QByteArray blocks = bad.bytes().mid(kSnapShotArea.first, 2 * kSnapShotArea.step);
        // Two slots of 0x80 bytes make 0x100, and 0x20000 - 0x100 = 0x1FF00 is where the first
        // goes; the second follows at 0x1FF80. These are the two addresses in the expected texts.
        rig.simulator.instrument.memory.replace(kSnapShotArea.last + 1 - blocks.size(), blocks.size(), blocks);
        rig.openConnected();
        rig.press(DownloadCommand::Complete);

        EXPECT_THAT(
            rig.screenLog(LogColor::Red),
            ElementsAre(noGas, unknownMode,
                        HasText(isJapanese() ? "KT-410 スナップショット" : "KT-410 Snap Shot Data Download Failed.")));
        // The bad blocks cost no good record: the download is reported as failed, yet everything
        // readable is stored.
        EXPECT_EQ(rig.stored(), DownloadRig::kEverything);
    }
}

TEST_F(ManualDownload, AnImageThatLeadsToADeviceIsNotWrittenOverAndNothingIsStored)
{
    const QString device = path("zero");
    if (!makeDevice(device))
        GTEST_SKIP() << "only root may make a device node of its own, and the machine's devices are never written to";
    // The link has to be there before the window opens, so that the download finds it when it
    // comes to write the image.
    QFile::link(device, path(kImageFileName));
    openConnected();
    press(DownloadCommand::Complete);

    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(path(kImageFileName) + ": it is a device, not a file")));
    EXPECT_THAT(screenLog(LogColor::Red), Contains("Data Download Failed."));
    // The device node must still be what it was. A write that put a new file at the link's target
    // would pass the other checks on messages but fail here.
    EXPECT_TRUE(isTestDevice(device));
    EXPECT_EQ(stored(), kNothing);
}

TEST_F(ManualDownload, RepeatsTheTransferOnceAfterABlockTimesOut)
{
    // Without retries of a single request, one dropped reply ends the whole try of the transfer,
    // which makes the number of tries easy to count.
    settings.gRetry = 0;
    openConnected();
    // Two drops spoil the first try and its repeat. Block 0896 is asked for before 0900, so it is
    // counted once for each try: 2. Below, a single drop spoils the first try alone, and the
    // repeat brings every log.
    simulator.inject({Fault::Drop, "MB,R,0900,", 2});
    press(DownloadCommand::Complete);
    EXPECT_EQ(simulator.countRequests("MB,R,0896,"), 2);
    EXPECT_EQ(stored(), kNothing);
    EXPECT_THAT(screenLog(LogColor::Red), Contains("Data Download Failed."));

    simulator.inject({Fault::Drop, "MB,R,0900,"});
    press(DownloadCommand::Complete);
    EXPECT_EQ(stored(), kEverything);
}

TEST_F(ManualDownload, ACancelStoresNothing)
{
    openConnected();
    cancelAt("GS,R,");
    press(DownloadCommand::Complete);
    EXPECT_THAT(screenLog(LogColor::Red), ElementsAre("Communication Canceled."));
    EXPECT_THAT(serialLog(), HasText("sequence Finished."));
    // This cancel comes while the instrument's information is being read, so no block of the
    // memory may have been asked for.
    EXPECT_EQ(simulator.countRequests("MB,"), 0);

    cancelAt("MB,R,1000,");
    press(DownloadCommand::Complete);
    // One request for the early block means that a cancelled transfer is not repeated, unlike one
    // that failed by a timeout.
    EXPECT_EQ(simulator.countRequests("MB,R,0896,"), 1);
    EXPECT_EQ(stored(), kNothing);
    // Still 1 from the first cancel: the second, in the middle of the transfer, does not add the
    // closing line of a sequence.
    EXPECT_EQ(serialLog().count("sequence Finished."), 1);
}

TEST_F(ManualDownload, WarnsOfAClockThatIsWrongOrInvalid)
{
    const auto mismatch = HasText("A date doesn't correspond to the host.");
    // 23 hours behind the host passes without a red line; 25 hours ahead, set below, is told. The
    // offsets are in seconds.
    simulator.instrument.clockOffset = -23 * 3600;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    EXPECT_THAT(screenLog(LogColor::Red), IsEmpty());

    simulator.instrument.clockOffset = 25 * 3600;
    press(DownloadCommand::InstrumentInfo);
    // The question is answered with no, so the instrument stays on for the rest of the test. The
    // list of red lines must hold the one mismatch and nothing from the declined command.
    dialogs.answers = {false};
    press(DownloadCommand::PowerOff);
    EXPECT_THAT(screenLog(LogColor::Red), ElementsAre(mismatch));

    // The reply has the right form, but its digits make no valid date. That is a failed reading of
    // the information, not merely a clock that differs from the host's.
    simulator.inject({.kind = Fault::Answer, .prefix = "HC,R", .times = Fault::kAlways, .reply = "HC,R,241399000000"});
    press(DownloadCommand::InstrumentInfo);
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 Instrument Information Download Failed."));
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText("A date is injustice.")));
}

TEST_F(ManualDownload, ClearsOnlyAfterAYesAndOnlyTheInstrumentThatWasMeant)
{
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    // One answer for each of the four presses of ClearLogger: a no that sends nothing, a yes that
    // the instrument refuses, a yes that clears, and a yes given after the connection has changed.
    dialogs.answers = {false, true, true, true};
    press(DownloadCommand::ClearLogger);
    EXPECT_EQ(simulator.countRequests("XC,"), 0);

    simulator.inject({Fault::Refuse, "XC,W,"});
    press(DownloadCommand::ClearLogger);
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 Data Removal Failed."));
    EXPECT_THAT(screenLog(), Not(Contains("KT-410 Data Removal Complete.")));

    press(DownloadCommand::ClearLogger);
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_THAT(screenLog(LogColor::Green), Contains("KT-410 Data Removal Complete."));

    // The instrument goes and returns while the question is open. The yes was meant for the
    // connection of before, and what has come back might be another instrument, so the count of
    // clears must stay at 1 although the link is up again.
    dialogs.whileAsking = [this] {
        simulator.vanish();
        simulator.comeBack();
        waitForConnection();
    };
    press(DownloadCommand::ClearLogger);
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 No Response. Check Port,Cable And Power."));
}

TEST_F(ManualDownload, APowerOffAfterTheInstrumentHasGoneSaysSo)
{
    openConnected();
    dialogs.answers = {true};
    dialogs.whileAsking = [this] {
        simulator.vanish();
        // Waits until the session itself has noticed the loss. Otherwise the yes could be given
        // while the program still believed in the connection, and the test would depend on timing.
        EXPECT_TRUE(waitFor([this] { return !window->session().isConnected(); }));
    };
    press(DownloadCommand::PowerOff);
    EXPECT_THAT(screenLog(LogColor::Red), ElementsAre("KT-410 No Response. Check Port,Cable And Power."));
    EXPECT_EQ(simulator.countRequests("RO,"), 0);
    EXPECT_TRUE(find("cmdInst5")->isEnabled());
}

TEST_F(ManualDownload, SaysOnceThatTheSerialLogCannotBeWritten)
{
    // The rotation at the start passes over a folder.
    settings.gSerialLogOn = true;
    // A folder at the log's name cannot be opened as a file, so writing fails from the first line
    // on. Two commands follow, and the complaint may appear on the screen just once, as a message
    // of two lines.
    makeFolder(path(kSerialLogFileName));
    openConnected();
    press(DownloadCommand::Complete);
    press(DownloadCommand::InstrumentInfo);

    EXPECT_EQ(stored(), kEverything);
    EXPECT_THAT(screenLog(LogColor::Red),
                ElementsAre(HasText("The serial log could not be written"), HasText(path(kSerialLogFileName) + ": ")));
}

/// What stands at a path, as far as a write could change it.
struct Node {
    ino_t inode = 0;
    mode_t mode = 0;
    dev_t device = 0;
    off_t size = 0;
    bool operator==(const Node&) const = default;
};

void PrintTo(const Node& node, std::ostream* out)
{
    *out << "inode " << node.inode << ", mode " << std::oct << node.mode << std::dec << ", device " << node.device
         << ", size " << node.size;
}

Node nodeAt(const QString& path)
{
    // Zeroed first because lstat leaves it alone when it fails. A path where nothing stands then
    // gives an all-zero Node, and two such results compare equal. lstat describes a link itself
    // and does not follow it.
    struct stat status = {};
    ::lstat(QFile::encodeName(path), &status);
    // st_rdev is the number of the device that the node stands for, not of the file system it lies
    // on. The size of a folder may change with its entries, so it is left out as 0.
    return {status.st_ino, status.st_mode, status.st_rdev, S_ISDIR(status.st_mode) ? 0 : status.st_size};
}

TEST(SerialLogNoFile, IsToldOnceAndLeftAloneWhileTheRunGoesOn)
{
    // Opening a node such as a FIFO with nobody at the other end may block for good, so the guard
    // stands before any node is made.
    const ScopedHangGuard hang;
    // The start-up either rotates the logs or deletes the last one, and passes over either way.
    for (const bool rotated : {true, false}) {
        for (const NonFile& node : nonFiles()) {
            SCOPED_TRACE(std::string(node.name) + (rotated ? ", rotated" : ", deleted"));
            DownloadRig rig;
            rig.settings.gSerialLogOn = rotated;
            const QString log = rig.path(kSerialLogFileName);
            if (!node.make(log))
                continue;
            // Two pictures are taken: the node at the log's own name, and what it leads to if it
            // is a link. For a link that leads nowhere canonicalFilePath is empty, so the second
            // is all zeros both before and after.
            const Node before = nodeAt(log);
            const Node target = nodeAt(QFileInfo(log).canonicalFilePath());
            rig.openConnected();
            rig.press(DownloadCommand::Complete);

            EXPECT_EQ(rig.stored(), DownloadRig::kEverything);
            EXPECT_THAT(rig.screenLog(LogColor::Red),
                        ElementsAre(HasText("The serial log could not be written"), log + ": " + node.cause));
            EXPECT_THAT(rig.dialogs.messageTexts(), IsEmpty());
            EXPECT_EQ(nodeAt(log), before);
            EXPECT_EQ(nodeAt(QFileInfo(log).canonicalFilePath()), target);
            // A second entry would mean that the rotation had moved or copied the node.
            // QDir::System is needed for the list to include FIFOs, devices and broken links.
            EXPECT_THAT(QDir(rig.folder.path()).entryList({"SerialLog*"}, QDir::AllEntries | QDir::System),
                        ElementsAre(kSerialLogFileName));
        }
    }
}

/// A failure of the link in a manual command, and the line that tells it.
struct LinkFailureCase {
    const char* name;
    // Called after the information has been read and just before the command, so a hook set here
    // counts requests from that point.
    void (*arrange)(DownloadRig&);
    DownloadCommand command;
    const char* line;
    /// In the serial log; each try of a transfer writes its own.
    int serialLines = 1;
};

const LinkFailureCase kLinkFailures[] = {
    {"ClearRefused",
     [](DownloadRig& r) {
         r.simulator.inject({Fault::Refuse, "XC,W,"});
     },
     DownloadCommand::ClearLogger, R"(The instrument refused "XC,W,".)"},
    {"BlockNeverAnswered",
     [](DownloadRig& r) {
         r.simulator.inject({Fault::Ignore, "MB,R,1500,", Fault::kAlways});
     },
     DownloadCommand::LoggerData, R"(The instrument did not answer "MB,R,1500,".)", 2},
    {"SerialNoDamagedAfterTheTransfer",
     [](DownloadRig& r) {
         // The fault is armed when block 2047 is asked for and not at once. Otherwise it would
         // strike the reading of the serial number before the transfer, and the test would show
         // another failure.
         r.at("MB,R,2047,", 1, [&r] { r.simulator.inject({Fault::Corrupt, "IN,R,", Fault::kAlways}); });
     },
     DownloadCommand::LoggerData, R"(The reply to "IN,R," arrived damaged.)"},
    {"LinePulledInTheTransfer",
     [](DownloadRig& r) {
         r.simulator.inject({Fault::Vanish, "MB,R,1200,"});
     },
     DownloadCommand::LoggerData, "The connection to the instrument was lost."},
};

// PrintToStringParamName makes the test's name out of this text, so the names in the table must be
// unique and hold nothing but letters, digits and underscores.
void PrintTo(const LinkFailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

struct LinkFailureLine : testing::TestWithParam<LinkFailureCase>, DownloadRig {
    /// The texts of the serial log's lines, without their times.
    QStringList serialTexts() const
    {
        QStringList texts = serialLog().split(u'\n');
        // Trimming takes off the carriage return, then 9 characters go: 8 for the time and 1 for
        // the space. A line of a time alone is only 8 long after trimming, and becomes empty.
        for (QString& text : texts)
            text = text.trimmed().mid(QString("hh:nn:ss ").size());
        return texts;
    }
};

TEST_P(LinkFailureLine, IsWrittenOnceInEachLog)
{
    settings.gRetry = 1;
    openConnected();
    press(DownloadCommand::InstrumentInfo);
    GetParam().arrange(*this);
    dialogs.answers = {true};
    press(GetParam().command);

    // QStringList::count compares whole entries, so the text has to stand on a line of its own.
    // The serial log may hold it once for each try of the transfer, while the screen tells it once
    // in any case.
    EXPECT_EQ(serialTexts().count(GetParam().line), GetParam().serialLines) << qPrintable(serialLog());
    EXPECT_EQ(screenLog(LogColor::Red).count(GetParam().line), 1) << qPrintable(screenLog().join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Each, LinkFailureLine, testing::ValuesIn(kLinkFailures), testing::PrintToStringParamName());

TEST(StoreRoutine, ServesTheKindsThatThisInstrumentLacks)
{
    Workspace workspace;
    // The port stays closed, since these calls take their logs from a saved image and need the
    // session mainly as the way for messages to the screen.
    LinkRig rig(workspace, LinkRig::PortClosed);
    sample::ImageBuilder image;
    image.addHistoryBlock({}, {{.before = 48, .after = 50}});
    image.save(workspace.path("image"));
    const auto store = [&](StoredKind kind) {
        return storeLogs(kind, MemoryImageFile(workspace.path("image")), rig.session, workspace.run,
                         workspace.services);
    };

    // Finding no logs of a kind is a success with a muted line, not a failure. The result is false
    // when logs were found but could not be stored, as in the next step.
    EXPECT_TRUE(store(StoredKind::IntervalTrend));
    EXPECT_THAT(rig.screenLines(LogColor::MutedRed), ElementsAre(HasText("KT-410 Interval Trend No Data.")));

    workspace.database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON cHistory BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(store(StoredKind::CalHistory));
    // The failed store has left one file in ErrorLogs, which is the serial log set aside under a
    // new name.
    EXPECT_THAT(QDir(workspace.path("ErrorLogs")).entryList(QDir::Files), ElementsAre(HasText("SerialLog_")));

    // The same image is stored again once the obstacle is gone, and exactly one row results: the
    // refused attempt left nothing behind.
    workspace.database().execute("DROP TRIGGER refuse");
    EXPECT_TRUE(store(StoredKind::CalHistory));
    EXPECT_EQ(workspace.rowCount("cHistory"), 1);

    // The others find nothing in this image; setting changes say so only with -410.
    for (const StoredKind kind : {StoredKind::AlarmEvents, StoredKind::AlarmTrend, StoredKind::SettingEvents})
        EXPECT_TRUE(store(kind));
    // The list covers the whole test, so it starts with the line of the first call. The setting
    // events were searched as well but add no line, which is why three kinds in the loop give only
    // two more.
    EXPECT_THAT(rig.screenLines(LogColor::MutedRed),
                ElementsAre(HasText("Interval Trend No Data."), HasText("Alarm Events No Data."),
                            HasText("Alarm Trend No Data.")));
}

TEST(StoreRoutine, AKindWithoutOneIsToldAsAMistakeOfTheProgram)
{
    Workspace workspace;
    LinkRig rig(workspace, LinkRig::PortClosed);
    sample::ImageBuilder().save(workspace.path("image"));
    EXPECT_THAT(
        [&] {
            // 99 lies outside the kinds that the routine knows. It must throw and not return
            // false, because false would pass for an ordinary failure of the store.
            storeLogs(StoredKind(99), MemoryImageFile(workspace.path("image")), rig.session, workspace.run,
                      workspace.services);
        },
        testing::ThrowsMessage<std::logic_error>(testing::StrEq("no store routine for the kind 99")));
}

/// A calibration history that the database refuses to store, which sets the serial log aside as an error log.
struct RefusedStore : testing::Test {
    RefusedStore()
    {
        sample::ImageBuilder image;
        image.addHistoryBlock({}, {{.before = 48, .after = 50}});
        image.save(workspace.path("image"));
        workspace.database().execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON cHistory BEGIN SELECT RAISE(ABORT, 'no'); END");
    }

    bool store()
    {
        return storeLogs(StoredKind::CalHistory, MemoryImageFile(workspace.path("image")), rig.session, workspace.run,
                         workspace.services);
    }

    Workspace workspace;
    // Declared after the workspace because it is built from it; members are made in the order of
    // their declaration and destroyed in reverse.
    LinkRig rig{workspace, LinkRig::PortClosed};
};

TEST_F(RefusedStore, SaysOnceThatTheErrorLogsCannotBeKept)
{
    // A file at the folder's name keeps the folder from being made, so every attempt to set the
    // serial log aside must fail. Two attempts are made to show that the complaint is not
    // repeated.
    writeFileAtomically(workspace.path("ErrorLogs"), "in the folder's place");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(store());
    const QString told = "could not be kept in ErrorLogs.\r\n" + workspace.path("ErrorLogs") + ": ";
    EXPECT_EQ(rig.screenLines(LogColor::Red).filter(told).size(), 1);
    EXPECT_EQ(rig.serialLog().count(told), 1);
}

// Only a serial log is set aside: whatever else stands in its place stays where the user put it.
TEST_F(RefusedStore, KeepsOnlyAFileAsTheErrorLog)
{
    const QString log = workspace.path(kSerialLogFileName);
    // The folder takes the serial log's name and holds a file of its own. Had the program moved
    // whatever it found there into ErrorLogs, the notes would have gone along.
    makeFolder(log);
    writeFileAtomically(log + "/notes.txt", "the user's");

    EXPECT_FALSE(store());
    EXPECT_TRUE(QFileInfo(log).isDir());
    EXPECT_TRUE(QFileInfo::exists(log + "/notes.txt"));
    EXPECT_THAT(QDir(workspace.path("ErrorLogs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), IsEmpty());
}

/// Whether a line of the screen holds a word of English besides the file that it names and the model.
bool holdsEnglish(QString line, const QString& path)
{
    // Two Latin letters in a row count as a word, so a single one in a Japanese text passes. The
    // path and the model's name are cut out first, since they are written in Latin letters in both
    // languages.
    static const QRegularExpression word("[A-Za-z]{2,}");
    return word.match(line.remove(path).remove(kModelName)).hasMatch();
}

// SQLite's and the system's words are English: the screen tells the causes in the user's words alone, and the serial
// log keeps theirs beside them for whoever looks into the failure.
TEST(FailureCauses, AreToldInTheUsersLanguageAndInTheSystemsWordsOnlyInTheSerialLog)
{
    const ScopedLocale locale("ja_JP");
    {
        SCOPED_TRACE("a store into a database that another program holds");
        Workspace workspace;
        LinkRig rig{workspace, LinkRig::PortClosed};
        sample::ImageBuilder image;
        image.addPowerEvent(DateTime(QDate(2024, 1, 1), QTime(8, 0)), true);
        image.save(workspace.path("image"));
        const QString database = workspace.logDatabase.path();
        {
            Database other = workspace.database();
            const Transaction holding(other);
            // A write inside the open transaction makes it hold SQLite's write lock, even if the
            // table has no rows to delete. The store below has to run within this block, because
            // the lock goes when the transaction ends with it.
            other.execute("DELETE FROM Power_Event");
            EXPECT_FALSE(storeLogs(StoredKind::PowerEvents, MemoryImageFile(workspace.path("image")), rig.session,
                                   workspace.run, workspace.services));
        }
        const QStringList red = rig.screenLines(LogColor::Red);
        EXPECT_THAT(red, Contains(HasText(database + ": ")));
        for (const QString& line : red)
            EXPECT_FALSE(holdsEnglish(line, database)) << qPrintable(line);
        EXPECT_THAT(rig.serialLog(), HasText(database + ": "));
        EXPECT_THAT(rig.serialLog(), HasText("database is locked"));
    }
    {
        SCOPED_TRACE("an image file that is a link to itself");
        DownloadRig rig;
        const QString image = rig.path(kImageFileName);
        // The system gives up following such a link with an error of its own, whose English words
        // are expected in the serial log alone. It can be made by any user, unlike a device node.
        QFile::link(image, image);
        rig.openConnected();
        rig.press(DownloadCommand::Complete);
        const QStringList red = rig.screenLog(LogColor::Red);
        EXPECT_THAT(red, Contains(HasText(image + ": ")));
        for (const QString& line : red)
            EXPECT_FALSE(holdsEnglish(line, image)) << qPrintable(line);
        EXPECT_THAT(rig.serialLog(), HasText("Too many levels of symbolic links"));
        EXPECT_EQ(rig.stored(), DownloadRig::kNothing);
    }
    {
        SCOPED_TRACE("an imported image that is a link to itself");
        DownloadRig rig;
        rig.run.gDebugMode = true;
        const QString image = rig.path(kImageFileName);
        QFile::link(image, image);
        rig.open();
        click(rig.find("cmdInportDat"));
        const QStringList red = rig.screenLog(LogColor::Red);
        EXPECT_THAT(red, Contains(HasText(image + ": ")));
        for (const QString& line : red)
            EXPECT_FALSE(holdsEnglish(line, image)) << qPrintable(line);
        EXPECT_THAT(rig.serialLog(), HasText("Too many levels of symbolic links"));
    }
}

/// Automatic mode with everything on: removal, termination and the dump list.
struct AutomaticRig : DownloadRig {
    AutomaticRig()
    {
        // All of this must be set before open(). Tests that need less switch single options off
        // again first.
        settings.gAutoLoadMode = settings.gAutoDataRemoval = settings.gAutoTerminate = run.gDumpListMode = true;
    }

    void waitForEndOfRun()
    {
        // A fatal failure in a helper leaves the helper and not the test, so the checks after a
        // run that never ended are still carried out and may fail as well.
        ASSERT_TRUE(waitFor([this] { return runsEnded() > 0; }));
    }
    // The text with its closing space matches the lines for both Complete and Failed, but not the
    // one that announces the start. It is English, so tests in another language have to count in
    // their own way.
    int runsEnded() const { return int(screenLog().filter("KT-410 Automatic Download ").size()); }

    // Keeps a timer alive after the hook that made it has returned; it would be destroyed with a
    // local variable before it could fire.
    std::unique_ptr<Timer> later;
};

struct AutomaticRun : testing::Test, AutomaticRig {};

TEST_F(AutomaticRun, WritesTheCauseOfAFailedDumpListOnceInEachLog)
{
    simulator.inject({Fault::Refuse, "EF,R,0001,"});
    open();
    waitForEndOfRun();

    const QString cause = R"(The instrument refused "EF,R,0001,".)";
    EXPECT_EQ(serialLog().count(cause), 1) << qPrintable(serialLog());
    EXPECT_EQ(screenLog(LogColor::Red).count("Dump List Download Failed. " + cause), 1)
        << qPrintable(screenLog().join('\n'));
}

TEST_F(AutomaticRun, ClearsOnlyOnceTheLogsAreCommittedThenSwitchesOffAndEnds)
{
    Rows storedAtClear = {};
    // The rows are counted at the moment the clear is requested. Counting after the run would show
    // the same numbers even if the logs had been stored too late.
    at("XC,W,", 1, [&] { storedAtClear = stored(); });
    open();
    waitForEndOfRun();

    EXPECT_EQ(storedAtClear, kEverything);
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    // The request just before the first clear must be the reading of the serial number, so nothing
    // can come between the check of the instrument and its clearing.
    EXPECT_EQ(simulator.requests.value(simulator.requests.indexOf("XC,W,") - 1), "IN,R,");
    EXPECT_FALSE(simulator.instrument.poweredOn);
    EXPECT_TRUE(terminated);
    EXPECT_THAT(screenLog(LogColor::Red), IsEmpty());
    EXPECT_THAT(screenLog(LogColor::DarkGreen), ElementsAre("KT-410 Automatic Download Complete."));
    EXPECT_THAT(serialLog(), HasText("---Automatic Mode Camplate Finished---"));
    // The expression must match the whole list: two stamped copies with 14 digits each, and no
    // file left at the plain names. Name filters ignore case by default, so *.dat* finds KT410.DAT
    // too.
    EXPECT_THAT(QDir(folder.path()).entryList({"*.dat*"}).join(' ').toStdString(),
                testing::MatchesRegex("DumpEF.dat[0-9]{14} KT410.DAT[0-9]{14}"));
}

/// The lines of the serial log after the last store line, without their times and the empty lines.
QStringList serialLinesAfterTheStore(const MainWindowRig& rig)
{
    const QString finished = GetResString(Text::SerialPowerEventsFinished);
    // Cuts the text after its closing dashes, so that a line ending behind them does not spoil the
    // comparison. The search starts at 3 to pass over the opening dashes at 0 to 2.
    const QString store = finished.left(finished.indexOf("---", 3) + 3);
    QStringList lines = rig.serialLog().split(u'\n', Qt::SkipEmptyParts);
    // Drops everything up to the first space, which is the time. A line with no space has no
    // second part and becomes empty, to be removed below.
    for (QString& line : lines)
        line = line.section(u' ', 1).trimmed();
    lines.removeIf([](const QString& line) { return line.isEmpty(); });
    const auto last =
        std::find_if(lines.rbegin(), lines.rend(), [&](const QString& line) { return line.contains(store); });
    return last == lines.rend() ? QStringList{"no store line"} : lines.mid(lines.rend() - last);
}

// A serial number that cannot be read again after the transfer leaves the logs stored, and says so after them.
TEST(SerialNoUnreadAfterTheTransfer, IsToldAfterTheStoreAndFailsTheDownload)
{
    const struct {
        const char* language;
        const char* cause;
        const char* told;
    } languages[] = {
        {"en_US", R"(The instrument refused "IN,R,".)",
         "The logs are stored, but the serial number could not be read again."},
        {"ja_JP", "「IN,R,」は機器に拒否されました。", "ログは保存しましたが、シリアル番号を再確認できませんでした。"},
    };
    for (const auto& [language, cause, told] : languages) {
        SCOPED_TRACE(language);
        const ScopedLocale locale(language);
        DownloadRig rig;
        rig.openConnected();
        // Refuses one request, the second for the serial number. The first, before the transfer,
        // is answered as usual, so the download gets as far as holding all the logs.
        rig.simulator.inject({Fault::Refuse, "IN,R,", 1, 2});
        rig.press(DownloadCommand::Complete);

        const QStringList lines = rig.screenLog();
        // The cause comes first and what it means for the user second, both below the lines of the
        // store. They are the end of the screen: no line of completion may follow.
        EXPECT_THAT(lines.mid(lines.size() - 3),
                    ElementsAre(GetResString(Text::TroubleEventsComplete).trimmed(), cause, told));
        EXPECT_THAT(rig.screenLog(LogColor::Red), ElementsAre(cause, told));
        EXPECT_THAT(serialLinesAfterTheStore(rig), ElementsAre(cause, told));
        EXPECT_EQ(rig.serialLog().count(cause), 1);
        EXPECT_EQ(rig.stored(), DownloadRig::kEverything);
        EXPECT_THAT(rig.serialLog(), Not(HasText("sequence Finished.")));
        screenshot(rig.window.get(), QString("download-serial-no-unread-") + language);
    }

    AutomaticRig rig;
    rig.simulator.inject({Fault::Refuse, "IN,R,", 1, 2});
    rig.open();
    rig.waitForEndOfRun();
    const QStringList lines = rig.screenLog();
    const qsizetype told = lines.indexOf(languages[0].told);
    // The slice below starts two lines before the message, so the message must exist and have at
    // least two lines above it.
    ASSERT_GT(told, 1) << qPrintable(lines.join('\n'));
    EXPECT_THAT(lines.mid(told - 2, 4), ElementsAre("KT-410 Power Events Download Complete.", languages[0].cause,
                                                    languages[0].told, "The logger data has not been cleared."));
    EXPECT_THAT(serialLinesAfterTheStore(rig).mid(0, 3),
                ElementsAre(languages[0].cause, languages[0].told, "The logger data has not been cleared."));
    EXPECT_EQ(rig.stored(), DownloadRig::kEverything);
    // The logs are safely in the database, but the instrument could not be confirmed as the one
    // they came from. That is enough to leave its memory uncleared and to count the run as failed.
    EXPECT_EQ(rig.simulator.instrument.clearCount, 0);
    EXPECT_THAT(lines, Contains("KT-410 Automatic Download Failed."));
    EXPECT_FALSE(rig.terminated);
}

// The logs are stored from what arrived, so whatever becomes of the copy beside it after the transfer changes nothing.
TEST(AutomaticRunImage, StoresWhatArrivedThoughTheFileChangesOnceItIsWritten)
{
    const std::pair<const char*, void (*)(AutomaticRig&)> changes[] = {
        {"a blank image renamed over it",
         [](AutomaticRig& r) {
             writeFileAtomically(r.path("blank"), QByteArray(kImageSize, kBlankByte));
             renameOver(r.path("blank"), r.path(kImageFileName));
         }},
        {"cut short",
         [](AutomaticRig& r) { writeFileAtomically(r.path(kImageFileName), QByteArray(kPowerArea.last, kBlankByte)); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        // A new rig for each change; the hook has to be in place before open(), because the run
        // starts by itself once the instrument is connected.
        AutomaticRig rig;
        // When the serial number is read again after the last block, the file has been written.
        rig.at("IN,R,", 2, [&rig, make] { make(rig); });
        rig.open();
        rig.waitForEndOfRun();

        // Both changes put a file without readable logs at the image's name before the store
        // begins. A store that went back to the file would come out with fewer rows.
        EXPECT_EQ(rig.stored(), DownloadRig::kEverything);
        EXPECT_EQ(rig.simulator.instrument.clearCount, 1);
        EXPECT_THAT(rig.screenLog(LogColor::Red), IsEmpty());
        EXPECT_THAT(rig.screenLog(LogColor::DarkGreen), ElementsAre("KT-410 Automatic Download Complete."));
        EXPECT_TRUE(rig.terminated);
    }
}

// The time-stamped copies are the only raw copies of that memory: they hold what arrived, whatever another process
// puts at the plain names once the files are written, and nothing is written through a link put there.
TEST(AutomaticRunCopies, HoldWhatArrivedWhateverTakesThePlainNamesOnceTheFilesAreWritten)
{
    const struct {
        const char* name;
        void (*put)(const QString& path);
        /// What is left at the plain name: "" for nothing.
        const char* left;
    } changes[] = {
        {"an empty file renamed over it", [](const QString& at) { writeFileAtomically(at, ""); }, ""},
        {"cut short", [](const QString& at) { QFile(at).resize(QFileInfo(at).size() / 2); }, ""},
        {"a FIFO",
         [](const QString& at) {
             removeFile(at);
             ::mkfifo(QFile::encodeName(at), 0600);
         },
         "FIFO"},
        {"a folder",
         [](const QString& at) {
             removeFile(at);
             makeFolder(at);
         },
         "folder"},
        {"a link to another's file",
         [](const QString& at) {
             // The other file gets its contents first, and its name ends in .other so that the
             // checks at the end can find it. Writing through the link would change the letter.
             writeFileAtomically(at + ".other", "somebody's letter");
             removeFile(at);
             QFile::link(at + ".other", at);
         },
         ""},
        {"nothing", [](const QString& at) { removeFile(at); }, ""},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        AutomaticRig rig;
        std::map<QString, QByteArray> written;
        rig.open();
        // The dump list has been written, after the image; the copies are next.
        QObject::connect(&rig.window->session(), &InstrumentSession::AddLog, rig.window.get(),
                         [&](const QString& text) {
                             if (text != GetResString(Text::DumpListFinished))
                                 return;
                             for (const char* name : {kImageFileName, kDumpListFileName}) {
                                 // What the program wrote is read before the change is made, since
                                 // afterwards the plain name no longer shows it. This is the
                                 // content that the stamped copy must have.
                                 written[name] = readFile(rig.path(name), kImageSize);
                                 change.put(rig.path(name));
                             }
                         });
        rig.waitForEndOfRun();

        // If the line in the log had not been seen, no change would have been made and the
        // comparisons below would mean nothing.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[kImageFileName].size(), kImageSize);
        EXPECT_THAT(written[kDumpListFileName], HasText("Total Download Time = "));
        for (const char* name : {kImageFileName, kDumpListFileName}) {
            SCOPED_TRACE(name);
            // The stamp begins with the year, so the 2 in the pattern picks out the stamped names
            // and leaves aside the plain one and the one ending in .other.
            const QStringList copies = QDir(rig.folder.path()).entryList({name + QString("2*")}, QDir::AllEntries);
            ASSERT_EQ(copies.size(), 1);
            const QFileInfo copy(rig.path(copies[0]));
            EXPECT_FALSE(copy.isSymLink());
            EXPECT_TRUE(copy.isFile());
            EXPECT_EQ(readFile(copy.filePath(), kImageSize), written[name]);
            const QFileInfo plain(rig.path(name));
            // exists() follows a link, and the linked file is still there, so an empty text in
            // that case shows that the link itself was removed. A regular file left at the name
            // would come out as FIFO and fail wherever nothing is expected.
            EXPECT_EQ(QString(plain.isDir() ? "folder" : plain.exists() ? "FIFO" : ""), QString(change.left));
            if (QFileInfo::exists(rig.path(name) + ".other")) {
                EXPECT_EQ(readFile(rig.path(name) + ".other"), "somebody's letter");
            }
        }
        EXPECT_EQ(rig.simulator.instrument.clearCount, 1);
        EXPECT_THAT(rig.screenLog(LogColor::Red), IsEmpty());
        EXPECT_TRUE(rig.terminated);
    }
}

TEST_F(AutomaticRun, AStampedNameThatAFolderHoldsIsToldByWhatHoldsItAndNothingIsCleared)
{
    // The run's time stamp lies between the clock's start and the request for the dump list; a folder takes every
    // name of that span.
    at("EF,R,", 1, [this] {
        // The loop goes one second past the present, so a stamp taken slightly after this request
        // is covered too.
        for (DateTime second = clock.start; second <= clock.now().addSecs(1); second = second.addSecs(1))
            makeFolder(path(kImageFileName + formatDate(second, u"yyyymmddhhnnss")));
    });
    open();
    waitForEndOfRun();

    const QRegularExpression cause("/KT410\\.DAT[0-9]{14}: it is a folder, not a file$");
    EXPECT_THAT(screenLog(LogColor::Red),
                Contains(testing::Truly([&](const QString& line) { return cause.match(line).hasMatch(); })))
        << qPrintable(screenLog().join('\n'));
    EXPECT_EQ(simulator.instrument.clearCount, 0);
    // The plain image is left in place when its stamped copy cannot be made, so the raw memory of
    // the failed run is still on disk.
    EXPECT_TRUE(QFileInfo(path(kImageFileName)).isFile());
}

TEST_F(AutomaticRun, WithoutItsOptionsOnlyDownloadsAndServesTheNextInstrument)
{
    settings.gAutoDataRemoval = settings.gAutoTerminate = run.gDumpListMode = false;
    simulator.instrument.model = "KT-410B";
    open();
    waitForEndOfRun();
    EXPECT_THAT(screenLog(LogColor::Brown), ElementsAre("KT-410B Start Automatic Download."));
    // The number is changed before the power comes back on, because the new connection starts the
    // second run without a further command.
    simulator.instrument.serialNo = "KT410-0002";
    simulator.instrument.poweredOn = true;
    ASSERT_TRUE(waitFor([this] { return runsEnded() == 2; }));

    // Each run writes one header of this type, so two show that both instruments were served.
    // Without their options, neither run may send a clear or a request for the dump list.
    EXPECT_EQ(rowCount("Log_head", "Types = 7"), 2);
    EXPECT_EQ(simulator.countRequests("XC,") + simulator.countRequests("EF,"), 0);
    EXPECT_EQ(screenLog(LogColor::DarkGreen).size(), 2);
    EXPECT_FALSE(terminated);
}

TEST_F(AutomaticRun, WaitsWhileTheLinkIsInOtherUse)
{
    open();
    {
        // The claim is held until the end of the block. The instrument is connected and time
        // passes, yet the run must not send its first request; releasing the claim is all it takes
        // for it to start.
        const auto claim = window->session().claim();
        waitForConnection();
        clock.pause(std::chrono::seconds(10));
        EXPECT_EQ(simulator.countRequests("IN,R,"), 0);
    }
    waitForEndOfRun();
    EXPECT_EQ(stored(), kEverything);
}

TEST_F(AutomaticRun, DoesNotStartWhileTheUserIsSwitchingItOff)
{
    open();
    dialogs.answers = {true};
    // The instrument connects while the question about switching off is still open. An automatic
    // run started now would go against the answer about to be given, so none may start during the
    // question or in the pause after it.
    dialogs.whileAsking = [this] {
        waitForConnection();
        clock.pause(std::chrono::seconds(10));
    };
    click(find("chkAutoLoad0"));
    clock.pause(std::chrono::seconds(10));

    EXPECT_EQ(simulator.countRequests("IN,R,"), 0);
    EXPECT_TRUE(find("cmdDown0")->isEnabled());
}

/// Another program holds the log database in an exclusive transaction from before the start until release(). The
/// sample logs are in it; the instrument's are not.
struct LockedAtStart : testing::Test, AutomaticRig {
    LockedAtStart()
    {
        settings.gAutoTerminate = run.gDumpListMode = false;
        // The sample logs are written and counted before the lock is taken, since no other
        // connection can write while it is held. The counts are the base for what the tests expect
        // later.
        logs = sample::writeSampleData(run, services);
        before = stored();
        holder.execute("BEGIN EXCLUSIVE");
    }
    void release() { holder.execute("ROLLBACK"); }

    /// What the start says of the database, in the language of the moment.
    QString heldWords() const { return GetResString(Text::DatabaseHeldElsewhere, path(kDatabaseFileName)); }
    Rows withTheInstruments() const
    {
        // Samples and instrument have no log in common, so a complete store adds the instrument's
        // counts to those of before.
        Rows rows = before;
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] += kEverything[i];
        return rows;
    }

    // Initialised after the rig's base classes, so the workspace and its database already exist
    // here.
    Database holder = database();
    sample::SampleLogs logs;
    Rows before = {};
};

TEST_F(LockedAtStart, SaysWhatToDoUntilTheLockHasGoneAndIsThenOpenedByTheNextCommand)
{
    settings.gAutoLoadMode = false;
    openConnected();
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(heldWords())));
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(heldWords())));

    dialogs.messages.clear();
    choose(MainMenu::Data);
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(heldWords())));

    release();
    // From here on an empty list of messages shows that the database was opened without complaint.
    // No restart is needed; the next command that wants the database opens it.
    dialogs.messages.clear();
    choose(MainMenu::Download);
    choose(MainMenu::Data);
    const auto* tree = find<QTreeView>("tvwLog");
    EXPECT_TRUE(tree->model()->hasChildren(tree->model()->index(0, 0)));
    // A trend is read from its work file in the trend folder.
    emit find<DataPage>("fraMenu2")->viewRequested(logs.intervalTrend);
    EXPECT_TRUE(find("fraMenu3")->isVisible());
    EXPECT_THAT(dialogs.messageTexts(), IsEmpty());

    choose(MainMenu::Download);
    press(DownloadCommand::Complete);
    EXPECT_EQ(stored(), withTheInstruments());
}

// The automatic run's store fails for the lock, in the words of the start, and the logger keeps its logs; the run of
// the next connection, once the lock has gone, stores them and clears it.
TEST_F(LockedAtStart, AnAutomaticRunStoresAndClearsOnlyOnceTheLockHasGone)
{
    const ScopedLocale locale("ja_JP");
    // Each ends its line.
    const QString complete = GetResString(Text::AutoDownloadComplete).trimmed();
    const QString failed = GetResString(Text::AutoDownloadFailed).trimmed();
    // Takes the place of the member of the same name, which looks for English text and would count
    // nothing in this language.
    const auto runsEnded = [&] { return screenLog().count(complete) + screenLog().count(failed); };
    open();
    ASSERT_TRUE(waitFor([&] { return runsEnded() == 1; }));
    EXPECT_THAT(dialogs.messageTexts(), ElementsAre(HasText(heldWords())));
    const QStringList red = screenLog(LogColor::Red);
    // At least two: one from the start of the program and one from the store that failed in the
    // run.
    EXPECT_GE(red.filter(heldWords()).size(), 2) << qPrintable(red.join('\n'));
    EXPECT_THAT(red, Contains(GetResString(Text::LoggerNotCleared)));
    EXPECT_THAT(red.filter(GetResString(Text::NoLogDatabase)), IsEmpty());
    EXPECT_EQ(simulator.instrument.clearCount, 0);

    release();
    // Checked after the release and before the next connection: the failed run must have left the
    // database as it was, with no part of the logs in it.
    EXPECT_EQ(stored(), before);
    simulator.instrument.poweredOn = true;
    ASSERT_TRUE(waitFor([&] { return runsEnded() == 2; }));
    EXPECT_EQ(stored(), withTheInstruments());
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_THAT(screenLog(LogColor::DarkGreen), ElementsAre(complete));
}

/// Between the store's commit and the clear, at the dump list's first request, the log database is written over by
/// a copy taken before the run, or such a copy is renamed over it: the logs just stored are gone from it.
struct ChangedAfterTheStore : testing::TestWithParam<bool>, AutomaticRig {};

TEST_P(ChangedAfterTheStore, LeavesTheLoggerFullAndFailsTheRun)
{
    // The copy is taken before the run starts, so it lacks the logs that the run will store.
    const QString copy = path("before.mdb");
    ASSERT_TRUE(QFile::copy(logDatabase.path(), copy));
    Rows storedBefore = kNothing;
    at("EF,", 1, [&] {
        // Read before the database is replaced. The test is about logs that were stored and then
        // lost, and the ASSERT after the run makes sure that they had been there.
        storedBefore = stored();
        // The two ways look different to a program that holds the file open: writing in place
        // changes the contents of the same file, while a rename puts another file at the name and
        // leaves the open one as it was. Both have to be noticed before the clear.
        if (GetParam())
            writeOverInPlace(logDatabase.path(), copy);
        else
            ASSERT_EQ(std::rename(QFile::encodeName(copy), QFile::encodeName(logDatabase.path())), 0);
    });
    open();
    waitForEndOfRun();

    ASSERT_EQ(storedBefore, kEverything);
    EXPECT_EQ(simulator.countRequests("XC,W,"), 0);
    EXPECT_EQ(simulator.instrument.clearCount, 0);
    const QString cause = "The log database " + logDatabase.path() +
                          " has changed since the logs were stored in it, so they may no longer be there.";
    EXPECT_THAT(screenLog(LogColor::Red), Contains(cause));
    EXPECT_THAT(serialLog(), HasText(cause));
    EXPECT_THAT(screenLog(LogColor::Red), Contains("The logger data has not been cleared."));
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 Automatic Download Failed."));
    EXPECT_THAT(serialLog(), HasText("---Automatic Mode Failed Finished---"));
    EXPECT_FALSE(terminated);
    // The instrument is switched off at the end of a failed run as well; the failure spares its
    // logs and keeps the program from ending.
    EXPECT_FALSE(simulator.instrument.poweredOn);
}

INSTANTIATE_TEST_SUITE_P(Each, ChangedAfterTheStore, testing::Values(false, true),
                         [](const auto& param) { return param.param ? "WrittenOverInPlace" : "RenamedOver"; });

struct RunFault {
    const char* name;
    void (*arrange)(AutomaticRig&);
    // Whether a request to clear is expected at all. It is true for faults in the clear itself;
    // for the others, one such request would already be an error.
    bool reachesTheClear = false;
    /// A red line that names the failure, although the instrument still answers.
    const char* cause = nullptr;
};

// The serial number is read three times: first of all, after the transfer, and before the clear.
const RunFault kRunFaults[] = {
    {"InformationRefused",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Refuse, "GS,R,"});
     },
     false, "KT-410 Instrument Information Download Failed."},
    {"BlockNeverAnswered",
     [](AutomaticRig& r) {
         // Block 2047 belongs to the end of the transfer, so nearly the whole memory has arrived
         // when the run fails. Even then nothing may be cleared.
         r.simulator.inject({Fault::Drop, "MB,R,2047,", Fault::kAlways});
     }},
    {"BlockAlwaysDamaged",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Corrupt, "MB,R,1000,", Fault::kAlways});
     }},
    {"BlockRefusedBesideAnOldImage",
     [](AutomaticRig& r) {
         // A complete image from earlier already lies at the plain name. If the failed transfer
         // were followed by a store from that file, old logs would pass for new ones and the
         // logger would be cleared.
         writeFileAtomically(r.path(kImageFileName), sample::realisticImage());
         r.simulator.inject({Fault::Refuse, "MB,R,1000,"});
     }},
    {"ImageNotWritable", [](AutomaticRig& r) { makeFolder(r.path(kImageFileName)); }, false, "/KT410.DAT: "},
    {"ImageLeadsToAFifo",
     [](AutomaticRig& r) {
         ::mkfifo(QFile::encodeName(r.path("fifo")), 0600);
         // The link's target is given as a bare name, which the system looks up in the folder that
         // holds the link.
         QFile::link("fifo", r.path(kImageFileName));
     },
     false, "KT410.DAT: it is a FIFO, not a file"},
    {"BadSnapShot", [](AutomaticRig& r) { r.spoil(kSnapShotArea); }},
    {"BadTroubleBlock", [](AutomaticRig& r) { r.spoil(kTroubleArea); }},
    {"LeakCheckNotStored", [](AutomaticRig& r) { r.refuseRowsOf("Leak"); }},
    {"TroubleEventNotStored", [](AutomaticRig& r) { r.refuseRowsOf("Trouble_Event"); }},
    {"PowerEventNotStored", [](AutomaticRig& r) { r.refuseRowsOf("Power_Event"); }},
    {"ForeignDatabase", [](AutomaticRig& r) { writeFileAtomically(r.services.database.path(), "somebody's letter"); }},
    {"DatabaseGone", [](AutomaticRig& r) { r.at("MB,R,2000,", 1, [&r] { removeFile(r.services.database.path()); }); }},
    {"DumpListRefused",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Refuse, "EF,R,0001,"});
     },
     false, "Dump List Download Failed."},
    {"DumpListNotWritable", [](AutomaticRig& r) { makeFolder(r.path(kDumpListFileName)); }, false,
     "DumpEF.dat: it is a folder, not a file"},
    {"CancelInInformation", [](AutomaticRig& r) { r.cancelAt("GS,R,"); }},
    {"CancelInLatestCalibration", [](AutomaticRig& r) { r.cancelAt("SO,R,"); }},
    {"CancelInTransfer", [](AutomaticRig& r) { r.cancelAt("MB,R,2047,"); }},
    {"CancelAfterTransfer", [](AutomaticRig& r) { r.at("IN,R,", 2, [&r] { click(r.progress()->cmdUpload); }); }},
    {"CancelInDumpList", [](AutomaticRig& r) { r.cancelAt("EF,R,"); }},
    {"LinkDropsInTransfer",
     [](AutomaticRig& r) {
         r.simulator.inject({.kind = Fault::Vanish, .prefix = "MB,R,1000,", .delay = Duration(10)});
     }},
    {"LinkDropsAndIsBackBeforeTheClear",
     [](AutomaticRig& r) {
         r.at("EF,R,", 1, [&r] {
             // The instrument goes and returns after the store and before the clear, with the same
             // serial number. The number alone would therefore not reveal it; the run has to know
             // that its connection is a new one. A timer is used so that this happens a little
             // after the request and not while it is being handled.
             r.later = r.clock.makeTimer([&r] {
                 r.simulator.vanish();
                 r.simulator.comeBack();
             });
             r.later->start(Duration(200));
         });
     }},
    {"OtherSerialNoAfterTransfer",
     [](AutomaticRig& r) {
         // A single false answer, to the second reading. The instrument gives its own number again
         // at the third, which must not make up for the mismatch.
         r.simulator.inject({.kind = Fault::Answer, .prefix = "IN,R,", .nth = 2, .reply = "IN,R,OTHER"});
     }},
    {"OtherSerialNoBeforeTheClear",
     [](AutomaticRig& r) { r.at("IN,R,", 3, [&r] { r.simulator.instrument.serialNo = "OTHER"; }); }},
    {"NoSerialNoAfterTransfer",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Refuse, "IN,R,", 1, 2});
     }},
    {"NoSerialNoBeforeTheClear",
     [](AutomaticRig& r) {
         // The drops begin with the third reading and do not stop, so retries do not help: the
         // logs are stored, but the instrument cannot be confirmed before the clear.
         r.simulator.inject({Fault::Drop, "IN,R,", Fault::kAlways, 3});
     }},
    {"ClearRefused",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Refuse, "XC,W,"});
     },
     true, "KT-410 Data Removal Failed."},
    {"ClearNotAnswered",
     [](AutomaticRig& r) {
         r.simulator.inject({Fault::Ignore, "XC,W,", Fault::kAlways});
     },
     true},
    {"ClearNeverEnds", [](AutomaticRig& r) { r.simulator.instrument.clearPolls = 1'000'000; }, true},
};

void PrintTo(const RunFault& fault, std::ostream* out)
{
    *out << fault.name;
}

struct AutomaticRunFault : testing::TestWithParam<RunFault>, AutomaticRig {};

TEST_P(AutomaticRunFault, FailsTheRunAndSparesTheLogger)
{
    GetParam().arrange(*this);
    open();
    waitForEndOfRun();

    // The comparison works in both directions: a clear that should not have been sent fails the
    // test, and so does one that was expected and not sent.
    EXPECT_EQ(simulator.countRequests("XC,W,") > 0, GetParam().reachesTheClear);
    if (GetParam().cause) {
        EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(GetParam().cause)));
    }
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 Automatic Download Failed."));
    EXPECT_THAT(screenLog(), Not(Contains("KT-410 Data Removal Complete.")));
    EXPECT_THAT(serialLog(), HasText("---Automatic Mode Failed Finished---"));
    EXPECT_FALSE(terminated);
    EXPECT_FALSE(simulator.instrument.poweredOn);
    EXPECT_FALSE(progress()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Each, AutomaticRunFault, testing::ValuesIn(kRunFaults), testing::PrintToStringParamName());

/// A change to the database's schema that loses rows without an error, and its undoing.
struct Tampering {
    const char* name;
    const char* change;
    const char* undo;
    /// The red line's text after the database's name.
    const char* cause;
};

/// Makes Trouble_Event take one event of each date, as a table rebuilt by somebody else might.
constexpr char kOneEventADate[] = "UNIQUE (RelNo, Dates) ON CONFLICT IGNORE";

// None of these changes raises an error at the insert, so a store that relied on errors alone
// would call itself complete and let the logger be cleared. Where the row is refused, it is missed
// at once. Where it is added and then deleted, only a count afterwards shows it: 1 header, but 0
// of 12 items.
const Tampering kTamperings[] = {
    {"SnapShotRowsIgnored", "CREATE TRIGGER lose BEFORE INSERT ON SnapShot BEGIN SELECT RAISE(IGNORE); END",
     "DROP TRIGGER lose", ": the row was not added to SnapShot"},
    {"HeadersIgnored", "CREATE TRIGGER lose BEFORE INSERT ON Log_head BEGIN SELECT RAISE(IGNORE); END",
     "DROP TRIGGER lose", ": the row was not added to Log_head"},
    {"PowerEventsDeletedAsTheyCome",
     "CREATE TRIGGER lose AFTER INSERT ON Power_Event BEGIN DELETE FROM Power_Event WHERE rowid = NEW.rowid; END",
     "DROP TRIGGER lose", " holds only 1 of their 1 headers and 0 of their 12 items."},
    {"TroubleEventsOfADateKeptOnce", kOneEventADate, kOneEventADate, ": the row was not added to Trouble_Event"},
};

void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.name;
}

struct TamperedDatabase : testing::TestWithParam<Tampering>, AutomaticRig {
    void apply(const char* sql)
    {
        // Compares addresses, not text. It works because the table uses this very array for both
        // change and undo; the same words written out again as a literal would be run as SQL.
        if (sql == kOneEventADate)
            return toggleConstraint(sql);
        database().execute(sql);
    }

    /// Rebuilds Trouble_Event with the constraint added, or without it when it is there.
    void toggleConstraint(const QString& constraint)
    {
        Database db = database();
        QString table = db.firstRow("SELECT sql FROM sqlite_master WHERE name = 'Trouble_Event'")->text("sql");
        const QString added = ", " + constraint + ")";
        // Adding replaces the closing bracket: "(a, b)" becomes "(a, b, UNIQUE (RelNo, Dates) ON
        // CONFLICT IGNORE)". Removing takes off that ending and puts the bracket back. The same
        // call therefore serves for the change and for its undoing.
        table = table.endsWith(added) ? table.chopped(added.size()) + ")" : table.chopped(1) + added;
        // The texts are collected before the table is touched, because dropping the old table
        // drops its indexes too.
        QStringList indexes;
        // Those that a UNIQUE constraint makes have no text, and go with it.
        for (const Row& row : db.rows("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                      "tbl_name = 'Trouble_Event' AND sql IS NOT NULL"))
            indexes += row.text("sql");
        // The old table has to give up its name first, since the text read above creates one of
        // the original name. The indexes are made again last: their names are unique within the
        // database and stay taken until the old table is gone.
        db.execute("ALTER TABLE Trouble_Event RENAME TO Trouble_Event_old");
        db.execute(table);
        db.execute("INSERT INTO Trouble_Event SELECT * FROM Trouble_Event_old");
        db.execute("DROP TABLE Trouble_Event_old");
        for (const QString& index : indexes)
            db.execute(index);
    }
};

TEST_P(TamperedDatabase, FailsTheRunAndSparesTheLoggerUntilADownloadStoresEveryRowOnce)
{
    apply(GetParam().change);
    open();
    waitForEndOfRun();

    EXPECT_EQ(simulator.countRequests("XC,W,"), 0);
    EXPECT_THAT(screenLog(LogColor::Red), Contains(HasText(services.database.path() + GetParam().cause)));
    EXPECT_THAT(serialLog(), HasText(services.database.path() + GetParam().cause));
    EXPECT_THAT(screenLog(LogColor::Red), Contains("KT-410 Automatic Download Failed."));
    EXPECT_THAT(serialLog(), HasText("---Automatic Mode Failed Finished---"));
    EXPECT_FALSE(terminated);

    apply(GetParam().undo);
    // Switching the instrument on again gives a new connection and with it a second automatic run,
    // this time on the restored schema.
    simulator.instrument.poweredOn = true;
    ASSERT_TRUE(waitFor([this] { return runsEnded() == 2; }));
    EXPECT_EQ(simulator.instrument.clearCount, 1);
    EXPECT_TRUE(terminated);
    EXPECT_EQ(stored(), kEverything);
    // Snapshots and leak checks have a header each, whereas trouble events and power events have
    // one for the whole download, hence 2. Higher numbers would mean that the failed run had left
    // headers behind.
    EXPECT_EQ(rowCount("Log_head", "Types IN (11, 13)"), kEverything[0] + kEverything[1]);
    EXPECT_EQ(rowCount("Log_head", "Types IN (6, 7)"), 2);
    // Rows whose header does not exist would be left over from a store that was undone only in
    // part.
    EXPECT_EQ(rowCount("SnapShot", "RelNo NOT IN (SELECT SeqNo FROM Log_head)") +
                  rowCount("Leak", "RelNo NOT IN (SELECT SeqNo FROM Log_head)"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Each, TamperedDatabase, testing::ValuesIn(kTamperings), testing::PrintToStringParamName());

} // namespace
} // namespace kt410
