#pragma once

#include "controls/context.h"
#include "link/session.h"

namespace kt410 {

/// Opens the USB adapter's port if exactly one is attached, and else the infrared port. The link then polls for an
/// instrument. A serial port that does not open is reported in the on-screen log, and false returned.
bool OpenCommPort(AppContext context, InstrumentSession& session, QWidget* window);

} // namespace kt410
