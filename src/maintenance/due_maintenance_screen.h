#pragma once

#include "ui/dialog_screen.h"

class DueMaintenanceModel;
class QTableView;

// frmManutenzioniInScadenza: every vehicle's maintenance that is due or within its warning time,
// by kilometres or by date, soonest first; read afresh each time the screen opens, printable.
class DueMaintenanceScreen : public DialogScreen {
    Q_OBJECT
public:
    DueMaintenanceScreen(AppContext& ctx, QWidget* opener);

    const DueMaintenanceModel& rows() const { return *m_rows; }
    void fill();
    void print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DueMaintenanceModel* m_rows = nullptr;
    QTableView* m_table = nullptr;
    bool m_filled = false;
};
