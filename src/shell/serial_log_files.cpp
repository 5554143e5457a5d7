#include "shell/serial_log_files.h"

#include "foundation/dates.h"
#include "link/qmif.h"
#include "platform/files.h"

#include <QFileInfo>

namespace kt410 {

QString serialLogPath(const QString& programFolder, int age)
{
    return joinPath(programFolder, age == 0 ? kSerialLogFileName : QString("SerialLog%1.log").arg(age));
}

void RotateSerialLog(const QString& programFolder)
{
    constexpr int kOldest = 9;
    for (int age = kOldest - 1; age >= 0; --age) {
        const QString source = serialLogPath(programFolder, age);
        const QString target = serialLogPath(programFolder, age + 1);
        if (QFileInfo(source).isFile()) {
            removeFile(target);
            renameFile(source, target);
        }
    }
}

QString errorLogFolder(const QString& programFolder)
{
    return joinPath(programFolder, "ErrorLogs");
}

void SaveSerialErrorLog(const QString& programFolder, DateTime now)
{
    const QString folder = errorLogFolder(programFolder);
    makeFolder(folder);
    const QString name = "SerialLog_" + formatDate(now, u"yyyymmdd_hhnnss") + ".log";
    // A folder or a device in the log's place is no log of this run, and is not the program's to move.
    if (QFileInfo(serialLogPath(programFolder)).isFile())
        renameFile(serialLogPath(programFolder), joinPath(folder, name));
}

} // namespace kt410
