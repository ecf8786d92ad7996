#pragma once

#include <QList>
#include <QString>

#include <memory>

// What a backup of the data folder holds: the vehicle file, every year file, the password
// store, the photos and the attached files. Nothing else of the folder is saved or restored.
namespace backup {

// The archive entry listing what a backup holds (its manifest): a name no file of the data
// folder can have.
inline constexpr const char* kManifestName = "MANIFEST.vestrano";

// The bytes of an entry that do not come from a file of the data folder (a database's records).
// Every failure throws RecordFileError (StorageError with the reason for the user).
class ItemContent {
public:
    virtual ~ItemContent() = default;
    // The entry's length, fixed at the first call.
    virtual qint64 size() = 0;
    // Back to the first byte: the next read() gives the entry from its start.
    virtual void restart() = 0;
    // Exactly `n` further bytes into `into`.
    virtual void read(char* into, qint64 n) = 0;
    // Nothing more is read until the next restart(): what is held in memory may go.
    virtual void release() {}
};

struct Item {
    QString entryName;  // name inside the archive, '/'-separated, relative to the data folder
    QString path;       // the file in the data folder; empty when `content` gives the bytes
    int recordSize = 0; // for record files: they are saved as whole records only
    std::shared_ptr<ItemContent> content = {};
};

// The files of the data folder to save, in archive order. A file that should be saved but is
// not a regular file (a folder in its place) is reported in `problem` and nothing is listed.
QList<Item> itemsIn(const QString& programDir, QString* problem);

// The record size an entry must be a whole multiple of; 0 for an entry that is not a record file.
int recordSizeOf(const QString& entryName);
// Whether an archive entry is one a backup can hold. Restoring only such names keeps every
// file inside the data folder, whatever the archive says.
bool isRestorableName(const QString& entryName);
// "2025.eur" -> "2025"; empty for any other name.
QString yearOf(const QString& entryName);
// Our own temporary files, which a backup never saves.
bool isTemporaryName(const QString& fileName);

QString pathOf(const QString& programDir, const QString& entryName);

} // namespace backup
