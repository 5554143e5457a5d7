#pragma once

#include "controls/dialogs.h"
#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "foundation/settings.h"

#include <functional>

namespace kt410 {

/// What every page and window is given. Whoever makes them keeps these alive.
struct AppContext {
    Settings& settings;
    RunState& run;
    RunServices& services;
    Dialogs& dialogs;
};

/// Asks for the deletion password; true when it was given.
using DeletionGate = std::function<bool()>;

} // namespace kt410
