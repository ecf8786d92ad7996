/*
 * Drives the expense-summary selection screen and the summary view it opens through an AppHarness,
 * checking both screens as a user would meet them. The helpers in the anonymous namespace fill the
 * selection fields and press the show button. They also read back the list rows and labels of the
 * view. Each test builds its own harness, and where needed writes the year's cost file with the
 * fixtures before opening the selection area. It then checks the prompts recorded by the harness,
 * focus, visibility, created files and print jobs. Most tests need openArea on the selection
 * screen before any control lookup, and the view only exists after a successful show.
 */
#include "support/cost_fixtures.h"

#include "lists/result_list.h"
#include "support/app_harness.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

// Object name of the selection screen; every selection control is looked up under it.
const QString kSelection = QStringLiteral("frmMenuRiepSpese");
// Object name of the summary view opened by a successful show; it is absent while a check fails.
const QString kView = QStringLiteral("frmRiepSpese");
// Closing part shared by both impossible-date messages in checks_data, appended to each expected
// text.
const QString kDateHint = QStringLiteral(
    "\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare una data valida.");

using Entry = fixtures::DatedCost;

// The defaults span a whole year with no filters, so passing {} to showSummary asks for every line
// of that year's file.
struct Selection {
    QString year = QStringLiteral("2014");
    QString dayFrom = QStringLiteral("01");
    QString monthFrom = QStringLiteral("Gennaio");
    QString dayTo = QStringLiteral("31");
    QString monthTo = QStringLiteral("Dicembre");
    // Empty plate and reason mean no filter; view_noFilters_allPlates_mendedSkips shows the title
    // then names all plates.
    QString plate;
    QString reason;
};

QComboBox* combo(AppHarness& app, const QString& name) {
    return app.control<QComboBox>(kSelection, name);
}

// Fills the selection as a user would leave it (the day and month lists set by picking).
void fill(AppHarness& app, const Selection& s) {
    // The year is cleared and typed key by key, so whatever the field does with keystrokes applies
    // to it. The other fields are set directly.
    auto* year = app.control<QLineEdit>(kSelection, QStringLiteral("txtAnno"));
    year->clear();
    AppHarness::type(year, s.year);
    app.control<QLineEdit>(kSelection, QStringLiteral("txtTipologia"))->setText(s.plate);
    combo(app, QStringLiteral("txtCausale"))->setEditText(s.reason);
    combo(app, QStringLiteral("txtGiornoInizio"))->setEditText(s.dayFrom);
    combo(app, QStringLiteral("txtMeseInizio"))->setEditText(s.monthFrom);
    combo(app, QStringLiteral("txtGiornoFine"))->setEditText(s.dayTo);
    combo(app, QStringLiteral("txtMeseFine"))->setEditText(s.monthTo);
}

void showSummary(AppHarness& app, const Selection& s) {
    fill(app, s);
    // Only the button click starts the checks, so a fill on its own never raises a prompt.
    AppHarness::click(app.control(kSelection, QStringLiteral("btnVisualizza")));
}

QStringList listed(AppHarness& app) {
    auto* list = app.control<ResultList>(kView, QStringLiteral("lstRecords"));
    // With no view open there is no list, and an empty list comes back, so callers can assert
    // "nothing listed" either way.
    return list ? list->texts() : QStringList();
}

QString viewText(AppHarness& app, const QString& label) {
    // Dereferences the label without a check, so the view must be open.
    return app.control<QLabel>(kView, label)->text();
}

} // namespace

class SummaryScreensTest : public QObject {
    Q_OBJECT
private slots:
    void show_resetsDatesAndYear_keepsFilters() {
        AppHarness app;
        app.openArea(kSelection);
        // On opening, the year field and both mirrored year labels are preset to the same year.
        QCOMPARE(app.control<QLineEdit>(kSelection, QStringLiteral("txtAnno"))->text(), QStringLiteral("2026"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblAnnoInizio"))->text(), QStringLiteral("2026"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblAnnoFine"))->text(), QStringLiteral("2026"));
        QCOMPARE(AppHarness::focused(), app.control(kSelection, QStringLiteral("txtTipologia")));
        QVERIFY(!app.control(kSelection, QStringLiteral("lblAttendere"))->isVisible());

