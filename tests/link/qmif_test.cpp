// The link's operations against the simulated instrument on a pseudo-terminal.

#include "foundation/texts.h"
#include "link/fields.h"
#include "link/link_rig.h"
#include "link/upload_dialog.h"
#include "platform/files.h"
#include "records/trend/snapshot.h"
#include "sample_data/image_builder.h"
#include "support/fixtures.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace kt410 {
namespace {

using namespace std::chrono_literals;

// Both ends belong to the range: from 896 to 2047 that is 1152 blocks.
constexpr int kLogBlocks = kLastLogBlock - kFirstLogBlock + 1;

// Cuts the blocks from `first` up to and including `last` out of an image; block n starts at n
// times the block size.
QByteArray blocksOf(const QByteArray& image, int first, int last)
{
    return image.mid(first * kImageBlockSize, (last - first + 1) * kImageBlockSize);
}

struct LinkTest : testing::Test {
    QString imagePath() const { return workspace.path(kImageFileName); }

    Workspace workspace;
    // Declared after the workspace, and so destroyed before it: the rig hands the run's old clock
    // back to the workspace in its destructor.
    LinkRig rig{workspace};
};

TEST_F(LinkTest, CopiesTheLogBlocksIntoAnImageMadeAnewWhenItsSizeIsWrong)
{
    rig.simulator.instrument.memory = sample::realisticImage();
    // The old content has the wrong size, so it cannot serve as a base for the new blocks and a
    // blank image has to be made.
    writeFileAtomically(imagePath(), "a file of the wrong size");
    QStringList messages;
    QObject::connect(&rig.link, &uclQmif::DumpMessage, [&](const QString& text) { messages << text; });

    ASSERT_TRUE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock)) << rig.link.errorText().toStdString();
    const QByteArray image = readFile(imagePath());
    ASSERT_EQ(image.size(), kImageSize);
    EXPECT_EQ(blocksOf(image, kFirstLogBlock, kLastLogBlock),
              blocksOf(rig.simulator.instrument.memory, kFirstLogBlock, kLastLogBlock));
    // The blocks below the first log block are not transferred. In an image made anew they hold
    // the blank byte, not something left from the old file.
    EXPECT_EQ(image.left(kFirstLogBlock * kImageBlockSize), QByteArray(kFirstLogBlock * kImageBlockSize, kBlankByte));
    // As many requests as blocks: on a good line nothing is asked for twice.
    EXPECT_EQ(rig.simulator.countRequests("MB,R,"), kLogBlocks);
    // Two messages come before the transfer and one with each block, 1154 in all.
    ASSERT_EQ(messages.size(), 2 + kLogBlocks);
    EXPECT_EQ(messages.mid(0, 3), (QStringList{"Initialize Local Image", "Get FLASH Image", "Get FLASH Image 896"}));
    EXPECT_EQ(messages.back(), "Get FLASH Image 2047");
    EXPECT_FALSE(rig.link.BinaryRetry());
    EXPECT_EQ(rig.link.Status(), LinkStatus::Done);
}

