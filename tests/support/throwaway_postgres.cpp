/*
 * Gives the tests one PostgreSQL server for the whole process: the one named by
 * VESTRANO_TEST_DATABASE, or a private one built with initdb in a temporary folder and reached
 * only through a Unix socket there. freshDatabase creates a new, empty database on it per call,
 * and dropConnections ends other sessions on one. An empty admin URL means no server is available,
 * with m_problem saying why.
 */
#include "support/throwaway_postgres.h"

#include "storage/pg_connection.h"

#include <libpq-fe.h>

#include <QDir>
#include <QProcess>

#include <unistd.h>

ThrowAwayPostgres& ThrowAwayPostgres::instance() {
    // A function-local static: the server starts on first use and is stopped when the process
    // exits normally.
    static ThrowAwayPostgres server;
    return server;
}

ThrowAwayPostgres::ThrowAwayPostgres() {
    const QString given = qEnvironmentVariable("VESTRANO_TEST_DATABASE");
    // A given server is used as is; nothing is started, and the destructor stops nothing because
    // m_dir stays unset.
    if (!given.isEmpty()) {
        m_adminUrl = given;
        return;
    }
    if (!start())
        m_adminUrl.clear();
}

ThrowAwayPostgres::~ThrowAwayPostgres() {
    // Immediate mode stops without waiting for clients, and -w returns only once the server is
    // down, before the temporary folder is deleted with the members.
    if (m_dir && !m_bin.isEmpty())
        run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

// The server refuses to run as root (CI's user): there it runs as the postgres account.
bool ThrowAwayPostgres::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The suite may run under a moved clock or a sanitizer's preload; the server needs neither.
    for (const QString& name : env.keys())
        if (name == QLatin1String("LD_PRELOAD") || name.startsWith(QLatin1String("FAKETIME")))
            env.remove(name);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // As root, the program runs under runuser as the postgres account, its own arguments following
    // the --.
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    // On failure the merged output, led by the program's path, is kept in m_problem for the test
    // to report.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_problem = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

bool ThrowAwayPostgres::start() {
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Each version folder is checked in turn, and the last one listed that has initdb wins.
    for (const QString& v : versions)
        if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v)))
            m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("initdb not found");
        return false;
    }
    // Short: the socket's path must fit in 107 bytes.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vpg.XXXXXX"));
    if (!m_dir->isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    // As root the folder is handed to postgres, so the server running as that account can make its
    // data folder, log and socket there.
    if (geteuid() == 0 &&
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir->path()}) != 0) {
        m_problem = QStringLiteral("cannot hand the folder to the postgres account");
        return false;
    }
    const QString data = m_dir->filePath(QStringLiteral("data"));
    // Trust authentication means the admin URL needs no password; --no-sync skips flushing the new
    // cluster to disk.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("vestrano"), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")}))
        return false;
    // No TCP port (nothing to collide with), no fsync (a test server), the socket in our folder.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -F").arg(m_dir->path());
    // -w makes pg_ctl return only once the server takes connections, so the URL set next works at
    // once.
    if (!run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              m_dir->filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    // A host given as a folder path makes libpq connect through the socket in that folder.
    m_adminUrl = QStringLiteral("postgresql:///postgres?host=%1&user=vestrano").arg(m_dir->path());
    // A test program that crashes runs no destructor: a watcher stops the server once it is gone.
    const QString stop = (geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString()) +
                         QStringLiteral("'%1/pg_ctl' -D '%2' -m immediate stop").arg(m_bin, data);
    QProcess watcher;
    watcher.setProgram(QStringLiteral("sh"));
    // The watcher checks every two seconds whether this process still exists, then stops the
    // server and deletes the folder.
    watcher.setArguments(
        {QStringLiteral("-c"), QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 2; done; %2; rm -rf '%3'")
                                   .arg(getpid())
                                   .arg(stop, m_dir->path())});
    // Not holding the test's output open: the test runner waits for that to close.
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so it outlives the test process it watches.
    watcher.startDetached();
    return true;
}

QString ThrowAwayPostgres::freshDatabase() {
    // Names carry the process id and a counter, so process 4321's third database is t4321_3, and
    // processes sharing one server do not collide.
    const QString name = QStringLiteral("t%1_%2").arg(getpid()).arg(++m_databases);
    PgConnection admin(m_adminUrl);
    // The drop clears a leftover of the same name from an earlier process that had the same id.
    admin.exec(QByteArray("DROP DATABASE IF EXISTS ") + name.toLatin1());
    admin.exec(QByteArray("CREATE DATABASE ") + name.toLatin1());
    // The admin connection's settings with the database swapped, as key=value pairs.
    const QByteArray admin8 = m_adminUrl.toUtf8();
    // The admin URL is parsed into libpq's option list, and every set option but dbname is copied,
    // so the new database is reached with the same host and user.
    PQconninfoOption* options = PQconninfoParse(admin8.constData(), nullptr);
    QString url = QStringLiteral("dbname=") + name;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "dbname") != 0)
            url += QStringLiteral(" %1='%2'")
                       .arg(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)
                                                               .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                                               .replace(QLatin1Char('\''), QStringLiteral("\\'")));
    // The parsed list is allocated by libpq and freed here once the string is built.
    PQconninfoFree(options);
    return url;
}

void ThrowAwayPostgres::dropConnections(const QString& url) {
    PgConnection admin(m_adminUrl);
    PgConnection target(url);
    // The name is asked of a connection to the database itself, since url is a key=value string
    // and not a bare name.
    const QByteArray db = target.exec("SELECT current_database()").value(0, 0);
    // Ends every session on that database except the admin connection's own backend.
    admin.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 AND pid <> "
               "pg_backend_pid()",
               {db});
}
