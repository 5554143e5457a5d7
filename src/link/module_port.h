#pragma once

#include "controls/dialogs.h"

#include <QStringList>

namespace kt410 {

/// The USB serial adapter that comes with the instrument.
inline constexpr char kAdapterUsbId[] = "VID_10C4&PID_EA60";

/// The device of the one attached adapter with this id, or `chosen` when it names a device. Empty when there is none,
/// or, after a message, several.
QString FindModulePort(const QString& usbId, const QString& chosen, Dialogs& dialogs, QWidget* parent = nullptr);
/// The same choice among devices that have been found already.
QString chooseModulePort(const QStringList& devices, Dialogs& dialogs, QWidget* parent = nullptr);

} // namespace kt410
