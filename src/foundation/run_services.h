#pragma once

#include "foundation/log_database.h"
#include "platform/clock.h"

namespace kt410 {

/// What the run works with besides its paths and switches: the clock that tells the time and lets it pass, and the
/// one log database. main() owns the database and lends the process's clock (systemClock(), which nobody owns); the
/// pages, the records, the link and the reports are lent both by reference and keep no copy, so that the database
/// that the end closes is closed for all of them.
struct RunServices {
    RunServices(Clock& clock, LogDatabase& database) : clock(clock), database(database) {}
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    Clock& clock;
    /// Unavailable until the start has opened it.
    LogDatabase& database;
};

} // namespace kt410
