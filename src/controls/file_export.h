#pragma once

#include "controls/dialogs.h"

#include <QByteArray>

#include <functional>

namespace kt410 {

/// The file to propose for an export: `defaultName` in `folder` at first, and after that the last exported file with
/// the suffix of `defaultName`.
QString proposedExportPath(const QString& folder, const QString& defaultName, const QString& lastFile);

/// Makes the bytes of the chosen file; see exportBytes() for text. It may throw Failure.
using ExportContents = std::function<QByteArray(const FileChoice&)>;

/// Asks for a file, asks before replacing one (unless the request leaves that to the file dialog), and writes it under
/// the hourglass, whole or not at all. A failure gets its one message here, after `contents` has ended, so a progress
/// window that lives inside `contents` is gone by then; all but DatabaseReplaced, which `contents` throws when what it
/// was to write was read from a log database changed since the dialogs opened, and which the caller tells as it drops
/// what it showed. Returns the choice only when the file was written.
std::optional<FileChoice> exportFile(Dialogs& dialogs, QWidget* parent, const FileRequest& request,
                                     const ExportContents& contents);

} // namespace kt410