        // Selection is aggregate-initialised in field order: year, start day and month, end day
        // and month, plate, reason.
        fill(app, {QStringLiteral("2013"), "05", "Marzo", "06", "Marzo", "AB1", "Bollo"});
        app.screen(kSelection)->close();
        app.openArea(kSelection);
        // Reopening empties all four day and month lists, leaving no index selected, while plate
        // and reason survive from the previous visit.
        for (const char* name : {"txtGiornoInizio", "txtMeseInizio", "txtGiornoFine", "txtMeseFine"}) {
            QCOMPARE(combo(app, QString::fromLatin1(name))->currentText(), QString());
            QCOMPARE(combo(app, QString::fromLatin1(name))->currentIndex(), -1);
        }
        QCOMPARE(app.control<QLineEdit>(kSelection, QStringLiteral("txtAnno"))->text(), QStringLiteral("2026"));
        QCOMPARE(app.control<QLineEdit>(kSelection, QStringLiteral("txtTipologia"))->text(), QStringLiteral("AB1"));
        QCOMPARE(combo(app, QStringLiteral("txtCausale"))->currentText(), QStringLiteral("Bollo"));
    }

    void keys_yearMirrored_plateInCapitals_returnOrder() {
        AppHarness app;
        app.openArea(kSelection);
        auto* year = app.control<QLineEdit>(kSelection, QStringLiteral("txtAnno"));
        year->setFocus();
        year->clear();
        // The non-digit key is dropped, so "2x01" leaves "201", and both year labels follow the
        // field after each change.
        AppHarness::type(year, QStringLiteral("2x01"));
        QCOMPARE(year->text(), QStringLiteral("201"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblAnnoInizio"))->text(), QStringLiteral("201"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblAnnoFine"))->text(), QStringLiteral("201"));

        auto* plate = app.control<QLineEdit>(kSelection, QStringLiteral("txtTipologia"));
        plate->clear();
        // Letters come out in capitals and the space is dropped, so "ab 12" becomes "AB12".
        AppHarness::type(plate, QStringLiteral("ab 12"));
        QCOMPARE(plate->text(), QStringLiteral("AB12"));

        const QStringList order{"txtAnno",       "txtTipologia",  "txtCausale",  "txtGiornoInizio",
                                "txtMeseInizio", "txtGiornoFine", "txtMeseFine", "btnVisualizza"};
        AppHarness::activate(app.screen(kSelection));
        year->setFocus();
        // Walks every field but the last: each has the focus in turn, and its companion control is
        // shown. That control is named "eff" followed by the field name minus its first three
        // characters. Return then moves focus to the next name in the list.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            QWidget* from = app.control(kSelection, order[i]);
            QCOMPARE(AppHarness::focused(), from);
            QVERIFY2(app.control(kSelection, QStringLiteral("eff") + order[i].mid(3))->isVisible(),
                     qPrintable(order[i]));
            AppHarness::press(from, Qt::Key_Return);
        }
        QCOMPARE(AppHarness::focused(), app.control(kSelection, QStringLiteral("btnVisualizza")));
        // Moving through the fields with Return raises no prompt, even with the year left invalid.
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void monthField_anyLetterCase() {
        AppHarness app;
        app.openArea(kSelection);
        AppHarness::activate(app.screen(kSelection));
        QComboBox* month = combo(app, QStringLiteral("txtMeseInizio"));
        month->setFocus();
        // Focus has to leave the combo for the entry to be checked; a full month name in any
        // letter case is kept.
        month->setEditText(QStringLiteral("marzo"));
        combo(app, QStringLiteral("txtGiornoFine"))->setFocus();
        QCOMPARE(month->currentText().toLower(), QStringLiteral("marzo"));
        month->setFocus();
        // A partial name is not accepted and the field is emptied when focus leaves.
        month->setEditText(QStringLiteral("Marz"));
        combo(app, QStringLiteral("txtGiornoFine"))->setFocus();
        QCOMPARE(month->currentText(), QString());
    }

    // The checks of Visualizza riepilogo in their order; the first failing one speaks.
    void checks_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("dayFrom");
        QTest::addColumn<QString>("monthFrom");
        QTest::addColumn<QString>("dayTo");
        QTest::addColumn<QString>("monthTo");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("year of three digits") << "201"
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "warning"
                                              << "Attenzione: indicare l'anno solare utilizzando quattro cifre."
                                              << "txtAnno";
        QTest::newRow("no start day")
            << "2014"
            << ""
            << "Marzo"
            << "05"
            << "Marzo"
            << "warning"
            << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoInizio";
        QTest::newRow("no start month")
            << "2014"
            << "05"
            << " "
            << ""
            << ""
            << "warning"
            << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseInizio";
        QTest::newRow("no end day")
            << "2014"
            << "05"
            << "Marzo"
            << ""
            << "Marzo"
            << "warning"
            << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoFine";
        QTest::newRow("no end month")
            << "2014"
            << "05"
            << "Marzo"
            << "05"
            << ""
            << "warning"
            << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseFine";
        QTest::newRow("31 April as start")
            << "2014"
            << "31"
            << "Aprile"
            << "05"
            << "Maggio"
            << "message"
            << "Attenzione: la data 31/04/2014 di inizio intervallo non esiste." + kDateHint << "txtGiornoInizio";
        QTest::newRow("29 February of a common year as end")
            << "2014"
            << "01"
            << "Febbraio"
            << "29"
            << "febbraio"
            << "message"
            << "Attenzione: la data 29/02/2014 di fine intervallo non esiste." + kDateHint << "txtGiornoFine";
        QTest::newRow("end before start")
            << "2014"
            << "06"
            << "Marzo"
            << "05"
            << "Marzo"
            << "message"
            << "Attenzione: la data di fine intervallo (05/03/2014) non può essere anteriore a quella di inizio "
               "intervallo (06/03/2014).\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un "
               "intervallo di tempo valido."
            << "btnVisualizza";
    }
    void checks() {
        QFETCH(QString, year);
        QFETCH(QString, dayFrom);
        QFETCH(QString, monthFrom);
        QFETCH(QString, dayTo);
        QFETCH(QString, monthTo);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        AppHarness app;
        app.openArea(kSelection);
        // The last two fields are plate and reason, left empty.
        showSummary(app, {year, dayFrom, monthFrom, dayTo, monthTo, {}, {}});
        // Exactly one prompt: the first failing check stops the rest.
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts()[0].kind, kind);
        QCOMPARE(app.dialogs().prompts()[0].text, text);
        QCOMPARE(AppHarness::focused(), app.control(kSelection, focus));
        QVERIFY(!app.control(kSelection, QStringLiteral("lblAttendere"))->isVisible());
        QVERIFY(!app.screen(kView));
        // A failed check never opens the view and never creates the year file.
        QVERIFY(!QFile::exists(app.path(QStringLiteral("2014.eur"))));
    }

    void waitNotice_pressDraggedOff_hiddenAgain() {
        AppHarness app;
        app.openArea(kSelection);
        auto* show = app.control<QPushButton>(kSelection, QStringLiteral("btnVisualizza"));
        QWidget* wait = app.control(kSelection, QStringLiteral("lblAttendere"));
        // Pressing alone shows the wait notice before any click happens.
        QTest::mousePress(show, Qt::LeftButton, {}, show->rect().center());
        QVERIFY(wait->isVisible());
        // Releasing outside the button cancels the click, so the notice is hidden again.
        // QTRY_VERIFY polls because the hiding need not be immediate, and no check runs, so no
        // prompt.
        QTest::mouseRelease(show, Qt::LeftButton, {}, QPoint(-50, -50));
        QTRY_VERIFY(!wait->isVisible());
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void open_sameDay_showsViewAndWaitNotice() {
        AppHarness app;
        app.openArea(kSelection);
        // Same start and end day is a valid interval; the lowercase end month is accepted.
        showSummary(app, {QStringLiteral("2014"), "05", "Marzo", "05", "marzo", {}, {}});
        QVERIFY(app.dialogs().prompts().isEmpty());
        QVERIFY(app.screen(kView));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblDataInizio"))->text(),
                 QStringLiteral("05/03/2014"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblDataFine"))->text(), QStringLiteral("05/03/2014"));
        QCOMPARE(app.control<QLabel>(kSelection, QStringLiteral("lblFile"))->text(),
                 app.path(QStringLiteral("2014.eur")));
        // The wait notice stays visible on the selection screen while the view is open.
        QVERIFY(app.control(kSelection, QStringLiteral("lblAttendere"))->isVisible());
        // A year without a file: created empty, nothing listed.
        QVERIFY(QFile::exists(app.path(QStringLiteral("2014.eur"))));
        // With no cost file for the year, one is created empty, so the list is empty and the total
        // is zero with two decimals.
        QVERIFY(listed(app).isEmpty());
        QCOMPARE(viewText(app, QStringLiteral("lblTotCosti")), QStringLiteral("0,00"));
        QCOMPARE(viewText(app, QStringLiteral("lblIntervallo")), QStringLiteral("Dal   05/03/2014   al   05/03/2014"));

        AppHarness::click(app.control(kView, QStringLiteral("btnEsci")));
        QVERIFY(!app.screen(kView));
        // Escape closes it the same way.
        showSummary(app, {QStringLiteral("2014"), "05", "Marzo", "05", "marzo", {}, {}});
        QVERIFY(app.control(kSelection, QStringLiteral("lblAttendere"))->isVisible());
        // Escape closes the view like the exit button, and the wait notice is hidden again.
        AppHarness::press(app.screen(kView), Qt::Key_Escape);
        QVERIFY(!app.screen(kView));
        QVERIFY(!app.control(kSelection, QStringLiteral("lblAttendere"))->isVisible());
    }

    void view_listsSortedLinesAndTotal() {
        AppHarness app;
        // Rows hold date, amount, plate, reason and optionally make and model; omitted fields are
        // left to the fixture.
        fixtures::writeDatedCosts(
            app.path(QStringLiteral("2014.eur")),
            {{QStringLiteral("12/01/2014"), QStringLiteral("10,5"), QStringLiteral("AB123CD"), QStringLiteral("Bollo"),
              QStringLiteral("fiat"), QStringLiteral("Panda")},
             {QStringLiteral("05/03/2014"), QStringLiteral("2"), QStringLiteral("AB123CD"), QStringLiteral("Bollo"),
              QStringLiteral("fiat"), QStringLiteral("Panda")},
             {QStringLiteral("06/03/2014"), QStringLiteral("99"), QStringLiteral("ZZ1"), QStringLiteral("Bollo")},
             {QStringLiteral("07/03/2014"), QStringLiteral("1,25"), QStringLiteral("XAB12"), QStringLiteral("Bollo"),
              QStringLiteral("Ford"), QStringLiteral("Fiesta")},
             {QStringLiteral("08/03/2014"), QStringLiteral("40"), QStringLiteral("AB123CD"), QStringLiteral("Multa")}});
        app.openArea(kSelection);
        // Plate "AB" matches AB123CD and XAB12 but not ZZ1, so matching is by substring. Reason
        // "boll" matches "Bollo" in another case and drops the "Multa" row. That leaves three
        // rows.
        showSummary(app, {QStringLiteral("2014"), "01", "Gennaio", "31", "Dicembre", QStringLiteral("AB"),
                          QStringLiteral("boll")});
        QCOMPARE(viewText(app, QStringLiteral("lblConta")), QStringLiteral("2"));
        QCOMPARE(viewText(app, QStringLiteral("titTipologia")), QStringLiteral("AB"));
        const QStringList lines = listed(app);
        QCOMPARE(lines.size(), 3);
        // fiat before Ford; same make and model ordered by the date text.
        QVERIFY(lines[0].contains(QStringLiteral("Data: 05/03/2014")));
        QVERIFY(lines[1].contains(QStringLiteral("Data: 12/01/2014")));
        QVERIFY(lines[2].startsWith(QStringLiteral("Ford Fiesta")));
        QCOMPARE(lines[1],
                 QStringLiteral("fiat Panda                    Targa: AB123CD     Data: 12/01/2014  Bollo"
                                "                             A: ACI                           Costo: € 10,5"));
        // Total of the three listed rows: 10,5 + 2 + 1,25 = 13,75, written with a comma and two
        // decimals.
        QCOMPARE(viewText(app, QStringLiteral("lblTotCosti")), QStringLiteral("13,75"));
        QCOMPARE(viewText(app, QStringLiteral("lblIntervallo")), QStringLiteral("Dal   01/01/2014   al   31/12/2014"));
        // The view opens with focus in its find field.
        QCOMPARE(app.screen(kView)->focusWidget(), app.control(kView, QStringLiteral("txtTrova")));
    }

    void view_noFilters_allPlates_mendedSkips() {
        AppHarness app;
        // Rows without plate or reason match the empty filters, as the listed count shows.
        fixtures::writeDatedCosts(app.path(QStringLiteral("2014.eur")),
                                  {{QStringLiteral("05/03/2014"), QStringLiteral("10,5")},
                                   {QStringLiteral("31/02/2014"), QStringLiteral("100")},
                                   {QStringLiteral("06/03/2014"), QStringLiteral("cento")},
                                   {QStringLiteral("07/03/2014"), QStringLiteral("2")}});
        app.openArea(kSelection);
        // A reason made only of spaces acts as no filter.
        showSummary(app, {QStringLiteral("2014"), "01", "Gennaio", "31", "Dicembre", {}, QStringLiteral("   ")});
        QCOMPARE(viewText(app, QStringLiteral("lblConta")), QStringLiteral("0"));
        QCOMPARE(viewText(app, QStringLiteral("titTipologia")), QStringLiteral("Tutte le targhe in archivio"));
        // Only two of four rows are listed: the impossible date 31/02 and the amount "cento" are
        // skipped. The total is 10,5 + 2 = 12,50.
        QCOMPARE(listed(app).size(), 2);
        QCOMPARE(viewText(app, QStringLiteral("lblTotCosti")), QStringLiteral("12,50"));
    }

    void view_unreadableFile_emptyWithDesignTexts() {
        AppHarness app;
        // A directory in place of the year file makes it unreadable as a file.
        QDir(app.dir()).mkdir(QStringLiteral("2014.eur"));
        app.openArea(kSelection);
        showSummary(app, {});
        // The failure raises no prompt. The view opens empty and keeps its placeholder interval
        // text instead of the selected dates.
        QVERIFY(app.dialogs().prompts().isEmpty());
        QVERIFY(listed(app).isEmpty());
        QCOMPARE(viewText(app, QStringLiteral("lblTotCosti")), QStringLiteral("0,00"));
        QCOMPARE(viewText(app, QStringLiteral("lblIntervallo")), QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"));
    }

    void find_emptyList_andLastKeyKeptForTheRun() {
        AppHarness app;
        app.openArea(kSelection);
        showSummary(app, {});
        // On an empty list, find and print each answer with a notice and nothing else happens; the
        // print notice is a warning and no job is queued.
        AppHarness::click(app.control(kView, QStringLiteral("btnTrova")));
        AppHarness::click(app.control(kView, QStringLiteral("btnStampa")));
        QCOMPARE(app.dialogs().texts(),
                 (QStringList{
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."),
                     QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.")}));
        QCOMPARE(app.dialogs().prompts()[1].kind, QStringLiteral("warning"));
        QVERIFY(app.printing().jobs.isEmpty());
        AppHarness::click(app.control(kView, QStringLiteral("btnEsci")));

        fixtures::writeDatedCosts(app.path(QStringLiteral("2014.eur")),
                                  {{QStringLiteral("05/03/2014"), QStringLiteral("1"), QStringLiteral("AB1")},
                                   {QStringLiteral("06/03/2014"), QStringLiteral("1"), QStringLiteral("AB2")},
                                   {QStringLiteral("07/03/2014"), QStringLiteral("1"), QStringLiteral("AB3")}});
        showSummary(app, {});
        auto* list = app.control<ResultList>(kView, QStringLiteral("lstRecords"));
        // The key matches "Data: 05/03/2014" despite the lowercase "data", so the search ignores
        // case and the first row is selected.
        AppHarness::type(app.control(kView, QStringLiteral("txtTrova")), QStringLiteral("data: 0"));
        AppHarness::click(app.control(kView, QStringLiteral("btnTrova")));
        QCOMPARE(list->selectedRow(), 0);
        AppHarness::click(app.control(kView, QStringLiteral("btnEsci")));

        // A new opening remembers the key: the same key goes on after the row selected first.
        showSummary(app, {});
        list = app.control<ResultList>(kView, QStringLiteral("lstRecords"));
        AppHarness::type(app.control(kView, QStringLiteral("txtTrova")), QStringLiteral("data: 0"));
        AppHarness::click(app.control(kView, QStringLiteral("btnTrova")));
        // The search resumes after the row selected in the previous opening, so the same key now
        // lands on the second row.
        QCOMPARE(list->selectedRow(), 1);
    }

    void print_titleRowsAndClosingLines() {
        AppHarness app;
        fixtures::writeDatedCosts(app.path(QStringLiteral("2014.eur")),
                                  {{QStringLiteral("05/03/2014"), QStringLiteral("10,5"), QStringLiteral("AB123CD")},
                                   {QStringLiteral("06/03/2014"), QStringLiteral("2"), QStringLiteral("AB123CD")}});
        app.openArea(kSelection);
        showSummary(app, {QStringLiteral("2014"), "01", "Marzo", "31", "Marzo", QStringLiteral("AB123CD"), {}});
        auto* print = app.control(kView, QStringLiteral("btnStampa"));
        // Answers the print confirmation with no, so no job is made; the queued yes then lets the
        // second click print.
        app.dialogs().queue(false);
        AppHarness::click(print);
        QVERIFY(app.printing().jobs.isEmpty());
        app.dialogs().queue(true);
        AppHarness::click(print);
        // The confirmation is asked once per click, hence the same text twice.
        QCOMPARE(app.dialogs().texts(), QStringList(2, QStringLiteral("Si vuole stampare il presente riepilogo?")));
        QCOMPARE(app.printing().jobs.size(), 1);

        const QStringList pages = pdf::pages(app.printing().jobs[0].pdf);
        QCOMPARE(pages.size(), 1);
        QStringList printed;
        // Empty lines are dropped and spacing is collapsed, so the printed text can be compared
        // with the list rows without their column padding.
        for (const QString& line : pages[0].split(u'\n', Qt::SkipEmptyParts))
            printed << line.simplified();
        const QStringList lines = listed(app);
        // One page: title with the plate, the two listed rows, a dashed separator, the interval,
        // the total 10,5 + 2 = 12,50, and the print-date line.
        QCOMPARE(printed, (QStringList{QStringLiteral("Riepilogo costi sostenuti - Targa veicolo: AB123CD"),
                                       lines[0].simplified(), lines[1].simplified(),
                                       QStringLiteral("- - - - - - - - - - - - - - - -"),
                                       QStringLiteral("INTERVALLO SELEZIONATO: Dal 01/03/2014 al 31/03/2014"),
                                       QStringLiteral("TOTALE COSTI SOSTENUTI: € 12,50"),
                                       QStringLiteral("Stampa eseguita in data 10/12/2026")}));
    }

    void platePick_opensVehicleSearchWithMark() {
        AppHarness app;
        app.openArea(kSelection);
        // The plate picker opens the vehicle search screen and leaves "riepspese" in its lblMemory
        // label.
        AppHarness::click(app.control(kSelection, QStringLiteral("impCliente")));
        QWidget* search = app.screen(QStringLiteral("frmTrovaAutomezzi"));
        QVERIFY(search);
        QCOMPARE(search->findChild<QLabel*>(QStringLiteral("lblMemory"))->text(), QStringLiteral("riepspese"));
        search->close();
    }
};

VESTRANO_TEST(SummaryScreensTest)
#include "summary_screens_test.moc"
