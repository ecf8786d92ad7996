/*
 * Drives the import dialog through AppHarness as a user would. Each test opens the card or cost
 * screen, queues a file path for the open-file dialog, clicks buttons and reads labels, combos and
 * the preview grid. The cases cover card and cost imports, problem rows that keep the import
 * button disabled until fixed, a disk that fills mid-write, and another copy holding the file.
 * They also cover unreadable and overly wide files, and column choices remembered per header.
 * app.dialogs() queues answers for prompts and records the texts shown, so tests clear it before
 * the action whose messages they compare.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/file_size_limit.h"
#include "support/other_copy_lock.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "import/import_dialog.h"
#include "storage/file_storage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using C = TSchedaCosto;
using V = TSchedaVeicolo;
const QString kCard = QStringLiteral("frmAutoparco");
const QString kImport = QStringLiteral("frmImporta");
// The exact message shown when the import cannot write to the register; its line breaks are
// compared as written.
const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i "
    "privilegi di scrittura nella cartella di installazione del programma.\n\r\n\rNessuna riga è "
    "stata importata.");

QString writeCsv(AppHarness& app, const QByteArray& bytes) {
    // The CSV is written inside the harness's own directory.
    const QString path = app.path(QStringLiteral("import.csv"));
    fixtures::writeFile(path, bytes);
    return path;
}

// The card screen's "Importa da file..." with `csv` picked in the file dialog.
ImportDialog* importIntoCards(AppHarness& app, const QByteArray& csv) {
    // The path is queued before the click, because the click opens the file dialog that takes the
    // queued answer. The cast yields null if no import screen opened.
    app.openArea(kCard);
    app.dialogs().queue(writeCsv(app, csv));
    AppHarness::click(app.control(kCard, QStringLiteral("cmdImportaFile")));
    return qobject_cast<ImportDialog*>(app.screen(kImport));
}

QPushButton* importButton(AppHarness& app) {
    return app.control<QPushButton>(kImport, QStringLiteral("cmdImporta"));
}

QByteArray cardRows(int count) {
    // Six columns, the last matching no card field. Plates are lowercase so tests can check they
    // are stored in capitals, such as "AB3".
    QByteArray csv = "Tipo veicolo;Marca;Modello;Targa;Scad. bollo;Colonna libera\n";
    for (int i = 1; i <= count; ++i)
        csv += "Autovettura;Fiat;Panda;ab" + QByteArray::number(i) + ";31/01/2027;x\n";
    return csv;
}

} // namespace

class ImportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cards_importedAndCounted() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        // One stored card plus three imported gives the four checked below.
        ImportDialog* dialog = importIntoCards(app, cardRows(3));
        QVERIFY(dialog);
        // The first prompt recorded is the open-file dialog.
        QCOMPARE(app.dialogs().prompts().constFirst().kind, QStringLiteral("open"));
        // Combos are numbered by file column. Column 4's header is matched to the required Targa
        // field, and column 6 matches nothing.
        QCOMPARE(app.control<QComboBox>(kImport, QStringLiteral("cboColonna4"))->currentText(),
                 QStringLiteral("Targa *"));
        QCOMPARE(app.control<QComboBox>(kImport, QStringLiteral("cboColonna6"))->currentText(),
                 QStringLiteral("(non importare)"));
        QVERIFY(importButton(app)->isEnabled());
        app.dialogs().clear();
        AppHarness::click(importButton(app));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"Importazione completata: 3 schede aggiunte all'archivio dei veicoli."});
        QVERIFY(!app.screen(kImport));
        const QList<V> cards = fixtures::readVehicles(app.dir());
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards[3][V::Targa], QStringLiteral("AB3"));
        QCOMPARE(cards[3][V::ScadBollo], QStringLiteral("31/01/2027"));
        // The unmapped free column leaves Note empty.
        QCOMPARE(cards[3][V::Note], QString());
    }

    // The preview shows each row's problems; nothing can be imported until the user fixes the
    // column choice.
    void problems_blockImportUntilFixed() {
        AppHarness app;
        // "Numero di targa" and "Costruttore" match no field, so Targa has no column. The second
        // data row also lacks Marca.
        importIntoCards(app, "Tipo;Marca;Modello;Numero di targa;Costruttore\nAuto;Fiat;Panda;AB1;Fiat\n"
                             "Auto;;Punto;CD2;Lancia\n");
        QVERIFY(!importButton(app)->isEnabled());
        auto* summary = app.control<QLabel>(kImport, QStringLiteral("lblRiepilogo"));
        QCOMPARE(summary->text(), QStringLiteral("Nessuna colonna per il campo obbligatorio Targa.\n"
                                                 "2 colonne non verranno importate: Numero di targa, Costruttore.\n"
                                                 "Righe con problemi: 1 su 2. Nessuna riga sarà importata "
                                                 "finché ci sono problemi."));
        auto* grid = app.control<QTableView>(kImport, QStringLiteral("grdAnteprima"));
        // Grid column 0 shows the sheet row, 3 for the second data row after the header, and
        // column 1 shows its problem. File columns start at grid column 2.
        QCOMPARE(grid->model()->index(1, 0).data().toInt(), 3);
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Marca: valore obbligatorio mancante"));

        // Mapping column 4 to Targa removes the missing-field line, but the row without Marca
        // still blocks the import.
        app.control<QComboBox>(kImport, QStringLiteral("cboColonna4"))->setCurrentText(QStringLiteral("Targa *"));
        QCOMPARE(summary->text(), QStringLiteral("1 colonna non verrà importata: Costruttore.\n"
                                                 "Righe con problemi: 1 su 2. Nessuna riga sarà importata "
                                                 "finché ci sono problemi."));
        QVERIFY(!importButton(app)->isEnabled());
        // Marca moves from column 2 to column 5, whose "Lancia" fills the second row, so column 2
        // becomes the one left out.
        app.control<QComboBox>(kImport, QStringLiteral("cboColonna2"))
            ->setCurrentText(QStringLiteral("(non importare)"));
        app.control<QComboBox>(kImport, QStringLiteral("cboColonna5"))->setCurrentText(QStringLiteral("Marca *"));
        QVERIFY(importButton(app)->isEnabled());
        QCOMPARE(summary->text(),
                 QStringLiteral("1 colonna non verrà importata: Marca.\n2 righe pronte per l'importazione."));
        // Either no register file exists or it holds no card.
        QVERIFY(!QFile::exists(app.path(QStringLiteral("Parco_Automezzi.pro"))) ||
                fixtures::readVehicles(app.dir()).isEmpty());
    }

    // A disk that fills up half-way through leaves the register as it was.
    void failingWrite_addsNothing() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        const QByteArray before = fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro")));
        // 400 cards need more room than the 300 records the limit below allows, so the write fails
        // part-way.
        importIntoCards(app, cardRows(400)); // 400 cards: more than one block of writes
        QVERIFY(importButton(app)->isEnabled());
        app.dialogs().clear();
        {
            // The size limit applies only within this scope, around the click.
            FileSizeLimit full(before.size() + 300 * V::kRecordSize);
            AppHarness::click(importButton(app));
        }
        // Only the access message appears, as an error prompt, and the dialog stays open for
        // another try.
        QCOMPARE(app.dialogs().texts(), QStringList{kAccess});
        QCOMPARE(app.dialogs().prompts().constFirst().kind, QStringLiteral("error"));
        QVERIFY(app.screen(kImport));
        // The register's bytes equal those read before the import, so the cards written before the
        // failure are gone too.
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("Parco_Automezzi.pro"))), before);
    }

    // Another copy appending meanwhile: the user may wait and try again; the preview stays.
    void anotherCopyWriting_asksAndKeepsThePreview() {
        // Declared first so the shortened lock wait covers everything the test does.
        const ShortLockWait shortWait;
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle(QStringLiteral("A"))});
        importIntoCards(app, cardRows(3));
        app.dialogs().clear();
        {
            OtherCopyLock other(app.path(QStringLiteral("Parco_Automezzi.pro")));
            // The queued false answers the retry prompt with no, so the click gives up while the
            // lock is held.
            app.dialogs().queue(false);
            AppHarness::click(importButton(app));
        }
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Un'altra copia del programma sta scrivendo nell'archivio e i dati non "
                                            "sono ancora stati salvati.\r\n\r\nRiprovare?")});
        QVERIFY(app.screen(kImport));
        // Nothing was added while the other copy held the file.
        QCOMPARE(fixtures::readVehicles(app.dir()).size(), 1);

        app.dialogs().clear();
        // With the lock released, the same preview imports all three cards.
        AppHarness::click(importButton(app));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"Importazione completata: 3 schede aggiunte all'archivio dei veicoli."});
        QCOMPARE(fixtures::readVehicles(app.dir()).size(), 4);
    }

    void unreadableFile_isToldAndNothingOpens() {
        AppHarness app;
        app.openArea(kCard);
        // A path whose file was never written.
        app.dialogs().queue(app.path(QStringLiteral("manca.csv")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdImportaFile")));
        QCOMPARE(
            app.dialogs().texts().constLast(),
            QStringLiteral("Attenzione: il file non si può importare.\n\r\n\rIl file non esiste o non è un file."));
        QVERIFY(!app.screen(kImport));
    }

    // A file far wider than any card is refused at once with the reason, instead of a preview
    // that builds a drop-down per column.
    void tooManyColumns_isRefusedBeforeThePreview() {
        AppHarness app;
        // 20000 fields in both header and row; the count in the refusal is shown as "20.000".
        importIntoCards(app, QByteArray("x;").repeated(19999) + "x\n" + QByteArray("1;").repeated(19999) + "1\n");
        QCOMPARE(app.dialogs().texts().constLast(),
                 QStringLiteral("Attenzione: il file non si può importare.\n\r\n\rIl file ha 20.000 colonne: se ne "
                                "possono importare al massimo 200."));
        QVERIFY(!app.screen(kImport));
    }

    // The grid shows what will be stored, and the summary names the columns left out.
    void preview_showsStoredValuesAndColumnsLeftOut() {
        AppHarness app;
        // The cost screen for 2025 is opened first so the import targets that year.
        app.openCostYear(QStringLiteral("2025"));
        app.dialogs().queue(writeCsv(app, "Data;Marca;Modello;Targa;Causale;Importo;Km;Varie\n"
                                          "7/11/2025;Fiat;Panda;ab1;Bollo;0.500;12;\n"));
        AppHarness::click(app.control(QStringLiteral("frmCosti"), QStringLiteral("cmdImportaFile")));
        auto* grid = app.control<QTableView>(kImport, QStringLiteral("grdAnteprima"));
        // Grid columns follow the file's columns from index 2. Mapped cells show the stored form:
        // the date is padded to "07/11/2025", the plate capitalised and "0.500" becomes "0,50".
        // The left-out Km column still shows its file value.
        const auto cell = [&](int column) { return grid->model()->index(0, 2 + column).data().toString(); };
        QCOMPARE((QStringList{cell(0), cell(3), cell(5), cell(6)}), (QStringList{"07/11/2025", "AB1", "0,50", "12"}));
        QCOMPARE(app.control<QLabel>(kImport, QStringLiteral("lblRiepilogo"))->text(),
                 QStringLiteral("2 colonne non verranno importate: Km, Varie.\n1 riga pronta per l'importazione."));
        app.dialogs().clear();
        AppHarness::click(importButton(app));
        QCOMPARE(fixtures::readCosts(app.path(QStringLiteral("2025.eur")))[0][C::Importo], QStringLiteral("0,50"));
    }

    // F8 goes from one row with a problem to the next; a corrected cell is checked at once and
    // imported as corrected.
    void problems_fixedInTheGrid() {
        AppHarness app;
        ImportDialog* dialog = importIntoCards(app, "Tipo veicolo;Marca;Modello;Targa\nAuto;Fiat;Panda;AB1\n"
                                                    "Auto;;Punto;CD2\nAuto;Fiat;Uno;E/F\n");
        auto* grid = app.control<QTableView>(kImport, QStringLiteral("grdAnteprima"));
        QVERIFY(!importButton(app)->isEnabled());
        AppHarness::activate(dialog);
        // From the start F8 moves to grid row 1, the first row with a problem.
        AppHarness::press(dialog, Qt::Key_F8);
        QCOMPARE(grid->currentIndex().row(), 1);
        // Filling Marca clears that row's problem cell at once, without reloading.
        grid->model()->setData(grid->model()->index(1, 2 + 1), QStringLiteral("Fiat"));
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QString());
        AppHarness::press(dialog, Qt::Key_F8);
        // The next F8 reaches row 2, whose plate "E/F" is a problem.
        QCOMPARE(grid->currentIndex().row(), 2);
        QVERIFY(!importButton(app)->isEnabled());
        // Replacing the plate with "ef3" fixes the last problem, enabling the import; it is stored
        // as "EF3".
        grid->model()->setData(grid->model()->index(2, 2 + 3), QStringLiteral("ef3"));
        QVERIFY(importButton(app)->isEnabled());
        app.dialogs().clear();
        AppHarness::click(importButton(app));
        const QList<V> cards = fixtures::readVehicles(app.dir());
        QCOMPARE((QStringList{cards[1][V::Marca], cards[2][V::Targa]}), (QStringList{"Fiat", "EF3"}));
    }

    // The columns chosen for a file are proposed again for the next file with the same header.
    void columnChoices_rememberedForTheSameHeader() {
        AppHarness app;
        const QByteArray header = "Tipo;Marca;Modello;Numero di targa\n";
        importIntoCards(app, header + "Auto;Fiat;Panda;AB1\n");
        // The fourth header does not match Targa by itself, so the choice is made by hand before
        // importing.
        app.control<QComboBox>(kImport, QStringLiteral("cboColonna4"))->setCurrentText(QStringLiteral("Targa *"));
        app.dialogs().clear();
        AppHarness::click(importButton(app));
        QVERIFY(!app.screen(kImport));
        app.dialogs().clear();
        // A second file with an identical header gets that choice proposed again.
        importIntoCards(app, header + "Auto;Fiat;Punto;CD2\n");
        QCOMPARE(app.control<QComboBox>(kImport, QStringLiteral("cboColonna4"))->currentText(),
                 QStringLiteral("Targa *"));
        // The second dialog is cancelled without importing.
        AppHarness::click(app.control(kImport, QStringLiteral("cmdAnnulla")));
        app.dialogs().clear();
        // An extra Note column makes a different header, so column 4 goes back to "(non
        // importare)".
        importIntoCards(app, "Tipo;Marca;Modello;Numero di targa;Note\nAuto;Fiat;Punto;CD2;\n");
        QCOMPARE(app.control<QComboBox>(kImport, QStringLiteral("cboColonna4"))->currentText(),
                 QStringLiteral("(non importare)"));
    }

    // Entries go to the year open on the cost screen, with day, month and year from the date.
    void costs_goToTheOpenYear() {
        AppHarness app;
        app.openCostYear(QStringLiteral("2025"));
        app.dialogs().queue(writeCsv(app, "Data;Marca;Modello;Targa;Causale;Importo\n"
                                          "07/11/2025;Fiat;Panda;ab1;Bollo;\"1.234,5\"\n"));
        AppHarness::click(app.control(QStringLiteral("frmCosti"), QStringLiteral("cmdImportaFile")));
        QVERIFY(app.screen(kImport));
        app.dialogs().clear();
        AppHarness::click(importButton(app));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{"Importazione completata: 1 costo aggiunto all'archivio del 2025."});
        const QList<C> entries = fixtures::readCosts(app.path(QStringLiteral("2025.eur")));
        QCOMPARE(entries.size(), 1);
        // The month is stored by name, the day padded to two digits, and Saldato defaults to "No"
        // when the file has no such column.
        QCOMPARE((QStringList{entries[0][C::Giorno], entries[0][C::Mese], entries[0][C::Anno], entries[0][C::Data],
                              entries[0][C::Targa], entries[0][C::Importo], entries[0][C::Saldato]}),
                 (QStringList{"07", "Novembre", "2025", "07/11/2025", "AB1", "1234,50", "No"}));
    }
};

VESTRANO_TEST(ImportDialogTest)
#include "import_dialog_test.moc"
