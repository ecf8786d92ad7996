#pragma once

#include <functional>

class Dialogs;
class QWidget;

// What the screens do when another copy of the program holds a data file: a lock is awaited a
// few seconds at most, then the user decides whether to try again.
namespace busy_files {

// While a lock is awaited on the screens' thread the pointer shows the program is busy: the wait
// is short and bounded, and no click can start a second write meanwhile.
void showWaitsWithCursor();

// Runs `write`; when another copy held the file for the whole wait, asks whether to try again and
// does so until it succeeds (true) or the user answers No (false; nothing was written, and what
// the user typed stays on the screen). Other failures of the file are thrown on.
bool writeOrAskRetry(Dialogs& dialogs, QWidget* parent, const std::function<void()>& write);

} // namespace busy_files
