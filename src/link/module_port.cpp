/*
 * Looks up the attached adapters and settles on one device, or on none when the choice is not
 * clear.
 */
#include "link/module_port.h"

#include "foundation/texts.h"
#include "platform/byte_port.h"

namespace kt410 {

QString FindModulePort(const QString& usbId, const QString& chosen, Dialogs& dialogs, QWidget* parent)
{
    return chooseModulePort(findUsbSerialPorts(usbId, chosen), dialogs, parent);
}

QString chooseModulePort(const QStringList& devices, Dialogs& dialogs, QWidget* parent)
{
    // value(0) gives an empty string for an empty list.
    if (devices.size() <= 1)
        return devices.value(0);
    dialogs.message(parent, GetResString(Text::MultipleAdapters), GetResString(Text::MultipleAdaptersTitle),
                    MessageIcon::Critical);
    return {};
}

} // namespace kt410
