#pragma once

#include "platform/database.h"

#include <QString>

namespace kt410 {

/// In the program folder.
inline constexpr char kSerialLogFileName[] = "SerialLog.log";

/// The paths and switches of this run, to be copied freely; its clock and its log database are RunServices. Nothing
/// here is saved.
struct RunState {
    QString gProgramFolder; ///< the current folder at the start
    QString gBaseFolderArg; ///< -D:
    QString gTrendFolder;

    // From the environment, read once at the start.
    QString gPortDevice;     ///< KT410_PORT: the device to use in place of the attached adapters
    QString gInfraredDevice; ///< KT410_IRDA_PORT, else the usual infrared device; none when empty
    QString gPdfFolder;      ///< KT410_PDF_PRINTER: where the printer "PDF" puts its jobs; no such printer when empty
    QString gRuntimeFolder;  ///< XDG_RUNTIME_DIR, for the lock that keeps a second copy out
    StopPoint gStopPoint;    ///< KT410_STOP_AFTER, a test switch
    QString gStatementTrace; ///< KT410_TRACE_STATEMENTS, a test switch: the file that the statements are traced to

    bool gDebugMode = false;    ///< -DEBUG
    bool gDumpListMode = false; ///< -410

    // No control reaches what these turn on (the service layout of the Set page with its calibration panel, the gas
    // dialog and the grid of hidden settings): no switch sets them. Tests do.
    bool gServiceMode = false;
    bool gOptionServiceLayout = false;
    bool NewDataMessageSwitch = false;
};

} // namespace kt410