TEST_F(LinkTest, KeepsThePreviousImageWhenABlockDoesNotArrive)
{
    // Carries a serial number of its own, so that it can be told from what a transfer would bring.
    const QByteArray previous = sample::realisticImage({.SerialNo = "410A9999"});
    // The first three faults strike at every try, so block 1500 is asked for four times: once and
    // three repeats. A refusal is a clear answer from the instrument and is not repeated, so it
    // takes one request and is not worth another attempt.
    struct Case {
        const char* what;
        Fault fault;
        bool worthARetry;
    } cases[] = {
        {"silence", {Fault::Drop, "MB,R,1500,", Fault::kAlways}, true},
        {"wrong checksums", {Fault::Corrupt, "MB,R,1500,", Fault::kAlways}, true},
        {"data that does not parse", {Fault::Answer, "MB,R,1500,", Fault::kAlways, 1, {}, "MB,R,1500,FF"}, true},
        {"a refusal", {Fault::Refuse, "MB,R,1500,"}, false},
    };
    for (const Case& c : cases) {
        writeFileAtomically(imagePath(), previous);
        rig.simulator.requests.clear();
        // Faults injected with kAlways would otherwise still be there in the next case.
        rig.simulator.clearFaults();
        rig.simulator.inject(c.fault);
        EXPECT_FALSE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock)) << c.what;
        EXPECT_EQ(readFile(imagePath()), previous) << c.what;
        EXPECT_EQ(rig.link.BinaryRetry(), c.worthARetry) << c.what;
        // A failure that is worth a retry leaves Cancel set along with BinaryRetry; after a
        // refusal neither is set.
        EXPECT_EQ(rig.link.Cancel(), c.worthARetry) << c.what;
        EXPECT_EQ(rig.simulator.countRequests("MB,R,1500,"), c.worthARetry ? 4 : 1) << c.what;
        // The transfer stops at the block that failed instead of going on with a gap.
        EXPECT_EQ(rig.simulator.countRequests("MB,R,1501,"), 0) << c.what;
        EXPECT_THAT(rig.link.errorText().toStdString(), testing::HasSubstr("MB,R,1500,")) << c.what;
    }
    // The second attempt that BinaryRetry asks for starts with Cancel cleared.
    rig.simulator.clearFaults();
    EXPECT_TRUE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));

    // Every block arrived, but the disk is full.
    writeFileAtomically(imagePath(), previous);
    {
        // Half the size of an image is enough to make the write fail midway. The limit ends with
        // this block, before the file is read again.
        const ScopedFileSizeLimit fullDisk(kImageSize / 2);
        EXPECT_FALSE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));
    }
    EXPECT_EQ(rig.link.error(), LinkError::File);
    // The line did its part, so asking the instrument again would not help: a failed write is no
    // reason for a retry.
    EXPECT_FALSE(rig.link.BinaryRetry());
    EXPECT_EQ(readFile(imagePath()), previous);
}

TEST_F(LinkTest, CancelsWithinTheExchangeThatIsWaitingAndOnlyThatSequence)
{
    // Known content on disk, to be compared after the cancel.
    writeFileAtomically(imagePath(), QByteArray(kImageSize, kBlankByte));
    rig.simulator.instrument.memory = sample::realisticImage();
    frmUpload dialog(nullptr, &rig.link);
    dialog.showProgress(ProgressMode::CancellableUpload);
    // The reply would come long after the time-out; Cancel must not wait for either.
    rig.simulator.inject({Fault::Delay, "MB,R,1000,", 1, 1, 60s});
    Duration pressedAt{};
    // Runs when the simulator gets the request, so the click falls into the exchange that is
    // waiting for its reply.
    rig.simulator.onRequest = [&](const QString& request) {
        if (request == "MB,R,1000,") {
            pressedAt = rig.clock.elapsed();
            QTest::mouseClick(dialog.cmdUpload, Qt::LeftButton);
        }
    };
    EXPECT_FALSE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));
    EXPECT_EQ(rig.link.error(), LinkError::Cancelled);
    // The test clock jumps from timer to timer, so equal times mean that no timer had to fire
    // between the click and the return: neither the time-out nor the late reply was waited for.
    EXPECT_EQ(rig.clock.elapsed(), pressedAt);
    EXPECT_EQ(rig.simulator.countRequests("MB,R,1000,"), 1);
    EXPECT_EQ(rig.simulator.countRequests("MB,R,1001,"), 0);
    EXPECT_TRUE(dialog.Canceled());
    EXPECT_EQ(rig.link.Status(), LinkStatus::Cancelled);
    EXPECT_EQ(readFile(imagePath()), QByteArray(kImageSize, kBlankByte));
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("= User Cancel ="));
    // The handler would press Cancel again when the second transfer below reaches block 1000.
    rig.simulator.onRequest = {};

    // What follows a cancel is not cut short by it.
    clsInstrument instrument;
    EXPECT_TRUE(rig.link.GetInstPart(kSerialNoRequest, instrument)) << rig.link.errorText().toStdString();
    EXPECT_EQ(instrument.SerialNo(), rig.simulator.instrument.serialNo);
    EXPECT_TRUE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));
    // Set with no operation running. The next one must clear it at its start, or it would end
    // before its first exchange.
    rig.link.setCancel(true);
    EXPECT_TRUE(rig.link.GetInstrument(instrument)) << rig.link.errorText().toStdString();
    rig.link.setCancel(true);
    EXPECT_TRUE(rig.link.BodyPowerOff());
    EXPECT_EQ(rig.simulator.countRequests("RO,W,"), 1);
}

