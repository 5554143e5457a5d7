#pragma once

#include <QString>

namespace kt410 {

/// COMPUTERNAME, or else the host name.
QString computerName();
/// USERNAME, or else the login name.
QString userName();
/// The file whose lock keeps this user from starting a second copy of the program: in the user's runtime folder, or
/// without one in the temporary folder.
QString instanceLockPath(const QString& runtimeFolder);

} // namespace kt410
