#pragma once

#include "foundation/instrument.h"
#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "link/link_error.h"
#include "link/serial_log.h"
#include "platform/byte_port.h"
#include "platform/clock.h"

#include <QObject>

#include <deque>

namespace kt410 {

class Connection;
class Exchange;
class LogRecordCollection;
class MemoryImageFile;
struct Command;
struct Patience;

// Like the serial log, these are in the program folder.
inline constexpr char kImageFileName[] = "KT410.DAT";
inline constexpr char kDumpListFileName[] = "DumpEF.dat";

/// The blocks of the instrument's memory that hold logs.
inline constexpr int kFirstLogBlock = 896;
inline constexpr int kLastLogBlock = 2047;

inline constexpr char kSerialNoRequest[] = "IN,R,";

enum class LinkStatus {
    Idle = 0,
    Polling = 1,
    Ready = 2,
    MultiBlockRead = 3,
    ReadSent = 4,
    WriteSent = 5,
    Done = 6,
    Failed = 7,
    Cancelled = 8,
    ImageTransfer = 9,
};

/// The codes of IrDAError, numbered as infrared sockets number them.
namespace IrDAErrorCode {
inline constexpr int AccessDenied = 10013;
inline constexpr int AddressInUse = 10048;
inline constexpr int ConnectionReset = 10054;
inline constexpr int TimedOut = 10060;
} // namespace IrDAErrorCode

/// The link to the instrument; docs/protocol.md describes what goes over it.
///
/// An operation returns when it is over and keeps processing events meanwhile. None throws: when one returns false,
/// error() and errorText() say why, until the next one starts. One that is called while another waits fails as Busy.
class uclQmif : public QObject {
    Q_OBJECT

public:
    /// `run` (for the program folder, the infrared device and service mode) and `services` (for the clock) must
    /// outlive the link.
    uclQmif(const RunState& run, const RunServices& services, std::unique_ptr<BytePort> port = makeSerialPort());
    ~uclQmif() override;

    /// The run's clock, which the link waits on and dates its lines by.
    Clock& clock() const { return mServices.clock; }

    /// The link has nothing to show.
    bool Visible = false;

    // The port. A change takes effect when it is next opened.

    /// True for the serial port; false for the infrared port, where there is one.
    bool SerialComm() const;
    void setSerialComm(bool serial);
    /// The serial port's device, as FindModulePort gives it.
    QString CommPort() const;
    void setCommPort(const QString& device);
    void setRTSEnable(bool on);
    void setDTREnable(bool on);
    void setHandshaking(Handshake handshake);
    void setSettings(const QString& settings);

    bool PortOpen() const;
    /// Opening starts the connection poll, and ends a connection there was. When it fails, errorText() has the
    /// port's name and the cause, and the link tries again every second.
    void setPortOpen(bool open);

    void setRetry(int retries);
    void setTimeout(int seconds);
    /// While either is off (both start on) the link does nothing by itself: no polls and no readings.
    void setTimerEnabled(bool on);
    void setEnabled(bool on);
    bool Enabled() const { return mEnabled; }

    // The state.

    bool Connected() const;
    /// Counts the connections. While Connected() and this is unchanged, the link has not dropped in between.
    int connectionNumber() const;
    /// "KT-410" until a connection names a model.
    QString ModelName() const;
    LinkStatus Status() const { return mStatus; }
    /// Failed also ends the operation that is waiting.
    void setStatus(LinkStatus status);
    /// Whether a reply has come since the last request went out.
    bool gLinkAlive() const;

    LinkError error() const { return mError; }
    /// One line in the user's language that names the request, port or file and the cause.
    QString errorText() const { return mErrorText; }
    /// Until releaseFailureLine(), the serial log's line of a failed operation waits, for a caller that tells the
    /// failure after other lines and keeps the serial log in the order of the screen.
    void holdFailureLine();
    /// Writes the line that waits, if any, and lets the next ones through.
    void releaseFailureLine();

    /// Setting it ends the operation that is waiting. Every operation that talks to the instrument starts with it
    /// cleared, except BodyDataClear: a cancel that came just before must still save the logs.
    bool Cancel() const { return mCancel; }
    void setCancel(bool cancel);
    /// Counts the calls of setCancel(true), which later operations do not undo.
    int cancelCount() const { return mCancelCount; }
    /// GetBinDump got no good reply for a block, so a second attempt is worthwhile. It sets Cancel() with it.
    bool BinaryRetry() const { return mBinaryRetry; }

    // Reading. A reply that does not parse changes nothing, and no read raises a change flag.

