#pragma once

#include "foundation/run_state.h"

#include <QStringList>

namespace kt410 {

/// Takes the switches -DEBUG, -410 and -D:FOLDER, in any case, from the arguments after the program's name. The folder
/// is the rest of its argument, or else the next one; what its name contains is never a switch.
void applyCommandLine(RunState& run, QStringList arguments);

} // namespace kt410