TEST_F(LinkTest, EndsTheWaitingExchangeWhenTheStatusIsSetToFailed)
{
    rig.simulator.inject({Fault::Delay, "MB,R,0900,", 1, 1, 60s});
    Duration failedAt{};
    rig.simulator.onRequest = [&](const QString& request) {
        if (request == "MB,R,0900,") {
            failedAt = rig.clock.elapsed();
            // Comes from inside the wait for block 900, like the cancel above, but through the
            // status.
            rig.link.setStatus(LinkStatus::Failed);
        }
    };
    EXPECT_FALSE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));
    // No test time has passed since the status was set, so the reply due after 60 seconds was not
    // waited for.
    EXPECT_EQ(rig.clock.elapsed(), failedAt);
    EXPECT_EQ(rig.simulator.countRequests("MB,R,0901,"), 0);
    // The status stays failed after the transfer has returned.
    EXPECT_FALSE(rig.link.gLinkAlive());
}

TEST_F(LinkTest, TellsOfEachRepeatOfARead)
{
    QStringList instrumentTexts;
    QStringList historyTexts;
    QObject::connect(&rig.link, &uclQmif::InstMessage, [&](const QString& text) { instrumentTexts << text; });
    QObject::connect(&rig.link, &uclQmif::InterMessage, [&](const QString& text) { historyTexts << text; });
    // A fault strikes once unless a count is given: one damaged reply here, two lost ones for
    // "SO,R,". Both stay below the number of tries, so the two reads succeed.
    rig.simulator.inject({Fault::Corrupt, "GS,R,"});
    rig.simulator.inject({Fault::Drop, "SO,R,", 2});
    clsInstrument instrument;
    ASSERT_TRUE(rig.link.GetInstrument(instrument));
    EXPECT_TRUE(rig.link.gLinkAlive());
    ASSERT_TRUE(rig.link.GetLatestHistory(instrument));
    // Repeats are told through the signal of the operation they belong to: InstMessage for reading
    // the instrument, InterMessage for the history.
    EXPECT_EQ(instrumentTexts,
              QStringList{GetResString(Text::LinkRepeating, describe(LinkError::DamagedReply, "GS,R,"))});
    // Two lost replies give two messages with the same text; they are not merged into one.
    EXPECT_EQ(historyTexts,
              QStringList(2, GetResString(Text::LinkRepeating, describe(LinkError::NoResponse, "SO,R,"))));
    // The values come from the reply to the third try, so the repeats did not cost any data.
    EXPECT_EQ(instrument.CalibDate(0), dateOf("2024-03-05 14:07:09"));
    EXPECT_EQ(instrument.CalibAfter(0), 50);
}

TEST_F(LinkTest, ReturnsTheResultOfTheImageScan)
{
    sample::ImageBuilder good;
    good.addSnapShot({}, 12.5F);
    good.save(imagePath());
    clsSnapShots stored(workspace.run, workspace.services);
    EXPECT_TRUE(rig.link.ReadBinDump(imagePath(), stored));
    EXPECT_EQ(stored.Count(), 1);

    sample::ImageBuilder bad;
    bad.addSnapShot({}, 12.5F);
    // A slot filled with 01 bytes after a valid one. It cannot be read as a snapshot, which makes
    // the scan as a whole fail although the first snapshot is good.
    bad.addSlot(kSnapShotArea, QByteArray(kSnapShotArea.step, '\x01'));
    bad.save(imagePath());
    clsSnapShots spoilt(workspace.run, workspace.services);
    EXPECT_FALSE(rig.link.ReadBinDump(imagePath(), spoilt));
    // The failure is reported by the link itself, with an error and a text, as if an exchange had
    // failed.
    EXPECT_EQ(rig.link.error(), LinkError::File);
    EXPECT_FALSE(rig.link.errorText().isEmpty());

    clsSnapShots missing(workspace.run, workspace.services);
    // A file that does not exist makes the scan fail too; it is not taken for an image without
    // snapshots.
    EXPECT_FALSE(rig.link.ReadBinDump(workspace.path("missing.DAT"), missing));
}

TEST_F(LinkTest, WritesTheDumpListWholeOrNotAtAll)
{
    const QString listPath = workspace.path(kDumpListFileName);
    // Strikes once, at the first line, so the second call below runs without a fault.
    rig.simulator.inject({Fault::Refuse, "EF,R,0001,"});
    EXPECT_FALSE(rig.link.GetRomDump2(listPath));
    // A list that fails leaves no file behind, not even one with just the heading.
    EXPECT_FALSE(QFile::exists(listPath));

    ASSERT_TRUE(rig.link.GetRomDump2(listPath)) << rig.link.errorText().toStdString();
    const QStringList lines = QString::fromUtf8(readFile(listPath)).split("\r\n", Qt::SkipEmptyParts);
    // Title, date, the two lines from the instrument and the download time.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "KT-410 Flash Dump List");
    EXPECT_THAT(lines[1].toStdString(), testing::StartsWith("Date = "));
    EXPECT_EQ(lines.mid(2, 2), rig.simulator.instrument.dumpList);
    EXPECT_THAT(lines[4].toStdString(), testing::StartsWith("Total Download Time = "));
    EXPECT_EQ(rig.simulator.requests.filter("EF,R,").back(), "EF,R,0002,");
}

