/*
 * Runs the built program as a separate process with its database option and checks exit codes,
 * messages and what it leaves on disk. runProgram starts the binary found through
 * VESTRANO_TEST_BINARY_DIR and returns its exit code and both output streams, which each test
 * compares against the command_line codes. Tests that need a server take a fresh database URL from
 * ThrowAwayPostgres per run. Some also seed or change that database directly through PgStorage
 * before launching the program, so the program must read what another copy wrote.
 */
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "login/password_store.h"
#include "program/command_line.h"
#include "storage/pg_storage.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one program run: the exit code and the two output streams, decoded with the local
// 8-bit encoding.
struct Run {
    // -1 when the run did not finish within the wait or ended abnormally; otherwise the program's
    // own exit code.
    int code;
    QString out;
    QString err;
};

// Blocks for up to 60000 ms. A hung or crashed program yields code -1 with empty text, so it fails
// the caller's comparison instead of stalling the suite.
Run runProgram(const QStringList& arguments) {
    QProcess run;
    run.start(qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano"), arguments);
    // A run that has not finished is not read; the streams of an abnormal exit are dropped as
    // well.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return {-1, {}, {}};
    return {run.exitCode(), QString::fromLocal8Bit(run.readAllStandardOutput()),
            QString::fromLocal8Bit(run.readAllStandardError())};
}

} // namespace

