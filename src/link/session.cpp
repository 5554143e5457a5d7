/*
 * Shares one link and one current instrument among its users, and lets one claim at a time hold
 * the busy state while reads, writes and the dump list run as steps. Edits go into mInstrument,
 * while mConfirmed takes over only what a successful read or write has settled. Edits, successful
 * steps on the instrument and changes of the busy state or the connection are announced through
 * stateChanged.
 */
#include "link/session.h"

#include "foundation/dates.h"
#include "foundation/texts.h"

namespace kt410 {
namespace {

constexpr int kNoConnection = -1;

/// The settings that SetInstrument can write. Edits of any other never reach the instrument.
void copyWritableSettings(const clsInstrument& from, clsInstrument& to)
{
    to.setUserID(from.UserID());
    to.setStationID(from.StationID());
    to.setSerialNo(from.SerialNo());
    to.setWarning(0, from.Warning(0));
    to.setAlarm(0, from.Alarm(0));
    to.setAutoCalib(0, from.AutoCalib(0));
    for (int index = 0; index < kIdListSize; ++index) {
        to.setStationList(index, from.StationList(index));
        to.setUserList(index, from.UserList(index));
    }
    to.ClearChangeFlags();
}

} // namespace

InstrumentSession::Claim::Claim(InstrumentSession& session)
    : mSession(session), mGranted(!session.mBusy), mCancelCount(session.mLink.cancelCount()),
      mConnectionNumber(session.isConnected() ? session.mLink.connectionNumber() : kNoConnection)
{
    // A refused claim must touch neither the Cancel nor the busy state, since both belong to the
    // sequence that is already running.
    if (mGranted) {
        mSession.mLink.setCancel(false);
        mSession.setBusy(true);
    }
}

InstrumentSession::Claim::~Claim()
{
    if (mGranted)
        mSession.setBusy(false);
}

bool InstrumentSession::Claim::wasCancelled() const
{
    return mSession.mLink.cancelCount() != mCancelCount;
}

bool InstrumentSession::Claim::linkHeld() const
{
    // Being connected is not enough: with 4 stored at the claim and 5 now, the link was lost and
    // made again in between.
    return mSession.isConnected() && mSession.mLink.connectionNumber() == mConnectionNumber;
}

InstrumentSession::InstrumentSession(uclQmif& link) : mLink(link)
{
    connect(&mLink, &uclQmif::connectedChanged, this, [this] {
        mInstrument.CommFlags = false;
        emit stateChanged();
    });
    connect(&mLink, &uclQmif::serialLogUnwritable, this,
            [this](const QString& path, const QString& text) { reportFileProblem(path, text); });
}

void InstrumentSession::editInstrument(const std::function<void(clsInstrument&)>& edit)
{
    edit(mInstrument);
    emit stateChanged();
}

void InstrumentSession::setBusy(bool busy)
{
    mBusy = busy;
    emit stateChanged();
}

bool InstrumentSession::readInstrument()
{
    // Taken before the read, so that a drop and a new connection during it show up as a different
    // number.
    const int connection = mLink.connectionNumber();
    mInstrument.CommFlags = false;
    emit stateChanged();
    if (!mLink.GetInstrument(mInstrument))
        return false;
    // The link can drop right behind the last reply.
    mInstrument.CommFlags = isConnected() && mLink.connectionNumber() == connection;
    // The read counts as confirmed even if the link has dropped since; only CommFlags then stays
    // false, and the copy takes that along.
    mConfirmed = mInstrument;
    emit stateChanged();
    return true;
}

bool InstrumentSession::writeInstrument()
{
    // Copied before the call, so that what gets confirmed is what stood here at the start,
    // whatever happens to mInstrument during the write.
    const clsInstrument sent = mInstrument;
    if (!mLink.SetInstrument(mInstrument))
        return false;
    copyWritableSettings(sent, mConfirmed);
    emit stateChanged();
    return true;
}

std::optional<QString> InstrumentSession::readSerialNo()
{
    clsInstrument answer;
    if (!mLink.GetInstPart(kSerialNoRequest, answer))
        return std::nullopt;
    return answer.SerialNo();
}

bool InstrumentSession::DownloadDumpList(const QString& listPath, QByteArray* list)
{
    emit AddLog(GetResString(Text::DumpListStart), LogColor::Brown);
    const DateTime start = mLink.clock().now();
    mLink.AddLog(GetResString(Text::SerialDumpListStart, start));
    if (!mLink.GetRomDump2(listPath, list)) {
        // The link has written the cause to the serial log already.
        emit AddLog(GetResString(Text::DumpListDownloadFailed, mLink.errorText()), LogColor::Red);
        return false;
    }
    mLink.AddLog(
        GetResString(Text::SerialDumpListFinished, mLink.clock().now(), elapsedSince(start, mLink.clock().now())));
    emit AddLog(GetResString(Text::DumpListFinished), LogColor::Brown);
    return true;
}

void InstrumentSession::reportFileProblem(const QString& path, const QString& text, const QString& logged)
{
    if (mFileProblemsTold.contains(path))
        return;
    // Noted before anything is emitted, so a handler that leads back here with the same path ends
    // at the check above.
    mFileProblemsTold.insert(path);
    emit AddLog(text, LogColor::Red);
    // Where the serial log is the file concerned, this line is dropped too, and nothing further comes of it.
    mLink.AddLog(logged.isEmpty() ? text : logged);
}

} // namespace kt410
