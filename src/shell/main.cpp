#include "foundation/cause_texts.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/splash.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <csignal>

namespace kt410 {
namespace {

/// The toolkit's own dialogs and buttons speak the language of our texts.
void translateToolkit(QTranslator& translator)
{
    if (isJapanese() && translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
}

/// Shows the splash until the main window is up. Nothing when the database is in use elsewhere.
std::unique_ptr<frmMain> openMainWindow(AppContext context)
{
    const OverridePointer hourglass;
    frmOpen splash(context.dialogs);
    splash.showFor();
    try {
        auto window = std::make_unique<frmMain>(context);
        window->show();
        return window;
    } catch (const DatabaseInUse& inUse) {
        context.dialogs.message(&splash, inUse.message(), kModelName, MessageIcon::None);
        return nullptr;
    }
}

int runProgram(RunState& run, Dialogs& dialogs)
{
    Settings settings(run.gProgramFolder);
    // The run's services, lent to every page, record and report; the window closes the database before it goes.
    LogDatabase database;
    RunServices services(systemClock(), database);

    const auto window = openMainWindow({settings, run, services, dialogs});
    if (!window)
        return EXIT_FAILURE;
    // Unlike quit(), this does not ask the window to close: the stack just unwinds.
    QObject::connect(window.get(), &frmMain::terminationRequested, [](int exitCode) { QApplication::exit(exitCode); });
    QObject::connect(qApp, &QApplication::commitDataRequest, window.get(), [&](QSessionManager& logout) {
        if (logout.allowsInteraction() && !window->close())
            logout.cancel();
    });
    return QApplication::exec();
}

int runOnlyCopy()
{
    // What the environment and the command line say is read here once, and handed down from here.
    RunState run{.gProgramFolder = QDir::currentPath()};
    applyEnvironment(run, QProcessEnvironment::systemEnvironment());
    applyCommandLine(run, QApplication::arguments().mid(1));
    stopDeadAfter(run.gStopPoint);
    traceStatements(run.gStatementTrace);

    SystemDialogs dialogs;
    const auto onlyCopy = claimOnlyCopy(dialogs, run);
    return onlyCopy ? runProgram(run, dialogs) : EXIT_FAILURE;
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    // Every failure from here on tells its cause in the user's language.
    kt410::installCauseTexts();
    // Under a limit on the size of files the system would end the program in the middle of a write that crosses it,
    // a store among them. Ignored, the signal leaves the write to fail, and the program tells it as a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The layouts count 15 twips to a pixel, so fonts must be measured at 96 to the inch too.
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    const QApplication application(argc, argv);
    QApplication::setApplicationName(kt410::kModelName);
    QApplication::setWindowIcon(kt410::programIcon());
    QTranslator translator;
    kt410::translateToolkit(translator);
    return kt410::runOnlyCopy();
}
