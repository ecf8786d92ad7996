#pragma once

#include <QString>

#include <optional>
#include <vector>

// The files a data folder keeps, each kind once: what a backup carries and a restore puts back,
// what no export may write over. A feature that adds a file to the data folder adds its kind here.
namespace data_files {

inline constexpr const char* kVehicleFileName = "Parco_Automezzi.pro";
inline constexpr const char* kPasswordStoreName = "unins000.dll";
// A password store holds a few dozen bytes; anything far larger is not one.
inline constexpr qint64 kPasswordStoreMaxSize = 64 * 1024;
inline constexpr const char* kPhotoFolder = "Autoparco";
inline constexpr const char* kAttachmentFolder = "Documenti_Allegati";
inline constexpr const char* kBackupFolder = "Backup";
inline constexpr int kVehicleRecordSize = 3370;
inline constexpr int kCostRecordSize = 1627;
inline constexpr const char* kOdometerFileName = "Letture_Km.pro";
inline constexpr const char* kMaintenancePlanFileName = "Piano_Manutenzione.pro";
inline constexpr const char* kServiceFileName = "Interventi.pro";
inline constexpr int kOdometerRecordSize = 61;
inline constexpr int kMaintenancePlanRecordSize = 152;
inline constexpr int kServiceRecordSize = 393;
inline constexpr const char* kFuelFileName = "Rifornimenti.pro";
inline constexpr int kFuelRecordSize = 97;
inline constexpr const char* kVehicleStateFileName = "Stato_Veicoli.pro";
inline constexpr int kVehicleStateRecordSize = 297;
inline constexpr const char* kFullVinFileName = "Telai_Completi.pro";
inline constexpr int kFullVinRecordSize = 65;
inline constexpr const char* kVoidedCostsFileName = "Costi_Annullati.pro";
inline constexpr int kVoidedCostRecordSize = 312;
// What can fall due in the next days, kept beside the records it is built from; built again
// whenever they change, so never backed up.
inline constexpr const char* kDueSummaryFileName = "Riepilogo_Scadenze.dat";

// ImportJournal: present only while an import writes a record file, or after one was cut short
// until the next start or writer cuts the record file back (records/append_journal.h).
enum class Kind {
    Vehicles,
    CostYear,
    PasswordStore,
    Photo,
    Attachment,
    Backup,
    ImportJournal,
    OdometerReadings,
    MaintenancePlan,
    Services,
    FuelLog,
    VehicleStates,
    FullVins,
    VoidedCosts,
    DueSummary,
};

struct FileKind {
    Kind kind;
    QString folder;  // empty for a file at the top of the data folder
    QString pattern; // regular expression for the bare file name, anchored
    int recordSize;  // 0 for a whole file
    bool backedUp;   // carried by a backup and put back by a restore
};

const std::vector<FileKind>& all();

// The kind of `relativePath` ('/'-separated, relative to the data folder), if the folder keeps it.
// Only bare names inside the kind's own folder match: nothing with ".." or further folders.
std::optional<FileKind> kindOf(const QString& relativePath, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether `target` (any path) is, or resolves through links to, a file the data folder `dataDir`
// keeps, existing or not, in any spelling of its case (a shared folder may ignore case): an
// export must never write there.
bool isKeptFile(const QString& dataDir, const QString& target);

} // namespace data_files
