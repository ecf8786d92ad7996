#include "maintenance/maintenance_file.h"

#include <QFileInfo>

namespace maintenance_file {

QString withSeparator(const QString& programDir) {
    return programDir.isEmpty() || programDir.endsWith(u'/') ? programDir : programDir + u'/';
}

QString pathIn(const QString& programDir, const char* fileName) {
    return withSeparator(programDir) + QLatin1String(fileName);
}

void scan(const QString& path, int recordSize,
          const std::function<void(qint64 position, QByteArrayView record)>& visit) {
    if (!QFileInfo::exists(path))
        return;
    RecordFile file(path, recordSize);
    file.scan([&](qint64 position, QByteArrayView record) {
        visit(position, record);
        return true;
    });
}

QByteArray readAt(const QString& path, int recordSize, qint64 position) {
    if (!QFileInfo::exists(path))
        return {};
    RecordFile file(path, recordSize);
    if (position < 1 || position > file.count())
        return {};
    return file.readAt(position);
}

} // namespace maintenance_file
