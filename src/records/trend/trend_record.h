#pragma once

#include "foundation/work_file.h"
#include "records/log_collection.h"

namespace kt410 {

/// How ReLoad() reads a trend.
struct TrendOptions {
    /// Keeps only the first and last sample and both ends of each unchanged run. Alarm trends are never condensed.
    bool gCondensedView = false;
    /// Also writes NAME.csv beside the work file, with every sample as it is stored.
    bool gExportRawData = false;
};

/// A log whose samples lie in a work file. They are decoded when asked for, so a long trend is cheap to load.
///
/// Storing names a log without header.Names after its date, and makes the name unique within its month, because the
/// name is also that of the file. A trend is already stored when model, kind, IDs, LogNo and Dates are equal.
class TrendRecord : public LogRecord {
public:
    TrendOptions options;

    int DataCount() const { return mCondensed ? int(mKept.size()) : mFile.count(); }
    /// Day 0 for a sample that is not held.
    DateTime DateTimes(int sample) const;
    /// A reading or a GasValueCode; NoData for a channel or sample that is not held.
    float GasValue(int channel, int sample) const;
    /// Whether ReLoad() has condensed the samples, which it also does unasked for a very long interval trend.
    bool isCondensed() const { return mCondensed; }

    /// For a record that is to be stored.
    void setSamples(std::span<const TrendSample> samples);

protected:
    using LogRecord::LogRecord;

    void clearItems() override;
    void loadItems(Database& database, const Row& headerRow) override;
    Stored storeRows(Database& database) override;
    void undoStore() override;

    void condense();
    virtual void storeEvents(Database& database, qint64 relNo) const;

private:
    /// Counts from 0; -1 for a sample that is not held.
    int fileIndex(int sample) const;
    QString freeName(Database& database, const QString& wanted, const QString& folderId) const;
    void writeRawData() const;

    TrendWorkFile mFile;
    bool mCondensed = false;
    std::vector<int> mKept;
    QString mWrittenPath;
};

} // namespace kt410
