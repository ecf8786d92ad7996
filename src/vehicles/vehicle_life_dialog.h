#pragma once

#include "history/vehicle_life.h"
#include "ui/form_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;
class QRadioButton;

// frmStatoVeicolo: a vehicle sold or scrapped (the day, a note), or put back in service.
// `record` stores the state the user chose; it returns false to keep the dialog open.
class VehicleLifeDialog : public FormDialog {
    Q_OBJECT
public:
    VehicleLifeDialog(AppContext& ctx, QWidget* opener, const VehicleState& current,
                      std::function<bool(const VehicleState&)> record);

    // The state as filled in; nullopt with the reason when it cannot be recorded.
    std::optional<VehicleState> stateOnScreen(QString* warning) const;
    void record();

private:
    VehicleState m_current;
    std::function<bool(const VehicleState&)> m_record;
    QRadioButton* m_inService = nullptr;
    QRadioButton* m_sold = nullptr;
    QRadioButton* m_scrapped = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_note = nullptr;
};
