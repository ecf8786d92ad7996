#pragma once

#include "records/record_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

// One odometer reading of a vehicle: a record of Letture_Km.pro.
struct OdometerReading {
    enum class Source { Card, Fuel, Service, Import, Manual };

    qint64 cardId = 0; // the card's position in the vehicle file
    QString plate;     // at the time of the reading
    QDate date;
    qint64 km = 0;
    Source source = Source::Manual;
    qint64 id = 0;        // the record's position once stored; 0 before
    bool removed = false; // a wrong reading is flagged, never deleted

    static constexpr const char* kFileName = "Letture_Km.pro";
    enum Field { Scheda, Targa, Data, Km, Origine, Annullata, FieldCount };
    static const RecordLayout& layout();

    // "Scheda", "Rifornimento", "Intervento", "Importazione", "Manuale".
    static QString sourceText(Source source);
    static Source sourceOf(const QString& text);

    QByteArray encode() const;
    static OdometerReading decode(QByteArrayView record, qint64 id = 0);
};
