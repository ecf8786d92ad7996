#include "storage/pg_schema.h"

#include "storage/pg_connection.h"
#include "storage/record_layouts.h"

#include <QString>

namespace pg_schema {

namespace {

// Any value; only copies of this program take it.
constexpr const char* kUpgradeLock = "SELECT pg_advisory_xact_lock(7412, 1)";

QByteArray stepOne() {
    QByteArray sql = createRecordTable(kVehicles, record_layouts::vehicle(), false) + ";\n" +
                     createRecordTable(kCosts, record_layouts::cost(), true) + ";\n";
    sql += QByteArray("CREATE TABLE IF NOT EXISTS ") + kPhotos +
           " (nome text PRIMARY KEY, dati bytea NOT NULL, versione bigint NOT NULL DEFAULT 1);\n";
    sql += QByteArray("CREATE TABLE IF NOT EXISTS ") + kDocuments +
           " (nome text PRIMARY KEY, dati bytea NOT NULL, versione bigint NOT NULL DEFAULT 1);\n";
    sql += QByteArray("CREATE TABLE IF NOT EXISTS ") + kStores +
           " (nome text NOT NULL, anno integer NOT NULL DEFAULT 0, PRIMARY KEY (nome, anno));\n";
    return sql;
}

} // namespace

QByteArray columnName(const char* field) {
    const QByteArray name = QByteArray(field).toLower();
    // A record field may bear the name of a column every table has already (a file that keeps
    // other records' numbers calls its field "Numero"): it takes a prefix.
    if (name == "numero" || name == "versione" || name == "registro")
        return "campo_" + name;
    return name;
}

QByteArray tableForFile(const QString& fileName) {
    QByteArray table = fileName.toLower().toLatin1();
    for (char& c : table)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            c = '_';
    return "file_" + table;
}

QByteArray createRecordTable(const QByteArray& table, const RecordLayout& layout, bool perYear) {
    QByteArray sql = "CREATE TABLE IF NOT EXISTS " + table + " (";
    if (perYear)
        sql += "registro integer NOT NULL, ";
    sql += "numero bigint NOT NULL CHECK (numero > 0), versione bigint NOT NULL DEFAULT 1";
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const RecordLayout::Field& f = layout.field(i);
        sql += ", " + columnName(f.name) + " varchar(" + QByteArray::number(f.capacity) + ") NOT NULL DEFAULT ''";
    }
    sql += perYear ? ", PRIMARY KEY (registro, numero))" : ", PRIMARY KEY (numero))";
    return sql;
}

void upgrade(PgConnection& connection) {
    // Each step takes the database from the version before it to its own.
    const QByteArray steps[] = {stepOne()};
    static_assert(std::size(steps) == kVersion);
    for (;;) {
        PgConnection::Transaction transaction(connection);
        connection.exec(kUpgradeLock);
        connection.exec("CREATE TABLE IF NOT EXISTS versione_schema (versione integer NOT NULL)");
        const PgResult result = connection.exec("SELECT max(versione) FROM versione_schema");
        const int current = static_cast<int>(result.number(0, 0));
        if (current > kVersion)
            throw PgError(PgError::Kind::Refused,
                          QStringLiteral("Il database %1 è stato preparato da una versione più recente del programma: "
                                         "aggiornare il programma prima di usarlo.")
                              .arg(connection.describe()));
        if (current == kVersion) {
            transaction.commit();
            return;
        }
        connection.execScript(steps[current].constData());
        connection.exec("DELETE FROM versione_schema");
        connection.exec("INSERT INTO versione_schema VALUES ($1)", {QByteArray::number(current + 1)});
        transaction.commit();
    }
}

} // namespace pg_schema
