#include "import/import_writer.h"

#include "records/record_file.h"

namespace import_writer {

void append(const QString& recordFile, int recordSize, const QList<QByteArray>& records) {
    RecordFile file(recordFile, recordSize);
    file.appendAll(static_cast<int>(records.size()), [&](int i) { return records[i]; });
    file.close();
}

QString busyReason() {
    return QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio: riprovare tra qualche istante.");
}

QString failureReason() {
    return QStringLiteral("L'archivio non si può scrivere.");
}

} // namespace import_writer
