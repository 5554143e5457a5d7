/*
 * Carries the fixed course of reloading and storing a log, into which derived classes hook their
 * own items. ReLoad() clears the record, reads the header row and then calls loadItems(); Update()
 * opens a transaction, calls storeRows() and commits. Failures while storing end up in the
 * record's state instead of leaving Update(), while those of reloading pass to the caller.
 */
#include "records/log_record.h"

#include "foundation/log_database.h"
#include "foundation/texts.h"
#include "records/header_row.h"
#include "records/log_queries.h"

#include <QScopeGuard>

namespace kt410 {

const GasSlot& LogRecord::gas(int channel) const
{
    // Shared by all records, so that a reference can be returned for a channel that has no slot.
    static const GasSlot cleared;
    return channel == 0 ? header.gases[0] : cleared;
}

void LogRecord::ClearDatas()
{
    SeqNo = 0;
    Error = false;
    header = {};
    mStoredSeqNo = 0;
    mDuplicate = false;
    mFailureCause.clear();
    mLoggedFailureCause.clear();
    mErrorIsFromStore = false;
    clearItems();
}

bool LogRecord::ReLoad(Database& database)
{
    return reloadWhere(database, LogFilter().equals("SeqNo", SeqNo));
}

bool LogRecord::reloadWhere(Database& database, const LogFilter& condition)
{
    // SeqNo is captured by value because ClearDatas() sets it to 0, and the record must still name
    // its log after a failed reload.
    const auto clear = [this, seqNo = SeqNo] {
        ClearDatas();
        SeqNo = seqNo;
    };
    clear();
    // Runs on the early return and on an exception alike, so a loadItems() that throws halfway
    // leaves no partial items. Only full success dismisses it.
    auto clearOnFailure = qScopeGuard(clear);

    // The head and its items from one state of the file; inside a caller's transaction, from that one.
    std::optional<Transaction> reading;
    if (!database.inTransaction())
        reading.emplace(database, Transaction::Kind::Read);
    const std::vector<Row> rows = OpenDistinctLogHead(database, "*", ModelName, condition);
    if (rows.empty() || (shown && !isAsShown(rows.front(), *shown)))
        return false;
    header = readHeaderRow(rows.front(), now());
    loadItems(database, rows.front());
    clearOnFailure.dismiss();
    return true;
}

void LogRecord::loadItems(Database&, const Row&) {}

LogRecord::Stored LogRecord::storeRows(Database&)
{
    throw Failure("a record of this class is only read");
}

StoreResult LogRecord::Update()
{
    if (!hasSomethingToStore())
        return StoreResult::AlreadyStored;
    try {
        const auto connection = mServices->database.connection();
        Database& database = *connection;
        return Update(database);
    } catch (const Failure& failure) {
        noteFailure(failure);
        return StoreResult::Failed;
    }
}

StoreResult LogRecord::Update(Database& database)
{
    // That the last try has failed must not keep this one from starting a log.
    if (std::exchange(mErrorIsFromStore, false))
        Error = false;
    mFailureCause.clear();
    mLoggedFailureCause.clear();
    mStoredSeqNo = 0;
    mDuplicate = false;
    if (!hasSomethingToStore())
        return StoreResult::AlreadyStored;

    try {
        if (!Instrument)
            throw Failure(GetResString(Text::StoreWithoutInstrument));
        Transaction transaction(database);
        const Stored stored = storeRows(database);
        // Set before the commit, so that a commit that throws still lets failStore() see that new
        // rows were made and call undoStore(). When storeRows() itself throws, this is still 0 and
        // undoStore() is not called.
        mStoredSeqNo = stored.seqNo;
        mDuplicate = !stored.anythingNew;
        transaction.commit();
        return mDuplicate ? StoreResult::AlreadyStored : StoreResult::Stored;
    } catch (const Failure& failure) {
        failStore(failure);
        return StoreResult::Failed;
    }
}

void LogRecord::failStore(const Failure& cause)
{
    if (mStoredSeqNo != 0 && !mDuplicate)
        undoStore();
    noteFailure(cause);
}

void LogRecord::noteFailure(const Failure& cause)
{
    // An Error that was there before the store, from a text line, leaves this false, so the next
    // Update() does not clear it.
    mErrorIsFromStore = mErrorIsFromStore || !Error;
    Error = true;
    mFailureCause = cause.message();
    mLoggedFailureCause = cause.loggedMessage();
    mStoredSeqNo = 0;
    mDuplicate = false;
}

LogRef LogRecord::storedAs() const
{
    return mStoredSeqNo == 0 ? LogRef() : LogRef{kind(), mStoredSeqNo, ModelName};
}

} // namespace kt410
