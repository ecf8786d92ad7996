#pragma once

#include "deadlines/deadline_rule.h"
#include "ui/area_screen.h"

class QPushButton;

// frmMenuScadenze: the deadline menu, opening the four lists of vehicles falling due.
class DeadlineMenuScreen : public AreaScreen {
    Q_OBJECT
public:
    explicit DeadlineMenuScreen(AppContext& ctx);

    void openList(deadlines::Kind kind);

signals:
    // "Esporta calendario": the program writes the calendar over this screen.
    void calendarExportAsked();

protected:
    void onShow() override;

private:
    QPushButton* m_firstList = nullptr; // where the keyboard starts
};
