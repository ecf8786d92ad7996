#pragma once

#include "maintenance/maintenance_item.h"
#include "ui/form_dialog.h"

#include <functional>

class QComboBox;
class QLineEdit;

// frmVoceManutenzione: a plan item added (from the ready-made ones or the user's own) or changed.
// Saving hands the item to `save`, which stores it; it returns false to keep the dialog open.
class PlanItemDialog : public FormDialog {
    Q_OBJECT
public:
    PlanItemDialog(AppContext& ctx, QWidget* opener, MaintenanceItem item,
                   std::function<bool(const MaintenanceItem&)> save);

    // The item as the fields hold it now, or the warning that stops the save.
    std::optional<MaintenanceItem> itemOnScreen(QString* warning) const;
    void save();

private:
    void takeReady(const QString& name);

    MaintenanceItem m_item;
    std::function<bool(const MaintenanceItem&)> m_save;
    QComboBox* m_name = nullptr;
    QLineEdit* m_everyKm = nullptr;
    QLineEdit* m_everyMonths = nullptr;
    QLineEdit* m_leadKm = nullptr;
    QLineEdit* m_leadDays = nullptr;
    QLineEdit* m_lastDate = nullptr;
    QLineEdit* m_lastKm = nullptr;
};
