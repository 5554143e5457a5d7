/*
 * Holds the readings of spot logs and reads them from a query that the derived class completes.
 * Row access goes through row(), which checks the index, and cell() adds the channel on top of
 * that.
 */
#include "records/spot_record.h"

#include "records/items.h"

namespace kt410 {

const SpotRow& SpotRecord::row(int index) const
{
    checkIndex(index, mRows.size());
    return mRows[index];
}

const SpotRow& SpotRecord::cell(int index, int channel) const
{
    // The zeros are spelled out because a default SpotRow holds NoData in these fields.
    static const SpotRow unused{.Full = 0, .Desit = 0, .Point = 0, .value = 0, .status = 0};
    const SpotRow& held = row(index);
    checkIndex(channel, kGasSlots);
    return channel == 0 ? held : unused;
}

void SpotRecord::loadRows(Database& database, const QString& from, const SqlValues& values, const QString& modeColumn)
{
    // modeColumn is pasted in as SQL, so it may be a column or a literal such as NULL. SeqNo
    // settles the order of readings of the same time.
    const QString sql = "SELECT item.Dates, item.UserID, item.StationID, item.Gas1Name, item.Gas1Full, "
                        "item.Gas1Desit, item.Gas1Point, item.Gas1Unit, item.Gas1val, item.Gas1sts, " +
                        modeColumn + " AS Mode FROM " + from + " ORDER BY item.Dates, item.SeqNo";
    // Rows are appended, so mRows must be empty beforehand; reloadWhere() sees to that through
    // clearItems().
    database.forEachRow(sql, values, [this](const Row& stored) {
        mRows.push_back({.Dates = stored.date("Dates", kNoDate),
                         .UserID = stored.text("UserID"),
                         .StationID = stored.text("StationID"),
                         .Mode = stored.text("Mode"),
                         .Name = stored.text("Gas1Name"),
                         .Full = stored.single("Gas1Full", GasValueCode::NoData),
                         .Desit = stored.single("Gas1Desit", GasValueCode::NoData),
                         .Point = stored.smallInteger("Gas1Point", GasValueCode::NoData),
                         .Unit = stored.text("Gas1Unit"),
                         .value = stored.single("Gas1val", GasValueCode::NoData),
                         .status = stored.smallInteger("Gas1sts", GasValueCode::NoData)});
    });
}

} // namespace kt410
