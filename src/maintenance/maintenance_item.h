#pragma once

#include "records/record_layout.h"
#include "vehicles/vehicle_record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <optional>

// The four deadline dates a vehicle card keeps; a plan item may stand for one of them.
enum class CardDeadline { None, Revisione, Tagliando, Assicurazione, Bollo };

namespace card_deadline {
// "Revisione", "Tagliando", "Assicurazione", "Bollo"; empty for None.
QString name(CardDeadline deadline);
CardDeadline fromName(const QString& name); // None for anything else
// The card field holding the date (ScadRevisione ...); nullopt for None.
std::optional<TSchedaVeicolo::Field> field(CardDeadline deadline);
} // namespace card_deadline

// One item of a vehicle's maintenance plan: a record of Piano_Manutenzione.pro. It falls due
// every `everyKm` kilometres or every `everyMonths` months from the last time it was done,
// whichever comes first (0: no such interval).
struct MaintenanceItem {
    qint64 id = 0;     // the record's position once stored; 0 before
    qint64 cardId = 0; // the card's position in the vehicle file
    QString plate;     // at the time the item was written
    QString name;
    int everyKm = 0;
    int everyMonths = 0;
    // The first interval, from the vehicle's registration, when it differs (48 months to the
    // first revisione); used while `sinceStart` holds.
    int firstMonths = 0;
    int leadKm = 0;                                 // warn this many km before
    int leadDays = 0;                               // warn this many days before
    QDate lastDate;                                 // last done; the registration day while sinceStart
    qint64 lastKm = -1;                             // odometer when last done; -1 unknown
    bool sinceStart = false;                        // never done yet: lastDate/lastKm are the vehicle's start
    CardDeadline cardDeadline = CardDeadline::None; // the card's date is the item's due date
    bool removed = false;

    static constexpr const char* kFileName = "Piano_Manutenzione.pro";
    enum Field {
        Scheda,
        Targa,
        Voce,
        OgniKm,
        OgniMesi,
        PrimaMesi,
        AnticipoKm,
        AnticipoGiorni,
        UltimaData,
        UltimiKm,
        DaInizio,
        Scadenza,
        Rimossa,
        FieldCount
    };
    static const RecordLayout& layout();

    // The interval in months that applies now.
    int monthsNow() const { return sinceStart && firstMonths > 0 ? firstMonths : everyMonths; }

    QByteArray encode() const;
    static MaintenanceItem decode(QByteArrayView record, qint64 id = 0);
};
