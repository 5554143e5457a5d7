#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Everything here throws a Failure that names the file and the cause.

namespace kt410 {

/// A path as the user wrote it, where a backslash stands for the system's separator.
QString normalizedPath(QString path);
QString joinPath(const QString& folder, const QString& name);

QByteArray readFile(const QString& path);
/// Makes one folder, whose parent must exist. One that is there already is fine.
void makeFolder(const QString& path);
/// A file that is not there is fine.
void removeFile(const QString& path);
/// Never replaces a file.
void renameFile(const QString& from, const QString& to);

/// A file that appears whole and on the disk at commit(), or not at all; until then an older one stays as it is.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);

    void write(const QByteArray& bytes);
    void commit();

private:
    [[noreturn]] void fail() const;

    QSaveFile mFile;
};

void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace kt410
