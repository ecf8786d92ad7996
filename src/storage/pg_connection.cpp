/*
 * Wraps one libpq connection. Every statement goes through exec, execScript, copyIn or copyOut.
 * Each reconnects first only when no transaction is open, and hands any failure to fail, which
 * throws PgError or FileBusyError. m_depth counts open Transactions. The outermost sends BEGIN and
 * then COMMIT or ROLLBACK, while inner ones use savepoints named by their level. Each Transaction
 * puts m_depth back to the level it found when it ends.
 */
#include "storage/pg_connection.h"

#include "records/file_lock.h"

#include <libpq-fe.h>

namespace {

// Lock waits are bounded like the folder's: past them the user is told another copy is writing.
constexpr const char* kLockTimeout = "SET lock_timeout = '5s'";

// Server messages end in a newline and may span lines; they are joined into one line for the
// user's message.
QString serverReason(const char* text) {
    return QString::fromUtf8(text).trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

// PQclear is the deleter, so copies of a PgResult share one result and the last copy frees it.
PgResult::PgResult(pg_result* result) : m_result(result, PQclear) {}
int PgResult::rows() const {
    return PQntuples(m_result.get());
}
bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(m_result.get(), row, column) != 0;
}
QByteArray PgResult::value(int row, int column) const {
    return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}
qint64 PgResult::number(int row, int column) const {
    // SQL NULL reads as 0, and so does text toLongLong cannot parse.
    return isNull(row, column) ? 0 : value(row, column).toLongLong();
}

PgConnection::PgConnection(const QString& url) : m_url(url), m_described(describe(url)) {
    connect();
}

PgConnection::~PgConnection() {
    if (m_conn)
        PQfinish(m_conn);
}

QString PgConnection::describe(const QString& url) {
    const QByteArray utf8 = url.toUtf8();
    char* error = nullptr;
    // libpq parses the string by its own rules. Only host, port, user, dbname and service are kept
    // below, so a password never reaches the description.
    PQconninfoOption* options = PQconninfoParse(utf8.constData(), &error);
    if (!options) {
        PQfreemem(error);
        return QStringLiteral("(indirizzo non valido)");
    }
    QString host, port, user, dbname, service;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString value = QString::fromUtf8(o->val);
        const QByteArray key = o->keyword;
        // Of host and hostaddr, whichever comes first in libpq's option list is kept.
        if (key == "host" || key == "hostaddr")
            host = host.isEmpty() ? value : host;
        else if (key == "port")
            port = value;
        else if (key == "user")
            user = value;
        else if (key == "dbname")
            dbname = value;
        else if (key == "service")
            service = value;
    }
    PQconninfoFree(options);
    // A string naming only a service is shown by that name.
    if (!service.isEmpty() && host.isEmpty() && dbname.isEmpty())
        return QStringLiteral("servizio %1").arg(service);
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host.startsWith(QLatin1Char('/')) ? QString() : host;
    if (!port.isEmpty())
        text += QLatin1Char(':') + port;
    text += QLatin1Char('/') + dbname;
    if (host.startsWith(QLatin1Char('/')))
        text += QStringLiteral("?host=") + host;
    return text;
}

void PgConnection::connect() {
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    const QByteArray utf8 = m_url.toUtf8();
    // The URL comes after our defaults so that what the user wrote wins; the encoding comes last
    // because the conversions below rely on it.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "vestrano", utf8.constData(), "UTF8", nullptr};
    // With expand_dbname set to 1, libpq reads the dbname value as a full connection string or
    // URL.
    m_conn = PQconnectdbParams(keys, values, 1);
    // A failed attempt still returns a connection object. It is freed and m_conn nulled before
    // throwing, so the next action tries afresh.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = serverReason(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
        throw PgError(PgError::Kind::Unreachable,
                      QStringLiteral("Impossibile collegarsi al database %1. Controllare che il server sia acceso e "
                                     "raggiungibile e che utente e password siano giusti.\n(%2)")
                          .arg(m_described, reason));
    }
    // The server's notices ("already exists, skipping") are for people at a console.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    // lock_timeout is a session setting, so connect() sends it again after every reconnect.
    PQclear(PQexec(m_conn, kLockTimeout));
}

void PgConnection::ensureConnected() {
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return;
    connect();
}

void PgConnection::fail(pg_result* result) {
    const QString reason = serverReason(PQerrorMessage(m_conn));
    // The SQLSTATE is copied before PQclear frees the result it points into.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray sqlState = state ? QByteArray(state) : QByteArray();
    PQclear(result);
    // A dropped connection is checked first, so losing the server is not reported as a refusal.
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw PgError(PgError::Kind::Lost,
                      QStringLiteral("Il collegamento con il database %1 si è interrotto: l'ultima operazione non è "
                                     "stata eseguita. Quanto scritto sullo schermo è rimasto; riprovare quando il "
                                     "server sarà di nuovo raggiungibile.")
                          .arg(m_described));
    // PostgreSQL's codes for lock_not_available, deadlock_detected and serialization_failure.
    if (sqlState == "55P03" || sqlState == "40P01" || sqlState == "40001")
        throw FileBusyError(); // the screens' own "another copy is writing" message
    throw PgError(PgError::Kind::Refused,
                  QStringLiteral("Il database %1 ha rifiutato l'operazione.\n(%2)").arg(m_described, reason));
}

