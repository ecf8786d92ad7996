/*
 * Saves a record screen's record, either by appending it or by writing over its shown position,
 * and guards the overwrite with a check against the copy held in `loaded`. When the stored bytes
 * differ from that copy, the user decides whether to overwrite. After every write, `loaded`
 * remembers the new bytes, so the next save compares against them.
 */
#include "ui/loaded_record_update.h"

#include "app/dialogs.h"
#include "records/loaded_record.h"
#include "storage/record_store.h"

namespace {

const QString kChangedElsewhere = QStringLiteral(
    "Un'altra copia del programma ha modificato questa scheda dopo che è stata caricata.\r\n\r\n"
    "Sovrascrivere le modifiche dell'altra copia?");

} // namespace

bool updateLoadedRecord(Dialogs& dialogs, QWidget* screen, RecordStore& store, qint64 position, QByteArrayView record,
                        const LoadedRecord& loaded) {
    // This test is handed to updateIfUnchanged, which uses it to judge the bytes stored at
    // `position`.
    const auto unchanged = [&](QByteArrayView stored) { return loaded.unchangedAt(position, stored); };
    if (store.updateIfUnchanged(position, record, unchanged))
        return true;
    // The lock is not held while the user thinks: other copies go on appending meanwhile.
    if (!dialogs.questionDefaultNo(screen, kChangedElsewhere))
        return false;
    // Yes overwrites whatever is stored now, without checking again.
    store.update(position, record);
    return true;
}

qint64 saveRecordOnScreen(Dialogs& dialogs, QWidget* screen, RecordStore& store, const QString& shownPosition,
                          QByteArrayView record, LoadedRecord& loaded) {
    qint64 position = 0;
    if (shownPosition.isEmpty()) {
        position = store.append(record);
    } else {
        position = shownPosition.toLongLong();
        if (!updateLoadedRecord(dialogs, screen, store, position, record, loaded))
            return 0;
    }
    loaded.remember(position, record);
    return position;
}
