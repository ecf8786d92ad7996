/*
 * Exercises the two list screens reached from the cost entry screen, the unpaid-payments summary
 * and the cost search, together with the row text and totals that cost_list builds. Each screen
 * test makes an AppHarness, writes a 2014 year file of TSchedaCosto records through the fixtures,
 * opens the cost screen on that year and presses a tool-bar button. It then reads back the list
 * rows, labels, focus, the prompts the harness recorded and the print jobs. The helpers in the
 * anonymous namespace share the screen names and wrap the open, search and double-click steps.
 * openFromCosts has to run first, because list, search and doubleClickRow look controls up on a
 * screen that is already open.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/expected_texts.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "costs/cost_list.h"
#include "costs/cost_search_screen.h"
#include "lists/result_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

using C = TSchedaCosto;
// Object names of the three screens, as app.screen and app.control look them up.
const QString kCosts = QStringLiteral("frmCosti");
const QString kUnpaid = QStringLiteral("frmDaSaldare");
const QString kSearch = QStringLiteral("frmTrovaCosti");
// Message expected when the find button inside a list screen is pressed while the list holds no
// rows.
const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");
// Message expected when the year file cannot be opened, checked in
// search_unreadableYear_saysSoAndKeepsTheCriteria.
const QString kAccess = expected_texts::accessFailure();

using Criteria = QList<std::pair<QString, QString>>;

// The 2014 year file under the harness's directory. Tests write it before opening a screen, or
// make a directory at this path so that it cannot be read as a file.
QString yearPath(AppHarness& app) {
    return app.path(QStringLiteral("2014.eur"));
}

void openYear(AppHarness& app) {
    app.openCostYear(QStringLiteral("2014"));
}

// Opens a list screen from the cost entry screen's tool bar.
QWidget* openFromCosts(AppHarness& app, const QString& tool, const QString& screen) {
    openYear(app);
    AppHarness::click(app.control(kCosts, tool));
    QWidget* dialog = app.screen(screen);
    // A null screen is returned as it is, so the caller's QVERIFY fails instead of activate
    // getting a null widget.
    if (dialog)
        AppHarness::activate(dialog);
    return dialog;
}

// Both list screens name their list lstRecords, so one helper serves the unpaid list and the
// search results.
ResultList* list(AppHarness& app, const QString& screen) {
    return app.control<ResultList>(screen, QStringLiteral("lstRecords"));
}

// Each pair is a line edit's object name and the text put in it. Fields that are not named keep
// their text, so an empty list searches with no criterion at all.
void search(AppHarness& app, const QList<std::pair<QString, QString>>& criteria) {
    for (const auto& [field, text] : criteria)
        app.control<QLineEdit>(kSearch, field)->setText(text);
    AppHarness::click(app.control(kSearch, QStringLiteral("btnCerca")));
}

void doubleClickRow(ResultList* list, int row) {
    // Pending events are handled first so that the rows just filled in have a layout, and
    // visualRect then gives their real place in the viewport.
    QCoreApplication::processEvents();
    const QRect r = list->visualRect(list->model()->index(row, 0));
    // A failing QVERIFY here returns only from this helper. The failure is still recorded against
    // the calling test.
    QVERIFY(r.isValid());
    // The row is clicked once and then double-clicked at its centre, as a user would do it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// Reads a cost screen control whatever kind of widget it is. Line edits give their text and combo
// boxes their current text. Any other control is read as a QLabel.
QString costText(AppHarness& app, const QString& name) {
    QWidget* w = app.control(kCosts, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return qobject_cast<QLabel*>(w)->text();
}

// A fixture entry whose paid flag is set to any text, so the tests can also try flags other than
// paid() and unpaid().
TSchedaCosto entry(const QString& tag, const QString& flag) {
    TSchedaCosto e = fixtures::costEntry(tag);
    e[C::Saldato] = flag;
    return e;
}

} // namespace

class CostListsTest : public QObject {
    Q_OBJECT
private slots:
    // The make and model together are cut to 28 characters, which gives "Mercedes-Benz Sprinter
    // 316 C". The 11-character plate is cut to 10. The date is not set here, so it comes from the
    // fixture entry.
    void row_format() {
        TSchedaCosto e = fixtures::costEntry(QStringLiteral("1"));
        e[C::Marca] = QStringLiteral("Mercedes-Benz");
        e[C::Modello] = QStringLiteral("Sprinter 316 CDI Furgone");
        e[C::Targa] = QStringLiteral("AB123CDEFGH");
        e[C::Causale] = QStringLiteral("Cambio olio");
        e[C::Beneficiario] = QStringLiteral("Officina Bianchi");
        e[C::Importo] = QStringLiteral("45,50");
        QCOMPARE(cost_list::row(e.encode()),
                 QStringLiteral("Mercedes-Benz Sprinter 316 C  Targa: AB123CDEFG  Data: 05/03/2014  Cambio olio"
                                "                       A: Officina Bianchi              Costo: € 45,50"));
    }

    // Amounts use the decimal comma. Worked example for the last row: 0,005 + 0,001 = 0,006, which
    // rounds to 0,01.
    void total_sumsTheAmountsThatEndTheRows_data() {
        QTest::addColumn<QStringList>("amounts"); // "-" : a row whose amount cannot be read
        QTest::addColumn<QString>("total");
        QTest::newRow("none") << QStringList{} << "0,00";
        QTest::newRow("whole and decimal") << QStringList{"12", "45,5", "0,25"} << "57,75";
        QTest::newRow("unreadable adds nothing") << QStringList{"10,00", "-"} << "10,00";
        QTest::newRow("rounded to the cent") << QStringList{"0,005", "0,001"} << "0,01";
    }
    // Each amount goes through a real encoded entry and cost_list::row. totalOf therefore has to
    // read the amount back out of the end of the row text, not out of the entry.
    void total_sumsTheAmountsThatEndTheRows() {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QStringList rows;
        for (const QString& amount : amounts) {
            TSchedaCosto e = fixtures::costEntry(QStringLiteral("1"));
            // "dieci" is a word rather than a number, so its row carries an amount that cannot be
            // parsed.
            e[C::Importo] = amount == QLatin1String("-") ? QStringLiteral("dieci") : amount;
            rows.append(cost_list::row(e.encode()));
        }
        QCOMPARE(cost_list::totalOf(rows), total);
    }

    // The match is exact and case-sensitive: only "No" puts an entry on the list, and "no" does
    // not.
    void unpaid_listsOnlyEntriesWhoseFlagIsNo_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("listed");
        QTest::newRow("No") << "No" << true;
        QTest::newRow("Sì") << "Sì" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "no" << false;
        QTest::newRow("other") << "X" << false;
    }
    void unpaid_listsOnlyEntriesWhoseFlagIsNo() {
        QFETCH(QString, flag);
        QFETCH(bool, listed);
        AppHarness app;
        // Entry b is always paid and c is always unpaid, so only the middle entry's flag decides
        // whether a second row appears.
        fixtures::writeCosts(yearPath(app),
                             {entry(QStringLiteral("b"), QStringLiteral("Sì")), entry(QStringLiteral("a"), flag),
                              entry(QStringLiteral("c"), QStringLiteral("No"))});
        QVERIFY(openFromCosts(app, QStringLiteral("cmdSospese"), kUnpaid));
        // The expected window title starts with a blank.
        QCOMPARE(app.screen(kUnpaid)->windowTitle(), QStringLiteral(" Riepilogo pagamenti da saldare"));
        QStringList expected;
        if (listed)
            expected.append(QStringLiteral("Marca a Modello a"));
        expected.append(QStringLiteral("Marca c Modello c"));
        QStringList got;
        // The first 17 characters of a row are the make and model, for example "Marca a Modello
        // a".
        for (const QString& row : list(app, kUnpaid)->texts())
            got.append(row.left(17));
        QCOMPARE(got, expected);
        QCOMPARE(AppHarness::focused(), app.control(kUnpaid, QStringLiteral("txtTrova")));
        // The label is checked against totalOf over the rows on screen, so it must follow the same
        // parsing as total_sumsTheAmountsThatEndTheRows.
        QCOMPARE(app.control<QLabel>(kUnpaid, QStringLiteral("lblTotale"))->text(),
                 QStringLiteral("Totale: € ") + cost_list::totalOf(list(app, kUnpaid)->texts()));
    }

    // No year file is written. Opening the list creates the file empty, and Find on the empty list
    // raises exactly one message prompt.
    void unpaid_emptyYear_findSaysSo_andTheFileIsCreated() {
        AppHarness app;
        QVERIFY(openFromCosts(app, QStringLiteral("cmdSospese"), kUnpaid));
        QCOMPARE(list(app, kUnpaid)->count(), 0);
        QVERIFY(QFile::exists(yearPath(app)));
        AppHarness::type(app.control(kUnpaid, QStringLiteral("txtTrova")), QStringLiteral("fiat"));
        AppHarness::click(app.control(kUnpaid, QStringLiteral("btnTrova")));
        QCOMPARE(app.dialogs().texts(), QStringList{kEmptyList});
        QCOMPARE(app.dialogs().prompts().at(0).kind, QStringLiteral("message"));
    }

    // A directory in place of the year file makes it unreadable. The unpaid list then shows no
    // rows and raises no prompt at all, unlike the search screen.
    void unpaid_unreadableYear_staysSilentAndEmpty() {
        AppHarness app;
        QDir().mkpath(yearPath(app));
        QVERIFY(openFromCosts(app, QStringLiteral("cmdSospese"), kUnpaid));
        QCOMPARE(list(app, kUnpaid)->count(), 0);
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // first and second differ only in Note and Luogo, which are not part of the row text. So the
    // two list rows are equal, and they stand at file positions 1 and 3.
    void unpaid_doubleClickLoadsTheLastOfEqualRows_andSavingOverwritesIt() {
        AppHarness app;
        TSchedaCosto first = entry(QStringLiteral("x"), QStringLiteral("No"));
        first[C::Note] = QStringLiteral("la prima");
        TSchedaCosto second = first;
        second[C::Note] = QStringLiteral("la seconda"); // differs only outside the row
        second[C::Luogo] = QStringLiteral("Forlì");
        fixtures::writeCosts(yearPath(app), {first, entry(QStringLiteral("y"), QStringLiteral("Sì")), second,
                                             entry(QStringLiteral("z"), QStringLiteral("Sì"))});
        QVERIFY(openFromCosts(app, QStringLiteral("cmdSospese"), kUnpaid));
        QCOMPARE(list(app, kUnpaid)->count(), 2);
        // Row 0 is expected to load position 3, the later of the two equal rows. Its note and
        // place show which record was taken.
        doubleClickRow(list(app, kUnpaid), 0);
        // Handing the entry over closes the list screen.
        QVERIFY(!app.screen(kUnpaid));
        QCOMPARE(costText(app, QStringLiteral("lblPosizione")), QStringLiteral("3"));
        QCOMPARE(costText(app, QStringLiteral("txtNote")), QStringLiteral("la seconda"));
        QCOMPARE(costText(app, QStringLiteral("txtLuogo")), QStringLiteral("Forlì"));
        QCOMPARE(costText(app, QStringLiteral("lblAnno")), QStringLiteral("2014"));
        QCOMPARE(costText(app, QStringLiteral("lblData")), QStringLiteral("05/03/2014"));
        auto* paid = app.control<QCheckBox>(kCosts, QStringLiteral("chkSaldato"));
        QVERIFY(!paid->isChecked());

        // Typically: tick the paid box and save; the entry is written over in place.
        AppHarness::activate(app.screen(kCosts));
        paid->setChecked(true);
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSalva")));
        QCOMPARE(
            app.dialogs().texts(),
            QStringList{QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")});
        const QList<TSchedaCosto> stored = fixtures::readCosts(yearPath(app));
        // Four records means the save wrote over the loaded record and did not append one. Index 2
        // is position 3.
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored[2][C::Saldato], C::paid());
        QCOMPARE(stored[2][C::Note], QStringLiteral("la seconda"));
        // The first of the equal rows keeps its unpaid flag.
        QCOMPARE(stored[0][C::Saldato], C::unpaid());

        // The list made again no longer holds it.
        AppHarness::click(app.control(kCosts, QStringLiteral("cmdSospese")));
        // Only the entry at position 1 is still unpaid.
        QCOMPARE(list(app, kUnpaid)->count(), 1);
    }

    // The file is removed after the list has been filled. The double-click then finds no record:
    // the list closes, the cost screen stays blank and no message is shown.
    void unpaid_doubleClickOnAVanishedFile_closesWithNothingLoaded() {
        AppHarness app;
        fixtures::writeCosts(yearPath(app), {entry(QStringLiteral("a"), QStringLiteral("No"))});
        QVERIFY(openFromCosts(app, QStringLiteral("cmdSospese"), kUnpaid));
        QFile::remove(yearPath(app));
        doubleClickRow(list(app, kUnpaid), 0);
        QVERIFY(!app.screen(kUnpaid));
        QCOMPARE(costText(app, QStringLiteral("lblPosizione")), QString());
        QCOMPARE(costText(app, QStringLiteral("txtMarca")), QString());
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    void print_titleRowsAndFooter_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("entries");
        QTest::newRow("unpaid list") << "cmdSospese" << kUnpaid << "Riepilogo pagamenti da saldare" << 2;
        QTest::newRow("unpaid list, empty") << "cmdSospese" << kUnpaid << "Riepilogo pagamenti da saldare" << 0;
        QTest::newRow("cost search") << "cmdTrova" << kSearch << "Riepilogo costi sostenuti" << 2;
    }
    // Entries are written in descending tag order. The check at the end shows that entry 1 still
    // prints first, so the row order is not the file order.
    void print_titleRowsAndFooter() {
        QFETCH(QString, tool);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(int, entries);
        AppHarness app;
        QList<TSchedaCosto> stored;
        // With 0 entries the file is written empty, and only the title and the footer are
        // expected.
        for (int i = entries; i > 0; --i)
            stored.append(entry(QString::number(i), QStringLiteral("No")));
        fixtures::writeCosts(yearPath(app), stored);
        QVERIFY(openFromCosts(app, tool, screen));
        // The search screen lists nothing until a search has run. An empty search lists every
        // entry.
        if (screen == kSearch)
            search(app, {});
        AppHarness::click(app.control(screen, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        QStringList lines;
        // All pages are joined and split into lines, with empty lines dropped and whitespace
        // simplified. The rows' column padding therefore does not affect the comparison.
        for (const QString& l : pdf::pages(app.printing().jobs[0].pdf).join(u'\n').split(u'\n', Qt::SkipEmptyParts))
            lines.append(l.simplified());
        QStringList expected{title};
        // Expected rows come from the list on screen and are simplified the same way, so the
        // printout must hold those rows in that order.
        for (const QString& r : list(app, screen)->texts())
            expected.append(r.simplified());
        // The footer is compared word for word, so the print date must come from the harness and
        // not from the real clock.
        expected.append(QStringLiteral("Stampa eseguita in data 10/12/2026"));
        QCOMPARE(lines, expected);
        if (entries)
            QVERIFY(expected[1].startsWith(QStringLiteral("Marca 1 Modello 1 Targa: TG1")));
    }

    void search_criteria_data() {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<int>("set");
        // lblConta expects the count of criteria that are not blank. "found" holds the plates of
        // the rows listed.
        QTest::addColumn<QStringList>("found"); // by plate, in list order (by make: Fiat first)
        using P = Criteria;
        QTest::newRow("no criterion lists every entry") << P{} << 0 << QStringList{"TG2", "TG1", "TG3", "TG4"};
        QTest::newRow("olio") << P{{"txtCausale", "olio"}} << 1 << QStringList{"TG1", "TG3"};
        QTest::newRow("OLIO") << P{{"txtCausale", "OLIO"}} << 1 << QStringList{"TG1", "TG3"};
        // The criterion is not trimmed, so "olio " fails to match "Cambio olio", where the text
        // ends right after "olio".
        QTest::newRow("olio with a trailing blank") << P{{"txtCausale", "olio "}} << 1 << QStringList{};
        // A criterion of blanks only is not counted and filters nothing.
        QTest::newRow("blanks only do not count")
            << P{{"txtCausale", "   "}} << 0 << QStringList{"TG2", "TG1", "TG3", "TG4"};
        // e4 is dated March 2013, so only e1 and e2 match "03/2014". The looser "/03/" also takes
        // e4.
        QTest::newRow("month and year") << P{{"txtData", "03/2014"}} << 1 << QStringList{"TG2", "TG1"};
        QTest::newRow("any March") << P{{"txtData", "/03/"}} << 1 << QStringList{"TG2", "TG1", "TG4"};
        QTest::newRow("criteria combine with and")
            << P{{"txtData", "/03/"}, {"txtCausale", "olio"}} << 2 << QStringList{"TG1"};
        // "tg" matches every plate. The other two criteria narrow the result to e3.
        QTest::newRow("three criteria") << P{{"txtTarga", "tg"}, {"txtBeneficiario", "gino"}, {"txtNote", "urgente"}}
                                        << 3 << QStringList{"TG3"};
        QTest::newRow("every field") << P{{"txtConducente", "rossi"},
                                          {"txtPagatore", "spa"},
                                          {"txtMarca", "fiat"},
                                          {"txtModello", "panda"},
                                          {"txtDescrizione", "filtri"}}
                                     << 5 << QStringList{"TG2"};
        // "URGENTE" matches "Urgente" in any case, but "À" does not match "à". The upper-case
        // accented letter therefore makes the search find nothing.
        QTest::newRow("an accented letter matches only itself") << P{{"txtNote", "URGENTE À"}} << 1 << QStringList{};
    }
    void search_criteria() {
        QFETCH(Criteria, criteria);
        QFETCH(int, set);
        QFETCH(QStringList, found);
        AppHarness app;
        auto make = [](const QString& tag, const QString& date, const QString& reason) {
            TSchedaCosto e = fixtures::costEntry(tag);
            e[C::Data] = date;
            e[C::Causale] = reason;
            return e;
        };
        TSchedaCosto e1 = make(QStringLiteral("1"), QStringLiteral("05/03/2014"), QStringLiteral("Cambio olio"));
        TSchedaCosto e2 = make(QStringLiteral("2"), QStringLiteral("17/03/2014"), QStringLiteral("Tagliando"));
        e2[C::Conducente] = QStringLiteral("Mario Rossi");
        e2[C::Pagatore] = QStringLiteral("Trasporti SpA");
        e2[C::Marca] = QStringLiteral("Fiat 2");
        e2[C::Modello] = QStringLiteral("Panda 2");
        e2[C::Descrizione] = QStringLiteral("Cambio filtri");
        TSchedaCosto e3 = make(QStringLiteral("3"), QStringLiteral("02/04/2014"), QStringLiteral("Cambio olio"));
        e3[C::Beneficiario] = QStringLiteral("Officina Da Gino");
        e3[C::Note] = QStringLiteral("Urgente à");
        TSchedaCosto e4 = make(QStringLiteral("4"), QStringLiteral("09/03/2013"), QStringLiteral("Bollo"));
        // Written in reverse order. The results still list e2 first ("Fiat 2"), then the "Marca"
        // entries, so they are ordered by the text that opens each row.
        fixtures::writeCosts(yearPath(app), {e4, e3, e2, e1});
        QVERIFY(openFromCosts(app, QStringLiteral("cmdTrova"), kSearch));
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblMemory"))->text(), QStringLiteral("Costi"));
        search(app, criteria);
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblConta"))->text(), QString::number(set));
        QStringList plates;
        for (const QString& row : list(app, kSearch)->texts())
            plates.append(row.mid(37, 10).trimmed());
        QCOMPARE(plates, found);
        // The label uses "scheda" for exactly one result and "schede" for any other count,
        // including zero.
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 found.size() == 1 ? QStringLiteral("Il presente elenco contiene 1 scheda.")
                                   : QStringLiteral("Il presente elenco contiene %1 schede.").arg(found.size()));
        // After a search the results panel replaces the criteria panel, and focus moves to the
        // find box inside the list.
        QVERIFY(app.control(kSearch, QStringLiteral("panContainer"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("panAvvio"))->isVisible());
        QCOMPARE(AppHarness::focused(), app.control(kSearch, QStringLiteral("txtTrova")));
    }

    // Before any search the screen shows its criteria with focus on the date field. The count
    // label uses the word "riepilogo" with no full stop, unlike the "elenco" wording after a
    // search.
    void search_showsItsCriteriaFirst_andTheWaitLineOnPress() {
        AppHarness app;
        QVERIFY(openFromCosts(app, QStringLiteral("cmdTrova"), kSearch));
        QCOMPARE(app.screen(kSearch)->windowTitle(), QStringLiteral(" Trova costi sostenuti in archivio"));
        QCOMPARE(AppHarness::focused(), app.control(kSearch, QStringLiteral("txtData")));
        QVERIFY(app.control(kSearch, QStringLiteral("effCampo01"))->isVisible());
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente riepilogo contiene 0 schede"));
        // Return goes round the ten fields.
        const QStringList order{"txtData",  "txtCausale", "txtConducente", "txtPagatore",    "txtBeneficiario",
                                "txtTarga", "txtMarca",   "txtModello",    "txtDescrizione", "txtNote"};
        for (qsizetype i = 0; i < order.size(); ++i) {
            AppHarness::press(app.control(kSearch, order[i]), Qt::Key_Return);
            // The modulo wraps the last step, so Return on txtNote is expected to go back to
            // txtData.
            QCOMPARE(AppHarness::focused(), app.control(kSearch, order[(i + 1) % order.size()]));
        }
        QWidget* wait = app.control(kSearch, QStringLiteral("lblAttendere"));
        QVERIFY(!wait->isVisible());
        auto* cerca = app.control<QPushButton>(kSearch, QStringLiteral("btnCerca"));
        // The wait label is visible only while the button is held down. The search runs on
        // release.
        QTest::mousePress(cerca, Qt::LeftButton, Qt::NoModifier, cerca->rect().center());
        QVERIFY(wait->isVisible());
        QTest::mouseRelease(cerca, Qt::LeftButton, Qt::NoModifier, cerca->rect().center());
        // Without a file: created empty, nothing listed.
        QVERIFY(QFile::exists(yearPath(app)));
        QCOMPARE(app.control<QLabel>(kSearch, QStringLiteral("lblTrovate"))->text(),
                 QStringLiteral("Il presente elenco contiene 0 schede."));
        AppHarness::click(app.control(kSearch, QStringLiteral("btnTrova")));
        QCOMPARE(app.dialogs().texts(), QStringList{kEmptyList});
    }

    void closingAnyWay_destroysTheWindow_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        QTest::newRow("unpaid, Chiudi") << "cmdSospese" << kUnpaid << "btnChiudi";
        QTest::newRow("unpaid, Escape") << "cmdSospese" << kUnpaid << "Escape";
        QTest::newRow("search, Chiudi on the criteria") << "cmdTrova" << kSearch << "btnAnnulla";
        QTest::newRow("search, Chiudi on the results") << "cmdTrova" << kSearch << "btnChiudi";
        QTest::newRow("search, Escape") << "cmdTrova" << kSearch << "Escape";
    }
    // Five ways of closing, each expected to leave the cost screen untouched and to raise no
    // prompt.
    void closingAnyWay_destroysTheWindow() {
        QFETCH(QString, tool);
        QFETCH(QString, screen);
        QFETCH(QString, how);
        AppHarness app;
        fixtures::writeCosts(yearPath(app), {entry(QStringLiteral("a"), QStringLiteral("No"))});
        QPointer<QWidget> dialog = openFromCosts(app, tool, screen);
        QVERIFY(dialog);
        // btnAnnulla sits on the criteria panel, so no search is run for it. btnChiudi sits on the
        // results panel and needs a search first.
        if (screen == kSearch && how != QLatin1String("btnAnnulla"))
            search(app, {});
        if (how == QLatin1String("Escape"))
            AppHarness::press(AppHarness::focused(), Qt::Key_Escape);
        else
            AppHarness::click(app.control(screen, how));
        QVERIFY(!app.screen(screen));
        // QPointer becomes null only once the widget is destroyed. QTRY_VERIFY polls the event
        // loop, so a deferred deletion has time to run.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(costText(app, QStringLiteral("lblPosizione")), QString());
        QVERIFY(app.dialogs().prompts().isEmpty());
    }

    // On an unreadable year the search raises a single access message and stays on its criteria.
    // The wait label is hidden again afterwards.
    void search_unreadableYear_saysSoAndKeepsTheCriteria() {
        AppHarness app;
        QDir().mkpath(yearPath(app));
        QVERIFY(openFromCosts(app, QStringLiteral("cmdTrova"), kSearch));
        search(app, {{QStringLiteral("txtMarca"), QStringLiteral("fiat")}});
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().at(0).kind, QStringLiteral("message"));
        QCOMPARE(app.dialogs().prompts().at(0).text, kAccess);
        QVERIFY(app.control(kSearch, QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("panContainer"))->isVisible());
        QVERIFY(!app.control(kSearch, QStringLiteral("lblAttendere"))->isVisible());
    }

    // Only the cost entry screen takes the chosen entry; a search opened by another screen
    // and left unheard closes without touching it.
    void search_handsOverToTheCostScreenThatOpenedIt_data() {
        QTest::addColumn<bool>("fromCosts");
        QTest::newRow("opened by the cost screen") << true;
        QTest::newRow("opened by another screen") << false;
    }
    // Only entry b has "b" in its make, so the search lists exactly one row, file position 2.
    void search_handsOverToTheCostScreenThatOpenedIt() {
        QFETCH(bool, fromCosts);
        AppHarness app;
        fixtures::writeCosts(yearPath(app), {entry(QStringLiteral("a"), QStringLiteral("Sì")),
                                             entry(QStringLiteral("b"), QStringLiteral("No"))});
        if (fromCosts) {
            QVERIFY(openFromCosts(app, QStringLiteral("cmdTrova"), kSearch));
        } else {
            openYear(app);
            // Built directly with the start screen as parent rather than from the cost screen. The
            // chosen entry then has no cost screen to go to, and the cost screen's fields stay
            // blank.
            auto* dialog = new CostSearchScreen(app.context(), app.screen(QStringLiteral("frmAvvio")),
                                                QStringLiteral("costi"), 2014);
            dialog->present();
            AppHarness::activate(dialog);
        }
        search(app, {{QStringLiteral("txtMarca"), QStringLiteral("b")}});
        doubleClickRow(list(app, kSearch), 0);
        QVERIFY(!app.screen(kSearch));
        QCOMPARE(costText(app, QStringLiteral("lblPosizione")), fromCosts ? QStringLiteral("2") : QString());
        QCOMPARE(costText(app, QStringLiteral("txtMarca")), fromCosts ? QStringLiteral("Marca b") : QString());
    }
};

VESTRANO_TEST(CostListsTest)
#include "cost_lists_test.moc"
