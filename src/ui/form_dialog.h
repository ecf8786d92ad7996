#pragma once

#include "ui/dialog_screen.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// A small fixed dialog that asks a few values before one write: a white panel on the blue
// gradient, captioned fields in it, a cancel and a confirm button under it and a status line
// with their hints. The dialogs of this kind look and answer alike, so they are built here.
class FormDialog : public DialogScreen {
    Q_OBJECT
protected:
    // The window is as wide as every such dialog and as tall as its panel needs.
    FormDialog(AppContext& ctx, QWidget* opener, const QString& name, const QString& caption, int panelHeight);

    QWidget* panel() const { return m_panel; }
    // The coloured heading across the top of the panel.
    void addHeading(const QString& text, QColor colour);
    // A line edit at `place` in the panel, its caption just above it in `captionColour`.
    QLineEdit* addField(const char* name, const QString& caption, QRect place, QColor captionColour);

    struct FootButton {
        const char* name;
        QString text;
        QString hint; // on the status line while the mouse is over the button
        int width = 161;
    };
    struct Foot {
        QPushButton* cancel;
        QPushButton* confirm;
    };
    // The two buttons under the panel (cancel closes), F1 opening `help`.
    Foot addFoot(const FootButton& cancel, const FootButton& confirm, std::function<void()> onConfirm,
                 std::function<void()> help);

    // What the confirm button does with the values on screen: tells `warning` when they were
    // refused, else hands them to `take` and closes once it took them.
    template <class Answer>
    bool confirm(const std::optional<Answer>& answer, const QString& warning,
                 const std::function<bool(const Answer&)>& take) {
        if (!answer) {
            warn(warning);
            return false;
        }
        if (take(*answer))
            close();
        return true;
    }

private:
    void warn(const QString& warning);

    QWidget* m_panel = nullptr;
};
