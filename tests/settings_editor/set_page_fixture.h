/*
 * Shows the Set page at its smallest size against a simulated instrument and gives tests shorthand
 * for pressing, confirming and listing writes. The instrument is connected but unread until a test
 * calls read().
 */
#pragma once

#include "editor_test_support.h"
#include "link/link_rig.h"
#include "settings_editor/set_page.h"

namespace kt410 {

/// The Set page, with a simulated instrument that is connected but has not been read.
class SetPageTest : public testing::Test, public Workspace {
protected:
    static constexpr int kChannelRow = 2;

    SetPageTest()
    {
        device.warning = "2";
        device.alarm = "3";
        page.resize(kSmallestPage);
        page.show();
    }

    void read()
    {
        const auto claim = rig.session.claim();
        ASSERT_TRUE(rig.session.readInstrument());
        // Drops the requests of the read itself, so that writes() lists only what the test causes
        // afterwards.
        rig.simulator.requests.clear();
    }

    void press(const QString& button) { click(control(page, button)); }

    void confirm(const QString& button)
    {
        dialogs.answers = {true};
        press(button);
    }

    QLineEdit* box(int index) { return control<QLineEdit>(page, "txtOption" + QString::number(index)); }
    Grid* options() { return control<Grid>(page, "vfgOption"); }
    QStringList writes() const { return rig.simulator.requests.filter(",W,"); }

    // Order matters: the members below refer into the rig, and the page, declared last, is
    // destroyed before the session it uses.
    LinkRig rig{*this};
    SimulatedInstrument& device = rig.simulator.instrument;
    const clsInstrument& instrument = rig.session.instrument();
    SetPage page{context, rig.session};
};

} // namespace kt410
