/*
 * Holds a trend log in memory as the very bytes of its file: little-endian records of a fixed
 * size, one after another. Samples are encoded once, on construction, and save() writes the bytes
 * as they are; reading loads the bytes and decodes a record when it is asked for. A reading of 0
 * is encoded as -100, so that bytes left at zero can be told from a measured zero.
 */
#include "foundation/work_file.h"

#include "foundation/text_helpers.h"
#include "foundation/texts.h"
#include "platform/files.h"

#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace kt410 {
namespace {

constexpr float kStoredZero = -100;

constexpr qsizetype recordOffset(int index)
{
    return qsizetype(index) * TrendWorkFile::kRecordSize;
}

// The date fills the first 8 bytes, so gas 2 of record 1 stands at 34 + 8 + 2 * 4 = 50.
constexpr qsizetype valueOffset(int index, int gas)
{
    return recordOffset(index) + qsizetype(sizeof(double) + gas * sizeof(float));
}

} // namespace

bool TrendWorkFile::isMonthFolder(const QString& folderId)
{
    return folderId.size() == 5 && IsAllDigits(folderId.left(2) + folderId.right(2));
}

QString TrendWorkFile::path(const QString& trendFolder, const QString& folderId, const QString& name,
                            const QString& suffix)
{
    const QString month = folderId.left(2);
    const QString year = folderId.right(2);
    // Only digits get past this into the folder names; "03/24" then leads to 24/03.
    if (!isMonthFolder(folderId))
        throw Failure(name + " (" + folderId + ")", GetResString(Text::BadFolderId));
    return joinPath(trendFolder, year + u'/' + month + u'/' + SafeFileName(name) + suffix);
}

void TrendWorkFile::write(const QString& path, std::span<const TrendSample> samples)
{
    TrendWorkFile(samples).save(path);
}

// The zero fill matters: the loop writes no flag word, so the end of each record keeps these
// zeros.
TrendWorkFile::TrendWorkFile(std::span<const TrendSample> samples)
    : mBytes(qsizetype(samples.size()) * kRecordSize, '\0')
{
    for (int i = 0; i < int(samples.size()); ++i) {
        qToLittleEndian(samples[i].date.days(), mBytes.data() + recordOffset(i));
        for (int gas = 0; gas < kGasColumns; ++gas) {
            const float value = samples[i].values[gas];
            qToLittleEndian(value == 0 ? kStoredZero : value, mBytes.data() + valueOffset(i, gas));
        }
    }
}

void TrendWorkFile::save(const QString& path) const
{
    const QString monthFolder = QFileInfo(path).path();
    makeFolder(QFileInfo(monthFolder).path());
    makeFolder(monthFolder);
    writeFileAtomically(path, mBytes);
}

TrendWorkFile::TrendWorkFile(const QString& path)
    : mBytes(readFile(path, qint64(kMostSamples) * kRecordSize, BeyondLimit::Ignore))
{
}

TrendSample TrendWorkFile::sample(int index) const
{
    TrendSample result;
    result.date = date(index);
    for (int gas = 0; gas < kGasColumns; ++gas)
        result.values[gas] = ReadTrendValue(index + 1, gas + 1);
    return result;
}

DateTime TrendWorkFile::date(int index) const
{
    return DateTime::fromDays(qFromLittleEndian<double>(mBytes.constData() + recordOffset(index))).value_or(kNoDate);
}

// Compares the stored values byte for byte and leaves the date out. The index is tested before the
// bytes are read, because record 0 has nothing before it.
bool TrendWorkFile::repeatsPrevious(int index) const
{
    const char* values = mBytes.constData() + valueOffset(index, 0);
    return index > 0 && std::memcmp(values, values - kRecordSize, kGasColumns * sizeof(float)) == 0;
}

float TrendWorkFile::storedValue(int index, int gas) const
{
    return qFromLittleEndian<float>(mBytes.constData() + valueOffset(index, gas));
}

// Undoes the encoding: -100 becomes 0, while a stored 0, a NaN or an infinity becomes NoData. The
// range test must come first, since storedValue() has no bounds check of its own.
float TrendWorkFile::ReadTrendValue(int record, int channel) const
{
    if (record < 1 || record > count() || channel < 1 || channel > kGasColumns)
        return GasValueCode::NoData;
    const float stored = storedValue(record - 1, channel - 1);
    if (stored == 0 || !std::isfinite(stored))
        return GasValueCode::NoData;
    return stored == kStoredZero ? 0 : stored;
}

} // namespace kt410
