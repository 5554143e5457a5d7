/*
 * Reads the machine and user names from the environment, with system sources as fallbacks, and
 * builds the path of the instance lock file.
 */
#include "platform/host.h"

#include "platform/files.h"

#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace kt410 {

QString computerName()
{
    return qEnvironmentVariable("COMPUTERNAME", QSysInfo::machineHostName());
}

QString userName()
{
    const passwd* account = ::getpwuid(::getuid());
    return qEnvironmentVariable("USERNAME", account ? QString::fromLocal8Bit(account->pw_name) : QString());
}

QString instanceLockPath(const QString& runtimeFolder)
{
    if (!runtimeFolder.isEmpty())
        return joinPath(runtimeFolder, "kt410.lock");
    // The temporary folder can be shared between users, so the user id in the name keeps their
    // locks apart.
    return joinPath(QDir::tempPath(), QString("kt410-%1.lock").arg(::getuid()));
}

} // namespace kt410
