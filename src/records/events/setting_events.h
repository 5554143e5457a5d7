#pragma once

#include "records/events/event_collection.h"

namespace kt410 {

/// The number of setting bytes that the instrument logs with each change.
inline constexpr int kSettingBytes = 245;

struct SettingChangeItem {
    qint64 SeqNo = 0; ///< of a reloaded row
    DateTime ChangeDate = kNoDate;
    QString Pno;
    QString SettingData; ///< the setting bytes as hex digits
};

/// Changes of the instrument's settings, stored as one log under the IDs of Instrument.
class clsSettingEvent : public LogRecord {
public:
    clsSettingEvent(const RunState& run, RunServices& services) : LogRecord(run, services) {}

    /// ReLoad() gives them in the order in which they were stored; eventRows() gives them by ChangeDate.
    std::vector<SettingChangeItem> items;

    LogKind kind() const override { return LogKind::SettingChanges; }

    int DataCount() const { return int(items.size()); }
    /// Can only drop items.
    void setDataCount(int count);

    /// Adds the change of a slot. Throws Failure when that is too short.
    void SetData(QByteArrayView slot);
    void readSlot(QByteArrayView slot) { SetData(slot); }

    /// A line for each setting that differs between two SettingData texts: its label, a TAB and its new value. These
    /// texts are the same in every language. Throws Failure for a text that is too short or not hex.
    static QStringList getChangeData(const QString& oldData, const QString& newData);

    /// Binary digits without leading zeros; empty for 0 and below.
    static QString Dec2Bin(int value);
    /// Any character but "1" counts as 0. Throws Failure above 32767.
    static int Bin2Dec(const QString& digits);

private:
    InfoRange infoRange() const override;
    void clearItems() override { items.clear(); }
    void loadItems(Database& database, const Row& headerRow) override;
    bool hasSomethingToStore() const override { return !items.empty(); }
    Stored storeRows(Database& database) override;
};

class clsSettingEvents : public CollectionOf<clsSettingEvent, EventCollection> {
public:
    clsSettingEvents(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kSettingArea, SlotTest::NotBlank, "Setting Events")
    {
    }
};

} // namespace kt410