TEST_F(LinkTest, ClearsTheFlagsOnlyOnceTheCommitIsAcknowledged)
{
    clsInstrument instrument;
    ASSERT_TRUE(rig.link.GetInstrument(instrument));
    // The cast looks at the base class alone, so all the change flags are compared at once with a
    // set in which none is raised.
    EXPECT_EQ(static_cast<InstrumentChanges&>(instrument), InstrumentChanges()) << "a complete read leaves flags";
    rig.simulator.requests.clear();

    EXPECT_FALSE(rig.link.SetInstrument(instrument));
    // Nothing to write counts as a failure with an error of its own, and no request goes out for
    // it.
    EXPECT_EQ(rig.link.error(), LinkError::NothingFlagged);
    EXPECT_EQ(rig.simulator.countRequests(""), 0);

    instrument.setUserID("SMITH");
    instrument.setWarning(0, 12.5F);
    instrument.setStationList(4, "TANK-7");
    // Refuses "DW,W,", the commit. The settings before it are accepted, but the instrument takes
    // them over only with the commit.
    rig.simulator.inject({Fault::Refuse, "DW,W,"});
    EXPECT_FALSE(rig.link.SetInstrument(instrument));
    EXPECT_EQ(rig.link.error(), LinkError::Refused);
    // The flags must survive, or the next upload would leave these settings out although the
    // instrument never took them over.
    EXPECT_TRUE(instrument.Change_UserID && instrument.Change_Warn && instrument.Change_StationList[4]);
    EXPECT_EQ(rig.simulator.instrument.userId, "USER 001");
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("---Instrument Upload Failed---"));

    ASSERT_TRUE(rig.link.SetInstrument(instrument)) << rig.link.errorText().toStdString();
    EXPECT_EQ(static_cast<InstrumentChanges&>(instrument), InstrumentChanges());
    EXPECT_EQ(rig.simulator.instrument.userId, "SMITH");
    EXPECT_EQ(rig.simulator.instrument.warning, "12.5");
    EXPECT_EQ(rig.simulator.instrument.stationList[4], "TANK-7");
    // Sent once in the refused upload and once more in the second: the whole list is repeated, not
    // just the commit.
    EXPECT_EQ(rig.simulator.countRequests("XZ,W,****,SMITH"), 2);
    EXPECT_EQ(rig.simulator.countRequests("DW,W,"), 2);
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("---Instrument Upload Finished---"));

    rig.link.setPortOpen(false);
    instrument.setUserID("JONES");
    EXPECT_FALSE(rig.link.SetInstrument(instrument));
    // The edit is flagged, so the closed port is the reason here and not an empty list.
    EXPECT_EQ(rig.link.error(), LinkError::NotConnected);
}

