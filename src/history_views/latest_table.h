#pragma once

#include "controls/table.h"
#include "foundation/texts.h"
#include "platform/database.h"
#include "presentation/due_dates.h"

namespace kt410 {

enum class LatestHistView {
    Needed, ///< like Dates, but only the instruments with a gas that is due
    Dates,  ///< a row for each instrument
    Record, ///< a row for each gas of each instrument
};

/// Where the latest calibrations, or the latest bump tests, are stored.
struct LatestSource {
    const char* table;
    const char* intervalColumn;
    const char* dateItem;                ///< of each gas; see gasColumn()
    std::vector<const char*> valueItems; ///< of each gas, as the record view shows them
    Text recordTitles;
};

extern const LatestSource kLatestCalibrations;
extern const LatestSource kLatestBumpTests;

/// Whose row it is. These are the stored values: a Null, a blank and dashes all look alike on the screen.
struct LatestOwner {
    SqlValue SerialNo;
    SqlValue UserID;
    QString shownSerialNo;
};

struct LatestListing {
    CellTable table;
    /// One for each data row; none in the record view.
    std::vector<LatestOwner> owners;
};

/// Newest first. Throws Failure.
std::vector<Row> readLatest(Database& database, const LatestSource& source);

/// Throws Failure when the rows lack a column.
LatestListing listLatest(const std::vector<Row>& instruments, const LatestSource& source, LatestHistView view,
                         const DueRules& rules);

/// Removes the owner's rows under every station, in one transaction. Throws Failure, and LatestNotStored when the
/// file holds none of them any more: removed, or the file replaced.
void deleteLatest(Database& database, const LatestSource& source, const LatestOwner& owner);

class LatestNotStored : public Failure {
public:
    explicit LatestNotStored(const QString& shownSerialNo);
};

} // namespace kt410
