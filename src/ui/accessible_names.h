#pragma once

class QWidget;

// A screen reader names a field by its accessible name. The screens place each caption as a
// label above its field or to its left; a field without a name of its own is named after
// that caption (its trailing colon dropped), so every field is announced as the eye reads it.
void nameFieldsByCaption(QWidget* window);
