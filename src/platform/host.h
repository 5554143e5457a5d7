#pragma once

#include <QString>

namespace kt410 {

/// COMPUTERNAME, or else the host name.
QString computerName();
/// USERNAME, or else the login name.
QString userName();
/// The file whose lock keeps this user from starting a second copy of the program.
QString instanceLockPath();

} // namespace kt410
