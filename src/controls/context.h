#pragma once

#include "controls/dialogs.h"
#include "foundation/run_services.h"
#include "foundation/run_state.h"
#include "foundation/settings.h"
#include "foundation/shown.h"

#include <functional>

namespace kt410 {

/// What every page and window is given. Whoever makes them keeps these alive.
struct AppContext {
    Settings& settings;
    RunState& run;
    RunServices& services;
    Dialogs& dialogs;
};

/// How a view tells that it has dropped what it read of a log database that another program has changed: while the
/// user sees `view` (isInView()), in a warning box over `boxParent` (the view itself when none) captioned `caption`,
/// in the words of the text that it is given, which take the database's path. `found` is the text for a change found
/// while the view is in view. The view looks at the file again whenever a window of the program is hidden.
LogDatabase::Shown::Telling warningBoxTelling(QWidget* view, const AppContext& context, QString caption, Text found,
                                              QWidget* boxParent = nullptr);

/// Asks for the deletion password; true when it was given.
using DeletionGate = std::function<bool()>;

} // namespace kt410
