/*
 * Runs the command-line import, in process through import_command::run and once as the built
 * program. Tests check its exit code and both output streams for a good import, a bad row, dates
 * of another year and an unknown target. Other tests check that card import keeps whole chassis
 * numbers beside truncated ones, and that a kill at a random moment leaves the year with all rows
 * or none. The last test checks that a held file lock is reported after a bounded wait.
 */
#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "history/full_vin.h"
#include "import/import_command.h"
#include "records/file_lock.h"
#include "records/record_file.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace {

using C = TSchedaCosto;

// Two cost rows for 2025 with amounts "0.500" and a quoted "1.234,5"; the outcomes test expects
// the first to be stored as "0,50".
const QByteArray kCosts = "Data;Marca;Modello;Targa;Causale;Importo\n"
                          "07/11/2025;Fiat;Panda;ab1;Bollo;0.500\n"
                          "08/11/2025;Fiat;Punto;cd2;Tagliando;\"1.234,5\"\n";

struct Run {
    int code;
    QString out;
    QString errors;
};

// Runs the import with both streams captured into the returned Run alongside the exit code.
Run runImport(const QString& dataDir, const QString& what, const QString& csvFile) {
    Run run{0, {}, {}};
    QTextStream out(&run.out);
    QTextStream errors(&run.errors);
    run.code = import_command::run(dataDir, what, csvFile, out, errors);
    return run;
}

} // namespace

