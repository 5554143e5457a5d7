#pragma once

#include "records/log_queries.h"
#include "records/spot_record.h"

namespace kt410 {

/// A month of stored leak checks. It is only ever read: clsSnapShot stores them.
class clsLeak : public SpotRecord {
public:
    clsLeak(const RunState& run, RunServices& services) : SpotRecord(run, services) {}

    LogKind kind() const override { return LogKind::LeakCheck; }

    using LogRecord::ReLoad;
    /// Takes the model's first header that passes the filter, unless that is empty, in place of the one of SeqNo.
    bool ReLoad(Database& database, const LogFilter& condition)
    {
        return condition.isEmpty() ? ReLoad(database) : reloadWhere(database, condition);
    }

    int LeakCount() const { return int(mRows.size()); }
    QString GasMode(int index) const { return row(index).Mode; }
    // Unlike those of clsSnapShot, these take the row first.
    float GasValue(int index, int channel) const { return cell(index, channel).value; }
    int GasEvent(int index, int channel) const { return cell(index, channel).status; }
    QString GasName(int index, int channel) const { return cell(index, channel).Name; }
    QString GasUnit(int index, int channel) const { return cell(index, channel).Unit; }
    int GasPoint(int index, int channel) const { return cell(index, channel).Point; }
    float GasFullScale(int index, int channel) const { return cell(index, channel).Full; }
    /// The display step as a whole number, a half going to the even one.
    int GasDesit(int index, int channel) const;

private:
    InfoRange infoRange() const override;
    void loadItems(Database& database, const Row& headerRow) override;
};

} // namespace kt410
