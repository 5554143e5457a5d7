#pragma once

#include "link/link_rig.h"
#include "shell/main_window.h"
#include "support/fixtures.h"
#include "support/widget_checks.h"

namespace kt410 {

/// The real main window on a Workspace, with the simulator as its adapter and scripted dialogs. Prepare `settings`,
/// `run`, the database and `simulator`, and then call open(). The run goes by the simulator's clock.
struct MainWindowRig : Workspace, SimulatedAdapter {
    MainWindowRig()
    {
        runClock.current = &clock;
        run.gPortDevice = simulator.portPath();
    }

    /// Shows the window at its minimum size and lets it open its port. No time has passed on the clock.
    void open();
    /// open(), and waits until the instrument has connected.
    void openConnected();
    /// Waits until the link has announced the next connection.
    void waitForConnection();

    /// The control of this name. Throws when there is none.
    template <typename Control = QWidget>
    Control* find(const QString& name) const
    {
        auto* control = window->findChild<Control*>(name);
        return control ? control : throw Failure(name, "no such control");
    }

    /// Clicks a button of the main menu; one that is hidden is pressed all the same.
    void choose(MainMenu::Item item);
    /// Clicks a button of the Download page, which returns when the sequence is over.
    void press(DownloadCommand command);

    /// The lines of the on-screen log, all or those of one colour, without the empty ones.
    QStringList screenLog(std::optional<LogColor> color = {}) const;
    /// The serial log without the frames.
    QString serialLog() const;

    std::unique_ptr<frmMain> window;
    bool terminated = false;
};

struct MainWindowTest : testing::Test, MainWindowRig {};

} // namespace kt410
