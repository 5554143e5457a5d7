#pragma once

#include "records/events/event_collection.h"

namespace kt410 {

/// The GasNo of an event of the instrument itself.
inline constexpr int kBodyGasNo = 15;

struct EventItem {
    int GasNo = 0;
    DateTime Dates;
    int Events = 0; ///< a GasValueCode
};

/// A block of alarm or trouble events. All of an instrument's blocks of a kind are stored as one log, under the IDs
/// in the block. ReLoad() reads the header alone; eventRows() gives the stored events.
class GasEventRecord : public LogRecord {
public:
    std::vector<EventItem> items;

    int DataCount() const { return int(items.size()); }
    /// Can only drop items.
    void setDataCount(int count);
    // For an item that is not held Dates() gives the present time and the others 0.
    DateTime Dates(int index) const;
    DateTime DateTimes(int index) const { return item(index).Dates; }
    int Events(int index) const { return item(index).Events; }
    int GasNo(int index) const { return item(index).GasNo; }

    // These move `position` past what they have read, and throw Failure for a bad block.
    void SetHeader(QByteArrayView block, int& position);
    void SetData(QByteArrayView block, int& position);
    void readSlot(QByteArrayView block);

    // The lines of text that describe a log. False for one that cannot be used; `checkOnly` keeps nothing of it.
    bool takeIdLine(const QString& line, bool checkOnly);
    bool takeEventLine(const QString& line, bool checkOnly);
    bool takeSerialLine(const QString& line, bool checkOnly);
    bool takeGasLine(const QString& line, bool checkOnly);
    /// An improper date or time sets Error.
    bool takeDateLine(const QString& line, bool checkOnly);

protected:
    using LogRecord::LogRecord;

private:
    EventItem item(int index) const;
    bool isTrouble() const { return kind() == LogKind::TroubleEvents; }
    QString gasNameOf(const EventItem& event) const;

    void clearItems() override { items.clear(); }
    bool hasSomethingToStore() const override { return !items.empty(); }
    Stored storeRows(Database& database) override;
    std::vector<ItemKey> itemKeys() const override;
};

class clsAlarmEvent : public GasEventRecord {
public:
    clsAlarmEvent(const RunState& run, RunServices& services) : GasEventRecord(run, services) {}

    LogKind kind() const override { return LogKind::AlarmEvents; }

    bool SetDataB0(const QString& line, bool checkOnly) { return takeEventLine(line, checkOnly); }
    bool SetDataBB(const QString& line, bool checkOnly) { return takeSerialLine(line, checkOnly); }
    bool SetDataBC(const QString& line, bool checkOnly) { return takeGasLine(line, checkOnly); }
    bool SetDataBD(const QString& line, bool checkOnly) { return takeDateLine(line, checkOnly); }
};

class clsTroubleEvent : public GasEventRecord {
public:
    clsTroubleEvent(const RunState& run, RunServices& services) : GasEventRecord(run, services) {}

    LogKind kind() const override { return LogKind::TroubleEvents; }

    bool SetDataD0(const QString& line, bool checkOnly) { return takeEventLine(line, checkOnly); }
    bool SetDataDB(const QString& line, bool checkOnly) { return takeSerialLine(line, checkOnly); }
    bool SetDataDC(const QString& line, bool checkOnly) { return takeGasLine(line, checkOnly); }
    bool SetDataDD(const QString& line, bool checkOnly) { return takeDateLine(line, checkOnly); }

private:
    InfoRange infoRange() const override { return {.lastWritten = GasListInfoIndex::Ratio}; }
};

/// Alarm and trouble lines differ only in their codes and in one length.
class GasEventCollection : public EventCollection {
protected:
    using EventCollection::EventCollection;

private:
    bool takeLine(LogRecord& record, const QString& code, const QString& line, bool checkOnly) override;
};

class clsAlarmEvents : public CollectionOf<clsAlarmEvent, GasEventCollection> {
public:
    clsAlarmEvents(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kAlarmEventArea, SlotTest::HasMarker, "Alarm Events")
    {
    }
};

class clsTroubleEvents : public CollectionOf<clsTroubleEvent, GasEventCollection> {
public:
    clsTroubleEvents(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kTroubleArea, SlotTest::HasMarker, "Trouble Events")
    {
    }
};

} // namespace kt410
