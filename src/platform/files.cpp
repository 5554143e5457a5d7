#include "platform/files.h"

#include "platform/cause_wording.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <utility>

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

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

/// The name that a chain of links ends in: `path` when it is no link. A link that leads nowhere ends in the name of
/// the file that it would lead to.
QByteArray linkTarget(const QString& path)
{
    constexpr int kMostLinks = 40;
    QByteArray name = QFile::encodeName(path);
    for (int link = 0; link < kMostLinks; ++link) {
        struct stat status = {};
        if (::lstat(name, &status) != 0 || !S_ISLNK(status.st_mode))
            return name;
        QByteArray next(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(name, next.data(), size_t(next.size()));
        if (length < 0)
            throw Failure(path, systemError(errno));
        next.truncate(length);
        name = next.startsWith('/') ? next : folderOf(name) + '/' + next;
    }
    throw Failure(path, systemError(ELOOP));
}

/// What a write to `path` that lands on `target` must not replace, as close to the replacement as a check can be.
/// Nothing there is fine. A link that has taken the target's place since it was found is told by what it leads to.
void refuseAnyButAFile(const QString& path, const QByteArray& target)
{
    struct stat status = {};
    if (::lstat(target, &status) != 0) {
        if (errno == ENOENT)
            return;
        throw Failure(path, systemError(errno));
    }
    if (S_ISLNK(status.st_mode) && ::stat(target, &status) != 0)
        return;
    if (const auto reason = refusalOf(status.st_mode))
        throw FileWriteRefused(path, *reason);
}

/// What an append to `path` must not write into: anything but a regular file, as its status says.
void refuseAnyButARegularFile(const QString& path, const struct stat& status)
{
    if (const auto reason = refusalOf(status.st_mode))
        throw FileWriteRefused(path, *reason);
}

/// Writes all of `bytes`, however many calls that takes. Returns 0, or the cause of the failure.
int writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        written += put;
    }
    return 0;
}

} // namespace

std::optional<FileRefused::Reason> refusalOf(quint32 mode)
{
    using enum FileRefused::Reason;
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return Folder;
    if (S_ISFIFO(mode))
        return Fifo;
    if (S_ISSOCK(mode))
        return Socket;
    if (S_ISLNK(mode))
        return Link;
    return Device;
}

QString normalizedPath(QString path)
{
    return path.replace(u'\\', u'/');
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString cleanAbsolutePath(const QString& folder, const QString& path)
{
    // Qt keeps the ".." that lead up past the root.
    QString clean = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    while (clean == "/.." || clean.startsWith("/../"))
        clean.remove(0, 3);
    return clean.isEmpty() ? "/" : clean;
}

namespace {

/// Opens a new file of a random name beside `name`, so that a rename into place stays on one file system, and puts
/// its name in `draft`. Another file may take a name first; after a few such clashes the last one is given up as the
/// system's error. -1, with errno set and `draft` empty, when none could be made.
int openDraftBeside(const QByteArray& name, QByteArray& draft)
{
    constexpr int kTries = 10;
    for (int attempt = 0;; ++attempt) {
        draft = name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int handle = ::open(draft, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (handle >= 0)
            return handle;
        if (errno != EEXIST || attempt + 1 == kTries) {
            draft.clear();
            return -1;
        }
    }
}

} // namespace

FileRefused::FileRefused(const QString& path, Reason reason, qint64 size, qint64 limit)
    : FileReadFailure(path, causeWording().fileRefusal(reason, size, limit)), path(path), reason(reason), size(size),
      limit(limit)
{
}

FileWriteRefused::FileWriteRefused(const QString& path, FileRefused::Reason reason)
    : Failure(path, causeWording().fileRefusal(reason, 0, 0)), path(path), reason(reason)
{
}

FolderRefused::FolderRefused(const QString& path, FileRefused::Reason reason, const SystemCause& cause,
                             FolderClash told)
    : Failure(told == FolderClash::NameTaken ? Failure(path, cause)
                                             : Failure(path, causeWording().folderRefusal(reason))),
      path(path), reason(reason)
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
        throw FileReadFailure(path, systemError(cause));
    }
    const auto closeOnReturn = qScopeGuard([descriptor] { ::close(descriptor); });

    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        throw FileReadFailure(path, systemError(errno));
    if (const auto reason = refusalOf(status.st_mode))
        throw FileRefused(path, *reason);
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
            throw FileReadFailure(path, systemError(errno));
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

std::optional<FileStatus> fileStatus(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    constexpr qint64 kNsPerSecond = 1'000'000'000;
    return FileStatus{.identity = {quint64(status.st_dev), quint64(status.st_ino)},
                      .size = qint64(status.st_size),
                      .modifiedNs = qint64(status.st_mtim.tv_sec) * kNsPerSecond + status.st_mtim.tv_nsec,
                      .changedNs = qint64(status.st_ctim.tv_sec) * kNsPerSecond + status.st_ctim.tv_nsec};
}

void makeFolder(const QString& path, FolderClash told)
{
    const QByteArray name = QFile::encodeName(path);
    std::error_code error;
    std::filesystem::create_directory(name.toStdString(), error);
    if (!error)
        return;
    const SystemCause cause = error.category() == std::generic_category() || error.category() == std::system_category()
                                  ? systemError(error.value())
                                  : SystemCause{.code = error.value(), .text = QString::fromStdString(error.message())};
    // Whatever holds the name is told by what it is, as the folder would be used: through a link.
    struct stat status = {};
    if (error == std::errc::file_exists && ::lstat(name, &status) == 0) {
        using enum FileRefused::Reason;
        if (S_ISLNK(status.st_mode) && ::stat(name, &status) != 0)
            throw FolderRefused(path, Link, cause, told);
        if (S_ISREG(status.st_mode))
            throw FolderRefused(path, File, cause, told);
        if (const auto reason = refusalOf(status.st_mode); reason && reason != Folder)
            throw FolderRefused(path, *reason, cause, told);
    }
    throw Failure(path, cause);
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path)) != 0 && errno != ENOENT)
        throw Failure(path, systemError(errno));
}

