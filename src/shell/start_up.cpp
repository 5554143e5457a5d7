#include "shell/start_up.h"

#include "foundation/schema.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/serial_log_files.h"

#include <QFileInfo>

namespace kt410 {
namespace {

constexpr char kLockFileName[] = "KT410.LCK";

/// Without the control characters (C0, DEL and C1), which another holder's file may hold and a box cannot show.
QString printableText(QString text)
{
    text.removeIf([](QChar character) {
        const char16_t code = character.unicode();
        return code < 0x20 || (code >= 0x7F && code <= 0x9F);
    });
    return text;
}

/// The two lines of a lock file, or as much of them as can be read.
QString inUseMessage(const QString& lockPath)
{
    // Two short lines; whatever follows them, and a file that cannot be read, leave the names empty or short.
    constexpr qint64 kEnough = 4096;
    QByteArray content;
    try {
        content = readFile(lockPath, kEnough, BeyondLimit::Ignore);
    } catch (const Failure&) {
    }
    const QStringList lines = QString::fromLocal8Bit(content).split(u'\n');
    return GetResString(Text::DatabaseInUse, printableText(lines.value(0)), printableText(lines.value(1)));
}

} // namespace

ProgramFiles::ProgramFiles(Settings& settings, RunState& run, LogDatabase& database)
    : mSettings(settings), mRun(run), mDatabase(database)
{
    mSettingsRead = attempt(Text::SettingsUnreadable, [&] { LoadSettings(settings, run.gProgramFolder); });
    // One that another program holds locked is the run's all the same: its next use opens it.
    if (!attempt(Text::DatabaseUnusable, [this] { OpenDatabase(); }) && !mDatabase.available())
        mDatabase.close(mProblems.last());
    attempt(Text::SerialLogKept, [this] { putSerialLogAway(); });
}

ProgramFiles::~ProgramFiles()
{
    // Even at an immediate end, the connection goes before the lock does.
    mDatabase.close();
    if (mLock)
        mLock->keepFile();
}

void ProgramFiles::saveSettings() const
{
    if (mSettingsRead)
        SaveSettings(mSettings, mRun.gProgramFolder);
}

void ProgramFiles::close()
{
    const auto releasedOnReturn = std::move(mLock);
    // The connection goes before the lock does. Nobody else holds it: the run's database is lent, never copied.
    mDatabase.close();
    saveSettings();
}

void ProgramFiles::OpenDatabase()
{
    mDatabase.close();
    mRun.gTrendFolder.clear();

    const QString named = mRun.gBaseFolderArg.isEmpty() ? mSettings.gDataLocation : mRun.gBaseFolderArg;
    // The one form of the folder for every file in it: the database's own layer reads a ".." past the root otherwise
    // than the system does.
    const QString folder = cleanAbsolutePath(mRun.gProgramFolder, normalizedPath(named));
    // The box at the start says what holds the name of the data folder or of its trend folder, which the user can
    // then move away.
    makeFolder(folder, FolderClash::WhatHoldsIt);

    // The lock comes first, so that two copies never make the database at once.
    const QString lockPath = joinPath(folder, kLockFileName);
    mLock = FileLock::tryLock(lockPath, (computerName() + "\r\n" + userName() + "\r\n").toLocal8Bit());
    if (!mLock)
        throw DatabaseInUse(inUseMessage(lockPath));

    const QString trendFolder = joinPath(folder, kTrendFolderName);
    const QString databasePath = joinPath(folder, kDatabaseFileName);
    makeFolder(trendFolder, FolderClash::WhatHoldsIt);
    CreateLogDatabase(databasePath);
    try {
        mDatabase.open(databasePath);
    } catch (const Failure&) {
        // Held locked by another program, it is opened at its next use, and stores its trends there too.
        if (mDatabase.available())
            mRun.gTrendFolder = trendFolder;
        throw;
    }
    mRun.gTrendFolder = trendFolder;
}

void ProgramFiles::putSerialLogAway()
{
    if (mSettings.gSerialLogOn) {
        RotateSerialLog(mRun.gProgramFolder);
        return;
    }
    // Something other than a file in the log's place is no log, and stays as the rotation leaves it: the first line
    // that cannot be written there tells what it is.
    if (const QFileInfo log(serialLogPath(mRun.gProgramFolder)); !log.exists() || log.isFile())
        removeFile(log.filePath());
}

bool ProgramFiles::attempt(Text complaint, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const DatabaseInUse&) {
        throw;
    } catch (const Failure& failure) {
        mProblems += GetResString(complaint, failure.message());
        return false;
    }
}

std::optional<std::unique_ptr<FileLock>> claimOnlyCopy(Dialogs& dialogs, const RunState& run)
{
    try {
        std::unique_ptr<FileLock> onlyCopy;
        onlyCopy = FileLock::tryLock(instanceLockPath(run.gRuntimeFolder));
        if (onlyCopy)
            return onlyCopy;
        dialogs.message(nullptr, GetResString(Text::AlreadyRunning), GetResString(Text::ProgramTitle),
                        MessageIcon::Critical);
        return std::nullopt;
    } catch (const Failure& failure) {
        qWarning().noquote() << GetResString(Text::InstanceLockFailed, failure.message());
        return nullptr;
    }
}

} // namespace kt410
