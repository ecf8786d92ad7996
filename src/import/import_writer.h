#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class RecordStore;
class Storage;

// Writing the records a check of the file built, as they are: all of them or none, even when the
// program is killed on the way (the record file's journal cuts a cut-short import back).
namespace import_writer {

// Returns the first new record's id. Throws RecordFileError; FileBusyError when another copy holds
// the file longer than a writer waits.
qint64 append(RecordStore& store, const QList<QByteArray>& records);
// After the cards from `first` on were appended: the whole chassis numbers their field keeps only
// the start of (one per card, empty for none). Throws RecordFileError.
void keepFullChassis(Storage& storage, qint64 first, const QList<QByteArray>& cards, const QStringList& fullChassis);

// Why nothing was imported, in Italian: another copy was writing, or the file could not be written.
QString busyReason();
QString failureReason();
// The cards are in; only the whole chassis numbers could not be kept.
QString chassisNotKept();

} // namespace import_writer
