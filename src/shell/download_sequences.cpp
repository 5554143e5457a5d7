#include "shell/download_sequences.h"

#include "foundation/dates.h"
#include "foundation/memory_image.h"
#include "foundation/numbers.h"
#include "link/progress_mode.h"
#include "platform/files.h"
#include "shell/log_store.h"

namespace kt410 {

DownloadSequences::DownloadSequences(const Settings& settings, const RunState& run, RunServices& services,
                                     InstrumentSession& session, DownloadView& view)
    : mSettings(settings), mRun(run), mServices(services), mSession(session), mLink(session.link()), mView(view)
{
    connect(&mLink, &uclQmif::OnConnect, this, &DownloadSequences::uclQM5103_OnConnect);
    // An instrument that connects while the session is busy gets its run afterwards.
    connect(&session, &InstrumentSession::stateChanged, this, &DownloadSequences::startDueRun, Qt::QueuedConnection);
}

void DownloadSequences::cmdDown_Click(DownloadCommand command)
{
    const Claim claim = mSession.claim();
    if (!claim)
        return;

    switch (command) {
    case DownloadCommand::Complete: completeDownload(claim); break;
    case DownloadCommand::InstrumentInfo:
    case DownloadCommand::GetAndSaveInfo:
        mView.showProgress(ProgressMode::Download);
        DownloadInstrument();
        break;
    case DownloadCommand::LoggerData: DownloadLogData(); break;
    case DownloadCommand::ClearLogger:
        if (!mView.confirm(Text::ConfirmClearLogger, Text::ClearLoggerTitle))
            return;
        clearOnRequest(claim);
        break;
    case DownloadCommand::PowerOff:
        if (!mView.confirm(Text::ConfirmPowerOff, Text::PowerOffTitle))
            return;
        powerOffOnRequest();
        break;
    }
    mView.closeProgress();
    checkInstrumentClock();
}

void DownloadSequences::cmdInportDat_Click()
{
    const Claim claim = mSession.claim();
    if (!claim)
        return;
    const auto waiting = mView.hourglass();
    const QString path = programFile(kImageFileName);
    std::optional<MemoryImageFile> image;
    try {
        image.emplace(path);
    } catch (const Failure& failure) {
        return showProblem(Text::FileReadFailed, failure);
    }
    // A scan finds nothing beyond the end of the image, and that would pass for an empty area.
    if (image->size() < kImageSize)
        showProblem(GetResString(Text::ImageNotWhole, path, image->size(), kImageSize));
    if (image->size() > kImageSize) {
        showProblem(GetResString(Text::ImageLongerThanImage, path, image->size(), kImageSize));
        image->truncate(kImageSize);
    }
    storeImage(*image);
}

void DownloadSequences::completeDownload(const Claim& claim)
{
    mView.showProgress(ProgressMode::CompleteDownload);
    mLink.AddLog(GetResString(Text::SerialAllDownloadStart, mServices.clock.now()));
    const bool informationRead = DownloadInstrument();
    if (claim.wasCancelled() || (informationRead && DownloadLogData()))
        mLink.AddLog(GetResString(Text::SerialAllDownloadFinished, mServices.clock.now()));
}

void DownloadSequences::clearOnRequest(const Claim& claim)
{
    // The Yes was for the instrument that was connected when the question came up.
    if (claim.linkHeld()) {
        show(Text::DataRemovalStart, LogColor::Green);
        const auto waiting = mView.hourglass();
        if (clearLogger())
            return;
    } else {
        show(Text::DataRemovalNoResponse, LogColor::Red);
    }
    mLink.AddLog(GetResString(Text::SerialDataRemovalNoResponse));
}

void DownloadSequences::powerOffOnRequest()
{
    if (!mSession.isConnected())
        return show(Text::PowerOffNoResponse, LogColor::Red);
    show(Text::PowerOffStart, LogColor::Green);
    powerOff();
}

void DownloadSequences::checkInstrumentClock()
{
    constexpr double kToleratedDays = 1;
    if (std::abs(mSession.instrument().SysDateOffset) > kToleratedDays)
        show(Text::InstrumentClockMismatch, LogColor::Red);
}

bool DownloadSequences::DownloadInstrument()
{
    const auto waiting = mView.hourglass();
    const DateTime start = mServices.clock.now();
    if (!mSession.isConnected()) {
        show(Text::InfoDownloadNoResponse, LogColor::Red);
        mLink.AddLog(GetResString(Text::SerialInfoDownloadNoResponse, start));
        return false;
    }
    show(Text::InfoDownloadStart, LogColor::Green);
    mLink.AddLog(GetResString(Text::SerialInfoDownloadStart, start));

    if (mSession.readInstrument()) {
        recordLatestCalibration();
        ShowAnalogValues();
        show(Text::InfoDownloadComplete, LogColor::Green);
        mLink.AddLog(GetResString(Text::SerialInfoDownloadFinished, mServices.clock.now(),
                                  elapsedSince(start, mServices.clock.now())));
        return true;
    }
    if (mLink.error() == LinkError::Cancelled) {
        mSession.readSerialNo(); // so that the link is in step again
        show(Text::CommunicationCanceled, LogColor::Red);
        mLink.AddLog(GetResString(Text::SerialCanceled, mServices.clock.now()));
        return false;
    }
    showLinkFailure(Text::InfoDownloadFailed);
    mLink.AddLog(GetResString(Text::SerialInfoDownloadFailLine));
    if (mSession.instrument().FailLine == u"HC,R")
        show(Text::InstrumentClockInvalid, LogColor::Red);
    mLink.AddLog(GetResString(Text::SerialInfoDownloadFailed, mServices.clock.now(),
                              elapsedSince(start, mServices.clock.now())));
    return false;
}

/// A failure here is reported, but is no reason to leave the logs in the instrument.
void DownloadSequences::recordLatestCalibration()
{
    clsInstrument calibrated = mSession.confirmedInstrument();
    if (!mLink.GetLatestHistory(calibrated))
        return showLinkFailure(Text::LatestCalibrationNotRead);

    mSession.editInstrument([&](clsInstrument& instrument) {
        for (int channel = 0; channel < kGasChannels; ++channel) {
            instrument.setCalibDate(channel, calibrated.CalibDate(channel));
            instrument.setCalibBefore(channel, calibrated.CalibBefore(channel));
            instrument.setCalibAfter(channel, calibrated.CalibAfter(channel));
        }
    });
    try {
        calibrated.HistoryUpdate(*mServices.database.connection(), mServices.clock.now());
    } catch (const Failure& failure) {
        showProblem(Text::LatestCalibrationNotStored, failure);
    }
}

void DownloadSequences::ShowAnalogValues()
{
    static constexpr std::array kChannels = {"ch0 HC  AMP(L)", "ch1 HC  AMP(H)", "ch2 OXY AMP   ", "ch3 CO  AMP   ",
                                             "ch4 H2S AMP   ", "ch5 TEMP.     ", "ch6 BATT.     ", "ch7 BATT. REF."};
    if (!mRun.gServiceMode)
        return;
    mSession.AddLog("KT-410 Analog to Digital Converter Values List", LogColor::SeaGreen);
    for (size_t channel = 0; channel < kChannels.size(); ++channel) {
        const double volts = mSession.instrument().AnalogValue[channel] / 1000.0;
        mSession.AddLog(QString("%1\t: %2V").arg(kChannels[channel], formatNumber(volts, 3)), LogColor::SeaGreen);
    }
}

/// True only when the whole image came from the instrument that was read, and every log in it is in the database.
bool DownloadSequences::DownloadLogData()
{
    const auto waiting = mView.hourglass();
    if (!mSession.isRead()) {
        show(Text::LogDownloadNoResponse, LogColor::Red);
        mLink.AddLog(GetResString(Text::SerialLogDownloadNoResponse, mServices.clock.now()));
        return false;
    }
    show(Text::LogDownloadStart, LogColor::Green);
    mLink.AddLog(GetResString(Text::SerialIntervalTrendStart, mServices.clock.now()));

    mView.showProgress(ProgressMode::CancellableUpload);
    // What is stored is what arrived: the file is only the copy beside it, and anybody may change it meanwhile.
    QByteArray received;
    const bool transferred = transferImage(received);
    mReceivedImage = transferred ? received : QByteArray();
    const bool cancelled = !transferred && mLink.error() == LinkError::Cancelled;
    // A serial number that cannot be read after the transfer is told after the store, in both logs alike.
    const auto releaseOnReturn = qScopeGuard([this] { mLink.releaseFailureLine(); });
    if (transferred)
        mLink.holdFailureLine();
    const std::optional<QString> serialNo = transferred || cancelled ? mSession.readSerialNo() : std::nullopt;
    mView.closeProgress();
    if (!transferred) {
        if (!cancelled)
            showLinkFailure(Text::LogDownloadFailed);
        return false;
    }

    // Another instrument's logs must not be filed under this one's IDs.
    if (serialNo && !isSerialNo(serialNo, mSession.confirmedInstrument().SerialNo())) {
        show(Text::LogDownloadFailed, LogColor::Red);
        mSession.editInstrument([](clsInstrument& instrument) { instrument.CommFlags = false; });
        return false;
    }
    // Mere silence is no reason to drop them. It is told after the store, which says what became of them, and it
    // fails the download all the same: the logger may no longer be the one that was read.
    const QString silence = serialNo ? QString() : mLink.errorText();
    const bool stored = storeImage(MemoryImageFile(std::move(received)));
    if (serialNo)
        return stored;
    mSession.AddLog(silence, LogColor::Red);
    mLink.releaseFailureLine();
    if (stored) {
        showProblem(GetResString(Text::LogsStoredSerialNoNotConfirmed));
    } else {
        showProblem(GetResString(Text::SerialNoNotConfirmed));
        showProblem(GetResString(Text::LogDownloadFailed));
    }
    return false;
}

bool DownloadSequences::transferImage(QByteArray& image)
{
    const auto transfer = [&] {
        return mLink.GetBinDump(programFile(kImageFileName), kFirstLogBlock, kLastLogBlock, &image);
    };
    if (transfer())
        return true;
    if (!mLink.BinaryRetry())
        return false;
    mView.showProgressText("One more time !");
    return transfer();
}

bool DownloadSequences::storeImage(const MemoryImageFile& image)
{
    mStored.reset();
    bool stored = true;
    StoredRows rows;
    // One kind's failure does not keep the others from being stored.
    for (const StoredKind kind : {StoredKind::SnapShots, StoredKind::TroubleEvents, StoredKind::PowerEvents})
        stored &= storeLogs(kind, image, mSession, mRun, mServices, &rows);
    if (stored)
        stored = confirmAllStored(rows);
    emit logsStored();
    return stored;
}

bool DownloadSequences::confirmAllStored(const StoredRows& rows)
{
    // The kinds are stored one transaction each, and another program may have changed the file between them. What
    // clears the logger is this read of them all in the file at the path, and that file unchanged from now on.
    const std::optional<LogDatabase::Stamp> before = mServices.database.stamp();
    QStringList missing;
    try {
        Database fresh = mServices.database.freshConnection();
        missing = rows.missingIn(fresh);
    } catch (const Failure& failure) {
        // Whether they are in the file is not known, and only what is known to be there clears the logger.
        showProblem(Text::LogsNotChecked, failure);
        return false;
    }
    if (!before || !missing.isEmpty()) {
        showProblem(GetResString(Text::DatabaseChangedWhileStoring, mServices.database.path()));
        for (const QString& line : missing)
            showProblem(line);
        return false;
    }
    mStored = before;
    return true;
}

bool DownloadSequences::isSerialNo(const std::optional<QString>& read, const QString& expected)
{
    if (!read)
        showLinkFailure(Text::SerialNoNotConfirmed);
    else if (*read != expected)
        showProblem(GetResString(Text::SerialNoChanged, expected, *read));
    return read == expected;
}

bool DownloadSequences::clearLogger()
{
    const bool cleared = mLink.BodyDataClear();
    if (cleared)
        show(Text::DataRemovalComplete, LogColor::Green);
    else
        showLinkFailure(Text::DataRemovalFailed);
    return cleared;
}

void DownloadSequences::powerOff()
{
    if (!mLink.BodyPowerOff())
        return showLinkFailure(Text::PowerOffFailed);
    show(Text::PowerOffComplete, LogColor::Green);
    emit poweredOff();
}

QString DownloadSequences::programFile(const char* name) const
{
    return joinPath(mRun.gProgramFolder, name);
}

void DownloadSequences::show(Text text, LogColor color)
{
    mSession.AddLog(GetResString(text), color);
}

void DownloadSequences::showProblem(const QString& text)
{
    mSession.AddLog(text, LogColor::Red);
    mLink.AddLog(text);
}

void DownloadSequences::showProblem(Text text, const Failure& failure)
{
    mSession.AddLog(GetResString(text, failure.message()), LogColor::Red);
    mLink.AddLog(GetResString(text, failure.loggedMessage()));
}

void DownloadSequences::showLinkFailure(Text text)
{
    // The link has written the cause to the serial log already.
    mSession.AddLog(mLink.errorText(), LogColor::Red);
    show(text, LogColor::Red);
}

} // namespace kt410
