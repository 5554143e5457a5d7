#pragma once

#include <functional>
#include <limits>

class QLineEdit;

namespace kt410 {

/// What the user may put into a text box, by typing and by pasting alike.
struct InputRule {
    /// Judges one character code. Without it every character is allowed.
    std::function<bool(int)> allows;
    int maxLength = std::numeric_limits<int>::max();
    /// "a" to "z" go in as capitals.
    bool capitalize = false;
};

/// Refuses, whole and with a beep, each insertion that breaks the rule. Text that the program put into the box is
/// neither judged nor changed, and the user can always delete.
void restrictInput(QLineEdit* box, InputRule rule);

} // namespace kt410
