#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace kt410 {

/// An exclusive hold on a file. It is the open handle that counts, so a file left by a crash holds nothing.
class FileLock {
public:
    /// Takes the lock and only then writes `content` into the file. Returns nothing, and leaves the file as it is,
    /// when somebody else holds it; throws Failure when it cannot be taken for any other reason.
    static std::unique_ptr<FileLock> tryLock(const QString& path, const QByteArray& content = {});

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    /// Deletes the file and lets go.
    ~FileLock();

    /// Has the destructor let go without deleting the file.
    void keepFile() { mKeepFile = true; }

private:
    FileLock(QByteArray path, int handle) : mPath(std::move(path)), mHandle(handle) {}

    QByteArray mPath;
    int mHandle;
    bool mKeepFile = false;
};

} // namespace kt410
