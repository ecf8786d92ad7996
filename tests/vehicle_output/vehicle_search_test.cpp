/*
 * Tests vehicle search at two levels. The vehicle_search Criteria matcher and row formatter are
 * called directly on encoded cards, and the frmTrovaAutomezzi screen is driven through the
 * harness. Screen tests write fixture cards into app.dir(), open the search from the card screen
 * or from another screen's tool, fill criteria fields and press btnCerca, then read the result
 * list, labels and prompts. Handing over a row, by double-click or Return, closes the search and
 * writes into the screen that opened it: the whole card, the cost fields, only the plate, or
 * nothing. Further tests cover a missing or unreadable file, every way to close, find-in-results,
 * chassis numbers kept beside cards, and printing the list.
 */
#include "support/app_harness.h"
#include "support/expected_texts.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "history/full_vin.h"
#include "history/vehicle_life.h"
#include "lists/result_list.h"
#include "storage/file_storage.h"
#include "ui/picture_box.h"
#include "vehicle_output/vehicle_search.h"
#include "vehicle_output/vehicle_search_screen.h"
#include "vehicles/vehicle_photo.h"
#include "vehicles/vehicle_record.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

using F = TSchedaVeicolo;
const QString kSearch = QStringLiteral("frmTrovaAutomezzi");
const QString kCard = QStringLiteral("frmAutoparco");
// The error text expected when the vehicles file cannot be opened, shared with other tests through
// expected_texts.
const QString kAccess = expected_texts::accessFailure();

// Builds a fixture card from its four main fields, then applies the extra pairs in order, so a
// later pair for the same field wins.
F card(const QString& tipo, const QString& marca, const QString& modello, const QString& targa,
       std::initializer_list<std::pair<F::Field, QString>> more = {}) {
    F c = fixtures::vehicle({{F::Tipo, tipo}, {F::Marca, marca}, {F::Modello, modello}, {F::Targa, targa}});
    for (const auto& [f, v] : more)
        c[f] = v;
    return c;
}

// Opens the search from the card screen, as the user does.
QWidget* openSearchFromCard(AppHarness& app) {
    app.openArea(kCard);
    AppHarness::click(app.control(kCard, QStringLiteral("cmdTrova")));
    QWidget* search = app.screen(kSearch);
    AppHarness::activate(search);
    return search;
}

// Opens the search from another screen's tool that calls it up.
QWidget* openSearchFrom(AppHarness& app, const QString& opener, const QString& tool) {
    AppHarness::click(app.control(opener, tool));
    QWidget* search = app.screen(kSearch);
    AppHarness::activate(search);
    return search;
}

ResultList* list(AppHarness& app) {
    return app.control<ResultList>(kSearch, QStringLiteral("lstRecords"));
}

// Sets each named line edit, then clicks btnCerca once. An empty list runs the search with no
// criterion set.
void searchFor(AppHarness& app, const QList<std::pair<QString, QString>>& criteria) {
    for (const auto& [field, text] : criteria)
        app.control<QLineEdit>(kSearch, field)->setText(text);
    AppHarness::click(app.control(kSearch, QStringLiteral("btnCerca")));
}

void doubleClickRow(ResultList* list, int row) {
    // visualRect is invalid until the view has laid out its rows, so events are processed first.
    QCoreApplication::processEvents(); // the list lays its items out
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QVERIFY(r.isValid());
    // The single click selects the row before the double click triggers the hand-over.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

} // namespace