bool removeFileOrLink(const QString& path) noexcept
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    return ::lstat(name, &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) && ::unlink(name) == 0;
}

QString makeEmptyDraftBeside(const QString& path, const QString& subject)
{
    QByteArray draft;
    const int made = openDraftBeside(QFile::encodeName(path), draft);
    if (made < 0)
        throw Failure(subject, systemError(errno));
    ::close(made);
    return QFile::decodeName(draft);
}

void renameFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // Never a copy in place of the rename, which would write through a link that holds the name.
    int cause = ::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0 ? 0 : errno;
    // Some file systems, network shares among them, cannot refuse to replace: a second name is as safe, and where
    // even that is missing the look just before the rename has to do.
    if (cause == EINVAL || cause == ENOSYS) {
        cause = ::link(source, target) == 0 ? 0 : errno;
        if (cause == 0) {
            ::unlink(source);
        } else if (cause != EEXIST && cause != ENOENT) {
            struct stat status = {};
            cause = ::lstat(target, &status) == 0 ? EEXIST : ::rename(source, target) == 0 ? 0 : errno;
        }
    }
    if (cause != 0) {
        // What holds the name is told by what it is; a link there holds it itself.
        struct stat status = {};
        if (cause == EEXIST && ::lstat(target, &status) == 0) {
            if (const auto reason = refusalOf(status.st_mode))
                throw FileWriteRefused(to, *reason);
        }
        throw Failure(from + " -> " + to, systemError(cause));
    }
    syncFolderOf(to);
}

AtomicFile::AtomicFile(const QString& path) : mPath(path), mTarget(linkTarget(path))
{
    refuseAnyButAFile(mPath, mTarget);
    struct stat existing = {};
    const bool replaces = ::stat(mTarget, &existing) == 0;
    if (replaces && ::access(mTarget, W_OK) != 0)
        fail(errno);

    mHandle = openDraftBeside(mTarget, mDraft);
    if (mHandle < 0)
        fail(errno);
    // The new content keeps the old one's permissions.
    if (replaces && ::fchmod(mHandle, existing.st_mode & 07777) != 0)
        fail(errno);
}

AtomicFile::~AtomicFile()
{
    discardDraft();
}

void AtomicFile::write(const QByteArray& bytes)
{
    if (const int cause = writeAll(mHandle, bytes))
        fail(cause);
}

void AtomicFile::commit()
{
    if (::fsync(mHandle) != 0 && errno != EINVAL)
        fail(errno);
    const int handle = std::exchange(mHandle, -1);
    if (::close(handle) != 0)
        fail(errno);
    // Whatever took the target's place meanwhile stays.
    refuseAnyButAFile(mPath, mTarget);
    if (::rename(mDraft, mTarget) != 0)
        fail(errno);
    mDraft.clear();
    syncFolderOf(QFile::decodeName(mTarget));
}

void AtomicFile::fail(int cause)
{
    discardDraft();
    throw Failure(mPath, systemError(cause));
}

void AtomicFile::discardDraft()
{
    if (mHandle >= 0)
        ::close(std::exchange(mHandle, -1));
    if (!mDraft.isEmpty())
        ::unlink(std::exchange(mDraft, {}));
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

void writeNewFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // A draft beside it, of a name that nothing holds, so that the file appears whole or not at all.
    QByteArray draft;
    int handle = openDraftBeside(name, draft);
    if (handle < 0)
        throw Failure(path, systemError(errno));
    const auto discardDraft = qScopeGuard([&] {
        if (handle >= 0)
            ::close(handle);
        if (!draft.isEmpty())
            ::unlink(draft);
    });
    int cause = writeAll(handle, bytes);
    if (cause == 0 && ::fsync(handle) != 0 && errno != EINVAL)
        cause = errno;
    if (cause == 0 && ::close(std::exchange(handle, -1)) != 0)
        cause = errno;
    if (cause != 0)
        throw Failure(path, systemError(cause));
    try {
        renameFile(QFile::decodeName(draft), path);
    } catch (const FileWriteRefused&) {
        throw;
    } catch (const Failure& failure) {
        // Told by the name asked for: the draft's means nothing to whoever reads it.
        if (!failure.systemCause())
            throw;
        throw Failure(path, *failure.systemCause());
    }
    draft.clear();
}

void appendToFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    // A device is not even opened, since its opening may do something.
    struct stat status = {};
    if (::stat(name, &status) == 0)
        refuseAnyButARegularFile(path, status);
    // O_NONBLOCK, so that a FIFO without a reader fails at once rather than waiting for one, and O_NOCTTY, so that a
    // terminal in the file's place does not become the program's.
    const int descriptor = ::open(name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int cause = errno;
        // Whatever took the name since the look above is told by what it is rather than by what failed on it.
        if (::stat(name, &status) == 0)
            refuseAnyButARegularFile(path, status);
        throw Failure(path, systemError(cause));
    }
    const auto closeOnReturn = qScopeGuard([descriptor] { ::close(descriptor); });
    if (::fstat(descriptor, &status) != 0)
        throw Failure(path, systemError(errno));
    refuseAnyButARegularFile(path, status);
    if (const int cause = writeAll(descriptor, bytes))
        throw Failure(path, systemError(cause));
}

} // namespace kt410
