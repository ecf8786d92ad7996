#pragma once

#include "storage/record_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

// A failure of the database backend, with the reason in Italian for the user; caught wherever a
// record file's failure is.
class PgError : public StorageError {
public:
    enum class Kind { Unreachable, Lost, Refused };
    PgError(Kind kind, const QString& reason) : StorageError(reason), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class PgResult {
public:
    explicit PgResult(pg_result* result);
    int rows() const;
    bool isNull(int row, int column) const;
    QByteArray value(int row, int column) const;
    qint64 number(int row, int column) const;

private:
    std::shared_ptr<pg_result> m_result;
};

// One connection to a PostgreSQL server. Credentials, TLS and services are libpq's own: the
// URL or key=value string, ~/.pgpass, PGPASSWORD, pg_service.conf, sslmode. A connection the
// server dropped is made again at the next action, so a copy carries on once the server is back.
class PgConnection {
public:
    explicit PgConnection(const QString& url);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // The database as the user may see it in a message: no password.
    const QString& describe() const { return m_described; }
    static QString describe(const QString& url);

    // Text parameters; a null QByteArray is SQL NULL.
    PgResult exec(const char* sql, const QList<QByteArray>& params = {});
    PgResult exec(const QByteArray& sql, const QList<QByteArray>& params = {}) { return exec(sql.constData(), params); }
    // Several statements without parameters (the schema's steps).
    void execScript(const char* sql);
    // COPY ... FROM STDIN with the whole binary stream in `data`.
    void copyIn(const char* sql, const QByteArray& data);
    // COPY ... TO STDOUT: each row's bytes as the server sends them.
    void copyOut(const char* sql, const std::function<void(const char* row, int size)>& row);

    // One transaction; rolled back unless commit() is reached. Inside another, a savepoint: a
    // move of a whole fleet holds one transaction around every store's own.
    class Transaction {
    public:
        enum class Kind {
            Write,
            Snapshot, // read only, every statement seeing the database as the first one did
        };
        explicit Transaction(PgConnection& connection, Kind kind = Kind::Write);
        ~Transaction();
        void commit();

    private:
        PgConnection& m_connection;
        int m_level;
        bool m_open = true;
    };

    bool inTransaction() const { return m_depth > 0; }

private:
    void connect();
    void ensureConnected();
    [[noreturn]] void fail(pg_result* result);

    QString m_url;
    QString m_described;
    pg_conn* m_conn = nullptr;
    int m_depth = 0; // transactions open
};
