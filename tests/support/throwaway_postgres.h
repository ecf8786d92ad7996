#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A PostgreSQL server for the tests: the one VESTRANO_TEST_DATABASE names (a URL of a database
// on a server where the tests may create databases), or one of our own started in a temporary
// folder on a unix socket there, once per test program, and stopped when the program ends.
class ThrowAwayPostgres {
public:
    static ThrowAwayPostgres& instance();
    ~ThrowAwayPostgres();

    bool available() const { return !m_adminUrl.isEmpty(); }
    // Why there is none, for the skip or failure message.
    const QString& problem() const { return m_problem; }
    // The URL of a new, empty database.
    QString freshDatabase();
    // Ends every other session on the database `url` names, as a server restart would.
    void dropConnections(const QString& url);

private:
    ThrowAwayPostgres();
    bool start();
    bool run(const QString& program, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bin;
    QString m_adminUrl;
    QString m_problem;
    int m_databases = 0;
};

// Fails under CI (skips elsewhere) when no server can be had.
#define VESTRANO_REQUIRE_POSTGRES()                                                                                    \
    VESTRANO_REQUIRE_TOOL(ThrowAwayPostgres::instance().available(), "a PostgreSQL server (initdb, pg_ctl)")
