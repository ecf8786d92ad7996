#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The keyboard as desktop users expect it on every screen and dialog, watched for the whole
// application at once:
// - Return (or Enter) presses the focused button, as Space does; fields keep their own Return
//   (moving to the next field, the dialog's default button).
// - Tab never stops on a control the user cannot see (no size, or outside its parent).
// - A button with the keyboard stands on the fields' yellow, so the focus is seen on every
//   screen whatever the style draws (picture buttons have their own frame).
// - Fields are named for screen readers after their captions when a window is shown.
class KeyboardHabits : public QObject {
public:
    explicit KeyboardHabits(QObject* parent = nullptr);
    ~KeyboardHabits() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markFocus(QWidget* w, bool focused);

    QPointer<QWidget> m_mark;
    QPointer<QWidget> m_marked;
};
