#pragma once

#include "controls/table.h"
#include "foundation/log_kind.h"
#include "platform/database.h"

// What the Data page's grid shows. None of these reads more of a log than it shows.

namespace kt410 {

/// The titles over one empty row.
CellTable emptyDetail();
/// The same for every folder.
CellTable folderDetail();
/// A log's summary, or its newest items. Throws Failure.
CellTable logDetail(Database& database, const LogRef& ref, const QString& trendFolder);

} // namespace kt410