TEST_F(LinkTest, EndsEveryPollingAfterAMinuteAndKeepsTheWholeResult)
{
    // More polls than can ever be sent, so the zeroing never reports its end.
    rig.simulator.instrument.zeroPolls = std::numeric_limits<int>::max();
    const Duration start = rig.clock.elapsed();
    EXPECT_FALSE(rig.link.ZeroCal("1111"));
    EXPECT_EQ(rig.link.error(), LinkError::NotFinished);
    // One poll a second for a minute. The tolerance of one leaves open whether the poll at the
    // very end still goes out.
    EXPECT_NEAR(rig.simulator.countRequests("SZ,C,"), 60, 1);
    EXPECT_LE(rig.clock.elapsed() - start, 62s);
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("---Calibration Upload Failed---"));
    // No result came, so no channel may pass for adjusted.
    EXPECT_FALSE(rig.link.ZeroStatus(0));

    rig.simulator.instrument.clearPolls = std::numeric_limits<int>::max();
    EXPECT_FALSE(rig.link.BodyDataClear());
    EXPECT_EQ(rig.link.error(), LinkError::NotFinished);
    // Clearing is polled ten times as often as zeroing: 600 polls in a minute are one every 100
    // ms.
    EXPECT_NEAR(rig.simulator.countRequests("XC,C,"), 600, 2);

    rig.simulator.instrument.zeroPolls = 3;
    rig.simulator.instrument.zeroResult = "01010";
    ASSERT_TRUE(rig.link.ZeroCal("1111")) << rig.link.errorText().toStdString();
    EXPECT_EQ(rig.simulator.requests.filter("SZ,W,").back(), "SZ,W,1111");
    // The result "01010" with a 0 for each adjusted channel. Channel 5 lies beyond the five digits
    // and is false.
    const std::vector<bool> adjusted = {true, false, true, false, true, false};
    for (int channel = 0; channel < int(adjusted.size()); ++channel)
        EXPECT_EQ(rig.link.ZeroStatus(channel), adjusted[channel]) << channel;

    rig.simulator.instrument.spanResult = "00110";
    ASSERT_TRUE(rig.link.SpanCal("10000"));
    EXPECT_TRUE(rig.link.SpanStatus(0));
    // "00110" is not the same backwards, so this also fixes the order: channel 0 is the leftmost
    // digit.
    EXPECT_TRUE(rig.link.SpanStatus(1));
    EXPECT_FALSE(rig.link.SpanStatus(2));
    rig.simulator.inject({Fault::Refuse, "S1,W,"});
    EXPECT_FALSE(rig.link.SpanCal("10000"));
    // Channel 0 was adjusted a moment ago. A calibration that fails must not leave the result of
    // the one before it in place.
    EXPECT_FALSE(rig.link.SpanStatus(0));
}

TEST_F(LinkTest, RefusesAnOperationWhileAnotherWaits)
{
    std::vector<bool> nested;
    std::vector<LinkError> errors;
    const auto tryAnother = [&] {
        clsInstrument other;
        nested.push_back(rig.link.GetInstPart(kSerialNoRequest, other));
        // Read right after the refused attempt, because the transfer around it goes on and has its
        // own outcome to report.
        errors.push_back(rig.link.error());
    };
    // Tries both ways in which a second operation can get in: from a slot that is called in the
    // middle of the transfer, and from an event that is handled while the transfer waits for a
    // reply.
    QObject::connect(&rig.link, &uclQmif::DumpMessage, [&](const QString& text) {
        if (text == "Get FLASH Image 900")
            tryAnother(); // at once, from a handler
        if (text == "Get FLASH Image 901")
            QTimer::singleShot(0, tryAnother); // from the events that the wait processes
    });
    EXPECT_TRUE(rig.link.GetBinDump(imagePath(), kFirstLogBlock, kLastLogBlock));
    EXPECT_EQ(nested, std::vector(2, false));
    EXPECT_EQ(errors, std::vector(2, LinkError::Busy));
    // The refused operation sent nothing; a request of its own would have mixed its reply with
    // those of the transfer.
    EXPECT_EQ(rig.simulator.countRequests(kSerialNoRequest), 0);
    // The transfer around it is not disturbed: no block had to be asked for again.
    EXPECT_EQ(rig.simulator.countRequests("MB,R,"), kLogBlocks);
}

