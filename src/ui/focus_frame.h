#pragma once

#include <QString>

class QWidget;

// Set on a control that has its own focus frame, so no other focus mark is drawn for it.
inline constexpr const char* kOwnFocusFrame = "ownFocusFrame";
inline constexpr unsigned kFocusMarkYellow = 0xFFFF00;

// A yellow rectangle behind an edit field, shown only while the field has the focus.
// Named "eff" + the field's name without its prefix (txtPassword -> effPassword).
QWidget* addFocusFrame(QWidget* field, int margin = 3);
