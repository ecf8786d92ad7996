#pragma once

#include "records/record_layout.h"
#include "storage/data_files.h"
#include "storage/record_store.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class Storage;

// Costi_Annullati.pro: Anno 4, Numero 10 (the entry's record id in its year), Targa 30,
// Annullata 2 ("Sì" = voided, blank = restored), Motivo 250, Data 10. Last record per (Anno, Numero) wins.
struct CostVoid {
    int year = 0;
    RecordId entryId = 0;
    QString plate;
    bool voided = true;
    QString reason;
    QDate date;
};

// A wrong cost entry is voided, never changed or deleted: the year file keeps its bytes and every
// sum leaves the entry out while its last record here says so.
class VoidedCosts {
public:
    static constexpr const char* kFileName = data_files::kVoidedCostsFileName;
    enum Field { Anno, Numero, Targa, Annullata, Motivo, Data, FieldCount };
    static const RecordLayout& layout();

    static VoidedCosts load(Storage& storage); // one scan; missing file = nothing voided
    bool isVoided(int year, RecordId entryId) const;
    std::optional<CostVoid> voidOf(int year, RecordId entryId) const; // only while voided
    static void record(Storage& storage, const CostVoid& change);     // appends one record

    // The voided entries of one year, for scans that test every entry of a year.
    QSet<RecordId> voidedIn(int year) const;
    bool empty() const { return m_voided.isEmpty(); }

    static QByteArray encode(const CostVoid& change);
    // Nothing when the record names no year or entry (a damaged record is passed over).
    static std::optional<CostVoid> decode(QByteArrayView record);

private:
    QHash<std::pair<int, RecordId>, CostVoid> m_voided; // only the entries whose last record voids them
};
