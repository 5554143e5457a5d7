#pragma once

#include "foundation/log_database.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "link/progress_mode.h"
#include "link/session.h"

#include <QScopeGuard>

namespace kt410 {

class MemoryImageFile;
class StoredRows;

/// The buttons of the Download page, in their order.
enum class DownloadCommand { Complete, InstrumentInfo, LoggerData, ClearLogger, PowerOff, GetAndSaveInfo };

/// What the sequences need of the screen, beside the log.
class DownloadView {
public:
    virtual ~DownloadView() = default;

    virtual bool confirm(Text question, Text title) = 0;
    /// A progress dialog that is open already keeps its mode.
    virtual void showProgress(ProgressMode mode) = 0;
    virtual void showDumpListProgress() = 0;
    virtual void showProgressText(const QString& text) = 0;
    virtual void closeProgress() = 0;
    virtual void setHourglass(bool shown) = 0;

    /// The hourglass, for as long as the result lives.
    [[nodiscard]] auto hourglass()
    {
        setHourglass(true);
        return qScopeGuard([this] { setHourglass(false); });
    }
};

/// Moves an instrument's logs into the database, by command or, in automatic mode, whenever one connects.
///
/// A sequence holds the session's claim from its first step to its last, does nothing when the session is busy, and
/// reports in the two logs; it never throws.
class DownloadSequences : public QObject {
    Q_OBJECT

public:
    DownloadSequences(const Settings& settings, const RunState& run, RunServices& services, InstrumentSession& session,
                      DownloadView& view);

    void cmdDown_Click(DownloadCommand command);
    /// Stores the logs of the last memory image again, without the instrument.
    void cmdInportDat_Click();

signals:
    /// The database may have new logs.
    void logsStored();
    /// The instrument is off, and the port is closed.
    void poweredOff();
    /// An automatic run has succeeded, and the program is to end at once.
    void terminationRequested();

private:
    using Claim = InstrumentSession::Claim;

    /// The proof that all logs of an instrument are in the database. Only secureLogs() makes one.
    struct SecuredLogs {
        QString serialNo;
        /// The log database as it was right before every log was found in it by a connection opened afresh.
        LogDatabase::Stamp stored;
    };

    // The manual commands.
    void completeDownload(const Claim& claim);
    void clearOnRequest(const Claim& claim);
    void powerOffOnRequest();
    void checkInstrumentClock();

    // The automatic run, in automatic_run.cpp.
    void uclQM5103_OnConnect();
    void startDueRun();
    bool AutoLoadSequence(const Claim& claim);
    std::optional<SecuredLogs> secureLogs(const Claim& claim, DateTime start);
    bool DownloadDumpList();
    bool keepStampedCopies(DateTime start);
    bool isStillSafeToClear(const SecuredLogs& logs, const Claim& claim);
    bool isUndisturbed(const Claim& claim);

    // The steps that both share.
    bool DownloadInstrument();
    void recordLatestCalibration();
    void ShowAnalogValues();
    bool DownloadLogData();
    /// `image` becomes the image as it arrived.
    bool transferImage(QByteArray& image);
    bool storeImage(const MemoryImageFile& image);
    /// Whether a connection opened afresh on the file at the path finds every log of all kinds stored; notes then
    /// in mStored the file as it was right before that read, and otherwise says why they are not in it, or why that
    /// could not be checked.
    bool confirmAllStored(const StoredRows& rows);
    bool isSerialNo(const std::optional<QString>& read, const QString& expected);
    bool clearLogger();
    void powerOff();

    QString programFile(const char* name) const;
    void show(Text text, LogColor color);
    /// A red line, which the serial log gets too.
    void showProblem(const QString& text);
    /// The line `text` that tells `failure`, which the serial log gets with SQLite's or the system's own words.
    void showProblem(Text text, const Failure& failure);
    /// The cause of the link's last failure, and then `text`, both on the screen only.
    void showLinkFailure(Text text);

    const Settings& mSettings;
    const RunState& mRun;
    RunServices& mServices;
    InstrumentSession& mSession;
    uclQmif& mLink;
    DownloadView& mView;
    /// The number of the connection whose automatic run has not begun yet.
    std::optional<int> mDueConnection;
    /// The log database as it was right before every log of the last image stored was found in it afresh; none when
    /// they were not all found.
    std::optional<LogDatabase::Stamp> mStored;
    /// The image and the flash dump list as the last transfer of each received them, from which the time-stamped
    /// copies are written: the files of those names are anybody's once they are written.
    QByteArray mReceivedImage;
    QByteArray mReceivedDumpList;
};

} // namespace kt410
