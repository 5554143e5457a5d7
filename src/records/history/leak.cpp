/*
 * Supplies the parts of a stored leak check that are not inline: the rounded display step, the
 * limits of indexed header access and the query for its rows.
 */
#include "records/history/leak.h"

#include <cmath>

namespace kt410 {

int clsLeak::GasDesit(int index, int channel) const
{
    return int(std::lrint(cell(index, channel).Desit));
}

LogRecord::InfoRange clsLeak::infoRange() const
{
    return {.hasLast = true,
            .hasDcount = false,
            .lastRead = GasListInfoIndex::Ratio,
            .lastWritten = GasListInfoIndex::Ratio};
}

void clsLeak::loadItems(Database& database, const Row&)
{
    // The values fill the placeholders by position, so both must keep the same order.
    loadRows(database, "Leak AS item WHERE SerialNo = ? AND StationID = ? AND UserID = ? AND FolderID = ?",
             {header.SerialNo, header.StationID, header.UserID, header.FolderID}, "item.Mode");
}

} // namespace kt410
