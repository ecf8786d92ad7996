#include "import/import_writer.h"

#include "storage/record_store.h"

namespace import_writer {

void append(RecordStore& store, const QList<QByteArray>& records) {
    store.appendAll(static_cast<int>(records.size()), [&](int i) { return records[i]; });
    store.close();
}

QString busyReason() {
    return QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio: riprovare tra qualche istante.");
}

QString failureReason() {
    return QStringLiteral("L'archivio non si può scrivere.");
}

} // namespace import_writer
