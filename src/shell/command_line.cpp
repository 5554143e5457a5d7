#include "shell/command_line.h"

#include "foundation/text_helpers.h"

namespace kt410 {
namespace {

/// Some launchers pass the quotes on. A quote that is never closed names no folder.
QString unquoted(const QString& folder)
{
    if (!folder.startsWith(u'"'))
        return folder;
    const qsizetype closing = folder.indexOf(u'"', 1);
    return closing < 0 ? QString() : folder.mid(1, closing - 1);
}

} // namespace

void applyCommandLine(RunState& run, QStringList arguments)
{
    const QString folderSwitch = "-D:";
    QStringList folders;
    while (!arguments.isEmpty()) {
        QString argument = arguments.takeFirst();
        if (const qsizetype at = argument.indexOf(folderSwitch, 0, Qt::CaseInsensitive); at >= 0) {
            QString folder = trimBlanks(argument.mid(at + folderSwitch.size()));
            if (folder.isEmpty() && !arguments.isEmpty())
                folder = trimBlanks(arguments.takeFirst());
            folders += unquoted(folder);
            argument.truncate(at);
        }
        run.gDebugMode |= argument.contains("-DEBUG", Qt::CaseInsensitive);
        run.gDumpListMode |= argument.contains("-410");
    }
    run.gBaseFolderArg = folders.value(0);
}

} // namespace kt410
