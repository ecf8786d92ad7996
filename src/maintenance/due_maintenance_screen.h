#pragma once

#include "ui/dialog_screen.h"

class DueMaintenanceModel;
class QCheckBox;
class QTableView;

// frmManutenzioniInScadenza: every vehicle's maintenance that is due or within its warning time,
// by kilometres or by date, soonest first; read afresh each time the screen opens, printable.
// Vehicles sold or scrapped only when asked.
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
    QCheckBox* m_includeRetired = nullptr;
    bool m_filled = false;
};
