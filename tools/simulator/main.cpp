/*
 * Runs a simulated instrument on a pseudo-terminal until a signal ends the event loop. The options
 * determine what the instrument holds at first, and run() moves it into a Simulator, prints the
 * path of the port and enters the loop. From then on the work is done in callbacks: certain
 * requests rewrite the state file, and a power-off can start the timer that switches the
 * instrument on again. A Failure ends in exit code 1, whether it is thrown before the loop or
 * while saving the state.
 */
#include "foundation/cause_texts.h"
#include "platform/files.h"
#include "simulator/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <csignal>
#include <iostream>

#include <sys/signalfd.h>

using namespace kt410;

namespace {

// Shows committed settings only, since what is still pending is left out. Of the memory it tells
// no more than whether it has ever been cleared.
QByteArray stateOf(const SimulatedInstrument& instrument)
{
    return QJsonDocument(QJsonObject{{"serialNo", instrument.serialNo},
                                     {"stationId", instrument.stationId},
                                     {"userId", instrument.userId},
                                     {"warning", instrument.warning},
                                     {"alarm", instrument.alarm},
                                     {"autoCal", instrument.autoCal},
                                     {"stationList", QJsonArray::fromStringList(instrument.stationList)},
                                     {"userList", QJsonArray::fromStringList(instrument.userList)},
                                     {"clockOffset", instrument.clockOffset},
                                     {"memoryCleared", instrument.clearCount > 0},
                                     {"poweredOn", instrument.poweredOn}})
        .toJson();
}

void readOptions(QCommandLineParser& options)
{
    options.setApplicationDescription("A simulated KT-410 on a pseudo-terminal. Prints the path of its port, for "
                                      "KT410_PORT, and runs until it is interrupted.");
    options.addHelpOption();
    options.addOptions({
        {"link", "Make the port appear at <path>.", "path"},
        {"image", "Load the memory from <file>, an image of 128 KiB.", "file"},
        {"state", "Keep the settings and what has happened in <file>, as JSON.", "file"},
        {"serial", "The serial number.", "text"},
        {"station", "The station ID.", "text"},
        {"user", "The user ID.", "text"},
        {"baud", "Answer no faster than a wire at <rate>, such as 921600.", "rate"},
        {"wake-after", "Switch on again <seconds> after a power-off.", "seconds"},
        {"drop", "Carry out the requests that start with <prefix>, but never answer them.", "prefix"},
    });
    // Ends the program itself after --help or an unknown option, so nothing with a lasting effect
    // may be set up before it.
    options.process(*qApp);
}

// Gives 0 for an option that is not set. A text that is no number also converts to 0, so "--baud
// fast" is refused just as "--baud 0" is.
int positiveNumber(const QCommandLineParser& options, const QString& name)
{
    const int number = options.value(name).toInt();
    if (options.isSet(name) && number <= 0)
        throw Failure("--" + name, "not a positive whole number");
    return number;
}

SimulatedInstrument instrumentFrom(const QCommandLineParser& options)
{
    SimulatedInstrument instrument;
    // The pointers lead into `instrument`, and an option that is not set leaves the default there.
    for (auto [name, id] : {std::pair{"serial", &instrument.serialNo}, std::pair{"station", &instrument.stationId},
                            std::pair{"user", &instrument.userId}}) {
        if (options.isSet(name))
            *id = options.value(name);
    }
    if (options.isSet("image")) {
        instrument.memory = readFile(options.value("image"));
        // Blocks are read by number up to kImageSize, so the memory has to have exactly that size.
        if (instrument.memory.size() != kImageSize)
            throw Failure(options.value("image"), "not an image of 128 KiB");
    }
    return instrument;
}

/// Lets an interruption end the event loop, so that the port's link is removed.
void quitOnInterruption()
{
    sigset_t endings;
    sigemptyset(&endings);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endings, number);
    // Unless they are blocked, the default action of these signals ends the process at once,
    // before the descriptor can report them and any destructor can run.
    sigprocmask(SIG_BLOCK, &endings, nullptr);
    auto* notifier = new QSocketNotifier(signalfd(-1, &endings, SFD_CLOEXEC), QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
}

int reportFailure(const Failure& failure)
{
    std::cerr << "kt410-simulator: " << failure.what() << std::endl;
    return 1;
}

int run(const QCommandLineParser& options)
{
    // Everything that can be wrong with the identity or the image shows here, before a port
    // exists.
    const SimulatedInstrument instrument = instrumentFrom(options);
    const std::chrono::seconds wakeAfter(positiveNumber(options, "wake-after"));
    const QString statePath = options.value("state");
    // The state is there before the port is.
    if (!statePath.isEmpty())
        writeFileAtomically(statePath, stateOf(instrument));

    SystemClock clock;
    Simulator simulator(clock, options.isSet("link") ? QFileInfo(options.value("link")).absoluteFilePath() : "");
    simulator.instrument = instrument;
    simulator.baudRate = positiveNumber(options, "baud");
    for (const QString& prefix : options.values("drop"))
        simulator.inject({Fault::Drop, prefix, Fault::kAlways});

    // Runs inside callbacks of the event loop, through which no exception should pass. A Failure
    // is therefore turned into the exit code that exec() returns.
    const auto saveState = [&] {
        try {
            if (!statePath.isEmpty())
                writeFileAtomically(statePath, stateOf(simulator.instrument));
        } catch (const Failure& failure) {
            QCoreApplication::exit(reportFailure(failure));
        }
    };
    // Declared after the simulator, so it is destroyed first and cannot fire on an instrument that
    // is gone.
    const auto wakeUp = clock.makeTimer([&] {
        simulator.instrument.poweredOn = true;
        saveState();
    });
    // Emptied with each request, so that the list does not grow for as long as the program runs.
    simulator.onRequest = [&](const QString&) { simulator.requests.clear(); };
    simulator.onCarriedOut = [&](const QString& request) {
        // These commit the settings, set the clock, clear the memory and switch off. Other writes
        // of settings stay pending until "DW,W,", so there would be nothing new to save. Five
        // characters are compared because "HC,W," is followed by a date.
        if (QStringList{"DW,W,", "HC,W,", "XC,W,", "RO,W,"}.contains(request.left(5)))
            saveState();
        // Without --wake-after the count is 0 and the instrument stays off.
        if (!simulator.instrument.poweredOn && wakeAfter.count() > 0)
            wakeUp->start(wakeAfter);
    };

    // endl flushes, so that a program reading this through a pipe gets the path now and not when
    // the loop ends.
    std::cout << simulator.portPath().toStdString() << std::endl;
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    installCauseTexts();
    const QCoreApplication application(argc, argv);
    QCommandLineParser options;
    readOptions(options);
    // Comes before run() makes the port. A signal that arrives during the setup stays pending and
    // is noticed once the loop runs.
    quitOnInterruption();
    try {
        return run(options);
    } catch (const Failure& failure) {
        return reportFailure(failure);
    }
}
