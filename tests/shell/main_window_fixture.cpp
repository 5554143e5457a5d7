/*
 * Carries out the steps that the main window tests share: it builds and shows the window, waits
 * for its link, works its buttons and reads back the screen log and the serial log.
 */
#include "main_window_fixture.h"

#include "platform/files.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>

namespace kt410 {

void MainWindowRig::open()
{
    // The old window goes first; make_unique would otherwise build the new one while the old one
    // still used the same context.
    window.reset();
    window = std::make_unique<frmMain>(context);
    QObject::connect(window.get(), &frmMain::terminationRequested, [this] { terminated = true; });
    window->show();
    // Delivers the calls queued for the window, so their effects are there when open() returns.
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
}

void MainWindowRig::openConnected()
{
    open();
    waitForConnection();
}

void MainWindowRig::waitForConnection()
{
    // Counts from here on, so an earlier connection does not end the wait.
    const QSignalSpy connections(&window->session().link(), &uclQmif::OnConnect);
    ASSERT_TRUE(waitFor([&] { return !connections.isEmpty(); }));
}

void MainWindowRig::choose(MainMenu::Item item)
{
    find<Button>(QString("cmdInst%1").arg(item))->click();
}

void MainWindowRig::press(DownloadCommand command)
{
    QWidget* button = find(QString("cmdDown%1").arg(int(command)));
    ASSERT_TRUE(button->isEnabled());
    click(button);
}

QStringList MainWindowRig::screenLog(std::optional<LogColor> color) const
{
    QStringList lines;
    for (QTextBlock line = find<QPlainTextEdit>("rtbLog")->document()->begin(); line.isValid(); line = line.next()) {
        if (line.text().isEmpty())
            continue;
        // The colour of a line's first fragment stands for the whole line.
        if (!color || line.begin().fragment().charFormat().foreground().color().rgb() == QRgb(*color))
            lines += line.text();
    }
    return lines;
}

QString MainWindowRig::serialLog() const
{
    QStringList lines = QString::fromUtf8(readFile(path(kSerialLogFileName))).split(u'\n');
    lines.removeIf([](const QString& line) { return line.contains("[STX]"); });
    return lines.join(u'\n');
}

} // namespace kt410
