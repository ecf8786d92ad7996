/*
 * Exercises the fuel CSV import end to end. Each test builds a temporary data folder with
 * writeFleet, passes a semicolon-separated file through runImport into fuel_import::run, and then
 * reads the FuelLog and OdometerLog that the import wrote. The tests hold the import to
 * all-or-nothing: one bad row leaves behind no fill-up and no new reading. A failure that comes
 * after the readings were saved is reported, and importing again repairs it. realProgram_exitCodes
 * starts the built executable as its own process and checks exit code 0 for an import, 1 for a
 * refused file and 2 when no file is named.
 */
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "fuel/fuel_import.h"
#include "fuel/fuel_log.h"
#include "maintenance/odometer_log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

using V = TSchedaVeicolo;

// Holds one import's exit code and everything fuel_import::run wrote to its output and error
// streams; the tests compare these strings whole.
struct Run {
    int code = 0;
    QString out;
    QString errors;
};

// Card 1 has a reading of 10.000 km on 01/01/2026; cards 3 and 4 share a plate.
void writeFleet(const QString& dir) {
    // Cards are numbered by their order in this list, so AA111AA is card 1 and BB222BB is card 2.
    // CC333CC and "CC 333 CC" match once spaces are ignored, and the duplicate-plate row relies on
    // that.
    fixtures::writeVehicles(dir, {fixtures::vehicle({{V::Targa, QStringLiteral("AA111AA")}}),
                                  fixtures::vehicle({{V::Targa, QStringLiteral("BB222BB")}}),
                                  fixtures::vehicle({{V::Targa, QStringLiteral("CC333CC")}}),
                                  fixtures::vehicle({{V::Targa, QStringLiteral("CC 333 CC")}})});
    // This stored reading gives card 1 a history of one reading at 10000 km. Two tests depend on
    // it: the refusal of a 9000 km row, and the count of three readings after a good import.
    OdometerReading first;
    first.cardId = 1;
    first.plate = QStringLiteral("AA111AA");
    first.date = QDate(2026, 1, 1);
    first.km = 10000;
    OdometerLog(dir).add(first);
}

// Writes the CSV as righe.csv in the data folder itself and imports it. dir must end with a slash,
// because paths are joined by plain concatenation. A second call overwrites the file, so a test
// can import the same text again.
Run runImport(const QString& dir, const QByteArray& csv) {
    fixtures::writeFile(dir + QStringLiteral("righe.csv"), csv);
    Run run;
    QTextStream out(&run.out);
    QTextStream errors(&run.errors);
    run.code = fuel_import::run(dir, dir + QStringLiteral("righe.csv"), out, errors);
    return run;
}

// A folder's fill-ups of card 2, none when it has no fill-up file.
int fillUpsOfSecond(const QString& dir) {
    // Checks for the file first, so a folder the import never wrote to counts as zero fill-ups.
    return QFile::exists(FuelLog::pathIn(dir)) ? int(FuelLog(dir).entriesOf(2).size()) : 0;
}

// The columns are plate, date, km, litres, amount and full tank. The header is row 1, so a third
// line is reported as "riga 3".
const QByteArray kHeader = "Targa;Data;Km;Litri;Importo;Pieno\n";

} // namespace

