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

namespace kt410 {
namespace {

/// The toolkit's own dialogs and buttons speak the language of our texts.
void translateToolkit(QTranslator& translator)
{
    if (isJapanese() && translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
}

/// Shows the splash until the main window is up. Nothing when the database is in use elsewhere.
std::unique_ptr<frmMain> openMainWindow(AppContext context, Clock& clock)
{
    const OverridePointer hourglass;
    frmOpen splash(context.dialogs);
    splash.showFor();
    try {
        auto window = std::make_unique<frmMain>(context, clock);
        window->show();
        return window;
    } catch (const DatabaseInUse& inUse) {
        context.dialogs.message(&splash, inUse.message(), kModelName, MessageIcon::None);
        return nullptr;
    }
}

int runProgram(Dialogs& dialogs)
{
    RunState run{.gProgramFolder = QDir::currentPath()};
    applyCommandLine(run, QApplication::arguments().mid(1));
    Settings settings(run.gProgramFolder);
    SystemClock clock;

    const auto window = openMainWindow({settings, run, dialogs}, clock);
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
    SystemDialogs dialogs;
    const auto onlyCopy = claimOnlyCopy(dialogs);
    return onlyCopy ? runProgram(dialogs) : EXIT_FAILURE;
}

} // namespace
} // namespace kt410

int main(int argc, char** argv)
{
    // The layouts count 15 twips to a pixel, so fonts must be measured at 96 to the inch too.
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    const QApplication application(argc, argv);
    QApplication::setApplicationName(kt410::kModelName);
    QApplication::setWindowIcon(kt410::programIcon());
    QTranslator translator;
    kt410::translateToolkit(translator);
    return kt410::runOnlyCopy();
}