    /// A complete read leaves no change flag set; a failed one keeps what was read so far. FailLine becomes "HC,R"
    /// when the instrument's clock is no valid date.
    bool GetInstrument(clsInstrument& instrument);
    /// One request of the information read, such as kSerialNoRequest.
    bool GetInstPart(const QString& request, clsInstrument& instrument);
    bool GetLatestHistory(clsInstrument& instrument);
    /// True only when every block has arrived and is on the disk. A failed transfer changes no block of the file.
    /// `image`, where given, becomes what was written there: the blocks as they arrived, so that nothing that happens
    /// to the file afterwards can change what is stored.
    bool GetBinDump(const QString& imagePath, int firstBlock, int lastBlock, QByteArray* image = nullptr);
    /// The result of the collection's scan of the image. It needs no connection.
    bool ReadBinDump(const MemoryImageFile& image, LogRecordCollection& collection);
    /// The same for the image in a file, which is read once.
    bool ReadBinDump(const QString& imagePath, LogRecordCollection& collection);
    /// Writes the flash dump list, whole or not at all. `list`, where given, becomes what was written there.
    bool GetRomDump2(const QString& listPath, QByteArray* list = nullptr);

    /// One reading a second through Densty, while connected and no operation runs.
    bool RunDensty() const { return mRunDensty; }
    /// First waits for a reading that is on its way.
    void setRunDensty(bool run);

    // Writing.

    /// Writes the flagged settings and commits them; only then are their flags cleared.
    bool SetInstrument(clsInstrument& instrument);
    /// Sets the instrument's clock to what `pcTime` gives at the moment each try goes out.
    bool SetDateTime(const std::function<DateTime()>& pcTime);
    bool BodyDataClear();
    /// Closes the port, waits five seconds and leaves the link Idle; only the infrared port is opened again. No
    /// reply is needed: it fails only when the request cannot go out or is refused, and then changes nothing.
    bool BodyPowerOff();

    /// True when the calibration ran to its end; the status then tells whether a channel, 0 to 4, was adjusted.
    bool ZeroCal(const QString& mask);
    bool ZeroStatus(int channel) const;
    bool SpanCal(const QString& selection);
    bool SpanStatus(int channel) const;

    /// Appends the time and the text to the serial log.
    void AddLog(const QString& text);
    /// Lets time pass on the link's clock and processes events meanwhile. Nothing cuts it short.
    void pause(Duration length);

signals:
    // These come from the event loop, in order, and never during an operation: a handler may start one.
    void OnConnect();
    /// The modem lines dropped or the device went away. Not after a power-off or setPortOpen().
    void Disconnected();
    void ConnectRetry(int count);
    void AlarmMessage(const QString& text);
    void IrDAError(int code);
    void Densty(float reading);

    // These come at once, also from the middle of an operation: a handler may only take note.
    /// Connected() has changed, for whatever reason.
    void connectedChanged();
    /// PortOpen() has changed without a call of setPortOpen(): the device went away while the port was open, or the
    /// link has opened the port again. Also when the port opens at setPortOpen(true).
    void portOpenChanged();
    /// A line of the serial log at `path` could not be written; `text` says so, with the cause. For each such line.
    void serialLogUnwritable(const QString& path, const QString& text);
    /// A request of the information read is being repeated.
    void InstMessage(const QString& text);
    /// The same for the latest calibration.
    void InterMessage(const QString& text);
    void DumpMessage(const QString& text);
    void StsTransmit();
    void StsIdle();

private:
    using MessageSignal = void (uclQmif::*)(const QString&);

    bool operate(const std::function<void()>& steps);
    bool operateConnected(const std::function<void()>& steps);
    /// `sent`, where given, becomes the request as its last try went out.
    LinkError exchange(const Command& command, Patience patience, MessageSignal repeatMessage = nullptr,
                       QString* sent = nullptr);
    void ask(const Command& command, LinkStatus status, MessageSignal repeatMessage = nullptr);
    void pollUntil(const Command& command, Duration interval, const Clock::Condition& finished);
    bool calibrate(const std::function<void()>& steps);
    void switchOff();
    void breakOff(LinkError reason);
    /// `logged` is the serial log's line, when it says more than `text`: the system's or SQLite's own words.
    bool fail(LinkError error, const QString& text, const QString& logged = {});

    void watchConnection();
    void updateActivity();
    void requestReading();
    void post(std::function<void()> event);
    void scheduleDelivery();

    const RunState& mRun;
    const RunServices& mServices;
    SerialLog mLog;
    std::unique_ptr<BytePort> mPort;
    std::unique_ptr<Exchange> mExchange;
    std::unique_ptr<Connection> mConnection;
    std::unique_ptr<Timer> mReadingTimer;

    int mRetry = 3;
    Duration mTimeout = std::chrono::seconds(3);
    bool mEnabled = true;
    bool mTimerEnabled = true;
    bool mRunDensty = false;

    LinkStatus mStatus = LinkStatus::Idle;
    LinkError mError = LinkError::None;
    QString mErrorText;
    bool mOperating = false;
    LinkError mBrokenOff = LinkError::None; ///< what has ended the running operation from outside
    bool mSwitchingOff = false;
    bool mLossLogged = false; ///< the serial log has told that the link dropped during the running operation
    bool mHoldingFailureLine = false;
    QString mHeldFailureLine; ///< the line of a failure that waits for releaseFailureLine()
    bool mCancel = false;
    int mCancelCount = 0;
    bool mBinaryRetry = false;
    QString mZeroResult;
    QString mSpanResult;
    std::deque<std::function<void()>> mEvents; ///< signals that wait for the event loop
};

} // namespace kt410
