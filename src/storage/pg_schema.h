#pragma once

#include "records/record_layout.h"

#include <QByteArray>

class PgConnection;
class PgResult;

// The tables a fleet's database holds, readable with any SQL tool: one table per kind of
// record, a column per field named after it, the record's number as in the files ("numero",
// dense from 1), a version per row that every write raises, the transaction that last wrote a
// row ("cambio"), photos and documents as bytea.
namespace pg_schema {

inline constexpr int kVersion = 4;
inline constexpr const char* kVehicles = "veicoli";
inline constexpr const char* kCosts = "costi"; // all years, told apart by "registro"
inline constexpr const char* kPhotos = "foto";
inline constexpr const char* kDocuments = "documenti";
// Which stores exist (a cost year may exist and be empty, as its file may).
inline constexpr const char* kStores = "archivi";
// The password store, as the bytes of the data folder's file, by that file's name.
inline constexpr const char* kWholeFiles = "accesso";
// How many statements removed or renumbered rows of each record table.
inline constexpr const char* kRemovals = "rimozioni";
// A random value of this database, made anew when its records are replaced wholesale.
inline constexpr const char* kIdentity = "identita";

// The column of a record field: its name in lower case, prefixed when a table already has it.
QByteArray columnName(const char* field);
// The table a later record file is kept in: its name, lower case, other characters as '_'.
QByteArray tableForFile(const QString& fileName);
// "CREATE TABLE IF NOT EXISTS ..." for records of `layout`; `perYear` adds the "registro" key.
QByteArray createRecordTable(const QByteArray& table, const RecordLayout& layout, bool perYear);

// Creates the table of a later record file when it is missing, with what every record table has.
void ensureRecordTable(PgConnection& connection, const QByteArray& table, const RecordLayout& layout);

// What tells `table` of this database apart from the same table anywhere else, and from itself
// before a restore or a rewrite: the cluster (when the user may read its identifier), the
// database, our random value, the table and its storage. The cluster is asked on its own, once
// per connection; the rest comes with another query, as its columns `identityColumns()` (the
// table named by $1).
QByteArray clusterOf(PgConnection& connection);
QByteArray identityColumns();
// From those columns of `result`, from `first` on; empty when the identity cannot be told.
QByteArray identityOf(const QByteArray& cluster, const PgResult& result, int first);
// For a restore or any other replacement of every record: what was kept of the old ones elsewhere
// is not used again.
void renewIdentity(PgConnection& connection);

// Brings the database to kVersion, one step at a time, each in its own transaction under a lock
// so that two copies starting at once do not both upgrade. A database newer than this program
// is refused.
void upgrade(PgConnection& connection);

} // namespace pg_schema