// The database as the program's users reach it: the start-up option and the move verb.
class DatabaseOptionTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, since each test here launches the binary.
    void init() {
        VESTRANO_REQUIRE_TOOL(
            QFile::exists(qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano")),
            "the program built beside the tests");
    }

    // The URL names a socket folder that does not exist and a 2-second connect timeout, so the
    // failure comes quickly rather than after a long wait.
    void anUnreachableDatabaseIsToldAtStart() {
        QTemporaryDir data;
        const Run run = runProgram({QStringLiteral("--data-dir"), data.path(), QStringLiteral("--database"),
                                    QStringLiteral("postgresql:///parco?host=/nonexistent-folder&connect_timeout=2"),
                                    QStringLiteral("--screenshot"), data.filePath(QStringLiteral("shot.png"))});
        // An unreachable database must end the run with kFailed, not fall back to the data folder.
        QCOMPARE(run.code, command_line::kFailed);
        // Qt may warn on the lines before (no runtime folder under CI).
        QVERIFY2(run.err.contains(QRegularExpression(
                     QStringLiteral("^vestrano: Impossibile collegarsi al database postgresql:///parco"),
                     QRegularExpression::MultilineOption)),
                 qPrintable(run.err));
        // The screenshot file is not created, so the run stopped before it got to taking the
        // screenshot.
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("shot.png"))));
    }

    // Each verb works on the database it is given, or says in one line that it needs a folder:
    // none of them reads or writes the data folder's files in the database's place.
    void verbsOnADatabase_workOrSayTheyNeedAFolder_data() {
        // Arguments may contain '@', which the test replaces with the scratch folder's path.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        // Text expected on stdout when the code is kDone and on stderr otherwise. An empty string
        // is contained in any text, so it checks nothing beyond the code.
        QTest::addColumn<QString>("said");
        QTest::newRow("import of cards") << QStringList{QStringLiteral("--import"), QStringLiteral("veicoli"),
                                                        QStringLiteral("@/veicoli.csv")}
                                         << int(command_line::kDone) << "Importata 1 scheda";
        QTest::newRow("export of cards") << QStringList{QStringLiteral("--export-xlsx"), QStringLiteral("veicoli"),
                                                        QStringLiteral("@/veicoli.xlsx")}
                                         << int(command_line::kDone) << "";
        // The backup goes under the data folder, which is the scratch folder's "dati" subfolder.
        QTest::newRow("backup") << QStringList{QStringLiteral("--backup")} << int(command_line::kDone)
                                << "Backup eseguito: @/dati/Backup/";
        QTest::newRow("due") << QStringList{QStringLiteral("--due")} << int(command_line::kDone) << "";
        QTest::newRow("import of readings")
            << QStringList{QStringLiteral("--import"), QStringLiteral("letture"), QStringLiteral("@/letture.csv")}
            << int(command_line::kDone) << "Importata 1 lettura del contachilometri.";
        // Uses the same plate as the readings file written by the test.
        QTest::newRow("fascicolo") << QStringList{QStringLiteral("--fascicolo"), QStringLiteral("TGZZ999ZZ"),
                                                  QStringLiteral("@/fascicolo.pdf")}
                                   << int(command_line::kDone) << "";
    }
    void verbsOnADatabase_workOrSayTheyNeedAFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, said);
        VESTRANO_REQUIRE_POSTGRES();
        QTemporaryDir scratch;
        // The data folder is a subfolder of the scratch folder, so the CSV inputs and export
        // targets lie outside it.
        const QString data = scratch.filePath(QStringLiteral("dati"));
        QDir().mkpath(data);
        fixtures::writeFile(scratch.filePath(QStringLiteral("veicoli.csv")),
                            "Tipo;Marca;Modello;Targa\r\nAuto;Fiat;Panda;AB123CD\r\n");
        fixtures::writeFile(scratch.filePath(QStringLiteral("letture.csv")),
                            "Targa;Data;Km\r\nTGZZ999ZZ;01/02/2026;1000\r\n");
        // Each data row gets its own empty database, so rows cannot see each other's imports.
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        // One vehicle card is stored straight into the database before the program starts.
        PgStorage(url).vehicles()->append(fixtures::vehicle(QStringLiteral("ZZ999ZZ")).encode());
        QStringList all{QStringLiteral("--data-dir"), data, QStringLiteral("--database"), url};
        for (const QString& argument : arguments)
            all.append(QString(argument).replace(QLatin1Char('@'), scratch.path()));
        const Run run = runProgram(all);
        QVERIFY2(run.code == code, qPrintable(run.out + run.err));
        // The '@' in the expected text is replaced the same way. For the backup row,
        // "@/dati/Backup/" becomes the Backup folder inside this run's data folder.
        QVERIFY2((code == command_line::kDone ? run.out : run.err).contains(said.replace(u'@', scratch.path())),
                 qPrintable(run.out + run.err));
        // The folder was never used for the fleet's records.
        QVERIFY(!QFile::exists(data + QStringLiteral("/Parco_Automezzi.pro")));
    }

    // The program run on a new database gives it the delivered password; a change another copy
    // makes there is the password of the next start.
    void thePasswordIsTheDatabases_fromTheFirstStartOn() {
        VESTRANO_REQUIRE_POSTGRES();
        QTemporaryDir data;
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        const QStringList start{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--database"), url,
                                QStringLiteral("--check-login")};
        // The password is the argument of --check-login. A new database is expected to accept the
        // delivered one.
        Run run = runProgram(start + QStringList{QStringLiteral("bicchierelungo")});
        QVERIFY2(run.code == command_line::kDone, qPrintable(run.out + run.err));

        // Changes the password in the database itself, as another copy of the program would.
        PasswordStore(PgStorage(url).passwordStore()).setPassword(QStringLiteral("filiale"));
        // Passes with "Filiale" after "filiale" was stored, so a difference in letter case does
        // not fail the check.
        run = runProgram(start + QStringList{QStringLiteral("Filiale")});
        QVERIFY2(run.code == command_line::kDone, qPrintable(run.out + run.err));
    }

    void copyDataMovesAFolderIntoADatabase() {
        QTemporaryDir data;
        fixtures::writeVehicles(data.path() + u'/',
                                {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        // Without a target URL the verb is a usage error. This is checked before the server
        // requirement, so it does not depend on a server.
        QCOMPARE(runProgram({QStringLiteral("--copy-data"), data.path()}).code, command_line::kUsage);
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        const Run run = runProgram({QStringLiteral("--copy-data"), data.path(), url});
        QVERIFY2(run.code == command_line::kDone, qPrintable(run.err));
        // The folder holds two vehicle cards and no cost years, hence 2, 0 and 0.
        QVERIFY2(run.out.startsWith(QStringLiteral("Copiati: schede dei veicoli 2, costi 0 (anni 0)")),
                 qPrintable(run.out));
        // A second copy into the database that now holds those cards fails instead of adding them
        // again.
        QCOMPARE(runProgram({QStringLiteral("--copy-data"), data.path(), url}).code, command_line::kFailed);
    }
};

VESTRANO_TEST(DatabaseOptionTest)
#include "database_option_test.moc"
