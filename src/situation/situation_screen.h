#pragma once

#include "ui/dialog_screen.h"

class QCheckBox;
class QLabel;
class QTableView;
class SituationModel;
class VehicleTotalsModel;

// frmSituazione: everything due and everything still to be paid across the fleet and every cost
// year, with what each vehicle owes and the whole; sortable by any column, printable. A chosen
// row goes out through cardChosen or entryChosen, after the window has closed.
class SituationScreen : public DialogScreen {
    Q_OBJECT
public:
    SituationScreen(AppContext& ctx, QWidget* opener);

    const SituationModel& items() const { return *m_items; }
    const VehicleTotalsModel& totals() const { return *m_totals; }
    void fill();
    void print();

signals:
    void cardChosen(qint64 cardId);
    void entryChosen(int year, qint64 entryId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openItem(int row);
    void openVehicle(int row);

    SituationModel* m_items = nullptr;
    VehicleTotalsModel* m_totals = nullptr;
    QTableView* m_itemTable = nullptr;
    QTableView* m_totalTable = nullptr;
    QCheckBox* m_includeRetired = nullptr;
    QLabel* m_overall = nullptr;
    QString m_overallText;
    bool m_filled = false;
};
