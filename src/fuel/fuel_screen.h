#pragma once

#include "fuel/fuel_entry.h"
#include "maintenance/odometer_reading.h"
#include "ui/dialog_screen.h"
#include "vehicles/vehicle_record.h"

#include <QHash>
#include <QList>

class FuelTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
namespace chart {
class ChartView;
}

// frmCarburante: the fuel log of one vehicle. Its fill-ups with the consumption between full
// tanks, a chart of that consumption over time, and a new fill-up (optionally entered in the
// cost register too), questioned when it looks unlikely.
class FuelScreen : public DialogScreen {
    Q_OBJECT
public:
    // Opens the log of the card at `cardId` (its 1-based position in the vehicle file) over
    // `opener`, which takes the focus back when it closes. A card that cannot be read is told
    // and nothing opens (nullptr).
    static FuelScreen* open(AppContext& ctx, QWidget* opener, qint64 cardId);

    // The fill-ups shown, in travel order.
    const QList<FuelEntry>& entries() const { return m_entries; }

signals:
    // A fill-up was stored (and its cost entry, when asked for).
    void fillUpSaved(const FuelEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FuelScreen(AppContext& ctx, QWidget* opener, qint64 cardId, const TSchedaVeicolo& card);

    bool reload();
    void showDoubt();
    void openCalendar();
    void save();
    void exportSheet();
    // Why the fill-up looks unlikely (its km or consumption against the fill-ups, then its km against
    // the whole odometer history); empty when it does not.
    QString doubtAbout(const FuelEntry& entry) const;
    // The fill-up's km as a reading of the vehicle's odometer history.
    static OdometerReading readingOf(const FuelEntry& entry);
    // The fill-up typed so far; nullopt (and the field to fix in `wrong`) when a field cannot be read.
    std::optional<FuelEntry> typedEntry(QString* problem = nullptr, QWidget** wrong = nullptr) const;
    // Runs one write, asking to try again while another copy writes; tells a failure.
    bool write(const std::function<void()>& step);

    qint64 m_cardId;
    TSchedaVeicolo m_card;
    QList<FuelEntry> m_entries;
    QList<OdometerReading> m_readings;
    FuelTableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    chart::ChartView* m_chart = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_km = nullptr;
    QLineEdit* m_litres = nullptr;
    QLineEdit* m_amount = nullptr;
    QCheckBox* m_full = nullptr;
    QCheckBox* m_costs = nullptr;
    QLabel* m_doubt = nullptr;
    QLabel* m_usual = nullptr;
    QLabel* m_info = nullptr;
    QHash<QWidget*, QWidget*> m_returnNext;
};
