#pragma once

namespace kt410 {

/// From now on every failure words its cause in the user's language, with the program's texts: what the system or
/// SQLite gave, what stands where a file or a folder belongs, and a statement that did not do its work. Each program
/// that shows or writes causes calls it first thing in main(); one that does not tells them in the platform's plain
/// English (plainCauseWording()).
void installCauseTexts();

} // namespace kt410
