#pragma once

#include "controls/dialogs.h"
#include "foundation/log_database.h"
#include "foundation/run_state.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "platform/failure.h"
#include "platform/file_lock.h"

namespace kt410 {

/// Another copy of the program holds the database. The message names its user and computer.
struct DatabaseInUse : Failure {
    using Failure::Failure;
};

/// The files that the program holds from its start to its end: the settings and the locked log database.
class ProgramFiles {
public:
    /// Reads the settings, locks the database, makes it if it is missing, opens it as `database`, and puts the last
    /// serial log away. Throws DatabaseInUse; with any other problem the program goes on, and `database` is
    /// unavailable for it, but for a lock that another program holds on it (LogDatabase::open()). `database` is the
    /// run's, and must outlive the files.
    ProgramFiles(Settings& settings, RunState& run, LogDatabase& database);
    /// Without close() this is an immediate end: nothing is saved, and the lock file stays behind, unheld.
    ~ProgramFiles();

    /// What went wrong at the start, for the user to read.
    const QStringList& problems() const { return mProblems; }

    /// Throws Failure. A settings file that could not be read is never replaced.
    void saveSettings() const;
    /// The orderly end: closes the run's database and saves the settings, then lets the lock go, even when the saving
    /// throws Failure.
    void close();

private:
    void OpenDatabase();
    void putSerialLogAway();
    bool attempt(Text complaint, const std::function<void()>& step);

    Settings& mSettings;
    RunState& mRun;
    LogDatabase& mDatabase;
    bool mSettingsRead = false;
    std::unique_ptr<FileLock> mLock;
    QStringList mProblems;
};

/// The hold that keeps a second copy of the program from starting, to be kept until the program ends. Nothing, after
/// message 99, when another copy runs. A hold that cannot be checked lets the program start all the same, since the
/// database has a lock of its own; then the value holds no lock. The lock is in the run's runtime folder.
std::optional<std::unique_ptr<FileLock>> claimOnlyCopy(Dialogs& dialogs, const RunState& run);

} // namespace kt410
