#include "platform/file_lock.h"

#include "platform/failure.h"
#include "platform/files.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt410 {
namespace {

bool isStillNamed(int handle, const QByteArray& path)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(handle, &opened) == 0 && ::stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// Something that is no regular file holds no lock, and is told by what it is rather than by what failed on it. A
/// device is not even opened, since its opening may do something. A link is never followed, whatever it leads to:
/// the lock empties its file and writes into it, and would do so to whatever file a link leads to.
void refuseAnyButAFile(const QString& path, const struct stat& status)
{
    if (const auto reason = refusalOf(status.st_mode))
        throw FileWriteRefused(path, *reason);
}

} // namespace

std::unique_ptr<FileLock> FileLock::tryLock(const QString& path, const QByteArray& content)
{
    constexpr int kAttempts = 10;
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat status = {};
        if (::lstat(name, &status) == 0)
            refuseAnyButAFile(path, status);
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
        int handle = ::open(name, O_RDWR | O_CREAT | kFlags, 0666);
        const int openError = errno;
        const bool writable = handle >= 0;
        // Another user's lock file may be read-only to us; whether it is held can still be found out.
        if (!writable)
            handle = ::open(name, O_RDONLY | kFlags);
        if (handle < 0) {
            // Whatever took the name since the look above is told by what it is rather than by what failed on it.
            if (::lstat(name, &status) == 0)
                refuseAnyButAFile(path, status);
            throw Failure(path, systemError(openError));
        }
        auto closer = qScopeGuard([handle] { ::close(handle); });
        // What was opened may have taken the name after the look above.
        if (::fstat(handle, &status) != 0)
            throw Failure(path, systemError(errno));
        refuseAnyButAFile(path, status);

        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return nullptr;
            throw Failure(path, systemError(errno));
        }
        // The last holder may have deleted the file between our open and our lock.
        if (!isStillNamed(handle, name))
            continue;
        if (!writable) {
            if (::unlink(name) != 0)
                throw Failure(path, systemError(openError));
            continue;
        }
        if (::ftruncate(handle, 0) != 0 || ::write(handle, content.constData(), content.size()) != content.size())
            throw Failure(path, systemError(errno));
        closer.dismiss();
        return std::unique_ptr<FileLock>(new FileLock(name, handle));
    }
    throw Failure(path, systemError(EAGAIN));
}

FileLock::~FileLock()
{
    if (!mKeepFile)
        ::unlink(mPath);
    ::close(mHandle);
}

} // namespace kt410
