#pragma once

#include "link/qmif.h"

#include <QRgb>
#include <QSet>

#include <functional>
#include <optional>

namespace kt410 {

/// The colours of the on-screen log; QColor(QRgb(color)) draws one.
enum class LogColor : QRgb {
    Red = qRgb(255, 0, 0),        ///< failures and cancels
    Green = qRgb(0, 192, 0),      ///< the start, the storing and the completion of a step
    MutedRed = qRgb(192, 64, 64), ///< no data
    Blue = qRgb(0, 0, 255),       ///< connection established
    DarkBlue = qRgb(0, 0, 192),   ///< texts relayed from the link
    Brown = qRgb(128, 32, 0),     ///< the start of the automatic run; the flash dump list
    DarkGreen = qRgb(32, 128, 0), ///< the end of the automatic run
    SeaGreen = qRgb(0, 128, 64),  ///< the analog value list
};

/// What all users of the link share: the current instrument, the one busy state and the way to the on-screen log.
class InstrumentSession : public QObject {
    Q_OBJECT

public:
    /// The right to use the link for one sequence: `const auto claim = session.claim(); if (!claim) return;`
    class Claim {
    public:
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim();

        /// False when the session was busy already.
        explicit operator bool() const { return mGranted; }
        /// Whether the user has cancelled at any time since the claim.
        bool wasCancelled() const;
        /// Whether the connection that was up at the claim has been up ever since.
        bool linkHeld() const;

    private:
        friend InstrumentSession;
        explicit Claim(InstrumentSession& session);

        InstrumentSession& mSession;
        bool mGranted;
        int mCancelCount;
        int mConnectionNumber;
    };

    /// The link must outlive the session.
    explicit InstrumentSession(uclQmif& link);

    uclQmif& link() const { return mLink; }

    /// The current instrument, with the edits that have not been sent yet.
    const clsInstrument& instrument() const { return mInstrument; }
    /// Changes the current instrument, and tells whoever shows it.
    void editInstrument(const std::function<void(clsInstrument&)>& edit);
    /// What was last read from the instrument or written to it. Logs are stored under these IDs.
    const clsInstrument& confirmedInstrument() const { return mConfirmed; }

    bool isConnected() const { return mLink.Connected(); }
    /// Whether the information has been read on this connection. A connection, its end and a failed read all clear
    /// mInstrument.CommFlags.
    bool isRead() const { return mLink.Connected() && mInstrument.CommFlags; }
    bool isBusy() const { return mBusy; }

    /// Makes the session busy for as long as the claim lives, and clears the link's Cancel.
    [[nodiscard]] Claim claim() { return Claim(*this); }

    // These are steps of a sequence, whose caller holds the claim. After a failure link().error() has the cause.

    /// GetInstrument into mInstrument, which success confirms and marks as read.
    bool readInstrument();
    /// SetInstrument from mInstrument; success confirms what was written.
    bool writeInstrument();
    /// The serial number as the instrument gives it now. Neither instrument here is changed.
    std::optional<QString> readSerialNo();
    /// GetRomDump2 with its lines in both logs. A failure or a cancel is a red line on the screen only, since the link
    /// writes its cause to the serial log. The progress dialog (frmUpload::showDumpList) and the pointer are the
    /// caller's. `list`, where given, becomes what was written.
    bool DownloadDumpList(const QString& listPath, QByteArray* list = nullptr);

    /// A file of the program's own that could not be written, such as the serial log: a red line and a line in the
    /// serial log, once a run for each file however often it fails. `logged` is the serial log's line where it says
    /// more, with SQLite's or the system's own words.
    void reportFileProblem(const QString& path, const QString& text, const QString& logged = {});

signals:
    /// isConnected(), isRead(), isBusy(), instrument() or confirmedInstrument() may have changed. It can come in the
    /// middle of an operation, so a handler only updates what it shows.
    void stateChanged();
    /// A line for the on-screen log. Anybody may call it.
    void AddLog(const QString& text, kt410::LogColor color);

private:
    void setBusy(bool busy);

    uclQmif& mLink;
    clsInstrument mInstrument;
    clsInstrument mConfirmed;
    bool mBusy = false;
    QSet<QString> mFileProblemsTold; ///< the paths
};

} // namespace kt410
