#pragma once

#include "maintenance/km_projection.h"
#include "maintenance/maintenance_item.h"
#include "ui/dialog_screen.h"
#include "vehicles/vehicle_record.h"

#include <optional>

class PlanModel;
class RecordFileError;
class QLabel;
class QTableView;
class ServiceHistoryModel;
struct ServiceDoneEntry;

// frmManutenzione: one vehicle's maintenance plan, opened from its card. Each item with its next
// due date or km and what remains, soonest first; the card's four deadlines stand in it too.
// Items are added (ready-made or own), changed, removed, and marked done ("Fatto"); under the
// plan, the history of what was done.
class MaintenancePlanScreen : public DialogScreen {
    Q_OBJECT
public:
    MaintenancePlanScreen(AppContext& ctx, QWidget* opener, qint64 cardId);

    const PlanModel& plan() const { return *m_plan; }
    const ServiceHistoryModel& history() const { return *m_history; }

    // Reads the card, the plan, the readings and the history afresh. False (told) when a file
    // cannot be read.
    bool reload();

    void addItem();
    void editItem();
    void removeItem();
    void markDone();

signals:
    // "Fatto" moved the date of one of the card's deadlines in the vehicle file.
    void cardDeadlineMoved(qint64 cardId, TSchedaVeicolo::Field field);

private:
    // The row selected, or nullopt (told) when none is.
    std::optional<int> selectedRow();
    bool storeItem(const MaintenanceItem& item, const MaintenanceItem& asLoaded);
    bool recordDone(MaintenanceItem item, const ServiceDoneEntry& entry);
    QDate cardDate(CardDeadline deadline) const;
    void fileFailed(const RecordFileError& error);

    qint64 m_cardId;
    std::optional<TSchedaVeicolo> m_card;
    km_projection::Trend m_trend;
    QList<OdometerReading> m_readings;
    PlanModel* m_plan = nullptr;
    ServiceHistoryModel* m_history = nullptr;
    QTableView* m_planGrid = nullptr;
    QTableView* m_historyGrid = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_odometer = nullptr;
};