class FuelImportTest : public QObject {
    Q_OBJECT
private slots:
    // One file mixes the loose formats the import accepts. Plates may be lower case or spaced, and
    // dates may be d/m/yyyy or ISO. Km may use dots or spaces as thousand separators, and litres a
    // comma or a point. The amount may be empty, and the full flag may be Sì, S, n or empty. An
    // empty Pieno reads as not full, and an amount on its own does not put the fill-up in costs.
    void goodFile_importsEveryRowWithItsReading() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        // The dot has a different meaning in each column: in Km "12.500" reads as 12500, while in
        // Litri "20.5" reads as twenty and a half litres.
        const Run run = runImport(dir, kHeader + "aa 111 aa;1/2/2026;12.500;45,30;80,50;Sì\n"
                                                 "AA111AA;2026-03-01;14000;20.5;;n\n"
                                                 "BB222BB;02/03/2026;5 000;30;60;S\n"
                                                 "BB222BB;03/03/2026;5100;10;;\n");
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.out, QStringLiteral("Importati 4 rifornimenti, con le loro letture del contachilometri.\n"));
        QCOMPARE(run.code, 0);

        const QList<FuelEntry> first = FuelLog(dir).entriesOf(1);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].plate, QStringLiteral("AA111AA"));
        QCOMPARE(first[0].date, QDate(2026, 2, 1));
        QCOMPARE(first[0].km, qint64(12500));
        QCOMPARE(first[0].litres, 45.3);
        QCOMPARE(first[0].amount, QStringLiteral("80,50"));
        QVERIFY(first[0].full);
        QVERIFY(!first[0].inCosts);
        QCOMPARE(first[1].litres, 20.5);
        QCOMPARE(first[1].amount, QString());
        QVERIFY(!first[1].full);
        const QList<FuelEntry> second = FuelLog(dir).entriesOf(2);
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[0].km, qint64(5000));
        QVERIFY(second[0].full);
        QVERIFY(!second[1].full);

        // Card 1 ends with three readings: the fixture's 10000 km reading followed by one from
        // each of its two fill-ups, all marked with the Fuel source. Card 2 started with none and
        // gains two.
        const QList<OdometerReading> readings = OdometerLog(dir).readingsOf(1);
        QCOMPARE(readings.size(), 3);
        QCOMPARE(readings[1].km, qint64(12500));
        QCOMPARE(readings[1].source, OdometerReading::Source::Fuel);
        QCOMPARE(readings[2].date, QDate(2026, 3, 1));
        QCOMPARE(OdometerLog(dir).readingsOf(2).size(), 2);
    }

    // Each bad row follows one good row, so every message names row 3 and reports a single row
    // with problems. The expected text includes the closing summary and is compared whole.
    void badRow_refusesTheWholeFile_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("errors");
        const QString none = QStringLiteral(" Nessuna riga importata (righe con problemi: 1).\n");
        QTest::newRow("unknown plate") << QByteArray("ZZ999ZZ;01/02/2026;12500;40;;\n")
                                       << "Errore: riga 3: Targa: nessun veicolo ha la targa \"ZZ999ZZ\"." + none;
        QTest::newRow("a plate two cards hold")
            << QByteArray("cc333cc;01/02/2026;12500;40;;\n")
            << "Errore: riga 3: Targa: la targa \"cc333cc\" è di più schede (3, 4)." + none;
        // The text fits the d/m/yyyy pattern but gives a day beyond the length of February, so it
        // is refused as a date.
        QTest::newRow("bad date") << QByteArray("BB222BB;31/02/2026;100;40;;\n")
                                  << "Errore: riga 3: Data: \"31/02/2026\" non è una data (gg/mm/aaaa)." + none;
        QTest::newRow("negative km") << QByteArray("BB222BB;01/02/2026;-100;40;;\n")
                                     << "Errore: riga 3: Km: \"-100\" non è un numero di chilometri." + none;
        QTest::newRow("litres not a number")
            << QByteArray("BB222BB;01/02/2026;100;tanti;;\n")
            << "Errore: riga 3: Litri: \"tanti\" non è un numero di litri maggiore di zero." + none;
        QTest::newRow("negative litres")
            << QByteArray("BB222BB;01/02/2026;100;-40;;\n")
            << "Errore: riga 3: Litri: \"-40\" non è un numero di litri maggiore di zero." + none;
        QTest::newRow("no litres") << QByteArray("BB222BB;01/02/2026;100;;;\n")
                                   << "Errore: riga 3: Litri: valore obbligatorio mancante." + none;
        QTest::newRow("negative amount") << QByteArray("BB222BB;01/02/2026;100;40;-60;\n")
                                         << "Errore: riga 3: Importo: \"-60\" non è un importo." + none;
        QTest::newRow("amount not a number") << QByteArray("BB222BB;01/02/2026;100;40;sessanta;\n")
                                             << "Errore: riga 3: Importo: \"sessanta\" non è un importo." + none;
        QTest::newRow("full neither yes nor no") << QByteArray("BB222BB;01/02/2026;100;40;;forse\n")
                                                 << "Errore: riga 3: Pieno: \"forse\" non è Sì o No." + none;
        // Its reading would stand below the one the vehicle already has.
        QTest::newRow("km lower than a stored reading")
            << QByteArray("AA111AA;01/02/2026;9000;40;;\n")
            << "Errore: riga 3: Km: la lettura di 9.000 km è più bassa di quella del 01/01/2026 (10.000 km)." + none;
    }
    // The first row is good: it must not go in either, nor its reading.
    void badRow_refusesTheWholeFile() {
        QFETCH(QByteArray, rows);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        // The first row is valid and belongs to card 2. The zero counts below show that it is not
        // kept once a later row fails.
        const Run run = runImport(dir, kHeader + "BB222BB;01/01/2026;50;40;60;Sì\n" + rows);
        QTEST(run.errors, "errors");
        QCOMPARE(run.out, QString());
        QCOMPARE(run.code, 1);
        QCOMPARE(fillUpsOfSecond(dir), 0);
        QCOMPARE(OdometerLog(dir).readingsOf(2).size(), 0);
        // Card 1 still has only its fixture reading.
        QCOMPARE(OdometerLog(dir).readingsOf(1).size(), 1);
    }

    // When the fill-ups cannot be written after their readings were, the user is told so, and
    // importing again brings the fill-ups without a second copy of any reading.
    void fillUpsFailingAfterTheReadings_saidAndMendedByImportingAgain() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        // A directory with the log's file name makes writing the fill-ups fail. The odometer log
        // lives in a separate file and can still be written.
        QVERIFY(QDir(dir).mkdir(QLatin1String(FuelLog::kFileName))); // where the file should be
        const QByteArray csv = kHeader + "BB222BB;01/02/2026;100;40;;\nBB222BB;02/02/2026;200;10;;\n";
        const Run failed = runImport(dir, csv);
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.errors.contains(QStringLiteral("Le letture del contachilometri sono state registrate, i "
                                                       "rifornimenti no: importare di nuovo il file.")),
                 qPrintable(failed.errors));
        // Both readings were kept despite the failure, which is exactly the state the message
        // describes.
        QCOMPARE(OdometerLog(dir).readingsOf(2).size(), 2);

        // Removing the directory lets the second run write the fill-ups. The reading count stays
        // at two, so the import adds no reading that is already stored.
        QVERIFY(QDir(dir).rmdir(QLatin1String(FuelLog::kFileName)));
        const Run again = runImport(dir, csv);
        QCOMPARE(again.errors, QString());
        QCOMPARE(again.code, 0);
        QCOMPARE(FuelLog(dir).entriesOf(2).size(), 2);
        QCOMPARE(OdometerLog(dir).readingsOf(2).size(), 2);
    }

    void realProgram_exitCodes_data() {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stored");
        QTest::newRow("imported") << QStringList{QStringLiteral("righe.csv")}
                                  << kHeader + "BB222BB;01/02/2026;100;40;;No\n"
                                  << 0 << 1;
        QTest::newRow("a bad row") << QStringList{QStringLiteral("righe.csv")}
                                   << kHeader + "BB222BB;01/02/2026;100;40;;\nZZ1;01/02/2026;100;40;;\n"
                                   << 1 << 0;
        QTest::newRow("no file named") << QStringList{} << QByteArray() << 2 << 0;
    }
    void realProgram_exitCodes() {
        QFETCH(QStringList, file);
        QFETCH(QByteArray, csv);
        // The executable is found through an environment variable. When the file is absent, the
        // test goes through VESTRANO_REQUIRE_TOOL with a description of the program it needs.
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        QStringList arguments{"--data-dir", dir, "--import", "rifornimenti"};
        // An empty list leaves --import rifornimenti with no path after it, and the data expects
        // exit code 2 for that.
        for (const QString& name : file) {
            fixtures::writeFile(dir + name, csv);
            arguments.append(dir + name);
        }
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM is removed from the child's environment, so the program does not start
        // with the test's platform setting.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        run.setProcessEnvironment(env);
        run.start(program, arguments);
        // Waits at most 60 seconds, so a program that hangs fails the test instead of blocking the
        // run.
        QVERIFY(run.waitForFinished(60000));
        QTEST(run.exitCode(), "code");
        // In the bad-row case the valid first row for card 2 must not be stored either, so the
        // expected count is 0.
        QTEST(fillUpsOfSecond(dir), "stored");
    }
};

VESTRANO_TEST(FuelImportTest)
#include "fuel_import_test.moc"