PgResult PgConnection::exec(const char* sql, const QList<QByteArray>& params) {
    // Reconnecting inside a transaction would run the rest of its statements outside it, so this
    // happens only at depth 0.
    if (m_depth == 0)
        ensureConnected();
    std::vector<const char*> values;
    values.reserve(static_cast<std::size_t>(params.size()));
    for (const QByteArray& p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    pg_result* result = PQexecParams(m_conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                     nullptr, 0);
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result);
    // On success PgResult owns the result. On failure, fail has already freed it and thrown.
    return PgResult(result);
}

void PgConnection::execScript(const char* sql) {
    if (m_depth == 0)
        ensureConnected();
    // PQexec may run several statements but returns only the last one's result, so only that
    // status is checked.
    pg_result* result = PQexec(m_conn, sql);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        fail(result);
    PQclear(result);
}

void PgConnection::copyIn(const char* sql, const QByteArray& data) {
    if (m_depth == 0)
        ensureConnected();
    pg_result* start = PQexec(m_conn, sql);
    if (PQresultStatus(start) != PGRES_COPY_IN)
        fail(start);
    PQclear(start);
    // In pieces: one call per hundred megabytes would hold the whole stream twice.
    constexpr qsizetype kPiece = 1 << 20;
    // 2.5 MiB of data goes out as pieces of 1 MiB, 1 MiB and 0.5 MiB.
    for (qsizetype at = 0; at < data.size(); at += kPiece) {
        const int size = static_cast<int>(std::min(kPiece, data.size() - at));
        if (PQputCopyData(m_conn, data.constData() + at, size) != 1)
            fail(nullptr);
    }
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        fail(nullptr);
    // The server reports the COPY's outcome only after the end is sent. Results still queued are
    // drained after it, so the next command can be sent.
    pg_result* end = PQgetResult(m_conn);
    if (PQresultStatus(end) != PGRES_COMMAND_OK)
        fail(end);
    PQclear(end);
    while (pg_result* more = PQgetResult(m_conn))
        PQclear(more);
}

void PgConnection::copyOut(const char* sql, const std::function<void(const char*, int)>& row) {
    if (m_depth == 0)
        ensureConnected();
    pg_result* start = PQexec(m_conn, sql);
    if (PQresultStatus(start) != PGRES_COPY_OUT)
        fail(start);
    PQclear(start);
    char* buffer = nullptr;
    int size = 0;
    // With async 0 this waits for each row. It returns -1 at the normal end and -2 on an error,
    // which is checked after the loop.
    while ((size = PQgetCopyData(m_conn, &buffer, 0)) > 0) {
        // The visitor may throw: the rest of the stream is drained so the connection stays usable.
        try {
            row(buffer, size);
        } catch (...) {
            PQfreemem(buffer);
            while ((size = PQgetCopyData(m_conn, &buffer, 0)) > 0)
                PQfreemem(buffer);
            while (pg_result* more = PQgetResult(m_conn))
                PQclear(more);
            throw;
        }
        PQfreemem(buffer);
    }
    pg_result* end = PQgetResult(m_conn);
    if (size == -2 || PQresultStatus(end) != PGRES_COMMAND_OK)
        fail(end);
    PQclear(end);
    while (pg_result* more = PQgetResult(m_conn))
        PQclear(more);
}

// m_level is the depth found. At 0 a transaction begins; at 1 the statement is "SAVEPOINT s1", and
// so on.
PgConnection::Transaction::Transaction(PgConnection& connection, Kind kind)
    : m_connection(connection), m_level(connection.m_depth) {
    const QByteArray begin = kind == Kind::Snapshot ? QByteArray("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                                    : QByteArray("BEGIN");
    // Sent before m_depth rises, so an outermost transaction may still reconnect before its BEGIN.
    m_connection.exec(m_level == 0 ? begin : "SAVEPOINT s" + QByteArray::number(m_level));
    ++m_connection.m_depth;
}

PgConnection::Transaction::~Transaction() {
    if (!m_open)
        return;
    // The depth is restored even when no rollback can be sent.
    m_connection.m_depth = m_level;
    // A connection the server dropped has lost the transaction with it.
    if (m_connection.m_conn && PQstatus(m_connection.m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_connection.m_conn,
                       (m_level == 0 ? QByteArray("ROLLBACK") : "ROLLBACK TO SAVEPOINT s" + QByteArray::number(m_level))
                           .constData()));
}

void PgConnection::Transaction::commit() {
    // If this throws, m_open stays true and the destructor rolls back.
    m_connection.exec(m_level == 0 ? QByteArray("COMMIT") : "RELEASE SAVEPOINT s" + QByteArray::number(m_level));
    m_open = false;
    m_connection.m_depth = m_level;
}
