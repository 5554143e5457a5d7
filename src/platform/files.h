#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Everything here throws a Failure that names the file and the cause.

namespace kt410 {

/// A path as the user wrote it, where a backslash stands for the system's separator.
QString normalizedPath(QString path);
QString joinPath(const QString& folder, const QString& name);
/// `path` made absolute from `folder` and without "." or "..", where a ".." at the root stays at the root, as the
/// system takes it.
QString cleanAbsolutePath(const QString& folder, const QString& path);

/// The most that one of the program's text files (settings, ID list) can hold: far more than any real one.
inline constexpr qint64 kTextFileLimit = 1024 * 1024;

/// A file that could not be read, as opposed to a database that could not.
class FileReadFailure : public Failure {
public:
    using Failure::Failure;
};

/// A file that readFile() would not read, and why.
class FileRefused : public FileReadFailure {
public:
    /// Link: a symbolic link where none is followed. File: a regular file where a folder belongs.
    enum class Reason { TooLarge, Device, Fifo, Socket, Folder, Link, File };

    FileRefused(const QString& path, Reason reason, qint64 size = 0, qint64 limit = 0);

    QString path;
    Reason reason;
    qint64 size;
    qint64 limit;
};

/// What a file of this kind (the mode of its status) is refused as where a file belongs; nothing for a regular file.
std::optional<FileRefused::Reason> refusalOf(quint32 mode);

/// A file that writeFileAtomically(), AtomicFile, appendToFile(), renameFile() or a Database would not write to, and
/// why: something that is not a regular file stands there, or where a link leads. Nothing was written and it is left
/// as it was.
class FileWriteRefused : public Failure {
public:
    FileWriteRefused(const QString& path, FileRefused::Reason reason);

    QString path;
    FileRefused::Reason reason;
};

/// What the message of a FolderRefused says: that the name is taken, in the words of the system's cause, or what holds
/// the name.
enum class FolderClash { NameTaken, WhatHoldsIt };

/// A folder that makeFolder() would not make, since something else has its name: a file, FIFO, socket or device,
/// there or where a link leads, or a link that leads nowhere. Told as FolderClash::NameTaken, it keeps the system's
/// cause for the serial log.
class FolderRefused : public Failure {
public:
    FolderRefused(const QString& path, FileRefused::Reason reason, const SystemCause& cause, FolderClash told);

    QString path;
    FileRefused::Reason reason;
};

/// What readFile() does with the bytes after `limit`.
enum class BeyondLimit { Refuse, Ignore };

/// Reads a regular file, or one that a link leads to, without ever waiting for a writer: a device, FIFO, socket or
/// folder is refused. A file above `limit` bytes is refused as well, or with BeyondLimit::Ignore read only as far as
/// `limit`. Throws FileReadFailure.
QByteArray readFile(const QString& path, qint64 limit = kTextFileLimit, BeyondLimit beyond = BeyondLimit::Refuse);
/// Makes one folder, whose parent must exist. One that is there already, or where a link leads, is fine; anything
/// else of that name throws FolderRefused, told as `told` says.
void makeFolder(const QString& path, FolderClash told = FolderClash::NameTaken);
/// A file that is not there is fine.
void removeFile(const QString& path);
/// Takes a regular file or a link away from the name `path`; a FIFO, folder or device there, and nothing there, stay
/// as they are. Throws nothing: whether anything went is returned.
bool removeFileOrLink(const QString& path) noexcept;
/// Makes an empty file of a random name beside `path`, which nothing held, a link included, as the writers here make
/// their drafts, and returns its name. Throws Failure naming `subject`, with the system's cause.
QString makeEmptyDraftBeside(const QString& path, const QString& subject);
/// Never replaces a file. Whatever holds the name `to` other than a regular file throws FileWriteRefused.
void renameFile(const QString& from, const QString& to);

/// What tells a file from another that later takes its name.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
/// That of the file, or of the file that a link leads to; none when nothing of that name is there.
std::optional<FileIdentity> fileIdentity(const QString& path);

/// What changes whenever anybody writes to a file, renames another over it or changes its status: its identity, size,
/// and times of the last change of its content and of its status, to the nanosecond.
struct FileStatus {
    FileIdentity identity;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileStatus&, const FileStatus&) = default;
};
/// That of the file, or of the file that a link leads to; none when nothing of that name is there.
std::optional<FileStatus> fileStatus(const QString& path);

/// A file that appears whole and on the disk at commit(), or not at all; until then an older one stays as it is. A link
/// is written through: the file that it leads to is replaced, or made when it is missing. A device, FIFO, socket or
/// folder there is never replaced: the constructor and commit() throw FileWriteRefused. Otherwise they throw Failure.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    /// Without commit() the draft goes, and the file stays as it was.
    ~AtomicFile();

    void write(const QByteArray& bytes);
    void commit();

private:
    [[noreturn]] void fail(int cause);
    void discardDraft();

    QString mPath;      ///< as the caller named it, for the messages
    QByteArray mTarget; ///< the file that takes the new content: mPath, or where its links lead
    QByteArray mDraft;
    int mHandle = -1;
};

void writeFileAtomically(const QString& path, const QByteArray& bytes);

/// Makes the file `path` with `bytes`, whole or not at all. It never replaces, and never writes through, whatever
/// already has the name: that throws as renameFile() does, and nothing is written. Otherwise it throws Failure.
void writeNewFile(const QString& path, const QByteArray& bytes);

/// Adds `bytes` at the end of a regular file, or of the one that a link leads to, which is made when missing. It never
/// waits for a reader and never writes into a device, FIFO, socket or folder: that throws FileWriteRefused, and
/// nothing is written. Otherwise it throws Failure.
void appendToFile(const QString& path, const QByteArray& bytes);

} // namespace kt410
