/*
 * Loads, thins out, exports and stores a trend whose samples sit in a work file while the database
 * holds its header and an item row. Reads by sample number go through fileIndex(), which turns
 * that number into a position in the file, so the callers need not know whether the trend is
 * condensed. Storing looks for an equal log first, then settles a free name, inserts the rows and
 * writes the file at the end. The path noted on the way is what undoStore() removes.
 */
#include "records/trend/trend_record.h"

#include "foundation/dates.h"
#include "foundation/delimited.h"
#include "foundation/numbers.h"
#include "foundation/texts.h"
#include "platform/files.h"
#include "records/header_row.h"
#include "records/log_kinds.h"

#include <QFile>

namespace kt410 {
namespace {

// Used when a log comes without a name of its own; a kind other than the two tested here gets
// "iv".
QString namePrefix(LogKind kind)
{
    return kind == LogKind::AlarmTrend ? "al" : kind == LogKind::BarHole ? "bh" : "iv";
}

} // namespace

int TrendRecord::fileIndex(int sample) const
{
    // DataCount() is the number of kept samples once the trend is condensed, so this test also
    // keeps mKept from being read past its end.
    if (sample < 0 || sample >= DataCount())
        return -1;
    return mCondensed ? mKept[sample] : sample;
}

DateTime TrendRecord::DateTimes(int sample) const
{
    const int index = fileIndex(sample);
    return index < 0 ? DateTime() : mFile.date(index);
}

float TrendRecord::GasValue(int channel, int sample) const
{
    // ReadTrendValue() is given numbers that count from 1, so the -1 of a sample that is not held
    // arrives there as 0.
    return mFile.ReadTrendValue(fileIndex(sample) + 1, channel + 1);
}

void TrendRecord::setSamples(std::span<const TrendSample> samples)
{
    // The qualified name bypasses an override, so items that a derived class holds are not cleared
    // here.
    TrendRecord::clearItems();
    mFile = TrendWorkFile(samples);
}

void TrendRecord::clearItems()
{
    mFile = {};
    mCondensed = false;
    mKept.clear();
}

void TrendRecord::loadItems(Database&, const Row&)
{
    // The path is built from the header, so FolderID and Names must be filled in before the items
    // are loaded.
    mFile = TrendWorkFile(TrendWorkFile::path(run().gTrendFolder, header.FolderID, header.Names));
    if (options.gExportRawData)
        writeRawData();
}

void TrendRecord::condense()
{
    const int last = mFile.count() - 1;
    mKept.clear();
    for (int i = 0; i <= last; ++i) {
        // With readings 5, 5, 5, 7 the samples 0, 2 and 3 are kept: 1 equals both neighbours and
        // goes, 2 ends the run, 3 is the last. Testing for the last sample first also keeps i + 1
        // inside the file.
        if (i == last || !mFile.repeatsPrevious(i) || !mFile.repeatsPrevious(i + 1))
            mKept.push_back(i);
    }
    mCondensed = true;
}

void TrendRecord::writeRawData() const
{
    const QChar separator = GetListSeparator();
    QString text;
    for (int i = 0; i < mFile.count(); ++i) {
        QStringList fields = {formatDate(mFile.date(i), kExportDatePattern)};
        for (int channel = 0; channel < kGasColumns; ++channel)
            fields += numberText(mFile.storedValue(i, channel));
        fields += "0"; // the flag word, which has no use
        text += delimitedLine(fields, separator);
        text += kLineEnd;
    }
    writeFileAtomically(TrendWorkFile::path(run().gTrendFolder, header.FolderID, header.Names, ".csv"),
                        exportBytes(text));
}

QString TrendRecord::freeName(Database& database, const QString& wanted, const QString& folderId) const
{
    const auto isTaken = [&](const QString& name) {
        // A file without a row blocks a name just as a row without a file does, so a leftover file
        // is not overwritten.
        return QFile::exists(TrendWorkFile::path(run().gTrendFolder, folderId, name)) ||
               database.firstRow("SELECT 1 FROM Log_head WHERE FolderID = ? AND Names = ?", {folderId, name});
    };
    QString name = wanted;
    // If NAME and NAME_2 are both taken, the result is NAME_3.
    for (int number = 2; isTaken(name); ++number)
        name = wanted + u'_' + QString::number(number);
    return name;
}

LogRecord::Stored TrendRecord::storeRows(Database& database)
{
    HeaderRow head(*this);
    // An equal log ends the work before a name is chosen or anything is written; its number goes
    // back with false.
    if (const auto found = head.findDatedLog(database))
        return {*found, false};

    LogHeader& stored = head.header;
    head.writesLast = infoRange().hasLast;
    stored.Dcount = mFile.count();
    // The folder has to be known before freeName() runs, because a name need only be free within
    // its folder.
    stored.FolderID = folderIdOf(header.Dates);
    const QString wanted = header.Names.isEmpty() ? datedName(namePrefix(kind()), header.Dates) : header.Names;
    stored.Names = freeName(database, wanted, stored.FolderID);

    const qint64 seqNo = head.insert(database);
    // The item row carries nothing but the link to the header row, whose number must therefore
    // exist first.
    database.insert(findLogKind(kind())->itemTables.first(), {{"RelNo", seqNo}});
    storeEvents(database, seqNo);

    // Last, so that only a failed commit can leave the file without its rows.
    mWrittenPath = TrendWorkFile::path(run().gTrendFolder, stored.FolderID, stored.Names);
    makeFolder(run().gTrendFolder);
    mFile.save(mWrittenPath);
    return {seqNo, true};
}

// A hook for kinds that store more; it is called once the header row exists, so relNo can be
// referred to.
void TrendRecord::storeEvents(Database&, qint64) const {}

void TrendRecord::undoStore()
{
    // A file that stays does no harm: the next try takes another name.
    QFile::remove(mWrittenPath);
}

} // namespace kt410
