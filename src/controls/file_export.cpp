/*
 * Proposes a path for an export and then carries the export out: choose a file, confirm replacing
 * one, make the bytes, write them. Each way out before the write gives nothing, so a returned
 * choice means that the file was written.
 */
#include "controls/file_export.h"

#include "controls/widgets.h"
#include "foundation/log_database.h"
#include "foundation/texts.h"
#include "platform/files.h"

#include <QFileInfo>

namespace kt410 {

QString proposedExportPath(const QString& folder, const QString& defaultName, const QString& lastFile)
{
    if (lastFile.isEmpty())
        return joinPath(folder, defaultName);
    const QString suffix = u'.' + QFileInfo(defaultName).suffix();
    if (lastFile.endsWith(suffix, Qt::CaseInsensitive))
        return lastFile;
    const QFileInfo last(lastFile);
    // With "log.csv" as the default name, a last file "may.1.txt" becomes "may.1.csv": only the
    // last suffix is replaced.
    return joinPath(last.path(), last.completeBaseName() + suffix);
}

std::optional<FileChoice> exportFile(Dialogs& dialogs, QWidget* parent, const FileRequest& request,
                                     const ExportContents& contents)
{
    const std::optional<FileChoice> choice = dialogs.chooseFileToSave(parent, request);
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    const bool mustAsk = !request.confirmOverwrite && QFileInfo::exists(choice->path);
    if (mustAsk && !dialogs.askYesNo(parent, GetResString(Text::ConfirmOverwrite), GetResString(Text::OverwriteTitle)))
        return std::nullopt;

    try {
        const OverridePointer hourglass;
        // `contents` ends before the write begins, so when it fails an existing file has not been
        // touched.
        writeFileAtomically(choice->path, contents(*choice));
        return choice;
    } catch (const DatabaseReplaced&) {
        throw;
    } catch (const Failure& failure) {
        dialogs.error(parent, GetResString(Text::FileWriteFailed, failure.message()));
        return std::nullopt;
    }
}

} // namespace kt410
