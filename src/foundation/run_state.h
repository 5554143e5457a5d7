#pragma once

#include "platform/clock.h"

#include <QString>

namespace kt410 {

/// In the program folder.
inline constexpr char kSerialLogFileName[] = "SerialLog.log";

/// The paths and switches of this run, and its clock. Nothing here is saved.
struct RunState {
    QString gProgramFolder; ///< the current folder at the start
    QString gBaseFolderArg; ///< -D:
    QString gDatabasePath;  ///< empty while there is no usable database
    QString gTrendFolder;

    bool gDebugMode = false;    ///< -DEBUG
    bool gDumpListMode = false; ///< -410

    // No switch turns these on.
    bool gServiceMode = false;
    bool gOptionServiceLayout = false;
    bool NewDataMessageSwitch = false;

    /// What tells the time and lets it pass: the PC's clock, or a test's. Whoever sets it keeps it alive.
    Clock* clock = &systemClock();
};

} // namespace kt410