class ImportCommandTest : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errors");
        // The count is always read from 2025.eur, so the "2026" row expects 0: its refusal writes
        // nothing.
        QTest::addColumn<int>("entries"); // in 2025.eur afterwards
        QTest::newRow("imported") << "2025" << kCosts << 0 << "Importati 2 costi nell'archivio del 2025.\n"
                                  << QString() << 2;
        // The appended row is reported as row 4, counting the header as row 1. One bad date blocks
        // every row: exit code 1, nothing imported.
        QTest::newRow("a row with a problem: nothing")
            << "2025" << kCosts + "31/04/2025;Fiat;Panda;X1;Bollo;1\n"
            << 1 << QString()
            << "Errore: riga 4: Data saldo: la data 31/04/2025 non esiste. Nessuna riga importata (righe con "
               "problemi: 1).\n"
            << 0;
        // Both rows have 2025 dates, so both fail the 2026 check. The count says 2, but only the
        // first row's problem is printed.
        QTest::newRow("another year's dates: nothing")
            << "2026" << kCosts << 1 << QString()
            << "Errore: riga 2: Data saldo: la data 07/11/2025 non è dell'anno 2026. Nessuna riga importata "
               "(righe con problemi: 2).\n"
            << 0;
        // A target that is neither a card keyword nor a year prints the usage line and gives exit
        // code 2.
        QTest::newRow("neither cards nor a year") << "costi" << kCosts << 2 << QString()
                                                  << "Uso: vestrano [--data-dir CARTELLA] --import "
                                                     "veicoli|ANNO|letture|manutenzioni|rifornimenti FILE.csv\n"
                                                  << 0;
    }
    void outcomes() {
        QFETCH(QString, what);
        QFETCH(QByteArray, csv);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, errors);
        QFETCH(int, entries);
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath(QStringLiteral("costi.csv")), csv);
        const Run run = runImport(dir.path() + u'/', what, dir.filePath(QStringLiteral("costi.csv")));
        QCOMPARE(run.errors, errors);
        QCOMPARE(run.out, out);
        QCOMPARE(run.code, code);
        QCOMPARE(fixtures::readCosts(dir.filePath(QStringLiteral("2025.eur"))).size(), entries);
        if (entries > 0)
            QCOMPARE(fixtures::readCosts(dir.filePath(QStringLiteral("2025.eur")))[0][C::Importo],
                     QStringLiteral("0,50"));
    }

    // Cards imported keep the first 10 characters of their chassis numbers and the whole ones beside.
    void cards_keepTheirWholeChassisNumbers() {
        QTemporaryDir dir;
        const QString csvFile = dir.filePath(QStringLiteral("schede.csv"));
        // The CSV has three cards; with one card already stored they take positions 2, 3 and 4.
        fixtures::writeFile(csvFile, "Tipo veicolo;Marca;Modello;Targa;Telaio\n"
                                     "Auto;Fiat;Panda;AB1;ZFA31200000123456\n"
                                     "Auto;Fiat;Punto;AB2;ZFA1\n"
                                     "Furgone;Ford;Transit;AB3;WF0XXXTTGXAB12345\n");
        fixtures::writeVehicles(dir.path() + u'/', {fixtures::vehicle(QStringLiteral("1"))});
        const Run run = runImport(dir.path() + u'/', QStringLiteral("veicoli"), csvFile);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.code, 0);
        const QList<TSchedaVeicolo> cards = fixtures::readVehicles(dir.path() + u'/');
        QCOMPARE(cards.size(), 4);
        // The stored chassis number keeps only the first 10 characters.
        QCOMPARE(cards[1][TSchedaVeicolo::Telaio], QStringLiteral("ZFA3120000"));
        FileStorage storage(dir.path() + u'/');
        const FullVins vins = FullVins::load(storage);
        // fullOf takes the card position and the stored number and returns the whole number;
        // "ZFA1", already short, comes back unchanged.
        QCOMPARE(vins.fullOf(2, cards[1][TSchedaVeicolo::Telaio]), QStringLiteral("ZFA31200000123456"));
        QCOMPARE(vins.fullOf(3, cards[2][TSchedaVeicolo::Telaio]), QStringLiteral("ZFA1"));
        QCOMPARE(vins.fullOf(4, cards[3][TSchedaVeicolo::Telaio]), QStringLiteral("WF0XXXTTGXAB12345"));
        // Two entries, matching the two numbers longer than ten characters.
        QCOMPARE(vins.cards().size(), 2);
    }

    // The real program, killed at random moments of a large import, leaves the year with all the
    // rows or none once it next runs; importing again then gives exactly one copy.
    void killedProgram_leavesAllOrNone() {
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        // Without the built program beside the tests, this test is skipped through
        // VESTRANO_REQUIRE_TOOL rather than failed.
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        constexpr int kRows = 10000;
        QByteArray csv = "Data;Marca;Modello;Targa;Causale;Importo\n";
        for (int i = 0; i < kRows; ++i)
            csv += QByteArray::number(i % 28 + 1) + "/" + QByteArray::number(i % 12 + 1) + "/2026;Fiat;Panda;AB" +
                   QByteArray::number(i) + ";Bollo;" + QByteArray::number(i) + ",50\n";
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("costi.csv"));
        const QString year = dir.filePath(QStringLiteral("2026.eur"));
        fixtures::writeFile(csvPath, csv);
        // The year starts with two empty records, so a complete import brings it to 2 + kRows
        // records.
        const QByteArray before = C().encode().repeated(2);
        const QStringList arguments{"--data-dir", dir.path(), "--import", "2026", csvPath};
        const auto start = [&](QProcess& run) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // QT_QPA_PLATFORM is removed, so the child does not inherit this test's setting for
            // it.
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            run.setProcessEnvironment(env);
            run.start(program, arguments);
            QVERIFY(run.waitForStarted());
        };

        fixtures::writeFile(year, before);
        QElapsedTimer whole;
        whole.start();
        QProcess full;
        start(full);
        // A first uninterrupted run gives the reference file and its duration, which bounds the
        // kill delays below.
        QVERIFY(full.waitForFinished(60000));
        const qint64 fullMs = whole.elapsed();
        QCOMPARE(full.readAllStandardOutput(), QByteArray("Importati 10000 costi nell'archivio del 2026.\n"));
        QCOMPARE(full.exitCode(), 0);
        const QByteArray imported = fixtures::readFile(year);
        QCOMPARE(imported.size(), (2 + kRows) * C::kRecordSize);

        // A fixed seed makes the kill moments repeat from one run of the test to the next.
        QRandomGenerator random(20261212);
        for (int round = 0; round < 12; ++round) {
            fixtures::writeFile(year, before);
            QProcess run;
            start(run);
            // The sleep is between 0 and fullMs * 1000 microseconds, so the kill lands anywhere
            // from start to roughly the full import time.
            QThread::usleep(static_cast<unsigned long>(random.bounded(fullMs * 1000 + 1)));
            run.kill();
            QVERIFY(run.waitForFinished(60000));
            {
                // The file is opened through RecordFile before counting, in the scope that ends
                // before the bytes are read, just as any next run opens the year first. The count
                // must be 2 or 2 + kRows.
                RecordFile file(year, C::kRecordSize); // the next run of any kind opens the year first
                QVERIFY2(file.count() == 2 || file.count() == 2 + kRows, qPrintable(QString::number(file.count())));
            }
            const QByteArray after = fixtures::readFile(year);
            // Beyond the count, the bytes must equal either the starting file or the complete
            // import exactly.
            QVERIFY(after == before || after == imported);
            // If nothing landed, a second full run must add exactly one copy. If everything
            // landed, no rerun happens and the file must already match.
            if (after == before) {
                QProcess again;
                start(again);
                QVERIFY(again.waitForFinished(60000));
                QCOMPARE(again.exitCode(), 0);
            }
            QVERIFY2(fixtures::readFile(year) == imported, qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }

    // A copy that holds the file is reported after a bounded wait, not waited for without end.
    void busyFile_isReportedNotWaitedFor() {
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath(QStringLiteral("costi.csv")), kCosts);
        QFile year(dir.filePath(QStringLiteral("2025.eur")));
        // The year file is opened only to have a device for the lock; it stays empty.
        QVERIFY(year.open(QIODevice::ReadWrite));
        // The previous wait limit is saved and restored after the run, so the 50 ms limit affects
        // this test only.
        const auto limit = FileLock::waitLimit();
        FileLock::setWaitLimit(std::chrono::milliseconds(50));
        Run run;
        {
            // The lock is held for the whole import call and released at the end of the scope.
            FileLock held(&year);
            run = runImport(dir.path() + u'/', QStringLiteral("2025"), dir.filePath(QStringLiteral("costi.csv")));
        }
        FileLock::setWaitLimit(limit);
        QCOMPARE(run.code, 1);
        QCOMPARE(run.errors, QStringLiteral("Errore: Un'altra copia del programma sta scrivendo nell'archivio: "
                                            "riprovare tra qualche istante. Nessuna riga importata.\n"));
        // A size of 0 shows the refused import wrote nothing.
        QCOMPARE(year.size(), 0);
    }
};

VESTRANO_TEST(ImportCommandTest)
#include "import_command_test.moc"
