/*
 * Checks the imminent-deadlines area. deadlines::check sorts a date into due, not due or
 * unreadable against a given day, and deadlines::row turns a vehicle record into one fixed-width
 * list row. collectDue keeps the rows it found before a read error. The four list screens opened
 * from the deadlines menu are checked for captions, contents, the retired-vehicle checkbox, a
 * missing or unopenable vehicles file, and printing. The screen tests write cards with
 * fixtures::writeVehicles into the harness directory, where today is 10/12/2026. They then click
 * the menu button and inspect the controls by object name.
 */
#include "support/app_harness.h"
#include "support/failing_device.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "deadlines/deadline_rule.h"
#include "history/vehicle_life.h"
#include "lists/result_list.h"
#include "records/record_file.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QLabel>

namespace {

using F = TSchedaVeicolo;

// The deadlines menu screen, shared by every screen test.
const QString kMenu = QStringLiteral("frmMenuScadenze");

// Builds a vehicle with a type, make and placeholder model and plate "M" and "T", plus one
// deadline field set to date. The fixture supplies the other fields.
F card(const QString& tipo, const QString& marca, F::Field deadline, const QString& date) {
    F c = fixtures::vehicle({{F::Tipo, tipo}, {F::Marca, marca}, {F::Modello, "M"}, {F::Targa, "T"}});
    c[deadline] = date;
    return c;
}

// Each row opens with the type padded to a fixed column: "Autovettura" takes 22 characters before
// "Fiat" in row_hasTheDeadlineColumns. The first 20 characters, trimmed, give the type alone.
QStringList tipiListed(ResultList* list) {
    QStringList out;
    for (const QString& r : list->texts())
        out.append(r.left(20).trimmed());
    return out;
}

} // namespace

class DeadlineTest : public QObject {
    Q_OBJECT
private slots:
    void due_data() {
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<int>("due"); // deadlines::Due
        // Due is carried as int because the data column is int; the test converts check's result
        // the same way.
        const int no = int(deadlines::Due::No), yes = int(deadlines::Due::Yes), bad = int(deadlines::Due::Unreadable);
        // Today is 10/12/2026.
        QTest::newRow("7 days ahead") << "17/12/2026" << yes;
        QTest::newRow("8 days ahead") << "18/12/2026" << no;
        QTest::newRow("7 days ahead across the year") << "03/01/2027" << no;
        QTest::newRow("today") << "10/12/2026" << yes;
        // Past deadlines count as due, however old.
        QTest::newRow("yesterday") << "09/12/2026" << yes;
        QTest::newRow("years ago") << "29/02/2016" << yes;
        // An empty or blank deadline means none is set, so it is not due rather than unreadable.
        QTest::newRow("empty") << "" << no;
        QTest::newRow("blanks") << "   " << no;
        // Only real calendar days in dd/MM/yyyy form are read. 31 November, 29 February 2027,
        // words and dashes all come back Unreadable.
        QTest::newRow("not a day of the calendar") << "31/11/2026" << bad;
        QTest::newRow("29 February of a common year") << "29/02/2027" << bad;
        QTest::newRow("words") << "entro dicembre" << bad;
        QTest::newRow("other separator") << "10-12-2026" << bad;
    }
    void due() {
        QFETCH(QString, deadline);
        QFETCH(int, due);
        // check takes today as an argument, so these rows do not depend on the clock.
        QCOMPARE(int(deadlines::check(deadline, QDate(2026, 12, 10))), due);
    }

    void row_hasTheDeadlineColumns() {
        F c = card("Autovettura", "Fiat", F::ScadBollo, "15/12/2026");
        c[F::Modello] = QStringLiteral("Panda");
        c[F::Targa] = QStringLiteral("AB123CD");
        // Eleven digits of km become "1234567890" in the row: only the first ten are shown. The
        // owner's surrounding blanks are trimmed.
        c[F::Chilometri] = QStringLiteral("12345678901");
        c[F::Proprietario] = QStringLiteral("  Mario Rossi ");
        // An old revision date is set but does not show, because the row carries only the deadline
        // field it is asked for.
        c[F::ScadRevisione] = QStringLiteral("01/01/2020");
        QCOMPARE(deadlines::row(c.encode(), F::ScadBollo),
                 QStringLiteral("Autovettura           Fiat Panda                      Targa: AB123CD       Scad. "
                                "15/12/2026  Km: 1234567890  Titolare: Mario Rossi"));
        // The lists keep the rows in view up to here.
        QCOMPARE(deadlines::row(c.encode(), F::ScadBollo).left(deadlines::kRowThroughDueDate).right(10),
                 QStringLiteral("15/12/2026"));
    }

