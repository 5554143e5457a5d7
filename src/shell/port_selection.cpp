/*
 * Sets up the link for the serial adapter when FindModulePort names one, and for the infrared port
 * when it returns an empty text, then opens it.
 */
#include "shell/port_selection.h"

#include "foundation/texts.h"
#include "link/module_port.h"

namespace kt410 {

bool OpenCommPort(AppContext context, InstrumentSession& session, QWidget* window)
{
    uclQmif& link = session.link();
    const QString adapter = FindModulePort(kAdapterUsbId, context.run.gPortDevice, context.dialogs, window);
    link.setRetry(context.settings.gRetry);
    link.setTimeout(context.settings.gTimeout);
    link.setSerialComm(!adapter.isEmpty());
    if (link.SerialComm()) {
        link.setCommPort(adapter);
        link.setRTSEnable(true);
        link.setDTREnable(true);
        link.setHandshaking(Handshake::Hardware);
        link.setSettings(context.settings.gCommSettings);
    }
    // Comes after the setup, so that the port opens with these values.
    link.setPortOpen(true);

    // Only a serial port is checked; on the infrared way the result is true whatever PortOpen
    // says.
    if (link.SerialComm() && !link.PortOpen()) {
        session.AddLog(GetResString(Text::PortError), LogColor::Red);
        session.AddLog(link.errorText(), LogColor::Red);
        return false;
    }
    return true;
}

} // namespace kt410
