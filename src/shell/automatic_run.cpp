// The automatic run. Nobody watches it, and the instrument holds the only other copy of the logs, so the logger is
// cleared only with a SecuredLogs in hand that isStillSafeToClear() has just confirmed.

#include "shell/download_sequences.h"

#include "foundation/dates.h"
#include "link/progress_mode.h"
#include "platform/files.h"

namespace kt410 {
namespace {

/// The instrument gets this long to itself before it is cleared, and before it is switched off.
constexpr Duration kSettlingTime = std::chrono::seconds(2);

} // namespace

void DownloadSequences::uclQM5103_OnConnect()
{
    if (!mSession.isConnected())
        return;
    show(Text::ConnectionSuccessful, LogColor::Blue);
    if (mSettings.gAutoLoadMode) {
        mDueConnection = mLink.connectionNumber();
        QMetaObject::invokeMethod(this, &DownloadSequences::startDueRun, Qt::QueuedConnection);
    }
}

void DownloadSequences::startDueRun()
{
    if (mSession.isBusy())
        return;
    const bool due = std::exchange(mDueConnection, std::nullopt) == mLink.connectionNumber();
    if (!due || !mSession.isConnected() || !mSettings.gAutoLoadMode)
        return;

    const Claim claim = mSession.claim();
    if (AutoLoadSequence(claim) && mSettings.gAutoTerminate)
        emit terminationRequested();
}

bool DownloadSequences::AutoLoadSequence(const Claim& claim)
{
    const DateTime start = mServices.clock.now();
    mView.showProgress(ProgressMode::AutomaticDownload);
    mSession.AddLog(GetResStringModel(Text::AutoDownloadStart, mLink.ModelName()), LogColor::Brown);
    mLink.AddLog(GetResString(Text::SerialAutoDownloadStart, start));

    const std::optional<SecuredLogs> logs = secureLogs(claim, start);
    bool ok = logs.has_value();
    if (mSettings.gAutoDataRemoval) {
        if (logs && isStillSafeToClear(*logs, claim)) {
            ok = clearLogger();
            mLink.AddLog(GetResString(ok ? Text::SerialDataRemovalFinished : Text::SerialDataRemovalFailed));
        } else {
            ok = false;
            showProblem(GetResString(Text::LoggerNotCleared));
        }
    }

    // Whatever has happened, and whatever comes of it.
    mLink.pause(kSettlingTime);
    powerOff();

    show(ok ? Text::AutoDownloadComplete : Text::AutoDownloadFailed, ok ? LogColor::DarkGreen : LogColor::Red);
    mLink.AddLog(
        GetResString(ok ? Text::SerialAutoDownloadFinished : Text::SerialAutoDownloadFailed, mServices.clock.now()));
    mView.closeProgress();
    return ok;
}

std::optional<DownloadSequences::SecuredLogs> DownloadSequences::secureLogs(const Claim& claim, DateTime start)
{
    if (!DownloadInstrument() || !isUndisturbed(claim))
        return std::nullopt;
    if (!DownloadLogData() || !isUndisturbed(claim))
        return std::nullopt;
    if (mRun.gDumpListMode && !(DownloadDumpList() && keepStampedCopies(start) && isUndisturbed(claim)))
        return std::nullopt;
    if (!mStored) {
        showProblem(GetResString(Text::DatabaseChangedSinceStore, mServices.database.path()));
        return std::nullopt;
    }
    return SecuredLogs{mSession.confirmedInstrument().SerialNo(), *mStored};
}

bool DownloadSequences::isStillSafeToClear(const SecuredLogs& logs, const Claim& claim)
{
    mLink.pause(kSettlingTime);
    // No event is processed between these checks and the request to clear.
    if (!isSerialNo(mSession.readSerialNo(), logs.serialNo) || !isUndisturbed(claim))
        return false;
    // A file put in its place, written over or changed in any way since the logs were stored in it may lack them.
    if (!mServices.database.unchangedSince(logs.stored)) {
        showProblem(GetResString(Text::DatabaseChangedSinceStore, mServices.database.path()));
        return false;
    }
    return true;
}

/// Since the run began, nobody has cancelled and the link has never dropped.
bool DownloadSequences::isUndisturbed(const Claim& claim)
{
    if (claim.wasCancelled())
        showProblem(GetResString(Text::CommunicationCanceled));
    else if (!claim.linkHeld())
        showProblem(GetResString(Text::ConnectionInterrupted));
    return !claim.wasCancelled() && claim.linkHeld();
}

bool DownloadSequences::DownloadDumpList()
{
    const auto waiting = mView.hourglass();
    mView.showDumpListProgress();
    mReceivedDumpList.clear();
    const bool written = mSession.DownloadDumpList(programFile(kDumpListFileName), &mReceivedDumpList);
    mView.closeProgress();
    return written;
}

/// The copies are written from what arrived, each as a new file, since whatever stands at the plain names by now may be
/// another process's: a file cut short, a link, a FIFO. A file or a link there then goes, as a rename of the run's own
/// files would take it (a link without what it leads to); a FIFO, folder or device is left as it is.
bool DownloadSequences::keepStampedCopies(DateTime start)
{
    const std::pair<const char*, const QByteArray*> copies[] = {{kImageFileName, &mReceivedImage},
                                                                {kDumpListFileName, &mReceivedDumpList}};
    try {
        for (const auto& [name, bytes] : copies) {
            const QString stamped = programFile(name) + formatDate(start, u"yyyymmddhhnnss");
            writeNewFile(stamped, *bytes);
        }
        // The copy is kept whether or not the name can go.
        for (const auto& [name, bytes] : copies)
            removeFileOrLink(programFile(name));
        return true;
    } catch (const Failure& failure) {
        showProblem(GetResString(Text::CopiesNotKept, failure.message()));
        return false;
    }
}

} // namespace kt410
