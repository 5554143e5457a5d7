#pragma once

#include "foundation/gas.h"

#include <QByteArray>

#include <span>
#include <vector>

namespace kt410 {

struct TrendSample {
    DateTime date;
    std::array<float, kGasColumns> values = {GasValueCode::NoData, GasValueCode::NoData, GasValueCode::NoData,
                                             GasValueCode::NoData, GasValueCode::NoData, GasValueCode::NoData};

    friend bool operator==(const TrendSample&, const TrendSample&) = default;
};

/// The samples of one trend log: records of a date, six Singles and a flag word (see docs/files.md).
class TrendWorkFile {
public:
    static constexpr int kRecordSize = 34;
    /// The most that the longest trend holds. A larger file is read only as far as that.
    static constexpr int kMostSamples = 54001;

    /// Whether a folder ID is "mm/yy". A log with any other has no work file.
    static bool isMonthFolder(const QString& folderId);
    /// <trend folder>/yy/mm/NAME.Das for the folder ID "mm/yy". Throws Failure for any other folder ID, so that
    /// nothing in the database can lead out of the trend folder.
    static QString path(const QString& trendFolder, const QString& folderId, const QString& name,
                        const QString& suffix = ".Das");
    /// Makes the folders and replaces the file atomically. Throws Failure.
    static void write(const QString& path, std::span<const TrendSample> samples);

    TrendWorkFile() = default;
    explicit TrendWorkFile(std::span<const TrendSample> samples);
    /// Reads the file. Throws Failure, also when it is missing.
    explicit TrendWorkFile(const QString& path);

    /// As write().
    void save(const QString& path) const;

    int count() const { return int(mBytes.size() / kRecordSize); }
    /// `index` counts from 0 and must be below count(). A date that cannot be one reads as kNoDate.
    TrendSample sample(int index) const;
    DateTime date(int index) const;
    /// Whether a sample holds the very values of the one before it.
    bool repeatsPrevious(int index) const;
    /// A value as it stands in the file, where 0 means "never written" and -100 a reading of 0.
    float storedValue(int index, int gas) const;
    /// `record` and `channel` count from 1; outside the file there is no data.
    float ReadTrendValue(int record, int channel) const;

private:
    QByteArray mBytes;
};

} // namespace kt410