TEST_F(LinkTest, LetsNoBadReplyReachTheInstrument)
{
    // The simulator's own correct answer, to be sent twice ahead of time in the case of the
    // repeated reply.
    const QString good = rig.simulator.instrument.answer("GS,R,", rig.clock.now());
    // The number of requests tells how a fault was handled: 1 means that the first try was enough
    // or that the line was gone, 2 that one repeat put it right, 4 that all the tries were used
    // up. Bad replies with a gas name carry one other than CH4, so a name taken from them would
    // show.
    struct Case {
        const char* what;
        Fault fault;
        int requests;
        bool read;
    } cases[] = {
        {"noise and a cut frame", {Fault::Noise, "GS,R,", 1, 1, {}, "\xff\xfe\x02GS,R,1,%L"}, 2, true},
        {"a wrong checksum", {Fault::Corrupt, "GS,R,"}, 2, true},
        {"a late reply", {Fault::Delay, "GS,R,", 1, 1, 4s}, 2, true},
        {"a reply to something else", {Fault::Answer, "GS,R,", 1, 1, {}, "RM,R,4100,5A3C"}, 2, true},
        {"a repeated reply", {Fault::Noise, "GS,R,", 1, 1, {}, encodeFrame(good) + encodeFrame(good)}, 1, true},
        {"an oversized reply",
         {Fault::Answer, "GS,R,", 1, 1, {}, "GS,R,1,%LEL,100,1,0," + QByteArray(300, 'X')},
         2,
         true},
        {"a field that does not parse", {Fault::Answer, "GS,R,", 1, 1, {}, "GS,R,1,%LEL,1e9,1,0,BAD"}, 2, true},
        {"never a good one", {Fault::Answer, "GS,R,", Fault::kAlways, 1, {}, "GS,R,1,%LEL,x,1,0,BAD"}, 4, false},
        {"the device goes away", {Fault::Vanish, "GS,R,", 1, 1, 0s}, 1, false},
    };
    for (const Case& c : cases) {
        // A case that ends with the device gone would leave the next one without a link.
        if (!rig.link.Connected())
            rig.replug();
        rig.simulator.requests.clear();
        rig.simulator.clearFaults();
        rig.simulator.inject(c.fault);
        clsInstrument instrument;
        EXPECT_EQ(rig.link.GetInstPart("GS,R,", instrument), c.read) << c.what;
        EXPECT_EQ(rig.simulator.countRequests("GS,R,"), c.requests) << c.what;
        EXPECT_EQ(instrument.GasName(0), c.read ? "CH4" : "") << c.what;
        // The full scale stands before the name in the reply. When no good reply came, it must be
        // as empty as the name.
        EXPECT_EQ(instrument.GasFullScale(0), c.read ? 100 : 0) << c.what;
        // The next exchange is not thrown out of step.
        if (rig.link.Connected()) {
            // A late or doubled answer to "GS,R," may still be in the buffer. It must be skipped,
            // not taken as the answer to this request.
            EXPECT_TRUE(rig.link.GetInstPart("RM,R,", instrument)) << c.what;
            EXPECT_EQ(instrument.RomNumber, 4100) << c.what;
        }
        rig.link.pause(10s); // for a reply that is still on its way
    }
}

TEST_F(LinkTest, ReadsTheClockAndSetsIt)
{
    // The instrument is three days behind the PC, so its offset, the PC's time minus its own,
    // reads +3. The tolerance of 0.01 days is a little over 14 minutes.
    rig.simulator.instrument.clockOffset = -3 * DateTime::kSecondsPerDay;
    clsInstrument instrument;
    ASSERT_TRUE(rig.link.GetInstPart("HC,R", instrument));
    EXPECT_NEAR(instrument.SysDateOffset, 3, 0.01);

    // A function is handed over instead of a date, so that the time can be taken anew when a
    // request is sent.
    ASSERT_TRUE(rig.link.SetDateTime([&] { return rig.clock.now(); }));
    EXPECT_NEAR(rig.simulator.instrument.clockOffset, 0, 2);
    // The protocol has no form for a date in 1999, so this fails with Unsendable.
    EXPECT_FALSE(rig.link.SetDateTime([] { return dateOf("1999-12-31 00:00:00"); }));
    EXPECT_EQ(rig.link.error(), LinkError::Unsendable);

    // Month 13 and day 40, four times: the first try and its three repeats all get it, so the
    // whole read fails.
    rig.simulator.inject({Fault::Answer, "HC,R", 4, 1, {}, "HC,R,241340000000"});
    EXPECT_FALSE(rig.link.GetInstrument(instrument));
    // The instrument keeps the request at which the reading stopped.
    EXPECT_EQ(instrument.FailLine, "HC,R");
}

TEST_F(LinkTest, EveryTryToSetTheClockCarriesTheTimeAtWhichItIsSent)
{
    rig.clock.start = dateOf("2024-05-01 08:00:00");
    const auto pcTime = [&] { return rig.clock.now(); };
    // The wait for a reply is four seconds, so the second try must carry a time four seconds after
    // the first.
    rig.link.setTimeout(4);
    for (const Fault::Kind fault : {Fault::Ignore, Fault::Drop}) {
        // No test time passes between this line and the first request, so this is exactly the time
        // that the first try carries.
        const DateTime firstTry = pcTime();
        rig.simulator.requests.clear();
        rig.simulator.inject({fault, "HC,W,"});
        ASSERT_TRUE(rig.link.SetDateTime(pcTime)) << fault;
        // With one and the same date in both tries, the clock would be set four seconds slow by
        // the second.
        EXPECT_EQ(rig.simulator.requests.filter("HC,W,"),
                  (QStringList{"HC,W," + *dateField(firstTry), "HC,W," + *dateField(firstTry.addSecs(4))}))
            << fault;
    }

    // A setting that fails after its retries names the last try, as it went out.
    rig.simulator.requests.clear();
    rig.simulator.inject({Fault::Ignore, "HC,W,", Fault::kAlways});
    EXPECT_FALSE(rig.link.SetDateTime(pcTime));
    const QStringList tries = rig.simulator.requests.filter("HC,W,");
    ASSERT_EQ(tries.size(), 4);
    EXPECT_NE(tries.first(), tries.last());
    // Text and log give the request as it was last sent; the first one carries an older time.
    const QString failure = GetResString(Text::LinkNoResponse, tries.last());
    EXPECT_EQ(rig.link.errorText(), failure);
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr(failure.toStdString()));
}

