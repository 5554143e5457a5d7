// One request and its reply, on a port and a clock that the test drives.

#include "fake_port.h"
#include "link/exchange.h"
#include "platform/files.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kt410 {
namespace {

using namespace std::chrono_literals;

constexpr Duration kTimeout = 3s;

// One exchange with everything it reports: results collects the final outcomes, repeats the reason
// for each repeated request.
struct ExchangeRig {
    ExchangeRig()
    {
        run.gProgramFolder = folder.path();
        exchange.onSent = [] {};
        exchange.onIdle = [] {};
    }

    /// Starts a read of the serial number into `serialNo`.
    void start(int retries)
    {
        exchange.start(
            {"IN,R,",
             [this](const QString& data) {
                 // Refusing empty data is what makes the bare reply "IN,R," an unreadable one.
                 if (data.isEmpty())
                     return false;
                 serialNo = data;
                 return true;
             }},
            {kTimeout, retries}, [this](LinkError error) { results.push_back(error); },
            [this](LinkError reason) { repeats.push_back(reason); });
    }

    // Goes straight to the port's receiver, past the inbox, so the effect of a reply can be
    // checked on the next line without moving the clock.
    void receive(const QByteArray& bytes) { port.onReceived(bytes); }
    void reply(const QString& text) { receive(encodeFrame(text)); }

    QString serialLog() const { return QString::fromUtf8(readFile(joinPath(run.gProgramFolder, kSerialLogFileName))); }

    QTemporaryDir folder;
    FakePort port;
    ManualClock clock;
    RunState run;
    SerialLog log{run, clock};
    Exchange exchange{port, clock, log};

