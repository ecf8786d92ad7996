#pragma once

#include "records/record_file.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Reading and writing one of the maintenance record files of the data folder. Reading a file
// that is not there yet finds nothing and creates nothing: a folder without maintenance data
// stays as it was until something is written.
namespace maintenance_file {

// The data folder with its trailing separator, as the record files' paths are made.
QString withSeparator(const QString& programDir);
QString pathIn(const QString& programDir, const char* fileName);

// Every record in file order, read in large blocks. Throws RecordFileError.
void scan(const QString& path, int recordSize,
          const std::function<void(qint64 position, QByteArrayView record)>& visit);
// The record at `position`; empty when the file has no such record. Throws RecordFileError.
QByteArray readAt(const QString& path, int recordSize, qint64 position);

} // namespace maintenance_file
