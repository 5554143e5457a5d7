#pragma once

#include "records/log_collection.h"
#include "records/spot_record.h"

namespace kt410 {

/// Decodes and stores one snapshot or leak check, and reloads a month of snapshots. clsLeak reloads leak checks.
class clsSnapShot : public SpotRecord {
public:
    /// header.LunchBreak is the mode: below these a snapshot, else a leak check.
    static constexpr int kFirstLeakMode = 2;
    static constexpr int kLastLeakMode = 5;

    clsSnapShot(const RunState& run, RunServices& services) : SpotRecord(run, services) {}

    LogKind kind() const override;

    int SnapCount() const { return int(mRows.size()); }
    float GasValue(int channel, int index) const { return cell(index, channel).value; }
    int GasEvent(int channel, int index) const { return cell(index, channel).status; }

    /// Throws Failure for a bad block.
    void readSlot(QByteArrayView slot);
    /// Makes the record the one reading that its header describes.
    void setReading(float value, int status);

private:
    InfoRange infoRange() const override { return {.hasLast = true}; }
    void loadItems(Database& database, const Row& headerRow) override;
    bool hasSomethingToStore() const override { return !mRows.empty(); }
    Stored storeRows(Database& database) override;
    std::vector<ItemKey> itemKeys() const override;
};

class clsSnapShots : public CollectionOf<clsSnapShot> {
public:
    clsSnapShots(const RunState& run, RunServices& services)
        : CollectionOf(run, services, kSnapShotArea, SlotTest::NotBlank)
    {
    }
};

} // namespace kt410
