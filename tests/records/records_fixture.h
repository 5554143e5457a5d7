/*
 * Takes a log image from memory through a file in the test's folder into a collection, and from
 * there into the database under one instrument. download runs that whole path with a new
 * collection, so a second call on the same image knows of the first only through the database.
 * stored then reads the rows back as text that a test can compare.
 */
#pragma once

#include "platform/files.h"
#include "records/browse_datas.h"
#include "sample_data/image_builder.h"
#include "sample_data/log_writer.h"
#include "support/fixtures.h"

namespace kt410 {

/// An empty data folder, an instrument, and an image to fill.
class Records : public testing::Test, public Workspace {
protected:
    Records()
    {
        instrument.RomNumber = 77;
        instrument.setSerialNo("LIVE-1");
        instrument.setUserID("O'NEIL");
    }

    QString imagePath() const { return path("KT410.DAT"); }

    bool scan(LogRecordCollection& records) const
    {
        image.save(imagePath());
        records.ModelName = kModelName;
        return records.ReadBinaryLog(imagePath());
    }

    template <typename Collection>
    StoreReport download()
    {
        Collection records(run, services);
        EXPECT_TRUE(scan(records)) << qPrintable(records.FailLine);
        return records.storeAll(instrument);
    }

    /// Each row as its values joined by "|", in the order of the keys.
    QStringList stored(const QString& table, const QString& columns) const
    {
        QStringList values;
        for (const QString& column : columns.split(", "))
            values += "ifnull(" + column + ", 'Null')";
        QStringList lines;
        for (const Row& row :
             database().rows("SELECT " + values.join(" || '|' || ") + " AS line FROM " + table + " ORDER BY SeqNo"))
            lines += row.text("line");
        return lines;
    }

    void refuseInserts(const QString& table, const QString& condition) const
    {
        // ABORT undoes the refused statement but leaves the transaction open, so the storing code
        // decides what else is taken back.
        database().execute("CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + condition +
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    clsInstrument instrument;
    sample::ImageBuilder image;
    sample::LogWriter writer{run, services};
};

MATCHER_P3(Counts, stored, alreadyStored, failed, "")
{
    *result_listener << arg.stored << " stored, " << arg.alreadyStored << " already, " << arg.failed
                     << " failed: " << qPrintable(arg.causes.join("; "));
    return arg.stored == stored && arg.alreadyStored == alreadyStored && arg.failed == failed;
}

} // namespace kt410