    QString serialNo;
    std::vector<LinkError> results;
    std::vector<LinkError> repeats;
};

TEST(Exchange, RepeatsAfterEachTimeOutRetryTimesThenFails)
{
    ExchangeRig rig;
    rig.start(2);
    EXPECT_EQ(rig.port.requests(), QStringList{"IN,R,"});
    // One millisecond short of the time-out nothing may be repeated yet.
    rig.clock.advance(kTimeout - 1ms);
    EXPECT_EQ(rig.port.requests().size(), 1);
    rig.clock.advance(1ms);
    EXPECT_EQ(rig.port.requests().size(), 2);
    // The requests go out at 0, 3 and 6 seconds, and the third time-out ends the exchange at 9.
    // Two retries thus mean three requests, two repeats and one result.
    rig.clock.advance(2 * kTimeout);
    EXPECT_EQ(rig.port.requests().size(), 3);
    EXPECT_EQ(rig.results, std::vector{LinkError::NoResponse});
    EXPECT_EQ(rig.repeats, std::vector(2, LinkError::NoResponse));
    EXPECT_EQ(rig.clock.elapsed(), 3 * kTimeout);
    // Each request that flow control may still hold back is forgotten before the next goes out.
    EXPECT_EQ(rig.port.discards, 3);
    EXPECT_FALSE(rig.exchange.isWaiting());
    EXPECT_FALSE(rig.exchange.replied());

    // A failed exchange leaves no timer behind that would send or report again.
    rig.clock.advance(10 * kTimeout);
    EXPECT_EQ(rig.port.requests().size(), 3);
    EXPECT_EQ(rig.results.size(), 1U);
}

TEST(Exchange, FailsAtOnceOnARefusal)
{
    ExchangeRig rig;
    // Three retries are allowed, so the single request below shows that a refusal uses none of
    // them.
    rig.start(3);
    rig.reply("NG,IN,R,");
    EXPECT_EQ(rig.results, std::vector{LinkError::Refused});
    rig.clock.advance(10 * kTimeout);
    EXPECT_EQ(rig.port.requests().size(), 1);
    EXPECT_TRUE(rig.repeats.empty());
}

TEST(Exchange, IgnoresAReplyToAnotherRequest)
{
    ExchangeRig rig;
    // With no retries, a foreign reply taken for a bad one would end the exchange at once and show
    // up in results.
    rig.start(0);
    rig.reply("RM,R,4100,5A3C");
    rig.reply("NG,RM,R,");
    // The literal is split because "\x03" would otherwise take the digits after it into the same
    // hexadecimal escape.
    rig.receive("noise\x03"
                "1234");
    EXPECT_TRUE(rig.results.empty());
    EXPECT_FALSE(rig.exchange.replied());
    rig.reply("IN,R,410A0001");
    EXPECT_EQ(rig.results, std::vector{LinkError::None});
    EXPECT_EQ(rig.serialNo, "410A0001");
    EXPECT_TRUE(rig.exchange.replied());
    EXPECT_EQ(rig.port.requests().size(), 1);
}

TEST(Exchange, RepeatsAtOnceForABadReplyAndTakesOnlyAGoodOne)
{
    const QByteArray good = encodeFrame("IN,R,GOOD");
    struct Case {
        const char* what;
        QByteArray bytes;
        LinkError reason;
    } cases[] = {
        {"a wrong checksum", good.chopped(1) + (good.endsWith('0') ? "1" : "0"), LinkError::DamagedReply},
        {"an oversized reply", encodeFrame("IN,R," + QString(300, u'9')), LinkError::DamagedReply},
        {"data that does not parse", encodeFrame("IN,R,"), LinkError::UnreadableReply},
    };
    for (const Case& c : cases) {
        ExchangeRig rig;
        // One retry: the first bad reply causes the repeat, the second ends the exchange with the
        // same reason. The clock is not moved, so neither waits for a time-out.
        rig.start(1);
        rig.receive(c.bytes);
        EXPECT_EQ(rig.repeats, std::vector{c.reason}) << c.what;
        EXPECT_EQ(rig.port.requests().size(), 2) << c.what;
        EXPECT_EQ(rig.serialNo, "") << c.what;
        rig.receive(c.bytes);
        EXPECT_EQ(rig.results, std::vector{c.reason}) << c.what;
        EXPECT_EQ(rig.port.requests().size(), 2) << c.what;
    }
}

TEST(Exchange, TakesAGoodReplyBehindABadOneWithoutARepeat)
{
    ExchangeRig rig;
    rig.start(3);
    // The X spoils the last checksum digit of the first frame. Both frames arrive in one piece,
    // and the good one has to win before a repeat is sent for the bad one.
    rig.receive(encodeFrame("IN,R,").chopped(1) + "X" + encodeFrame("IN,R,410A0001"));
    EXPECT_EQ(rig.results, std::vector{LinkError::None});
    EXPECT_TRUE(rig.repeats.empty());
    EXPECT_EQ(rig.port.requests().size(), 1);
}

TEST(Exchange, LetsAReplyThatComesTooLateChangeNothing)
{
    ExchangeRig rig;
    rig.start(0);
    // Without retries the exchange is over after one time-out. Replies from then on reach the
    // serial log but neither the parser nor the results.
    rig.clock.advance(kTimeout);
    ASSERT_EQ(rig.results, std::vector{LinkError::NoResponse});
    rig.reply("IN,R,LATE");
    rig.reply("IN,R,LATE");
    EXPECT_EQ(rig.serialNo, "");
    EXPECT_EQ(rig.results.size(), 1U);
    EXPECT_FALSE(rig.exchange.replied());
    EXPECT_THAT(rig.serialLog().toStdString(), testing::HasSubstr("R : [STX]IN,R,LATE[ETX]"));
}

TEST(Exchange, RefusesASecondRequestWhileOneWaits)
{
    ExchangeRig rig;
    rig.start(0);
    std::optional<LinkError> second;
    // The refusal goes to the callback of the second request, at once; the first keeps waiting and
    // still gets its reply.
    rig.exchange.start({"RM,R,", [](const QString&) { return true; }}, {kTimeout},
                       [&](LinkError error) { second = error; });
    EXPECT_EQ(second, LinkError::Busy);
    EXPECT_EQ(rig.port.requests(), QStringList{"IN,R,"});
    rig.reply("IN,R,410A0001");
    EXPECT_EQ(rig.results, std::vector{LinkError::None});
}

TEST(Exchange, SendsNothingThatDoesNotFitAFrame)
{
    ExchangeRig rig;
    std::optional<LinkError> result;
    // The carriage return cannot be put into a frame. The request fails before anything is
    // written, and the three retries are not used.
    rig.exchange.start({"IN,W,A\rB", [](const QString&) { return true; }}, {kTimeout, 3},
                       [&](LinkError error) { result = error; });
    EXPECT_EQ(result, LinkError::Unsendable);
    EXPECT_TRUE(rig.port.written.empty());
}

TEST(Exchange, WritesEveryFrameToTheSerialLog)
{
    ExchangeRig rig;
    rig.start(0);
    rig.reply("IN,R,410A0001");
    const QStringList lines = rig.serialLog().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The control characters are logged by name, followed by the four checksum digits. The pattern
    // has to match the whole line, so nothing may stand before the time or after the checksum.
    EXPECT_THAT(lines[0].toStdString(),
                testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2} W : \\[STX\\]IN,R,\\[ETX\\]4A75"));
    EXPECT_THAT(lines[1].toStdString(), testing::EndsWith(" R : [STX]IN,R,410A0001[ETX]" +
                                                          encodeFrame("IN,R,410A0001").right(4).toStdString()));
}

} // namespace
} // namespace kt410