TEST_F(LinkTest, ReportsReadingsOnceASecondWhileAsked)
{
    rig.simulator.instrument.reading = "12.5";
    std::vector<float> readings;
    QObject::connect(&rig.link, &uclQmif::Densty, [&](float value) { readings.push_back(value); });
    rig.link.setRunDensty(true);
    EXPECT_TRUE(rig.link.RunDensty());
    // Half a second past the third reading, so the expected count does not depend on what happens
    // first at a full second.
    rig.link.pause(3500ms);
    rig.link.setRunDensty(false);
    EXPECT_EQ(readings, std::vector(3, 12.5F));
    rig.link.pause(3s);
    // After the switch is off, three more seconds bring nothing: no poll is left running.
    EXPECT_EQ(readings.size(), 3U);
    EXPECT_EQ(rig.simulator.countRequests("DN,R,"), 3);
}

TEST_F(LinkTest, SwitchesTheInstrumentOffWithoutNeedingAReply)
{
    // The reply is lost, not the request: the instrument does switch off.
    rig.simulator.inject({Fault::Drop, "RO,W,"});
    const Duration start = rig.clock.elapsed();
    EXPECT_TRUE(rig.link.BodyPowerOff());
    // A lost reply is no failure here. The link waits at least five seconds and then takes the
    // instrument as switched off.
    EXPECT_GE(rig.clock.elapsed() - start, 5s);
    EXPECT_FALSE(rig.link.Connected());
    EXPECT_FALSE(rig.link.PortOpen());
    // Idle and not failed: this loss of the connection was asked for.
    EXPECT_EQ(rig.link.Status(), LinkStatus::Idle);
    EXPECT_FALSE(rig.simulator.instrument.poweredOn);

    rig.simulator.instrument.poweredOn = true;
    rig.connect();
    rig.simulator.inject({Fault::Refuse, "RO,W,"});
    EXPECT_FALSE(rig.link.BodyPowerOff());
    // A refusal means that the instrument is still on, so the connection stays.
    EXPECT_TRUE(rig.link.Connected());
}

