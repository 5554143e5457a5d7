#pragma once

#include "foundation/run_state.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace kt410 {

/// Takes the switches -DEBUG, -410 and -D:FOLDER, in any case, from the arguments after the program's name. The folder
/// is the rest of its argument, or else the next one; what its name contains is never a switch.
void applyCommandLine(RunState& run, QStringList arguments);

/// Takes the devices, the PDF printer's folder, the runtime folder and the test switches KT410_STOP_AFTER
/// ("TRANSACTION:STATEMENT") and KT410_TRACE_STATEMENTS (a file) from the environment. A stop that is not two
/// positive numbers stops nothing.
void applyEnvironment(RunState& run, const QProcessEnvironment& environment);

} // namespace kt410