class VehicleSearchTest : public QObject {
    Q_OBJECT
private slots:
    // criterion indexes an array of ten texts in the screen's field order: 2 is Marca, 4 Targa, 8
    // Proprietario, 9 Note. setCount counts only the criteria that hold something other than
    // blanks. The rows show that only A-Z ignore case, so É does not match é. Leading and trailing
    // blanks in a typed text are kept. A criterion only searches its own field. A typed character
    // that becomes ? in the stored form does not match a stored ?.
    void criteria_data() {
        QTest::addColumn<int>("criterion"); // index in the screen's order
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("setCount");
        QTest::addColumn<bool>("matches");
        QTest::newRow("substring") << 2 << "ia"
                                   << "Fiat" << 1 << true;
        QTest::newRow("case of A-Z") << 2 << "FIAT"
                                     << "fiat" << 1 << true;
        QTest::newRow("blank criterion is not set") << 2 << "   "
                                                    << "Fiat" << 0 << true;
        QTest::newRow("empty criterion is not set") << 2 << ""
                                                    << "Fiat" << 0 << true;
        QTest::newRow("leading blank kept: inside") << 2 << " fiat"
                                                    << "Gruppo Fiat" << 1 << true;
        QTest::newRow("leading blank kept: at the start") << 2 << " fiat"
                                                          << "Fiat" << 1 << false;
        QTest::newRow("trailing blank kept") << 2 << "Fiat "
                                             << "Fiat" << 1 << false;
        QTest::newRow("accented capital matches itself") << 9 << "PERCHÉ"
                                                         << "perché no" << 1 << false;
        QTest::newRow("accented capital, same letter") << 9 << "PERCHÉ"
                                                       << "perchÉ no" << 1 << true;
        QTest::newRow("other field not searched") << 4 << "Fiat"
                                                  << "Fiat" << 1 << false;
        QTest::newRow("note field") << 9 << "tagliando"
                                    << "Fatto il TAGLIANDO" << 1 << true;
        QTest::newRow("character outside the code page") << 2 << "Ж"
                                                         << "Fiat ?" << 1 << false;
    }
    void criteria() {
        QFETCH(int, criterion);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, setCount);
        QFETCH(bool, matches);
        // Every other entry stays empty, so at most this one criterion is set.
        std::array<QString, 10> texts;
        texts[static_cast<std::size_t>(criterion)] = typed;
        const vehicle_search::Criteria criteria(texts);
        QCOMPARE(criteria.setCount(), setCount);
        // The stored value always goes into the field of the Marca criterion (index 2) or the notes.
        F c;
        c[criterion == 9 ? F::Note : F::Marca] = stored;
        // matches works on the encoded record, the same form the screen reads from the file.
        QCOMPARE(criteria.matches(c.encode()), matches);
    }

    // However a plate was spelled when stored or looked for, blanks do not count.
    void criteria_plateBlanksDoNotCount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        // Blanks are dropped from both the typed and the stored plate before the substring test,
        // and case is ignored. So gk112 is found in GK 112 LM, while GK 113 is not.
        QTest::newRow("stored with blanks") << "gk112"
                                            << "GK 112 LM" << true;
        QTest::newRow("typed with blanks") << "GK 112 L"
                                           << "GK112LM" << true;
        QTest::newRow("different plate") << "GK 113"
                                         << "GK 112 LM" << false;
    }
    void criteria_plateBlanksDoNotCount() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        std::array<QString, 10> texts;
        texts[4] = typed;
        F c;
        c[F::Targa] = stored;
        QCOMPARE(vehicle_search::Criteria(texts).matches(c.encode()), matches);
    }

    // With Marca and Proprietario both set, a card must satisfy both. The second card fails on the
    // owner and the third on the Marca.
    void criteria_everySetOneMustMatch() {
        std::array<QString, 10> texts;
        texts[2] = QStringLiteral("fiat");
        texts[8] = QStringLiteral("rossi");
        const vehicle_search::Criteria criteria(texts);
        QCOMPARE(criteria.setCount(), 2);
        QVERIFY(criteria.matches(card("Auto", "Fiat", "Panda", "AB", {{F::Proprietario, "Mario Rossi"}}).encode()));
        QVERIFY(!criteria.matches(card("Auto", "Fiat", "Panda", "AB", {{F::Proprietario, "Bianchi"}}).encode()));
        QVERIFY(!criteria.matches(card("Auto", "Ford", "Ka", "AB", {{F::Proprietario, "Rossi"}}).encode()));
    }

    // Rows are fixed-width. Tipo takes 20 characters, Marca and Modello together take 30, and the
    // Targa value 12, Titolare value 30 and Anno value 10 after their labels. Columns are split by
    // two blanks. Longer values are cut and shorter ones padded; for example, 2019 gets six pad
    // blanks plus two, so eight blanks come before Km. Only the Km value runs free, with its
    // leading blanks dropped. With a blank Marca, the blank that joins Marca and Modello stays,
    // which puts one extra blank before Vespa.
    void row_data() {
        QTest::addColumn<F>("record");
        QTest::addColumn<QString>("row");
        QTest::newRow("padded columns")
            << card("Autovettura", "Fiat", "Panda", "AB123CD",
                    {{F::Proprietario, "Rossi"}, {F::Anno, "2019"}, {F::Chilometri, "120000"}})
            << "Autovettura           Fiat Panda                      Targa: AB123CD       Titolare: Rossi    "
               "                       Anno: 2019        Km: 120000";
        QTest::newRow("cut columns, last column free")
            << card("Veicolo per trasporto merci", "Mercedes-Benz", "Sprinter 316 CDI Furgone", "ABCDEFGHIJKLMN",
                    {{F::Proprietario, "Società Trasporti Riuniti del Nord"},
                     {F::Anno, "01/02/2003 circa"},
                     {F::Chilometri, "  oltre 300.000 km, da verificare"}})
            << "Veicolo per trasport  Mercedes-Benz Sprinter 316 CDI  Targa: ABCDEFGHIJKL  Titolare: Società Traspor"
               "ti Riuniti del   Anno: 01/02/2003  Km: oltre 300.000 km, da verificare";
        QTest::newRow("blank Marca")
            << card("Moto", "", "Vespa", "X1")
            << "Moto                   Vespa                          Targa:"
               " X1            Titolare:                                 Anno:             Km: ";
    }
    void row() {
        QFETCH(F, record);
        QFETCH(QString, row);
        QCOMPARE(vehicle_search::row(record.encode()), row);
    }

    // Rows come back ordered without regard to case. The two Autovettura cards sit together, with
    // Alfa before Fiat, whatever the order in the file.
    void search_listsSortedRows_countsAndSwitchesPanel() {
        AppHarness app;
        fixtures::writeVehicles(
            app.dir(), {card("Furgone", "Ford", "Transit", "F1"), card("autovettura", "Fiat", "Panda", "A1"),
                        card("Autovettura", "Alfa", "Giulia", "A2"), card("Motociclo", "Ducati", "Monster", "M1")});
        QWidget* search = openSearchFromCard(app);
        QVERIFY(search);
        QCOMPARE(search->windowTitle(), QStringLiteral(" Trova schede veicoli in archivio"));
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblMemory"))->text(), QStringLiteral("autoparco"));
        QCOMPARE(AppHarness::focused(), app.control(kSearch, QStringLiteral("txtTipo")));
        // The criterion o on Tipo is in every fixture's Tipo, so lblConta shows the one criterion
        // set while all four cards are listed.
        searchFor(app, {{QStringLiteral("txtTipo"), QStringLiteral("o")}});
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblConta"))->text(), QStringLiteral("1"));
        QStringList tipi;
        for (const QString& r : list(app)->texts())
            tipi.append(r.left(20).trimmed() + u'/' + r.mid(22, 30).trimmed());
        QCOMPARE(tipi, (QStringList{"Autovettura/Alfa Giulia", "autovettura/Fiat Panda", "Furgone/Ford Transit",
                                    "Motociclo/Ducati Monster"}));
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente riepilogo contiene 4 schede"));
        // Showing results swaps the criteria panel for the results panel, hides the wait label and
        // moves focus to the find-in-results field.
        QVERIFY(app.control(kSearch, QStringLiteral("panContainer"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("lblAttendere"))->isVisible());
        QCOMPARE(AppHarness::focused(), app.control(kSearch, QStringLiteral("txtTrova")));
        QCOMPARE(list(app)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // Two criteria: both must hold.
        AppHarness::click(app.control(kSearch, QStringLiteral("btnChiudi")));
        QVERIFY(!app.screen(kSearch));
        openSearchFromCard(app);
        searchFor(app, {{QStringLiteral("txtTipo"), QStringLiteral("AUTO")},
                        {QStringLiteral("txtMarca"), QStringLiteral("fi")}});
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblConta"))->text(), QStringLiteral("2"));
        QCOMPARE(list(app)->count(), 1);
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente riepilogo contiene 1 scheda"));
    }

    // With no vehicles file, the search creates one and lists nothing without any prompt. The find
    // button then reports that the list is empty.
    void search_missingFile_isCreatedAndListsNothing() {
        AppHarness app;
        openSearchFromCard(app);
        searchFor(app, {});
        QVERIFY(QFile::exists(FileStorage::vehiclesPath(app.dir())));
        QCOMPARE(list(app)->count(), 0);
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente riepilogo contiene 0 schede"));
        QVERIFY(app.dialogs().prompts().isEmpty());
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.")});
    }

    void search_fileCannotBeOpened_saysSoAndStaysOnCriteria() {
        AppHarness app;
        // A directory with the vehicles file's name makes the open fail. The search shows one
        // error prompt and stays on the criteria panel.
        QDir(app.dir()).mkdir(QLatin1String(data_files::kVehicleFileName));
        openSearchFromCard(app);
        searchFor(app, {{QStringLiteral("txtTarga"), QStringLiteral("AB")}});
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QCOMPARE(app.dialogs().prompts().first().text, kAccess);
        QVERIFY(app.control(kSearch, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("panContainer"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("lblAttendere"))->isVisible());
    }

    void closingAnyWay_destroysTheScreen_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Chiudi on the criteria") << "btnAnnulla";
        QTest::newRow("Chiudi on the results") << "btnChiudi";
        QTest::newRow("Escape") << "Escape";
    }
    void closingAnyWay_destroysTheScreen() {
        QFETCH(QString, how);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Auto", "Fiat", "Panda", "A1")});
        QPointer<QWidget> search = openSearchFromCard(app);
        // btnAnnulla lives on the criteria panel, so the search is run only for the other two ways
        // to close. The results panel carries btnChiudi and takes the Escape.
        if (how != QLatin1String("btnAnnulla"))
            searchFor(app, {});
        if (how == QLatin1String("Escape"))
            AppHarness::press(AppHarness::focused(), Qt::Key_Escape);
        else
            AppHarness::click(app.control(kSearch, how));
        QVERIFY(!app.screen(kSearch));
        // The QPointer shows that the widget is really deleted, not just hidden. Deletion comes
        // later, hence the retrying check.
        QTRY_VERIFY(search.isNull());
        QVERIFY(app.dialogs().prompts().isEmpty());
        // Closing without a hand-over leaves the card screen empty.
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtTipo"))->text(), QString());
    }

    void criteriaFields_returnWalksTheTableAndShowsTheFrame() {
        AppHarness app;
        openSearchFromCard(app);
        // The loop checks focus and then presses Return ten times. Focus walks the ten criteria
        // fields in screen order and wraps from txtNote back to txtTipo.
        const QStringList order{"txtTipo",         "txtDestinazione", "txtMarca",   "txtModello",
                                "txtTarga",        "txtStato",        "txtAutista", "txtMeccanico",
                                "txtProprietario", "txtNote",         "txtTipo"};
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            QCOMPARE(AppHarness::focused()->objectName(), order[i]);
            AppHarness::press(AppHarness::focused(), Qt::Key_Return);
        }
        // With focus back on txtTipo, the first field's frame is shown at a fixed size and another
        // field's frame is hidden.
        QVERIFY(app.control(kSearch, QStringLiteral("effCampo01"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("effCampo04"))->isVisible());
        QCOMPARE(app.control(kSearch, QStringLiteral("effCampo01"))->size(), QSize(328, 30));
    }

    void handOver_autoparco_fillsTheCardWithTheLastEqualRecord() {
        AppHarness app;
        // Cards 2 and 3 differ only beyond the cut of the owner's column: one row for both.
        const QString owner = QStringLiteral("Società Trasporti Riuniti del Nord");
        // The two Furgone cards differ only in the owner's tail, which lies past the 30-character
        // cut, and in fields the row does not show. So their rows are identical.
        F first = card("Furgone", "Ford", "Transit", "F1", {{F::Proprietario, owner + " Est"}, {F::Note, "one"}});
        F second = first;
        second[F::Proprietario] = owner + QStringLiteral(" Ovest");
        second[F::Note] = QStringLiteral("two");
        second[F::File01] = QStringLiteral("libretto.pdf");
        fixtures::writeVehicles(app.dir(), {card("Auto", "Fiat", "Uno", "A1"), first, second});
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::red);
        // The photo is stored under key 3, the position of the second Furgone card in the file.
        QVERIFY(vehicle_photo::saveCard(app.dir(), QStringLiteral("3"), photo));
        openSearchFromCard(app);
        searchFor(app, {});
        QCOMPARE(list(app)->count(), 3);
        QCOMPARE(list(app)->texts()[1], list(app)->texts()[2]);
        doubleClickRow(list(app), 2);
        QVERIFY(!app.screen(kSearch));
        // Double-clicking row 2 must load card 3 with its own notes, full owner, attachment name
        // and photo, not the data of the identical row before it.
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QStringLiteral("3"));
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtNote"))->text(), QStringLiteral("two"));
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtProprietario"))->text(),
                 owner + QStringLiteral(" Ovest"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblFile01"))->text(), QStringLiteral("libretto.pdf"));
        const QImage shown = app.control<PictureBox>(kCard, QStringLiteral("imgFoto"))->picture();
        QCOMPARE(shown.size(), photo.size()); // the photo of card 3, not the placeholder
        // A red pixel shows that the saved photo was loaded rather than the placeholder.
        QVERIFY(qRed(shown.pixel(10, 10)) > 200 && qGreen(shown.pixel(10, 10)) < 60);
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // The chassis criterion reads the whole number kept beside a card, and the card's own 10
    // characters where none is kept (or the card no longer starts with it). A sold vehicle is
    // found like any other, and its card says it was sold.
    void chassis_findsTheWholeNumber_data() {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("end of a whole number") << "w000001" << QStringList{"Auto"};
        QTest::newRow("start, any card") << "WVWZZZ1JZX" << QStringList{"Auto", "Camion", "Furgone"};
        QTest::newRow("a number the card replaced") << "W000003" << QStringList{};
        QTest::newRow("beyond the card's start") << "W00000" << QStringList{"Auto", "Furgone"};
        QTest::newRow("blank: not set") << "   " << QStringList{"Auto", "Camion", "Furgone"};
    }
    void chassis_findsTheWholeNumber() {
        QFETCH(QString, criterion);
        QFETCH(QStringList, found);
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Auto", "Fiat", "Uno", "A1", {{F::Telaio, "WVWZZZ1JZX"}}),
                                            card("Camion", "Iveco", "Daily", "C1", {{F::Telaio, "WVWZZZ1JZX"}}),
                                            card("Furgone", "Ford", "Transit", "F1", {{F::Telaio, "WVWZZZ1JZX"}})});
        FileStorage storage(app.dir());
        FullVins::record(storage, 1, QStringLiteral("A1"), QStringLiteral("WVWZZZ1JZXW000001"));
        FullVins::record(storage, 2, QStringLiteral("C1"), QStringLiteral("ZFA1990000W000003")); // no longer the card's
        FullVins::record(storage, 3, QStringLiteral("F1"), QStringLiteral("WVWZZZ1JZXW000002"));
        // Marks card 1 as sold; after the hand-over the card must show the sale with its date,
        // while the search still lists it.
        VehicleLife::record(storage, {1, QStringLiteral("A1"), VehicleState::Kind::Sold, QDate(2026, 11, 2), {}});
        openSearchFromCard(app);
        searchFor(app, {{QStringLiteral("txtTelaio"), criterion}});
        QStringList tipi;
        for (const QString& r : list(app)->texts())
            tipi.append(r.left(20).trimmed());
        QCOMPARE(tipi, found);
        // Only rows where Auto comes first go on to check the hand-over.
        if (found.isEmpty() || found.first() != QLatin1String("Auto"))
            return;
        doubleClickRow(list(app), 0);
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtTelaio"))->text(),
                 QStringLiteral("WVWZZZ1JZXW000001"));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblDismesso"))->text(),
                 QStringLiteral("VENDUTO IL 02/11/2026"));
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void handOver_costi_writesTheSixVehicleFields() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {card("Autovettura", "Fiat", "Panda", "AB123CD",
                                      {{F::Colore, "Rosso"}, {F::Alimentazione, "Benzina"}, {F::Autista, "Mario"}})});
        // The search is opened from the cost screen's import tool. lblMemory names which opener
        // the search will hand over to.
        QVERIFY(app.openCostYear(QStringLiteral("2014")));
        QVERIFY(openSearchFrom(app, QStringLiteral("frmCosti"), QStringLiteral("cmdImporta")));
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblMemory"))->text(), QStringLiteral("costi"));
        searchFor(app, {});
        doubleClickRow(list(app), 0);
        QVERIFY(!app.screen(kSearch));
        QStringList got;
        for (const char* name :
             {"txtVeicolo", "txtMarca", "txtModello", "txtColore", "txtAlimentazione", "txtTarga", "txtConducente"}) {
            QWidget* field = app.control(QStringLiteral("frmCosti"), QString::fromLatin1(name));
            auto* combo = qobject_cast<QComboBox*>(field);
            // Some of the target fields may be combo boxes and others line edits, so each is read
            // in whichever way fits.
            got.append(combo ? combo->currentText() : qobject_cast<QLineEdit*>(field)->text());
        }
        // Six vehicle fields are filled. The driver field stays empty even though the card has an
        // Autista, and the card screen is not loaded.
        QCOMPARE(got, (QStringList{"Autovettura", "Fiat", "Panda", "Rosso", "Benzina", "AB123CD", ""}));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QString());
    }

    void handOver_riepspese_writesOnlyThePlate() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Autovettura", "Fiat", "Panda", "AB123CD")});
        app.openArea(QStringLiteral("frmMenuRiepSpese"));
        auto* plate = app.control<QLineEdit>(QStringLiteral("frmMenuRiepSpese"), QStringLiteral("txtTipologia"));
        QVERIFY(openSearchFrom(app, QStringLiteral("frmMenuRiepSpese"), QStringLiteral("impCliente")));
        searchFor(app, {});
        list(app)->setFocus();
        list(app)->selectRow(0);
        // Return on a selected row acts as a double-click. This opener receives only the plate, in
        // its txtTipologia field.
        AppHarness::press(list(app), Qt::Key_Return); // the keyboard's double-click
        QVERIFY(!app.screen(kSearch));
        QCOMPARE(plate->text(), QStringLiteral("AB123CD"));
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtTarga"))->text(), QString());
    }

    // An opener that takes nothing: the row still closes the search, silently.
    void handOver_toAnOpenerThatTakesNothing_writesNothingAndCloses() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Autovettura", "Fiat", "Panda", "AB123CD")});
        app.startAtMainMenu();
        // Built directly with the main menu as its opener and an empty last argument. Handing over
        // a row then writes nothing anywhere, but still closes the search without a prompt.
        auto* search = new VehicleSearchScreen(app.context(), app.screen(QStringLiteral("frmAvvio")),
                                               QStringLiteral("Autoparco"), {});
        search->present();
        AppHarness::activate(search);
        searchFor(app, {});
        doubleClickRow(list(app), 0);
        QVERIFY(!app.screen(kSearch));
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtTarga"))->text(), QString());
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void handOver_noRowSelectedOrNoFile_closesSilently() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Autovettura", "Fiat", "Panda", "AB123CD")});
        auto* search = static_cast<VehicleSearchScreen*>(openSearchFromCard(app));
        searchFor(app, {});
        // handOver is called directly, first with no row selected.
        list(app)->selectRow(-1);
        search->handOver();
        QVERIFY(!app.screen(kSearch));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QString());

        search = static_cast<VehicleSearchScreen*>(openSearchFromCard(app));
        searchFor(app, {});
        list(app)->selectRow(0);
        // The second case selects a row, then replaces the vehicles file with a directory so
        // reading the card fails. Both cases close the search without a prompt and without loading
        // the card.
        QFile::remove(FileStorage::vehiclesPath(app.dir()));
        QDir(app.dir()).mkdir(QLatin1String(data_files::kVehicleFileName));
        search->handOver();
        QVERIFY(!app.screen(kSearch));
        QCOMPARE(app.control<QLabel>(kCard, QStringLiteral("lblPosizione"))->text(), QString());
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void findInResults_andReopeningForgetsTheLastText() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {card("Auto", "Fiat", "Panda", "A1"), card("Auto", "Fiat", "Uno", "A2"),
                                            card("Moto", "Ducati", "Monster", "M1")});
        openSearchFromCard(app);
        searchFor(app, {});
        auto* field = app.control<QLineEdit>(kSearch, QStringLiteral("txtTrova"));
        AppHarness::type(field, QStringLiteral("fiat"));
        // Return in the find field moves focus to btnTrova.
        AppHarness::press(field, Qt::Key_Return);
        QCOMPARE(AppHarness::focused(), app.control(kSearch, QStringLiteral("btnTrova")));
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        // Each press selects the next row whose text contains the search text, wrapping after the
        // last match. The two Fiat rows give 0, 1 and then 0 again.
        QCOMPARE(list(app)->selectedRow(), 0);
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        QCOMPARE(list(app)->selectedRow(), 1);
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        QCOMPARE(list(app)->selectedRow(), 0);
        AppHarness::click(app.control(kSearch, QStringLiteral("btnChiudi")));

        // A fresh opening has forgotten "fiat": the first press looks from the top again.
        openSearchFromCard(app);
        searchFor(app, {});
        // On a fresh opening the text is typed again with row 1 already selected. The search must
        // still start from the top and select row 0.
        list(app)->selectRow(1);
        app.control<QLineEdit>(kSearch, QStringLiteral("txtTrova"))->setText(QStringLiteral("fiat"));
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        QCOMPARE(list(app)->selectedRow(), 0);
    }

    void print_handsTheTitleAndTheRowsInListOrder() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(),
                                {card("Moto", "Ducati", "Monster", "M1"), card("Auto", "Fiat", "Panda", "A1")});
        openSearchFromCard(app);
        searchFor(app, {});
        AppHarness::click(app.control(kSearch, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        QStringList lines;
        // The PDF text is split into non-empty lines with runs of whitespace reduced to one blank.
        // The padded columns then compare equal to the list rows.
        for (const QString& l : pdf::pages(app.printing().jobs[0].pdf).join(u'\n').split(u'\n', Qt::SkipEmptyParts))
            lines.append(l.simplified());
        QStringList expected{QStringLiteral("Riepilogo schede veicoli in archivio")};
        for (const QString& r : list(app)->texts())
            expected.append(r.simplified());
        // The last line is the print date from the harness clock, after the title and every row in
        // list order.
        expected.append(QStringLiteral("Stampa eseguita in data 10/12/2026"));
        QCOMPARE(lines, expected);
        // The Auto card comes first although it was written second, so the printout follows the
        // sorted list, not the file.
        QVERIFY(expected[1].startsWith(QStringLiteral("Auto Fiat Panda")));
    }
};

VESTRANO_TEST(VehicleSearchTest)
#include "vehicle_search_test.moc"
