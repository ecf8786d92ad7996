#pragma once

#include <QList>

class QPushButton;
class QWidget;

// A menu made of pictures answers the keyboard like any other screen: every picture button in
// `order` is reached with Tab or the arrows (plain buttons move the focus themselves), pressed
// with Return or Space, and framed in the fields' yellow while it has the keyboard.
void reachByKeyboard(const QList<QPushButton*>& order);
