#include "storage/pg_schema.h"

#include "storage/pg_connection.h"
#include "storage/record_layouts.h"

#include <QString>

#include <functional>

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

// Every write stamps its rows with its transaction, so that a copy that keeps the records of its
// last scan fetches only the rows its snapshot did not see; a row removed or renumbered (a restore,
// another tool) is counted in kRemovals, and such a copy reads everything again. Triggers, not our
// statements, do both: what other tools write is seen as well.
QByteArray changeTracking(const QByteArray& table) {
    const QByteArray index = table == kCosts ? "registro, cambio" : "cambio";
    const QByteArray key = table == kCosts ? "registro, numero" : "numero";
    return "ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS cambio bigint NOT NULL DEFAULT 0;\n" +
           "CREATE INDEX IF NOT EXISTS " + table + "_cambio ON " + table + " (" + index + ");\n" +
           "DROP TRIGGER IF EXISTS cambio ON " + table + ";\n" + "CREATE TRIGGER cambio BEFORE INSERT OR UPDATE ON " +
           table + " FOR EACH ROW EXECUTE FUNCTION vestrano_cambio();\n" + "DROP TRIGGER IF EXISTS rimozione ON " +
           table + ";\n" + "CREATE TRIGGER rimozione AFTER DELETE OR TRUNCATE OR UPDATE OF " + key + " ON " + table +
           " FOR EACH STATEMENT EXECUTE FUNCTION vestrano_rimozione();\n";
}

QByteArray stepTwo(PgConnection& connection) {
    QByteArray sql = QByteArray("CREATE TABLE IF NOT EXISTS ") + kRemovals +
                     " (tabella text PRIMARY KEY, volte bigint NOT NULL DEFAULT 0);\n"
                     "CREATE OR REPLACE FUNCTION vestrano_cambio() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$BEGIN NEW.cambio := pg_current_xact_id()::text::bigint; RETURN NEW; END$$;\n"
                     "CREATE OR REPLACE FUNCTION vestrano_rimozione() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$BEGIN INSERT INTO " +
                     kRemovals + " VALUES (TG_TABLE_NAME, 1) ON CONFLICT (tabella) DO UPDATE SET volte = " + kRemovals +
                     ".volte + 1; RETURN NULL; END$$;\n";
    const PgResult tables = connection.exec("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND "
                                            "(tablename IN ('veicoli', 'costi') OR tablename LIKE 'file\\_%')");
    for (int i = 0; i < tables.rows(); ++i)
        sql += changeTracking(tables.value(i, 0));
    return sql;
}

// The password store joins the fleet's data, and the whole-file tables are stamped like the record
// tables: a copy tells whether anything at all was saved since a moment (the backup after changes)
// from the rows its snapshot did not see, and costs are searched by stamp across the years.
QByteArray stepThree() {
    QByteArray sql = QByteArray("CREATE TABLE IF NOT EXISTS ") + kWholeFiles +
                     " (nome text PRIMARY KEY, dati bytea NOT NULL, versione bigint NOT NULL DEFAULT 1);\n";
    for (const QByteArray& table : {QByteArray(kPhotos), QByteArray(kDocuments), QByteArray(kWholeFiles)})
        sql += "ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS cambio bigint NOT NULL DEFAULT 0;\n" +
               "CREATE INDEX IF NOT EXISTS " + table + "_cambio ON " + table + " (cambio);\n" +
               "DROP TRIGGER IF EXISTS cambio ON " + table + ";\n" +
               "CREATE TRIGGER cambio BEFORE INSERT OR UPDATE ON " + table +
               " FOR EACH ROW EXECUTE FUNCTION vestrano_cambio();\n" + "DROP TRIGGER IF EXISTS rimozione ON " + table +
               ";\n" + "CREATE TRIGGER rimozione AFTER DELETE OR TRUNCATE OR UPDATE OF nome ON " + table +
               " FOR EACH STATEMENT EXECUTE FUNCTION vestrano_rimozione();\n";
    sql += QByteArray("CREATE INDEX IF NOT EXISTS ") + kCosts + "_cambio_anni ON " + kCosts + " (cambio);\n";
    return sql;
}

// A random value naming this database, so a copy of a scan kept on a workstation is never taken for
// another database's (renewed by a restore).
QByteArray stepFour() {
    return QByteArray("CREATE TABLE IF NOT EXISTS ") + kIdentity + " (id text NOT NULL);\n" + "INSERT INTO " +
           kIdentity + " SELECT gen_random_uuid()::text WHERE NOT EXISTS (SELECT 1 FROM " + kIdentity + ");\n";
}

} // namespace

QByteArray clusterOf(PgConnection& connection) {
    if (connection.exec("SELECT has_function_privilege('pg_control_system()', 'EXECUTE')").value(0, 0) != "t")
        return "-";
    return connection.exec("SELECT system_identifier::text FROM pg_control_system()").value(0, 0);
}

QByteArray identityColumns() {
    return QByteArray("(SELECT min(id) FROM ") + kIdentity +
           "), (SELECT oid FROM pg_database WHERE datname = current_database())::text, "
           "to_regclass($1)::oid::text, pg_relation_filenode(to_regclass($1))::text";
}

QByteArray identityOf(const QByteArray& cluster, const PgResult& result, int first) {
    for (int column = first; column < first + 4; ++column)
        if (result.isNull(0, column))
            return {};
    if (cluster.isEmpty())
        return {};
    return cluster + ' ' + result.value(0, first + 1) + ' ' + result.value(0, first) + ' ' +
           result.value(0, first + 2) + ' ' + result.value(0, first + 3);
}

void renewIdentity(PgConnection& connection) {
    connection.exec(QByteArray("UPDATE ") + kIdentity + " SET id = gen_random_uuid()::text");
}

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

void ensureRecordTable(PgConnection& connection, const QByteArray& table, const RecordLayout& layout) {
    const QList<QByteArray> name = {table};
    if (!connection.exec("SELECT 1 WHERE to_regclass($1) IS NULL", name).rows())
        return;
    PgConnection::Transaction transaction(connection);
    connection.exec(kUpgradeLock);
    if (connection.exec("SELECT 1 WHERE to_regclass($1) IS NULL", name).rows())
        connection.execScript((createRecordTable(table, layout, false) + ";\n" + changeTracking(table)).constData());
    transaction.commit();
}

void upgrade(PgConnection& connection) {
    // Each step takes the database from the version before it to its own.
    using Step = std::function<QByteArray()>;
    const Step steps[] = {stepOne, [&] { return stepTwo(connection); }, stepThree, stepFour};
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
        connection.execScript(steps[current]().constData());
        connection.exec("DELETE FROM versione_schema");
        connection.exec("INSERT INTO versione_schema VALUES ($1)", {QByteArray::number(current + 1)});
        transaction.commit();
    }
}

} // namespace pg_schema