    void collect_readFailingPartWay_keepsTheRowsFoundAndThrows() {
        const int cards = 1500; // more than one block of the scan
        QByteArray bytes;
        for (int i = 0; i < cards; ++i)
            bytes += card(QStringLiteral("Auto %1").arg(i), "Fiat", F::ScadBollo, "01/12/2026").encode();
        // The device is built from the cards' bytes and the position bytes.size() - 1, which falls
        // inside the last card.
        RecordFile file(std::make_unique<FailingDevice>(bytes, bytes.size() - 1), F::kRecordSize);
        std::vector<QString> rows;
        // rows is filled in place by the caller's vector, so whatever collectDue appended before
        // throwing is still there to inspect.
        QVERIFY_THROWS_EXCEPTION(RecordFileError,
                                 deadlines::collectDue(file, deadlines::Kind::Bollo, QDate(2026, 12, 10), rows));
        QVERIFY(!rows.empty());
        // Some rows but not all 1500: the read failed part way, and rows already collected were
        // kept in file order from "Auto 0".
        QVERIFY(rows.size() < std::size_t(cards));
        QCOMPARE(rows.front().left(6), QStringLiteral("Auto 0"));
    }

    void list_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        QTest::newRow("revisione") << "btnRevisione" << int(F::ScadRevisione) << "frmScadRevisione"
                                   << " Veicoli con revisione in scadenza o scaduta"
                                   << "Il presente riepilogo visualizza le revisioni scadute o in scadenza nei "
                                      "prossimi 7 giorni";
        QTest::newRow("tagliando") << "btnTagliando" << int(F::ScadTagliando) << "frmScadTagliando"
                                   << " Veicoli con tagliando in scadenza o scaduto"
                                   << "Il presente riepilogo visualizza i tagliandi scaduti o in scadenza nei "
                                      "prossimi 7 giorni";
        QTest::newRow("assicurazione") << "btnAssicurazione" << int(F::ScadAssicurazione) << "frmScadAssicurazione"
                                       << " Veicoli con assicurazione in scadenza o scaduta"
                                       << "Il presente riepilogo visualizza le assicurazioni scadute o in scadenza "
                                          "nei prossimi 7 giorni";
        QTest::newRow("bollo") << "btnBollo" << int(F::ScadBollo) << "frmScadBollo"
                               << " Veicoli con bollo in scadenza o scaduto"
                               << "Il presente riepilogo visualizza i bolli scaduti o in scadenza nei prossimi 7 "
                                  "giorni";
    }
    void list() {
        QFETCH(QString, button);
        QFETCH(int, field);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        AppHarness app;
        // The field column is stored as int and turned back into the enum.
        const auto f = F::Field(field);
        // This card has no date in the list's own field, only an old date in another deadline
        // field. It is due for a different list and must not appear here.
        F otherKind = card("Camion", "Iveco", f, "");
        otherKind[f == F::ScadBollo ? F::ScadRevisione : F::ScadBollo] = QStringLiteral("01/01/2020");
        // On 10/12 the Ducati (17/12, 7 days), the Alfa (overdue) and the Setra (today) are due.
        // The Ford at 8 days is not. 32/12 is unreadable and dropped without a prompt.
        fixtures::writeVehicles(
            app.dir(), {card("Moto", "Ducati", f, "17/12/2026"), card("Furgone", "Ford", f, "18/12/2026"),
                        card("Auto", "Fiat", f, "32/12/2026"), // invalid: skipped
                        card("Auto", "Alfa", f, "01/03/2025"), otherKind, card("Autobus", "Setra", f, "10/12/2026")});
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, button));
        QWidget* list = app.screen(screen);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), caption);
        // The list screen opens at a fixed size of 930 by 632.
        QCOMPARE(list->size(), QSize(930, 632));
        QCOMPARE(app.control<QLabel>(screen, QStringLiteral("lblRigo03"))->text(), note);
        auto* rows = app.control<ResultList>(screen, QStringLiteral("lstRecords"));
        // Rows come out ordered by their text, so "Auto" comes before "Autobus" and "Moto"
        // whatever the file order.
        QCOMPARE(tipiListed(rows), (QStringList{"Auto", "Autobus", "Moto"}));
        QVERIFY(rows->texts().first().startsWith(QStringLiteral("Auto                  Alfa M")));
        QCOMPARE(rows->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The unreadable 32/12 produced no dialog.
        QVERIFY(app.dialogs().prompts().isEmpty());

        // Closing empties the list; every opening reads the file afresh, with today's date.
        AppHarness::click(app.control(screen, QStringLiteral("btnChiudi")));
        // Closing removes the list screen, so the next click builds it again.
        QVERIFY(!app.screen(screen));
        // On 11/12 the Ford's 18/12 is exactly 7 days away and joins the list. That shows the file
        // and the date are read again on each opening.
        app.clock().setToday(QDate(2026, 12, 11));
        AppHarness::click(app.control(kMenu, button));
        QCOMPARE(tipiListed(app.control<ResultList>(screen, QStringLiteral("lstRecords"))),
                 (QStringList{"Auto", "Autobus", "Furgone", "Moto"}));
    }

    // A vehicle sold or scrapped is not listed unless the user asks for it.
    void list_leavesRetiredVehiclesOut_unlessAsked() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Auto", "Fiat", F::ScadBollo, "01/12/2026"),
                                            card("Moto", "Ducati", F::ScadBollo, "01/12/2026"),
                                            card("Camion", "Iveco", F::ScadBollo, "01/12/2026")});
        FileStorage storage(app.dir());
        // Vehicles 2 and 3 are the Ducati and the Iveco, the second and third cards written,
        // recorded as sold and scrapped.
        VehicleLife::record(storage, {2, QStringLiteral("T"), VehicleState::Kind::Sold, QDate(2026, 11, 2), {}});
        VehicleLife::record(storage, {3, QStringLiteral("T"), VehicleState::Kind::Scrapped, QDate(2026, 11, 3), {}});
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("btnBollo")));
        const QString screen = QStringLiteral("frmScadBollo");
        auto* rows = app.control<ResultList>(screen, QStringLiteral("lstRecords"));
        QCOMPARE(tipiListed(rows), QStringList{"Auto"});
        auto* include = app.control<QCheckBox>(screen, QStringLiteral("chkDismessi"));
        QVERIFY(include && !include->isChecked());
        // Ticking the box refilters the same list widget in place, and unticking takes the retired
        // vehicles out again.
        AppHarness::click(include);
        QCOMPARE(tipiListed(rows), (QStringList{"Auto", "Camion", "Moto"}));
        AppHarness::click(include);
        QCOMPARE(tipiListed(rows), QStringList{"Auto"});
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // Opening with no vehicles file creates it, shows an empty list and raises no prompt.
    void list_missingFile_isCreatedAndEmpty() {
        AppHarness app;
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("btnBollo")));
        QCOMPARE(app.control<ResultList>(QStringLiteral("frmScadBollo"), QStringLiteral("lstRecords"))->count(), 0);
        QVERIFY(QFile::exists(FileStorage::vehiclesPath(app.dir())));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void list_fileCannotBeOpened_isTold() {
        AppHarness app;
        // A directory with the vehicles file's name makes the file impossible to open or create.
        QDir(app.dir()).mkdir(QLatin1String(data_files::kVehicleFileName));
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("btnTagliando")));
        auto* rows = app.control<ResultList>(QStringLiteral("frmScadTagliando"), QStringLiteral("lstRecords"));
        QCOMPARE(rows->count(), 0);
        QCOMPARE(rows->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded); // left as designed
        // An empty list alone would say that nothing is due.
        Prompt told;
        told.kind = QStringLiteral("error");
        // The message, including its "\n\r\n\r" breaks, must match the application's text exactly.
        told.text = QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                                   "possedere i privilegi di scrittura nella cartella di installazione del programma.");
        QCOMPARE(app.dialogs().prompts(), QList<Prompt>{told});
        // The directory is left where it was; nothing is removed or renamed.
        QVERIFY(QFileInfo(FileStorage::vehiclesPath(app.dir())).isDir());
    }

    void print_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        // withRows false leaves no vehicles file, so only the title and the footer are printed.
        QTest::addColumn<bool>("withRows");
        // The printed titles are separate strings from the window captions: no leading space, and
        // "scadute" where the caption says "scaduta".
        QTest::newRow("revisione") << "btnRevisione"
                                   << "frmScadRevisione"
                                   << "Veicoli con revisione in scadenza o scadute" << true;
        QTest::newRow("tagliando") << "btnTagliando"
                                   << "frmScadTagliando"
                                   << "Veicoli con tagliando in scadenza o scaduto" << true;
        QTest::newRow("assicurazione") << "btnAssicurazione"
                                       << "frmScadAssicurazione"
                                       << "Veicoli con assicurazione in scadenza o scadute" << true;
        QTest::newRow("bollo") << "btnBollo"
                               << "frmScadBollo"
                               << "Veicoli con bollo in scadenza o scaduto" << true;
        QTest::newRow("empty list") << "btnBollo"
                                    << "frmScadBollo"
                                    << "Veicoli con bollo in scadenza o scaduto" << false;
    }
    void print() {
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(bool, withRows);
        AppHarness app;
        if (withRows) {
            QList<F> cards;
            // For each kind there is one overdue Ducati and one Fiat due in 5 days. Each list
            // therefore prints exactly two rows: title, two rows and footer make 4 lines.
            for (F::Field f : {F::ScadRevisione, F::ScadTagliando, F::ScadAssicurazione, F::ScadBollo}) {
                cards.append(card("Moto", "Ducati", f, "01/12/2026"));
                cards.append(card("Auto", "Fiat", f, "15/12/2026"));
            }
            fixtures::writeVehicles(app.dir(), cards);
        }
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, button));
        AppHarness::click(app.control(screen, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        QStringList lines;
        // All pages are joined and then split into non-empty lines, with runs of blanks
        // simplified. The padded columns of the list then compare equal to the printed text
        // whatever the spacing.
        for (const QString& l : pdf::pages(app.printing().jobs[0].pdf).join(u'\n').split(u'\n', Qt::SkipEmptyParts))
            lines.append(l.simplified());
        QStringList expected{title};
        for (const QString& r : app.control<ResultList>(screen, QStringLiteral("lstRecords"))->texts())
            expected.append(r.simplified());
        // The footer carries the harness's today.
        expected.append(QStringLiteral("Stampa eseguita in data 10/12/2026"));
        QCOMPARE(lines, expected);
        QCOMPARE(lines.size(), withRows ? 4 : 2);
    }

    void menu_exitReturnsToTheMainMenu() {
        AppHarness app;
        app.openArea(kMenu);
        // Opening the menu sets its status label and instructions.
        QCOMPARE(app.control<QLabel>(kMenu, QStringLiteral("lblMemory"))->text(), QStringLiteral("avvio"));
        QCOMPARE(app.control<QLabel>(kMenu, QStringLiteral("lblIstruzioni"))->text(),
                 QStringLiteral("Premi il pulsante relativo al tipo di scadenze imminenti da riepilogare."));
        // The help image opens the guide screen, which is closed before leaving.
        AppHarness::click(app.control(kMenu, QStringLiteral("imgGuida")));
        QCOMPARE(app.control<QLabel>(QStringLiteral("frmGuida"), QStringLiteral("lblTitolo"))->text(),
                 QStringLiteral("App Scadenze Imminenti"));
        AppHarness::click(app.control(QStringLiteral("frmGuida"), QStringLiteral("btnChiudi")));
        AppHarness::click(app.control(kMenu, QStringLiteral("imgEsci")));
        // The exit image leaves only the start screen visible.
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
    }
};

VESTRANO_TEST(DeadlineTest)
#include "deadline_test.moc"
