#pragma once

#include "maintenance/maintenance_file.h"
#include "records/record_layout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>

// What was done on a plan item: a record of Interventi.pro.
struct ServiceRecord {
    qint64 id = 0;     // the record's position once stored; 0 before
    qint64 itemId = 0; // the plan item's id
    qint64 cardId = 0;
    QString plate;
    QString itemName; // at the time
    QDate date;
    qint64 km = -1; // -1 unknown
    QString amount; // as the cost register keeps it ("120,00"); empty: no cost given
    QString note;
    int costYear = 0;        // the cost entry made for it: its year file ...
    qint64 costPosition = 0; // ... and position; 0 when none was made
    bool removed = false;

    static constexpr const char* kFileName = "Interventi.pro";
    enum Field {
        Voce,
        Scheda,
        Targa,
        NomeVoce,
        Data,
        Km,
        Importo,
        Note,
        CostoAnno,
        CostoPosizione,
        Annullato,
        FieldCount
    };
    static const RecordLayout& layout();

    QByteArray encode() const;
    static ServiceRecord decode(QByteArrayView record, qint64 id = 0);
};

// The services of the whole fleet, appended under the file's lock. Throws RecordFileError.
class ServiceLog {
public:
    explicit ServiceLog(Storage& storage) : m_stores(storage) {}
    explicit ServiceLog(const QString& programDir) : m_stores(programDir) {}

    QString path() const { return m_stores.where(ServiceRecord::kFileName); }

    // One card's services, newest first (by date, then by when they were written).
    QList<ServiceRecord> servicesOf(qint64 cardId) const;
    qint64 add(const ServiceRecord& record);

private:
    maintenance_file::Stores m_stores;
};
