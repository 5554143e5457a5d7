#pragma once

#include "foundation/instrument.h"
#include "foundation/log_kind.h"
#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "platform/database.h"
#include "records/log_header.h"

#include <QVariant>

namespace kt410 {

class LogFilter;

/// An item row that a stored record has under its header, told from the header's other items by these columns.
/// Without columns, any row of the table under the header is the one.
struct ItemKey {
    QString table;
    SqlFields columns;
};

enum class StoreResult {
    Stored,
    AlreadyStored, ///< the record holds nothing that the database lacks
    Failed,
};

/// One log: decoded from the instrument's memory to be stored, or reloaded to be shown.
class LogRecord {
public:
    virtual ~LogRecord() = default;

    QString Key;      ///< in its collection
    qint64 SeqNo = 0; ///< the log that ReLoad() reads; storing does not set it
    QString ModelName;
    /// The log as a view showed it (LogRef::shown): ReLoad() reads no other log that has taken its SeqNo since.
    std::optional<LogRef> shown;
    /// Not owned. Storing needs it.
    const clsInstrument* Instrument = nullptr;
    /// The last store failed, or a text line had an improper date. The latter keeps the record from starting a log.
    bool Error = false;
    DateTime BaseDate; ///< kept for the views; the record does not use it

    LogHeader header;
    /// The header's gas of a channel. Only channel 0 is shown, so any other is a cleared slot.
    const GasSlot& gas(int channel = 0) const;
    virtual LogKind kind() const = 0;

    // The header by index. A value is a QString, int, float, bool or DateTime. An index that the class does not hold
    // reads as Null (a QVariant of nullptr), a channel other than 0 as an invalid QVariant; setting either does
    // nothing, and neither does setting a number or date to something that is none.
    QVariant GasBaseInfo(GasBaseInfoIndex index) const;
    void setGasBaseInfo(GasBaseInfoIndex index, const QVariant& value);
    QVariant GasListInfo(int channel, GasListInfoIndex index) const;
    void setGasListInfo(int channel, GasListInfoIndex index, const QVariant& value);

    /// Forgets everything but Key, ModelName and Instrument.
    void ClearDatas();

    /// Reads the log that SeqNo and ModelName name, in place of what the record held, from `database`: the
    /// connection that the caller's command reads through, and that SeqNo is of. The head and its items come from
    /// one state of the file: that of the caller's transaction, or of a read of its own. False when there is no such
    /// header; throws Failure when the database or a work file cannot be read. Either leaves the record cleared.
    bool ReLoad(Database& database);

    /// Stores the record whole or not at all, and never throws.
    StoreResult Update();
    /// The same on an open database. Inside a transaction it lasts only if that commits.
    StoreResult Update(Database& database);
    /// The log under which the last store put or found the record; none after a failure or without items.
    LogRef storedAs() const;
    /// Why the last store failed.
    const QString& failureCause() const { return mFailureCause; }
    /// The same for the serial log, with the system's or SQLite's own words where they gave the cause.
    const QString& loggedFailureCause() const { return mLoggedFailureCause; }
    bool Duplicate() const { return mDuplicate; }

protected:
    /// Which indexes a class holds.
    struct InfoRange {
        bool hasLast = false;
        bool hasDcount = true;
        GasListInfoIndex lastRead = GasListInfoIndex::Unit_l;
        GasListInfoIndex lastWritten = GasListInfoIndex::Unit_l;

        bool holds(GasBaseInfoIndex index) const;
    };

    struct Stored {
        qint64 seqNo = 0; ///< of the header
        bool anythingNew = false;
    };

    /// The services must outlive the record.
    LogRecord(RunState run, RunServices& services) : mRun(std::move(run)), mServices(&services) {}
    LogRecord(const LogRecord&) = default;
    LogRecord& operator=(const LogRecord&) = default;

    const RunState& run() const { return mRun; }
    RunServices& services() const { return *mServices; }
    /// The time on the run's clock.
    DateTime now() const { return mServices->clock.now(); }
    /// ReLoad() with the header row that `condition` selects among those of ModelName.
    bool reloadWhere(Database& database, const LogFilter& condition);

    virtual InfoRange infoRange() const { return {}; }
    virtual void clearItems() = 0;
    /// Called after the header has been read from `headerRow`.
    virtual void loadItems(Database& database, const Row& headerRow);
    virtual bool hasSomethingToStore() const { return true; }
    /// Writes the record's rows, inside a transaction and with Instrument set. Throws Failure.
    virtual Stored storeRows(Database& database);
    /// Removes what a storeRows() with something new has left outside the database.
    virtual void undoStore() {}
    /// The item rows that a stored record must find under its header, whoever stored them.
    virtual std::vector<ItemKey> itemKeys() const { return {}; }

private:
    friend class LogRecordCollection;
    friend class HeaderRow;

    void noteFailure(const Failure& cause);
    /// Also takes back what the Update() just made has done outside the database.
    void failStore(const Failure& cause);

    RunState mRun;
    RunServices* mServices;
    qint64 mStoredSeqNo = 0;
    bool mDuplicate = false;
    QString mFailureCause;
    QString mLoggedFailureCause;
    bool mErrorIsFromStore = false;
};

/// The title of a record's channel, such as CH4(100%LEL); kNoGasTitle for a channel that it does not have.
inline QString GasTitleText(const LogRecord& record, int channel)
{
    return record.gas(channel).title();
}

} // namespace kt410
