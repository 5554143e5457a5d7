#pragma once

#include "records/events/event_collection.h"

namespace kt410 {

struct PowerEventItem {
    int LogCnt = 0;
    DateTime Dates;
    bool Flags = false; ///< switched on
};

/// Switchings on and off. They carry no IDs, so they are stored as one log under those of Instrument. ReLoad() reads
/// the header alone; eventRows() gives the stored events.
class clsPowerEvent : public LogRecord {
public:
    clsPowerEvent(const RunState& run, RunServices& services) : LogRecord(run, services) {}

    std::vector<PowerEventItem> items;

    LogKind kind() const override { return LogKind::PowerEvents; }

    int DataCount() const { return int(items.size()); }
    /// Can only drop items.
    void setDataCount(int count);
    // For an item that is not held these give 0.
    int LogCnt(int index) const { return item(index).LogCnt; }
    DateTime Dates(int index) const { return item(index).Dates; }
    bool Flags(int index) const { return item(index).Flags; }

    /// Adds the event of a slot. Throws Failure when that is too short.
    void SetData(QByteArrayView slot);
    void readSlot(QByteArrayView slot) { SetData(slot); }
    /// Adds the event of a line of text. An improper date sets Error and is noted in the serial log.
    bool SetDataF0(const QString& line, bool checkOnly);

private:
    PowerEventItem item(int index) const;

    InfoRange infoRange() const override;
    void clearItems() override { items.clear(); }
    bool hasSomethingToStore() const override { return !items.empty(); }
    Stored storeRows(Database& database) override;
    std::vector<ItemKey> itemKeys() const override;
};

class clsPowerEvents : public CollectionOf<clsPowerEvent, EventCollection> {
public:
    clsPowerEvents(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kPowerArea, SlotTest::NotBlank, "Power Events")
    {
    }

private:
    bool takeLine(LogRecord& record, const QString& code, const QString& line, bool checkOnly) override;
};

} // namespace kt410
