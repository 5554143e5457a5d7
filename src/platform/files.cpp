#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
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

FileRefused::FileRefused(const QString& path, Reason reason, qint64 size, qint64 limit)
    : FileReadFailure(path, reason == Reason::TooLarge
                                ? QString("%1 bytes, more than the %2 allowed").arg(size).arg(limit)
                                : QString("not a regular file")),
      path(path), reason(reason), size(size), limit(limit)
{
}

QByteArray readFile(const QString& path, qint64 limit, BeyondLimit beyond)
{
    // The program's own resources are built into it, and no files of the machine.
    if (path.startsWith(u":/")) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            throw FileReadFailure(path, resource.errorString());
        return resource.readAll();
    }

    // O_NONBLOCK, so that opening a FIFO with no writer returns at once (it does nothing to a regular file's reads),
    // and O_NOCTTY, so that a terminal in a file's place does not become the program's.
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        const int cause = errno;
        // A socket cannot be opened at all: say what it is rather than the system's word for that.
        struct stat status = {};
        if (::stat(name, &status) == 0 && S_ISSOCK(status.st_mode))
            throw FileRefused(path, FileRefused::Reason::Socket);
        throw FileReadFailure(path, qt_error_string(cause));
    }
    const auto closeOnReturn = qScopeGuard([descriptor] { ::close(descriptor); });

    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        throw FileReadFailure(path, qt_error_string(errno));
    if (S_ISDIR(status.st_mode))
        throw FileRefused(path, FileRefused::Reason::Folder);
    if (S_ISFIFO(status.st_mode))
        throw FileRefused(path, FileRefused::Reason::Fifo);
    if (S_ISSOCK(status.st_mode))
        throw FileRefused(path, FileRefused::Reason::Socket);
    if (!S_ISREG(status.st_mode))
        throw FileRefused(path, FileRefused::Reason::Device);
    if (status.st_size > limit && beyond == BeyondLimit::Refuse)
        throw FileRefused(path, FileRefused::Reason::TooLarge, status.st_size, limit);

    // The file may grow or shrink while it is read: no more than the limit is read, and a short read ends it.
    QByteArray bytes(qsizetype(std::min<qint64>(status.st_size, limit)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileReadFailure(path, qt_error_string(errno));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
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
