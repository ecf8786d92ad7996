#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class RecordStore;

// Writing the records a check of the file built, as they are: all of them or none, even when the
// program is killed on the way (the record file's journal cuts a cut-short import back).
namespace import_writer {

// Throws RecordFileError; FileBusyError when another copy holds the file longer than a writer waits.
void append(RecordStore& store, const QList<QByteArray>& records);

// Why nothing was imported, in Italian: another copy was writing, or the file could not be written.
QString busyReason();
QString failureReason();

} // namespace import_writer