TEST(LinkConnection, PollsSaysOnceThatNobodyAnswersAndStillConnectsLater)
{
    Workspace workspace;
    LinkRig rig(workspace, LinkRig::PortClosed);
    // Switched off before the port is opened, so that not a single poll is answered.
    rig.simulator.instrument.poweredOn = false;
    rig.simulator.instrument.model = "KT-410B";
    std::vector<int> retries;
    QStringList alarms;
    QObject::connect(&rig.link, &uclQmif::ConnectRetry, [&](int count) { retries.push_back(count); });
    QObject::connect(&rig.link, &uclQmif::AlarmMessage, [&](const QString& text) { alarms << text; });
    EXPECT_EQ(rig.link.ModelName(), "KT-410");
    EXPECT_EQ(rig.link.Status(), LinkStatus::Idle);

    rig.link.setPortOpen(true);
    EXPECT_EQ(rig.link.Status(), LinkStatus::Polling);
    rig.link.pause(90s);
    EXPECT_NEAR(rig.simulator.countRequests("MD,R,"), 90, 1);
    // Twelve retries are reported, although about 90 polls go out in the same time. Reporting ends
    // while polling goes on.
    EXPECT_EQ(retries, (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The user is told once, not with every poll that fails.
    EXPECT_EQ(alarms, QStringList{GetResString(Text::ConnectNoResponse)});
    EXPECT_FALSE(rig.link.Connected());
    // Until an instrument has answered, the name is the default one; the simulator's "KT-410B" is
    // taken at the connection below.
    EXPECT_EQ(rig.link.ModelName(), "KT-410");

    rig.simulator.instrument.poweredOn = true;
    // Set up before the wait, so that it counts the one signal expected.
    const QSignalSpy connections(&rig.link, &uclQmif::OnConnect);
    EXPECT_TRUE(rig.waitFor([&] { return connections.count() == 1; }));
    EXPECT_EQ(rig.link.ModelName(), "KT-410B");
    EXPECT_EQ(rig.link.Status(), LinkStatus::Ready);
    // The polls that led to the connection did not start the count of retries again.
    EXPECT_EQ(retries.size(), 12U);
}

TEST(LinkConnection, NoticesTheLossAndConnectsAgainWhenTheDeviceIsBack)
{
    Workspace workspace;
    LinkRig rig(workspace);
    const int first = rig.link.connectionNumber();
    rig.unplug();
    EXPECT_FALSE(rig.link.Connected());
    EXPECT_EQ(rig.link.Status(), LinkStatus::Failed);
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr(describe(LinkError::LinkLost).toStdString()));
    clsInstrument instrument;
    EXPECT_FALSE(rig.link.GetInstPart(kSerialNoRequest, instrument));
    // With the link already gone the operation is turned down as NotConnected. LinkLost, further
    // down, is for a link that breaks during an operation.
    EXPECT_EQ(rig.link.error(), LinkError::NotConnected);

    rig.replug();
    // A new connection gets another number, so whoever kept the old one can tell that the link was
    // interrupted.
    EXPECT_NE(rig.link.connectionNumber(), first);
    EXPECT_TRUE(rig.link.GetInstPart(kSerialNoRequest, instrument));

    // During a transfer, too: it ends at once, and keeps the image as it was.
    writeFileAtomically(workspace.path(kImageFileName), QByteArray(kImageSize, kBlankByte));
    // The device goes away on the request for block 1200, when the blocks from 896 on have already
    // arrived.
    rig.simulator.inject({Fault::Vanish, "MB,R,1200,", 1, 1, 0s});
    EXPECT_FALSE(rig.link.GetBinDump(workspace.path(kImageFileName), kFirstLogBlock, kLastLogBlock));
    EXPECT_EQ(rig.link.error(), LinkError::LinkLost);
    EXPECT_EQ(readFile(workspace.path(kImageFileName)), QByteArray(kImageSize, kBlankByte));
}

TEST(LinkConnection, GivesTheCauseWhenThePortCannotBeOpened)
{
    Workspace workspace;
    LinkRig rig(workspace, LinkRig::PortClosed);

    rig.link.setCommPort(workspace.path("no-such-port"));
    rig.link.setPortOpen(true);
    EXPECT_FALSE(rig.link.PortOpen());
    EXPECT_EQ(rig.link.error(), LinkError::PortUnavailable);
    EXPECT_EQ(rig.link.errorText(), GetResString(Text::PortMissing, workspace.path("no-such-port")));

    // Something that is no port is told as such in the user's words, not in the system's.
    const QString file = workspace.path("a-file");
    writeFileAtomically(file, "x");
    rig.link.setCommPort(file);
    for (const char* language : {"en_US", "ja_JP"}) {
        const ScopedLocale locale(language);
        rig.link.setPortOpen(true);
        // The expected text is put together under the same locale as the attempt, so each language
        // is compared with itself.
        EXPECT_EQ(rig.link.errorText(), GetResString(Text::PortOpenFailed, file, GetResString(Text::CauseNotAPort)));
    }

    // A second user of the port. It has it open, so the link finds the port there but busy.
    QSerialPort holder(rig.simulator.portPath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    rig.link.setCommPort(rig.simulator.portPath());
    rig.link.setPortOpen(true);
    EXPECT_FALSE(rig.link.PortOpen());
    EXPECT_EQ(rig.link.errorText(), GetResString(Text::PortBusy, rig.simulator.portPath()));
    // The missing port is long replaced by another, but its message must still stand in the log,
    // next to that of the busy one.
    for (const QString& text : {GetResString(Text::PortMissing, workspace.path("no-such-port")), rig.link.errorText()})
        EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr(text.toStdString()));

    // It keeps trying, and connects once the port is free.
    holder.close();
    // No further setPortOpen() follows: the link has to try again by itself after the port was
    // busy.
    const QSignalSpy connections(&rig.link, &uclQmif::OnConnect);
    EXPECT_TRUE(rig.waitFor([&] { return connections.count() == 1; }));
}

} // namespace
} // namespace kt410
