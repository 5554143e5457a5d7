#pragma once

#include "foundation/texts.h"
#include "link/exchange.h"

#include <QObject>

namespace kt410 {

/// Keeps the port open and knows whether an instrument is there: polls for one, watches the modem lines, and opens
/// the port again when its device is back.
class Connection : public QObject {
    Q_OBJECT

public:
    /// `infrared` names the infrared device, which is looked for at each opening; it must outlive the connection.
    Connection(BytePort& port, Exchange& exchange, Clock& clock, SerialLog& log, const QString& infrared);

    PortSetup setup; ///< its device is the serial port's
    bool serialMode = false;

    /// When it fails, openProblem() says why, and it is tried again in place of each poll.
    bool open();
    void close();
    QString openProblem() const { return mOpenProblem; }
    /// While it is not active it neither polls nor watches the lines.
    void setActive(bool active);

    bool isConnected() const { return mConnected; }
    int number() const { return mNumber; }
    QString modelName() const { return mModelName; }

signals:
    /// `count` starts at 1 whenever the port is opened or a connection is lost.
    void polling(int count);
    void established();
    /// `lost` is false when close() or open() ended it.
    void ended(bool lost);
    /// The port has opened, or has closed itself because its device went away.
    void portChanged();
    void infraredFailed(PortFailure::Reason reason);
    void infraredLost();

private:
    bool tryToOpen();
    void tick();
    void poll();
    void end(bool lost);

    BytePort& mPort;
    Exchange& mExchange;
    SerialLog& mLog;
    const QString& mInfraredDevice;
    std::unique_ptr<Timer> mTicker;

    bool mWanted = false; ///< between open() and close(), whether or not the device is there
    bool mActive = true;
    bool mInfrared = false;
    bool mLinesWereUp = false;
    bool mConnected = false;
    int mNumber = 0;
    int mPolls = 0;
    int mTicksToPoll = 0;
    QString mModelName = kModelName;
    QString mOpenProblem;
};

} // namespace kt410
