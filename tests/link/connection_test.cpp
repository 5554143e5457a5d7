// What a pseudo-terminal cannot show: modem lines, a port without permission, and the infrared port.

#include "fake_port.h"
#include "foundation/texts.h"
#include "link/qmif.h"
#include "platform/files.h"
#include "support/fixtures.h"

#include <QSignalSpy>

namespace kt410 {
namespace {

using namespace std::chrono_literals;

// A link on a port and a clock driven by the test, with an instrument that answers the model
// request as long as instrumentThere is set.
struct FakeLink {
    FakeLink()
    {
        port.answer = [this](const QByteArray& bytes) {
            for (const ReceivedFrame& frame : decoder.feed(bytes)) {
                // The reply goes into the inbox instead of straight back, so the link gets it when
                // the clock next waits, not in the middle of its own write. A damaged frame has no
                // text and matches nothing.
                if (frame.text == "MD,R," && instrumentThere)
                    port.inbox.push_back(encodeFrame("MD,R,KT-410"));
            }
        };
        clock.port = &port;
        link.setSerialComm(true);
        link.setCommPort("/dev/ttyUSB7");
    }

    void connect()
    {
        link.setPortOpen(true);
        // Waiting delivers the inbox; advance() fires timers but delivers nothing, so it could not
        // complete a connection.
        clock.waitUntil([this] { return link.Connected(); });
    }

    QString serialLog() const
    {
        return QString::fromUtf8(readFile(joinPath(workspace.run.gProgramFolder, kSerialLogFileName)));
    }

    Workspace workspace;
    ManualClock clock;
    // The link takes ownership of this port through the unique_ptr below, so it must not be
    // deleted here. The reference is good for as long as the link lives.
    FakePort& port = *new FakePort;
    RunState run = workspace.run;
    RunServices services{clock, workspace.logDatabase};
    // Declared after the clock and therefore destroyed before it, so its timers can still take
    // themselves off the clock's list.
    uclQmif link{run, services, std::unique_ptr<BytePort>(&port)};
    FrameDecoder decoder;
    bool instrumentThere = true;
};

TEST(LinkModemLines, EndTheConnectionWhenBothDropAfterHavingBeenUp)
{
    FakeLink rig;
    rig.port.linesUp = true;
    rig.connect();
    EXPECT_EQ(rig.port.opened->handshake, Handshake::None);
    const QSignalSpy disconnections(&rig.link, &uclQmif::Disconnected);

    rig.port.linesUp = false;
    // Without this the resumed polling could be answered and connect again.
    rig.instrumentThere = false;
    rig.clock.advance(100ms);
    EXPECT_FALSE(rig.link.Connected());
    EXPECT_EQ(rig.link.Status(), LinkStatus::Polling); // at once
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnections.count(), 1);

    // Polling resumes, and the instrument connects again.
    rig.clock.advance(3s);
    // The count includes the request that made the first connection, so 3 means at least two new
    // ones.
    EXPECT_GE(rig.port.requests().count("MD,R,"), 3);
    rig.instrumentThere = true;
    rig.port.linesUp = true;
    rig.clock.waitUntil([&] { return rig.link.Connected(); });
}

TEST(LinkModemLines, AreIgnoredWhereTheyWereNeverUp)
{
    FakeLink rig;
    rig.connect();
    // The lines are down from the start, and that must not end the connection. One request in all
    // shows that it was never polled for again.
    rig.clock.advance(10s);
    EXPECT_TRUE(rig.link.Connected());
    EXPECT_EQ(rig.port.requests(), QStringList{"MD,R,"});
}

TEST(LinkPort, SaysWhyItCannotBeOpened)
{
    FakeLink rig;
    rig.port.openFailure = PortFailure::NoPermission;
    rig.link.setPortOpen(true);
    EXPECT_FALSE(rig.link.PortOpen());
    EXPECT_EQ(rig.link.error(), LinkError::PortUnavailable);
    EXPECT_EQ(rig.link.errorText(), GetResString(Text::PortNoPermission, "/dev/ttyUSB7"));
    // Said once, though it is tried again every second.
    rig.clock.advance(5s);
    EXPECT_EQ(rig.serialLog().count(rig.link.errorText()), 1);

    // No second setPortOpen() is needed: the link's own retries open the port and then connect.
    rig.port.openFailure.reset();
    rig.clock.waitUntil([&] { return rig.link.Connected(); });
}

TEST(LinkPort, TellsWhenItsDeviceGoesAndWhenItOpensAgainButNotWhenTheLinesDrop)
{
    FakeLink rig;
    rig.port.linesUp = true;
    rig.connect();
    const QSignalSpy changes(&rig.link, &uclQmif::portOpenChanged);

    // Ends the connection but leaves the port open, so portOpenChanged stays silent.
    rig.port.linesUp = false;
    rig.clock.advance(100ms);
    EXPECT_FALSE(rig.link.Connected());
    EXPECT_TRUE(rig.link.PortOpen());
    EXPECT_EQ(changes.count(), 0);

    // The device goes, and is not there at the next tries.
    rig.port.openFailure = PortFailure::Missing;
    rig.port.lose();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(rig.link.PortOpen());
    rig.clock.advance(3s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(rig.serialLog().count(GetResString(Text::PortMissing, "/dev/ttyUSB7")), 1);

    rig.port.openFailure.reset();
    // One second is enough for the next try, which now succeeds and gives the second signal.
    rig.clock.advance(1s);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(rig.link.PortOpen());
}

TEST(LinkPort, UsesTheInfraredPortWhereThereIsOne)
{
    FakeLink rig;
    const QString infrared = rig.workspace.path("ircomm0");
    // An empty ordinary file will do, as the fake port opens nothing; the path just has to exist.
    writeFileAtomically(infrared, {});
    rig.run.gInfraredDevice = infrared;
    rig.link.setSerialComm(false);
    rig.link.setHandshaking(Handshake::Hardware);
    rig.connect();
    EXPECT_EQ(rig.port.opened->device, infrared);
    EXPECT_EQ(rig.port.opened->handshake, Handshake::Hardware);

    const QSignalSpy errors(&rig.link, &uclQmif::IrDAError);
    rig.port.openFailure = PortFailure::Busy;
    // Opens again with the port now busy. The failure reaches the signal as AddressInUse, after
    // the event loop has run.
    rig.link.setPortOpen(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), IrDAErrorCode::AddressInUse);

    // In serial mode the infrared port is not used, even where it is present.
    rig.port.openFailure.reset();
    rig.link.setSerialComm(true);
    rig.connect();
    EXPECT_EQ(rig.port.opened->device, "/dev/ttyUSB7");
}

} // namespace
} // namespace kt410
