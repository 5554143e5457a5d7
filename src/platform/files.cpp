#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace kt410 {
namespace {

/// Makes a new name in the folder survive a power cut. Some file systems cannot do it, which is no reason to fail.
void syncFolderOf(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

QString normalizedPath(QString path)
{
    return path.replace(u'\\', u'/');
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Failure(path, file.errorString());
    return bytes;
}

void makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directory(QFile::encodeName(path).toStdString(), error);
    if (error)
        throw Failure(path, QString::fromStdString(error.message()));
}

void removeFile(const QString& path)
{
    QFile file(path);
    if (!file.remove() && file.exists())
        throw Failure(path, file.errorString());
}

void renameFile(const QString& from, const QString& to)
{
    QFile file(from);
    if (!file.rename(to))
        throw Failure(from + " -> " + to, file.errorString());
    syncFolderOf(to);
}

AtomicFile::AtomicFile(const QString& path) : mFile(path)
{
    if (!mFile.open(QIODevice::WriteOnly))
        fail();
}

void AtomicFile::write(const QByteArray& bytes)
{
    if (mFile.write(bytes) != bytes.size())
        fail();
}

void AtomicFile::commit()
{
    // QSaveFile::commit() does both as well, but renames the file even when they fail.
    if (!mFile.flush())
        fail();
    if (::fsync(mFile.handle()) != 0 && errno != EINVAL)
        throw Failure(mFile.fileName(), qt_error_string(errno));
    if (!mFile.commit())
        fail();
    syncFolderOf(mFile.fileName());
}

void AtomicFile::fail() const
{
    throw Failure(mFile.fileName(), mFile.errorString());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace kt410
