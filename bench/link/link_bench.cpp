// How fast the link copies the log memory, against the simulated instrument in a process of its own that answers no
// faster than a wire at 921600 baud, and how much processor time its waiting costs.

#include "bench/bench.h"
#include "foundation/cause_texts.h"
#include "foundation/memory_image.h"
#include "link/frame.h"
#include "link/qmif.h"
#include "link/upload_dialog.h"
#include "platform/files.h"
#include "sample_data/image_builder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

using namespace kt410;
using namespace std::chrono_literals;

namespace {

constexpr int kRuns = 5;
constexpr char kBaudRate[] = "921600";
/// Never answered, so that a request of it shows what waiting costs.
constexpr char kUnansweredRequest[] = "IN,R,";
// Set on the link only after the transfer has been timed, so these two limits shape the waiting
// figures alone.
constexpr int kWaitTimeoutSeconds = 1;
constexpr int kWaitRetries = 2;
constexpr int kPollMilliseconds = 2000;

/// The processor time of this process so far, in seconds.
double processorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    // User and system time are added, because waiting can also cost time inside the kernel.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Both figures belong to one run, so that their quotient is the share of the processor that this
// run used.
struct Measured {
    double seconds = 0;
    double processor = 0;
};

/// The run with the least wall time, and the processor time that it took.
Measured best(const std::function<void()>& work)
{
    Measured fastest{std::numeric_limits<double>::infinity()};
    for (int run = 0; run < kRuns; ++run) {
        const double processorBefore = processorSeconds();
        QElapsedTimer timer;
        timer.start();
        work();
        // The braces are evaluated from left to right: the wall time is read first and so leaves
        // out the second getrusage call.
        const Measured measured{double(timer.nsecsElapsed()) / 1e9, processorSeconds() - processorBefore};
        // Wall time alone decides. Of a run of 2.0 s with 0.3 s of processor time and one of 1.9 s
        // with 0.4 s, the second is kept, with its 0.4 s.
        if (measured.seconds < fastest.seconds)
            fastest = measured;
    }
    return fastest;
}

/// The simulator program, for as long as the object lives.
class SimulatorProcess {
public:
    SimulatorProcess(const QString& portPath, const QString& imagePath)
    {
        mProcess.start(QCoreApplication::applicationDirPath() + "/kt410-simulator",
                       {"--link", portPath, "--image", imagePath, "--baud", kBaudRate, "--drop", kUnansweredRequest});
        // It prints the port's path once the port is there.
        if (!mProcess.waitForReadyRead(10'000))
            throw Failure("kt410-simulator", mProcess.errorString());
    }
    ~SimulatorProcess()
    {
        // Asks the simulator to end and then waits for it, so that it is not still running when
        // the QProcess object is destroyed.
        mProcess.terminate();
        mProcess.waitForFinished();
    }

private:
    QProcess mProcess;
};

/// The least a program can do: write a request, read until its reply is whole, and the next.
class BareLoop {
public:
    // O_NOCTTY keeps the port from becoming the controlling terminal of this process.
    explicit BareLoop(const QString& portPath) : mPort(::open(QFile::encodeName(portPath), O_RDWR | O_NOCTTY))
    {
        // Raw mode is needed for binary frames: otherwise the terminal layer could echo or
        // translate bytes and hold them back until a line is complete.
        termios mode = {};
        if (mPort < 0 || ::tcgetattr(mPort, &mode) != 0)
            throw Failure(portPath, qt_error_string(errno));
        ::cfmakeraw(&mode);
        ::tcsetattr(mPort, TCSANOW, &mode);
    }
    ~BareLoop() { ::close(mPort); }

    void transfer(int firstBlock, int lastBlock)
    {
        // Only one request is under way at a time. Block numbers are padded to four digits, so
        // block 896 is asked for as "MB,R,0896,".
        for (int block = firstBlock; block <= lastBlock; ++block) {
            const QByteArray frame = encodeFrame(QString::asprintf("MB,R,%04d,", block));
            if (::write(mPort, frame.constData(), frame.size()) != frame.size())
                throw Failure("write", qt_error_string(errno));
            awaitFrame();
        }
    }

private:
    // Returns as soon as the decoder yields a frame, without looking at what the frame says.
    void awaitFrame()
    {
        char buffer[512];
        for (;;) {
            // The limit applies to each wait for more bytes, not to the whole reply: a reply that
            // keeps trickling in is not cut off, but 2,000 ms of silence is a failure.
            pollfd waiting = {mPort, POLLIN, 0};
            if (::poll(&waiting, 1, kPollMilliseconds) != 1)
                throw Failure("bare loop", "no reply");
            const auto count = ::read(mPort, buffer, sizeof buffer);
            if (count > 0 && !mDecoder.feed(QByteArrayView(buffer, count)).empty())
                return;
        }
    }

    int mPort;
    // Kept between reads, since a reply may arrive in pieces and its first part must still be
    // there when the rest comes.
    FrameDecoder mDecoder;
};

void measure()
{
    const QTemporaryDir folder;
    const QString imagePath = folder.filePath("memory.dat");
    writeFileAtomically(imagePath, sample::realisticImage());
    const QString portPath = folder.filePath("port");
    // Declared after the folder and therefore destroyed before it: the simulator is stopped before
    // the folder with its image and port is removed.
    const SimulatorProcess simulator(portPath, imagePath);

    Measured bare;
    {
        // The inner block closes the bare loop's descriptor before the link opens the same port.
        BareLoop loop(portPath);
        bare = best([&] { loop.transfer(kFirstLogBlock, kLastLogBlock); });
    }

    RunState run;
    run.gProgramFolder = folder.path();
    Clock& clock = systemClock();
    LogDatabase noDatabase; // the link reads none
    const RunServices services(clock, noDatabase);
    uclQmif link(run, services);
    link.setSerialComm(true);
    link.setCommPort(portPath);
    link.setHandshaking(Handshake::Hardware);
    link.setRTSEnable(true);
    link.setDTREnable(true);
    link.setPortOpen(true);
    // Without this wait the first timed run could include the time that connecting takes.
    if (!clock.waitFor([&] { return link.Connected(); }, 10s))
        throw Failure(portPath, "no connection: " + link.errorText());
    // Open during the transfer and the first waiting figure, so that the cost of the dialog is
    // part of both.
    frmUpload dialog(nullptr, &link);
    dialog.showProgress(ProgressMode::CancellableUpload);

    const QString copyPath = joinPath(run.gProgramFolder, kImageFileName);
    const Measured linked = best([&] {
        if (!link.GetBinDump(copyPath, kFirstLogBlock, kLastLogBlock))
            throw Failure(copyPath, link.errorText());
    });
    // Checked once the timing is over, on the copy that the last run left. A fast transfer that
    // got bytes wrong ends the benchmark instead of being reported.
    if (readFile(copyPath) != readFile(imagePath).left(kImageSize))
        throw Failure(copyPath, "not a copy of the instrument's memory");

    bench::reportRatio("link: blocks 896-2047, serial log and dialog / bare loop", linked.seconds, bare.seconds, 1.10);
    // Processor time as a share of wall time: 0.4 s within a transfer of 10 s would be 4 %.
    bench::report("link: processor time of that transfer", 100 * linked.processor / linked.seconds, 50, "%",
                  QString::asprintf("%.0f of %.0f ms", linked.processor * 1e3, linked.seconds * 1e3));

    link.setTimeout(kWaitTimeoutSeconds);
    link.setRetry(kWaitRetries);
    const auto reportWait = [&](const QString& name) {
        clsInstrument instrument;
        // The call has to fail here. A reply would mean that the time measured was not spent
        // waiting.
        const Measured waiting = best([&] {
            if (link.GetInstPart(kUnansweredRequest, instrument))
                throw Failure(kUnansweredRequest, "answered after all");
        });
        bench::report(name, 100 * waiting.processor / waiting.seconds, 1, "%",
                      QString::asprintf("%.1f of %.0f ms", waiting.processor * 1e3, waiting.seconds * 1e3));
    };
    reportWait("link: processor time waiting out a reply, dialog open");
    // Unloaded between the two reports, so that the difference between them is what the open
    // dialog adds to the waiting.
    dialog.unload();
    reportWait("link: processor time waiting out a reply");
}

} // namespace

// Catching Failure here also makes sure that the stack is unwound, so the simulator process is
// ended on failure too. A missed target still returns 0.
int main(int argc, char** argv)
{
    kt410::installCauseTexts();
    const QApplication application(argc, argv);
    try {
        measure();
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "link_bench: %s\n", failure.what());
        return 1;
    }
}
