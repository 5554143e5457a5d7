/*
 * Turns the program's arguments and environment variables into fields of RunState.
 * applyCommandLine() takes arguments from the front, so that a folder switch can consume the one
 * after it. applyEnvironment() copies its variables unchecked, except for the stop point, which
 * goes through stopPointOf().
 */
#include "shell/command_line.h"

#include "foundation/text_helpers.h"
#include "platform/byte_port.h"

namespace kt410 {
namespace {

/// Some launchers pass the quotes on. A quote that is never closed names no folder.
QString unquoted(const QString& folder)
{
    if (!folder.startsWith(u'"'))
        return folder;
    // For "a b" c the closing quote is at 4, which gives the folder a b and drops the rest.
    const qsizetype closing = folder.indexOf(u'"', 1);
    return closing < 0 ? QString() : folder.mid(1, closing - 1);
}

StopPoint stopPointOf(const QString& text)
{
    // 12:3 gives {12, 3}, while 12, 12:0 and 1:2:3 all give the default StopPoint.
    const QStringList numbers = text.split(u':');
    bool transactionOk = false;
    bool statementOk = false;
    const int transaction = numbers.value(0).toInt(&transactionOk);
    const int statement = numbers.value(1).toInt(&statementOk);
    if (numbers.size() != 2 || !transactionOk || !statementOk || transaction <= 0 || statement <= 0)
        return {};
    return {transaction, statement};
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
            // Cuts the folder off before the other switches are looked for: -410-D:logs leaves
            // -410.
            argument.truncate(at);
        }
        run.gDebugMode |= argument.contains("-DEBUG", Qt::CaseInsensitive);
        run.gDumpListMode |= argument.contains("-410");
    }
    // The first folder given wins; with none, this is an empty string.
    run.gBaseFolderArg = folders.value(0);
}

void applyEnvironment(RunState& run, const QProcessEnvironment& environment)
{
    run.gPortDevice = environment.value("KT410_PORT");
    run.gInfraredDevice = environment.value("KT410_IRDA_PORT", kInfraredDevice);
    run.gPdfFolder = environment.value("KT410_PDF_PRINTER");
    run.gRuntimeFolder = environment.value("XDG_RUNTIME_DIR");
    run.gStopPoint = stopPointOf(environment.value("KT410_STOP_AFTER"));
    run.gStatementTrace = environment.value("KT410_TRACE_STATEMENTS");
}

} // namespace kt410
