#include "foundation/cause_texts.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    // The tests run the same on any desktop, and beside a running copy of the program. What the toolkit's dialogs
    // remember (the last folder, the history) goes into a folder of the run's own, not the user's settings.
    const QTemporaryDir runtimeFolder;
    const QTemporaryDir configFolder;
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configFolder.path().toLocal8Bit());
    // A test that must see what a display shows runs again on a virtual X display, whose platform this names.
    const QByteArray platform = qgetenv("KT410_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    for (const char* name : {"KT410_PORT", "KT410_IRDA_PORT", "KT410_PDF_PRINTER", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(name);
    QLocale::setDefault(QLocale("en_US"));
    // As the program does: the tests read its causes in its texts.
    kt410::installCauseTexts();

    testing::InitGoogleMock(&argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
