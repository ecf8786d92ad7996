#pragma once

#include "records/record_layout.h"
#include "storage/storage.h"

#include <QDate>
#include <QHash>
#include <QString>

// Stato_Veicoli.pro: Scheda 10, Targa 12, Stato 10 ("venduto" | "demolito" | "" = back in service),
// Data 10 (dd/MM/yyyy), Nota 250. Last record of a card wins.
struct VehicleState {
    enum class Kind { InService, Sold, Scrapped };
    RecordId cardId = 0;
    QString plate;
    Kind kind = Kind::InService;
    QDate date;
    QString note;
    bool retired() const { return kind != Kind::InService; }
};

// Which cards left the fleet: a sold or scrapped vehicle keeps its card and its history, and is
// only left out of what is due. Nothing is deleted; putting a vehicle back is one more record.
class VehicleLife {
public:
    static constexpr const char* kFileName = "Stato_Veicoli.pro";
    enum Field { Scheda, Targa, Stato, Data, Nota, FieldCount };
    static const RecordLayout& layout();

    static VehicleLife load(Storage& storage); // one scan; a missing file = all in service
    bool isRetired(RecordId cardId) const;
    VehicleState stateOf(RecordId cardId) const;                     // InService when nothing recorded
    static void record(Storage& storage, const VehicleState& state); // appends one record

    // For people: "In servizio", "Venduto", "Demolito".
    static QString kindName(VehicleState::Kind kind);
    // "Venduto il 03/05/2026", "Demolito", "In servizio".
    static QString describe(const VehicleState& state);

private:
    QHash<RecordId, VehicleState> m_retired; // only cards whose last record retires them
};
