/*
 * Drives the maintenance commands end to end against a throwaway data folder. It covers the CSV
 * import of odometer readings and of plan items, the list of due items, a round trip from the
 * .xlsx export through a spreadsheet's CSV back into the import checks, and the built program
 * killed in the middle of an import. Each test writes the same four-card fleet, seeds stored
 * readings or plan items through OdometerLog and MaintenancePlan, and runs a command with its
 * output and error text captured in strings. It then reopens the stores to see what was kept. The
 * data rows expect an import to be all or nothing: any problem row leaves the stores as they were.
 */
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/spreadsheet_reader.h"
#include "support/test_registry.h"

#include "maintenance/due_command.h"
#include "maintenance/maintenance_import.h"
#include "maintenance/maintenance_plan.h"
#include "maintenance/odometer_log.h"
#include "records/record_file.h"
#include "spreadsheets/xlsx_command.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <tuple>

namespace {

using V = TSchedaVeicolo;
using maintenance_import::What;

// Exit code and the whole text a command wrote to its output and error streams; the tests compare
// each string in full.
struct Run {
    int code = 0;
    QString out;
    QString errors;
};

// The tests rely on cards being numbered from 1 in this order: 1 is AA111AA, the only card with a
// bollo date. Cards 3 and 4 hold the same plate, once with spaces, so a lookup that ignores spaces
// and case finds both of them.
void writeFleet(const QString& dir) {
    fixtures::writeVehicles(
        dir, {fixtures::vehicle({{V::Targa, QStringLiteral("AA111AA")}, {V::ScadBollo, QStringLiteral("31/05/2026")}}),
              fixtures::vehicle({{V::Targa, QStringLiteral("BB222BB")}}),
              fixtures::vehicle({{V::Targa, QStringLiteral("CC333CC")}}),
              fixtures::vehicle({{V::Targa, QStringLiteral("CC 333 CC")}})});
}

// Writes the CSV as righe.csv inside the data folder itself and imports it from there, so each
// call overwrites the file of the call before.
Run runImport(const QString& dir, What what, const QByteArray& csv) {
    fixtures::writeFile(dir + QStringLiteral("righe.csv"), csv);
    Run run;
    QTextStream out(&run.out);
    QTextStream errors(&run.errors);
    run.code = maintenance_import::run(dir, what, dir + QStringLiteral("righe.csv"), out, errors);
    return run;
}

} // namespace

class MaintenanceCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void importReadings_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<int>("stored"); // readings of AA111AA afterwards, one was there before
        const QByteArray header = "Targa;Data;Km\n";
        // Shows what the reader accepts: a plate in lower case with spaces, day and month without
        // leading zeros, an ISO date, and a dot as thousands separator, so 12.500 is 12500 km.
        QTest::newRow("imported, as spreadsheets write them")
            << header + "aa 111 aa;1/2/2026;12.500\nAA111AA;2026-03-01;14000\n"
            << 0 << "Importate 2 letture del contachilometri.\n"
            << QString() << 3;
        QTest::newRow("unknown plate: nothing")
            << header + "AA111AA;01/02/2026;12500\nZZ999ZZ;01/02/2026;1\n"
            << 1 << QString()
            << "Errore: riga 3: Targa: nessun veicolo ha la targa \"ZZ999ZZ\". Nessuna riga importata (righe con "
               "problemi: 1).\n"
            << 1;
        QTest::newRow("a plate two cards hold")
            << header + "cc333cc;01/02/2026;12500\n"
            << 1 << QString()
            << "Errore: riga 2: Targa: la targa \"cc333cc\" è di più schede (3, 4). Nessuna riga importata (righe "
               "con problemi: 1).\n"
            << 1;
        // The second reading is held against the first one of the same file, not only against the
        // stored ones.
        QTest::newRow("a reading going backwards")
            << header + "AA111AA;01/02/2026;12500\nAA111AA;01/03/2026;12000\n"
            << 1 << QString()
            << "Errore: riga 3: Km: la lettura di 12.000 km è più bassa di quella del 01/02/2026 (12.500 km). "
               "Nessuna riga importata (righe con problemi: 1).\n"
            << 1;
        // 9000 is held against the reading seeded at 10000 km on 01/01/2026 in importReadings.
        QTest::newRow("lower than the stored one")
            << header + "AA111AA;01/02/2026;9000\n"
            << 1 << QString()
            << "Errore: riga 2: Km: la lettura di 9.000 km è più bassa di quella del 01/01/2026 (10.000 km). "
               "Nessuna riga importata (righe con problemi: 1).\n"
            << 1;
        // Both problems of one row are joined with "; " and the row is counted once. 31/02 is no
        // real day, and a decimal comma is not accepted for km.
        QTest::newRow("bad date and km")
            << header + "AA111AA;31/02/2026;12,5\n"
            << 1 << QString()
            << "Errore: riga 2: Data: \"31/02/2026\" non è una data (gg/mm/aaaa); Km: \"12,5\" non è un numero di "
               "chilometri. Nessuna riga importata (righe con problemi: 1).\n"
            << 1;
        // A missing required column is reported before any row is read, so the message has no row
        // number and no count of rows.
        QTest::newRow("no km column") << QByteArray("Targa;Data\nAA111AA;01/02/2026\n") << 1 << QString()
                                      << "Errore: Nessuna colonna per il campo obbligatorio Km. Nessuna riga "
                                         "importata.\n"
                                      << 1;
    }
    // Seeds card 1 with 10000 km on 01/01/2026 before importing; the lower-than-stored row and
    // every stored count depend on this reading.
    void importReadings() {
        QFETCH(QByteArray, csv);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        OdometerReading first;
        first.cardId = 1;
        first.date = QDate(2026, 1, 1);
        first.km = 10000;
        OdometerLog(dir).add(first);
        const Run run = runImport(dir, What::Readings, csv);
        // QTEST stops at the first mismatch, so comparing the error text first shows the message
        // rather than just a wrong exit code.
        QTEST(run.errors, "errors");
        QTEST(run.out, "out");
        QTEST(run.code, "code");
        const QList<OdometerReading> stored = OdometerLog(dir).readingsOf(1);
        QTEST(int(stored.size()), "stored");
        // Only the successful row leaves three readings. The plate is then stored in the card's
        // spelling rather than as typed, and the ISO-dated row is marked as coming from an import.
        if (stored.size() == 3) {
            QCOMPARE(stored[1].km, qint64(12500));
            QCOMPARE(stored[1].plate, QStringLiteral("AA111AA"));
            QCOMPARE(stored[2].date, QDate(2026, 3, 1));
            QCOMPARE(stored[2].source, OdometerReading::Source::Import);
        }
    }

    // Each expected item is name, everyKm, everyMonths, leadDays and the card-deadline name joined
    // by spaces; an item with no card deadline ends in a space. Only card 1's plan is listed, so
    // the BB222BB row checks that card 1 keeps just its seeded item.
    void importPlan_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QStringList>("items"); // of AA111AA afterwards: name km months lead-days deadline
        const QByteArray header = "Targa;Voce;Ogni km;Ogni mesi;Ultima data;Ultimi km\n";
        // Some names are known items, filled in whatever their case: tagliando becomes Tagliando,
        // every 30000 km or 12 months with the Tagliando card deadline. Revisione gets 24 months
        // with no interval in its row. Lavaggio interni is an own item and keeps its 3 months. All
        // of them get 30 lead days, and new items follow the seeded one in file order.
        QTest::newRow("ready and own items")
            << header + "AA111AA;tagliando;;;01/03/2026;10000\nAA111AA;Lavaggio interni;;3;01/04/2026;\n"
                        "AA111AA;Revisione;;;;\n"
            << 0 << QString()
            << QStringList{"Cambio olio 15000 12 30 ", "Tagliando 30000 12 30 Tagliando", "Lavaggio interni 0 3 30 ",
                           "Revisione 0 24 30 Revisione"};
        // An unknown name has nothing to take an interval from, so the row itself must give Ogni
        // km or Ogni mesi.
        QTest::newRow("an own item needs an interval")
            << header + "AA111AA;Lavaggio;;;01/04/2026;\n"
            << 1
            << "Errore: riga 2: manca l'intervallo (Ogni km o Ogni mesi). Nessuna riga importata (righe con "
               "problemi: 1).\n"
            << QStringList{"Cambio olio 15000 12 30 "};
        // A km interval is counted from the last km, so that cell must be filled even when the
        // date may stay empty.
        QTest::newRow("km interval without the last km")
            << header + "AA111AA;Cinghia;60000;;;\n"
            << 1
            << "Errore: riga 2: Ultimi km: serve per contare l'intervallo in km. Nessuna riga importata (righe con "
               "problemi: 1).\n"
            << QStringList{"Cambio olio 15000 12 30 "};
        // Names are compared with the card's plan regardless of case; the message spells the item
        // Cambio olio.
        QTest::newRow("already in the plan")
            << header + "AA111AA;CAMBIO OLIO;10000;;;5000\n"
            << 1
            << "Errore: riga 2: il veicolo AA111AA ha già la voce \"Cambio olio\" nel piano. Nessuna riga "
               "importata (righe con problemi: 1).\n"
            << QStringList{"Cambio olio 15000 12 30 "};
        // Two rows of one file clash just as a row and a stored item do: row 3 is refused because
        // row 2 already names that item for the same card.
        QTest::newRow("twice in the file")
            << header + "BB222BB;Lavaggio;;3;01/04/2026;\nBB222BB;lavaggio;;6;01/04/2026;\n"
            << 1
            << "Errore: riga 3: il veicolo BB222BB ha già la voce \"lavaggio\" nel piano. Nessuna riga importata "
               "(righe con problemi: 1).\n"
            << QStringList{"Cambio olio 15000 12 30 "};
    }
    // Seeds card 1 with Cambio olio, every 15000 km or 12 months with 30 lead days; every expected
    // list starts with it.
    void importPlan() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, items);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        MaintenanceItem oil;
        oil.cardId = 1;
        oil.name = QStringLiteral("Cambio olio");
        oil.everyKm = 15000;
        oil.everyMonths = 12;
        oil.leadDays = 30;
        MaintenancePlan(dir).add(oil);
        const Run run = runImport(dir, What::Plan, csv);
        QTEST(run.errors, "errors");
        QTEST(run.code, "code");
        QStringList seen;
        for (const MaintenanceItem& item : MaintenancePlan(dir).itemsOf(1))
            seen.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(item.name)
                            .arg(item.everyKm)
                            .arg(item.everyMonths)
                            .arg(item.leadDays)
                            .arg(card_deadline::name(item.cardDeadline)));
        QCOMPARE(seen, items);
    }

    // One line per item, tab-separated, soonest first; blank where nothing is known.
    void dueLines() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        writeFleet(dir);
        // Card 2 is due by date only: 10/12/2025 plus 6 months is 10/06/2026, 9 days after the
        // 01/06/2026 passed as today.
        MaintenanceItem tyres;
        tyres.cardId = 2;
        tyres.name = QStringLiteral("Cambio gomme");
        tyres.everyMonths = 6;
        tyres.leadDays = 15;
        tyres.lastDate = QDate(2025, 12, 10);
        MaintenancePlan(dir).add(tyres);
        // Card 3 is due by km only: 0 plus 100000 km, against one reading of 96000, leaves 4000
        // km. A single reading gives no pace, so its date and days stay blank.
        MaintenanceItem belt;
        belt.cardId = 3;
        belt.name = QStringLiteral("Distribuzione");
        belt.everyKm = 100000;
        belt.leadKm = 5000;
        belt.lastKm = 0;
        MaintenancePlan(dir).add(belt);
        OdometerReading r;
        r.cardId = 3;
        r.date = QDate(2026, 5, 1);
        r.km = 96000;
        OdometerLog(dir).add(r);
        Run run;
        QTextStream out(&run.out);
        QTextStream errors(&run.errors);
        // Columns are plate, item, due date, km left and days left. Card 1's bollo comes from the
        // card's own date 31/05/2026, one day past. The undated line sorts after the dated ones,
        // and card 4 prints nothing.
        QCOMPARE(due_command::run(dir, QDate(2026, 6, 1), out, errors), 0);
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.out, QStringLiteral("AA111AA\tBollo\t31/05/2026\t\t-1\n"
                                         "BB222BB\tCambio gomme\t10/06/2026\t\t9\n"
                                         "CC333CC\tDistribuzione\t\t4000\t\n"));

        // A data folder that does not exist gives exit code 1. run.errors was still empty before
        // this call, so startsWith sees exactly this message.
        QCOMPARE(due_command::run(dir + QStringLiteral("manca/"), QDate(2026, 6, 1), out, errors), 1);
        QVERIFY(run.errors.startsWith(QStringLiteral("Errore: la cartella dei dati ")));
    }

    // What the .xlsx export writes, saved as CSV by a spreadsheet program, imports back as it was.
    void exportedWorkbooks_importBack() {
        // Skips the test when no spreadsheet program is found to save the workbook as CSV.
        VESTRANO_REQUIRE_TOOL(!spreadsheet_reader::office().isEmpty(), "LibreOffice (soffice)");
        // The export reads from source and the checks run against target, which has the same fleet
        // but no readings or plan, so no exported row can clash with stored data.
        QTemporaryDir from, to, work;
        const QString source = from.path() + u'/';
        const QString target = to.path() + u'/';
        writeFleet(source);
        writeFleet(target);
        OdometerLog log(source);
        for (const auto& [card, date, km] :
             {std::tuple{1, QDate(2026, 1, 31), 12500}, std::tuple{2, QDate(2026, 2, 1), 7},
              std::tuple{1, QDate(2026, 3, 1), 13900}}) {
            OdometerReading r;
            r.cardId = card;
            r.plate = card == 1 ? QStringLiteral("AA111AA") : QStringLiteral("BB222BB");
            r.date = date;
            r.km = km;
            log.add(r);
        }
        MaintenancePlan plan(source);
        MaintenanceItem belt;
        belt.cardId = 2;
        belt.plate = QStringLiteral("BB222BB");
        // The accented name and the 29 February date check that text and a leap day survive both
        // the workbook and the CSV save.
        belt.name = QStringLiteral("Cinghia è servizi");
        belt.everyKm = 60000;
        belt.everyMonths = 48;
        belt.lastDate = QDate(2024, 2, 29);
        belt.lastKm = 1500;
        plan.add(belt);

        // Each workbook is exported, saved as ';'-separated CSV, parsed, and only passed through
        // the import check, so the decoded records can be compared with what was exported.
        for (const char* what : {"letture", "manutenzioni"}) {
            const QString workbook = work.filePath(QString::fromLatin1(what) + QStringLiteral(".xlsx"));
            QString errors;
            QTextStream stream(&errors);
            QCOMPARE(xlsx_command::exportWorkbook(source, QString::fromLatin1(what), workbook, stream),
                     int(xlsx_command::Done));
            QString why;
            const QString csvPath = spreadsheet_reader::saveAsCsv(workbook, work.path(), ';', &why);
            QVERIFY2(!csvPath.isEmpty(), qPrintable(why));
            const auto table = csv::readFile(csvPath, &why);
            QVERIFY2(table, qPrintable(why));
            const bool readings = QLatin1String(what) == QLatin1String("letture");
            const import_rules::Check check = readings ? maintenance_import::checkReadings(*table, target)
                                                       : maintenance_import::checkPlan(*table, target);
            QStringList problems = check.general;
            for (const QStringList& row : check.rowProblems)
                problems += row;
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            if (readings) {
                QCOMPARE(check.records.size(), 3);
                for (int i = 0; i < 3; ++i) {
                    const OdometerReading back = OdometerReading::decode(check.records[i]);
                    // log.all() maps a card to its readings. The expectation takes the exported
                    // order as card 1's first, card 2's first, then card 1's second, so only
                    // record 2 uses index 1.
                    const OdometerReading was = log.all().value(back.cardId).value(i == 2 ? 1 : 0);
                    QCOMPARE(back.date, was.date);
                    QCOMPARE(back.km, was.km);
                    QCOMPARE(back.plate, was.plate);
                }
            } else {
                QCOMPARE(check.records.size(), 1);
                const MaintenanceItem back = MaintenanceItem::decode(check.records[0]);
                QCOMPARE(back.name, belt.name);
                QCOMPARE(back.cardId, qint64(2));
                QCOMPARE(back.everyKm, 60000);
                QCOMPARE(back.everyMonths, 48);
                QCOMPARE(back.lastDate, belt.lastDate);
                QCOMPARE(back.lastKm, qint64(1500));
            }
        }
    }

    // The real program, killed at random moments of a large import of readings, leaves them all or
    // none once any copy opens the file again.
    void killedImport_leavesAllOrNone() {
        // Runs the program built beside the tests as a separate process and skips the test when it
        // is missing.
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        QTemporaryDir tmp;
        const QString dir = tmp.path() + u'/';
        QList<TSchedaVeicolo> cards;
        for (int i = 0; i < 100; ++i)
            cards.append(fixtures::vehicle({{V::Targa, QStringLiteral("AB%1").arg(i)}}));
        fixtures::writeVehicles(dir, cards);
        // Row i gives plate AB(i % 100), the day 01/01/2000 plus i / 100 days, and i km. Each of
        // the 100 cards therefore gets 200 readings rising in date and km, and every row is valid;
        // row 250, for example, is AB50, 03/01/2000, 250 km.
        constexpr int kRows = 20000;
        QByteArray csv = "Targa;Data;Km\n";
        for (int i = 0; i < kRows; ++i)
            csv += "AB" + QByteArray::number(i % 100) + ";" +
                   QDate(2000, 1, 1).addDays(i / 100).toString("dd/MM/yyyy").toLatin1() + ";" + QByteArray::number(i) +
                   "\n";
        const QString csvPath = dir + QStringLiteral("letture.csv");
        fixtures::writeFile(csvPath, csv);
        const QString readings = dir + QLatin1String(OdometerReading::kFileName);
        const int size = OdometerReading::layout().recordSize();
        const QStringList arguments{"--data-dir", dir, "--import", "letture", csvPath};
        const auto start = [&](QProcess& run) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            run.setProcessEnvironment(env);
            run.start(program, arguments);
            QVERIFY(run.waitForStarted());
        };

        // A complete import comes first. It must succeed with no error text, its size shows one
        // fixed-size record per row, and its bytes are the reference every round is compared with.
        // Its duration bounds the random kill times.
        QElapsedTimer whole;
        whole.start();
        QProcess full;
        start(full);
        QVERIFY(full.waitForFinished(60000));
        const qint64 fullMs = whole.elapsed();
        QCOMPARE(full.readAllStandardError(), QByteArray());
        QCOMPARE(full.exitCode(), 0);
        const QByteArray imported = fixtures::readFile(readings);
        QCOMPARE(imported.size(), qsizetype(kRows) * size);

        // A fixed seed gives the same kill times on every run of the test.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 8; ++round) {
            QFile::remove(readings);
            QProcess run;
            start(run);
            // Waits a random time from zero up to the full import's duration, in microseconds, so
            // kills can land anywhere from start-up to past the end.
            QThread::usleep(static_cast<unsigned long>(random.bounded(fullMs * 1000 + 1)));
            run.kill();
            QVERIFY(run.waitForFinished(60000));
            {
                // The count is read through RecordFile before the raw bytes, because opening the
                // file is what the next run does first. The inner scope closes the file again.
                RecordFile file(readings, size); // the next run of any kind opens the file first
                QVERIFY2(file.count() == 0 || file.count() == kRows, qPrintable(QString::number(file.count())));
            }
            // An empty file means the kill came before the import took effect, so a fresh run must
            // then complete. Either way, the file must end up byte for byte equal to the
            // reference.
            if (fixtures::readFile(readings).isEmpty()) {
                QProcess again;
                start(again);
                QVERIFY(again.waitForFinished(60000));
                QCOMPARE(again.exitCode(), 0);
            }
            QVERIFY2(fixtures::readFile(readings) == imported, qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
};

// The moc include that follows supplies the meta-object code Q_OBJECT needs for a class declared
// in a .cpp file.
VESTRANO_TEST(MaintenanceCommandsTest)
#include "maintenance_commands_test.moc"
