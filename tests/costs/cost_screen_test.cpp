/*
 * Drives the cost entry screen and its year menu through AppHarness as a user would, by typing,
 * clicking, pressing keys and moving the focus. It then reads the widgets, the recorded dialog
 * prompts and the year file on disk. The helpers in the anonymous namespace look controls up by
 * object name on the frmCosti screen and read or write them whatever their widget kind. Every test
 * builds its own AppHarness and writes and reads year files through the fixtures at paths from
 * yearPath, so a test sees only the records it wrote itself. Save tests check both the messages
 * shown and the bytes or records stored.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/expected_texts.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "lists/result_list.h"
#include "storage/file_storage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

using C = TSchedaCosto;
const QString kMenu = QStringLiteral("frmMenuCosti");
const QString kCosts = QStringLiteral("frmCosti");
// The two save messages: kAppended for an entry added at the end of the year file, and kUpdated
// for one written over its own record.
const QString kUpdated = expected_texts::recordUpdated();
const QString kAppended = QStringLiteral("La scheda corrente è stata salvata in archivio.");

// The order in which Return moves the focus; it wraps from txtNote back to txtVeicolo. Each name
// with its txt prefix replaced by eff names the frame shown while that field has the focus. The
// clear test also walks this list as the set of every entry field.
const QStringList kReturnOrder = {
    "txtVeicolo",    "txtMarca",    "txtModello",  "txtColore",      "txtAlimentazione", "txtTarga",
    "txtGiorno",     "txtMese",     "txtLuogo",    "txtCausale",     "txtDescrizione",   "txtModalita",
    "txtEstremi",    "txtImporto",  "txtPagatore", "txtRecPagatore", "txtBeneficiario",  "txtRecBeneficiario",
    "txtConducente", "txtRecapito", "txtNote"};

QWidget* control(AppHarness& app, const QString& name) {
    return app.control(kCosts, name);
}
// Reads the visible text by widget kind. A missing name yields a null widget, which fails every
// cast, so the failing comparison shows the marker string with the name instead of crashing.
QString text(AppHarness& app, const QString& name) {
    QWidget* w = control(app, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QStringLiteral("<no such control %1>").arg(name);
}
// Combo boxes get edit text rather than a selected entry, so values outside their list, such as
// Marz, can be set without going through the typing rules.
void set(AppHarness& app, const QString& name, const QString& value) {
    QWidget* w = control(app, name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(value);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(value);
    else
        QFAIL(qPrintable(name));
}
// The record position label, which stays empty while the entry is not yet stored in the file.
QString position(AppHarness& app) {
    return text(app, QStringLiteral("lblPosizione"));
}
QCheckBox* paidBox(AppHarness& app) {
    return app.control<QCheckBox>(kCosts, QStringLiteral("chkSaldato"));
}
void click(AppHarness& app, const QString& name) {
    AppHarness::click(control(app, name));
}

// The year selection, then the cost entry screen on that year.
void openYear(AppHarness& app, const QString& year) {
    app.openCostYear(year);
}

// Fills one entry that passes every save check for an opened year; tests then break single fields.
// The notes carry surrounding blanks so the stored bytes can show trimming, and 45,5 is normalised
// to 45,50 at save.
void fillValidEntry(AppHarness& app) {
    set(app, QStringLiteral("txtVeicolo"), QStringLiteral("Autovettura"));
    set(app, QStringLiteral("txtMarca"), QStringLiteral("Fiat"));
    set(app, QStringLiteral("txtModello"), QStringLiteral("Panda"));
    set(app, QStringLiteral("txtTarga"), QStringLiteral("AB123CD"));
    set(app, QStringLiteral("txtGiorno"), QStringLiteral("05"));
    set(app, QStringLiteral("txtMese"), QStringLiteral("Marzo"));
    set(app, QStringLiteral("txtCausale"), QStringLiteral("Cambio olio"));
    set(app, QStringLiteral("txtImporto"), QStringLiteral("45,5"));
    set(app, QStringLiteral("txtNote"), QStringLiteral("  città  "));
}

// Builds the expected Prompt for comparison with dialogs().prompts(). In these tests kind is
// either warning or message, depending on the dialog the screen used.
Prompt prompt(const QString& kind, const QString& text) {
    Prompt p;
    p.kind = kind;
    p.text = text;
    return p;
}

// Each year keeps its costs in a file named after it with the .eur suffix inside the harness
// directory. The screen shows this same path in lblFile.
QString yearPath(AppHarness& app, const QString& year) {
    return app.path(year + QStringLiteral(".eur"));
}

} // namespace

class CostScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The year field starts on 2026, with the focus and its frame. The key filter drops anything
    // that is not a digit, so 2a0 b1-4 becomes 2014. Return does not open the year: it moves the
    // focus to the open button and hides the frame.
    void menu_showsCurrentYearAndTakesDigitsOnly() {
        AppHarness app;
        app.openArea(kMenu);
        auto* year = app.control<QLineEdit>(kMenu, QStringLiteral("txtAnnoConsumi"));
        QCOMPARE(year->text(), QStringLiteral("2026"));
        QCOMPARE(AppHarness::focused(), year);
        QVERIFY(app.control(kMenu, QStringLiteral("effAnnoConsumi"))->isVisible());
        year->clear();
        AppHarness::type(year, QStringLiteral("2a0 b1-4"));
        QCOMPARE(year->text(), QStringLiteral("2014"));
        AppHarness::press(year, Qt::Key_Backspace);
        QCOMPARE(year->text(), QStringLiteral("201"));
        AppHarness::press(year, Qt::Key_Return);
        QCOMPARE(AppHarness::focused(), app.control(kMenu, QStringLiteral("btnApriConsumi")));
        QVERIFY(!app.control(kMenu, QStringLiteral("effAnnoConsumi"))->isVisible());
    }

    // Any four-digit year opens, even one with no file yet; shorter input, empty included, is
    // refused with the same warning.
    void menu_openYear_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one digit") << "7" << false;
        QTest::newRow("three digits") << "201" << false;
        QTest::newRow("four digits") << "2014" << true;
        QTest::newRow("year without a file") << "1999" << true;
    }
    void menu_openYear() {
        QFETCH(QString, year);
        QFETCH(bool, opens);
        AppHarness app;
        openYear(app, year);
        // On refusal only the menu stays on screen, and the focus goes back to the year field for
        // correction.
        if (!opens) {
            QCOMPARE(
                app.dialogs().prompts(),
                (QList<Prompt>{prompt("warning", "Attenzione: indicare l'anno solare utilizzando quattro cifre.")}));
            QCOMPARE(app.visibleScreens(), QStringList{kMenu});
            QCOMPARE(AppHarness::focused(), app.control(kMenu, QStringLiteral("txtAnnoConsumi")));
            return;
        }
        QVERIFY(app.dialogs().prompts().isEmpty());
        QCOMPARE(app.visibleScreens(), QStringList{kCosts});
        QCOMPARE(text(app, QStringLiteral("lblFile")), yearPath(app, year));
        QCOMPARE(text(app, QStringLiteral("lblAnno")), year);
        // The window title ends with the opened year.
        QCOMPARE(app.screen(kCosts)->windowTitle(),
                 QStringLiteral(" Vestrano 3.0 - Costi sostenuti nell'anno ") + year);
        QVERIFY2(!QFile::exists(yearPath(app, year)), "opening a year creates no file yet");
        // The screen shows cleared, ready for a new entry.
        QCOMPARE(text(app, QStringLiteral("txtImporto")), QStringLiteral("0,00"));
        QCOMPARE(position(app), QString());
        QCOMPARE(AppHarness::focused(), control(app, QStringLiteral("txtVeicolo")));
    }

    void menu_exitGoesHome() {
        AppHarness app;
        app.openArea(kMenu);
        AppHarness::click(app.control(kMenu, QStringLiteral("imgEsci")));
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
    }

    // Loading sets the paid box only from the exact values Sì and No. Any other flag, empty or
    // spelt differently, leaves the box as the user had it, so each row sets a before state to
    // tell a ticked box from an untouched one.
    void load_setsEveryFieldAndThePaidBoxOnlyForItsTwoValues_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("Sì ticks") << "Sì" << false << true;
        QTest::newRow("No unticks") << "No" << true << false;
        QTest::newRow("empty leaves it ticked") << "" << true << true;
        QTest::newRow("empty leaves it unticked") << "" << false << false;
        QTest::newRow("other leaves it ticked") << "si" << true << true;
    }
    void load_setsEveryFieldAndThePaidBoxOnlyForItsTwoValues() {
        QFETCH(QString, flag);
        QFETCH(bool, before);
        QFETCH(bool, after);
        AppHarness app;
        // The fixture record builds its field texts from the first argument, giving Causale 1. Its
        // year is 2013, although it sits in the 2014 file.
        TSchedaCosto e = fixtures::costEntry(QStringLiteral("1"), QStringLiteral("2013"));
        e[C::Saldato] = flag;
        e[C::Note] = QStringLiteral("una nota");
        e[C::Importo] = QStringLiteral("12,3456");
        fixtures::writeCosts(yearPath(app, QStringLiteral("2014")), {e});
        openYear(app, QStringLiteral("2014"));
        paidBox(app)->setChecked(before);
        click(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(paidBox(app)->isChecked(), after);
        QCOMPARE(text(app, QStringLiteral("txtNote")), QStringLiteral("una nota"));
        // A stored amount with four decimals is shown exactly as stored.
        QCOMPARE(text(app, QStringLiteral("txtImporto")), QStringLiteral("12,3456"));
        QCOMPARE(text(app, QStringLiteral("txtCausale")), QStringLiteral("Causale 1"));
        QCOMPARE(text(app, QStringLiteral("txtMese")), QStringLiteral("Marzo"));
        // The year and date come from the record.
        QCOMPARE(text(app, QStringLiteral("lblAnno")), QStringLiteral("2013"));
        QCOMPARE(text(app, QStringLiteral("lblData")), QStringLiteral("05/03/2013"));
    }

    // Each row blanks the field under test and also breaks a field that is checked later, so the
    // warning received proves which check runs first. Example: an empty day plus an empty make
    // must give the day warning and put the focus on txtGiorno. Blanks alone count as empty, as
    // the month and make rows show. The date checks come after all presence checks, and an
    // impossible date uses the message kind rather than warning.
    void save_checksInOrder_data() {
        QTest::addColumn<QStringList>("changes"); // field=value, applied to a valid entry
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");
        const QString ask = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
        QTest::newRow("day empty") << QStringList{"txtGiorno=", "txtMarca="} << "warning"
                                   << ask + "il giorno del pagamento."
                                   << "txtGiorno";
        QTest::newRow("day of one digit")
            << QStringList{"txtGiorno=5", "txtMese="} << "warning" << ask + "il giorno del pagamento usando due cifre."
            << "txtGiorno";
        QTest::newRow("month empty") << QStringList{"txtMese= ", "txtCausale="} << "warning"
                                     << ask + "il mese del pagamento."
                                     << "txtMese";
        QTest::newRow("reason empty") << QStringList{"txtCausale=", "txtMarca="} << "warning"
                                      << ask + "la causale del pagamento."
                                      << "txtCausale";
        QTest::newRow("make empty") << QStringList{"txtMarca=  ", "txtModello="} << "warning"
                                    << ask + "la marca del veicolo."
                                    << "txtMarca";
        QTest::newRow("model empty") << QStringList{"txtModello=", "txtTarga="} << "warning"
                                     << ask + "il modello del veicolo."
                                     << "txtModello";
        // The bad month Marz stays in, which shows that the plate check runs before the month-list
        // check.
        QTest::newRow("plate empty") << QStringList{"txtTarga=", "txtMese=Marz"} << "warning"
                                     << ask + "il numero di targa del veicolo."
                                     << "txtTarga";
        QTest::newRow("month not in the list")
            << QStringList{"txtMese=Marz"} << "warning"
            << "Attenzione: selezionare il mese dal menu a cascata.\n\r\n\rPer poter salvare la scheda è necessario "
               "indicare una data valida."
            << "txtMese";
        const QString invalid = QStringLiteral(" non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare "
                                               "una data valida.");
        // Dates are built with the opened year 2014, a common year, which is why 29 February
        // fails.
        QTest::newRow("31 April") << QStringList{"txtGiorno=31", "txtMese=Aprile"} << "message"
                                  << "Attenzione: la data 31/04/2014" + invalid << "txtGiorno";
        QTest::newRow("29 February of a common year") << QStringList{"txtGiorno=29", "txtMese=Febbraio"} << "message"
                                                      << "Attenzione: la data 29/02/2014" + invalid << "txtGiorno";
    }
    // Each change splits at the first equals sign, so txtGiorno= sets an empty day and txtMese=
    // followed by a blank sets a single blank.
    void save_checksInOrder() {
        QFETCH(QStringList, changes);
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        fillValidEntry(app);
        for (const QString& change : changes)
            set(app, change.section(u'=', 0, 0), change.section(u'=', 1));
        click(app, QStringLiteral("cmdSalva"));
        // Exactly one prompt is expected, because checking stops at the first failure.
        QCOMPARE(app.dialogs().prompts(), (QList<Prompt>{prompt(kind, warning)}));
        QCOMPARE(AppHarness::focused(), control(app, focus));
        QVERIFY2(!QFile::exists(yearPath(app, QStringLiteral("2014"))), "a failed check touches no file");
        // The amount was normalised before the checks.
        QCOMPARE(text(app, QStringLiteral("txtImporto")), QStringLiteral("45,50"));
    }

    // The year file starts with one record, so a new entry is appended as record 2. Saving the
    // same entry again must overwrite that record in place and leave record 1 unchanged. 2024
    // allows 29 February, and a 15-digit amount exercises the widest whole part.
    void save_appendsThenUpdatesInPlace_withTheRecordBytes() {
        AppHarness app;
        const QString path = yearPath(app, QStringLiteral("2024"));
        fixtures::writeCosts(path, {fixtures::costEntry(QStringLiteral("old"), QStringLiteral("2024"))});
        openYear(app, QStringLiteral("2024"));
        fillValidEntry(app);
        set(app, QStringLiteral("txtGiorno"), QStringLiteral("29"));
        set(app, QStringLiteral("txtMese"), QStringLiteral("Febbraio")); // 2024 is a leap year
        set(app, QStringLiteral("txtImporto"), QStringLiteral("123456789012345"));
        paidBox(app)->setChecked(true);
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(), QStringList{kAppended});
        QCOMPARE(position(app), QStringLiteral("2"));
        QCOMPARE(text(app, QStringLiteral("lblData")), QStringLiteral("29/02/2024"));
        QCOMPARE(text(app, QStringLiteral("txtImporto")), QStringLiteral("123456789012345,00"));

        QByteArray bytes = fixtures::readFile(path);
        // Records are fixed at 1627 bytes each, so the second one starts at offset 1627, and the
        // slices below are offsets inside it.
        QCOMPARE(bytes.size(), 2 * 1627);
        const QByteArray r = bytes.mid(1627);
        // Slices at fixed offsets hold the day, month, year, date, vehicle type, make, plate,
        // reason and amount as saved. The date is built from the day, the month and the opened
        // year.
        QCOMPARE(r.mid(0, 3), QByteArray("\00229"));
        QCOMPARE(r.mid(3, 9), QByteArray("\010Febbraio"));
        QCOMPARE(r.mid(14, 5), QByteArray("\0042024"));
        QCOMPARE(r.mid(19, 11), QByteArray("\01229/02/2024"));
        QCOMPARE(r.mid(81, 12), QByteArray("\013Autovettura"));
        QCOMPARE(r.mid(132, 5), QByteArray("\004Fiat"));
        QCOMPARE(r.mid(336, 8), QByteArray("\007AB123CD"));
        QCOMPARE(r.mid(367, 12), QByteArray("\013Cambio olio"));
        QCOMPARE(r.mid(911, 16), QByteArray("\017123456789012345"));
        // This slice holds the paid flag. After the box is unticked and the entry saved again, the
        // same offset holds a different value.
        QCOMPARE(r.mid(1373, 3), QByteArray("\x02\x53\xEC", 3));
        QCOMPARE(r.mid(1376, 6), QByteArray("\005citt\xE0", 6)); // trimmed

        // The same entry again: written over its own record.
        app.dialogs().clear();
        paidBox(app)->setChecked(false);
        set(app, QStringLiteral("txtMarca"), QStringLiteral("Lancia"));
        click(app, QStringLiteral("cmdSalva"));
        // The update message, the same position and the same file size together show that no third
        // record was written.
        QCOMPARE(app.dialogs().texts(), QStringList{kUpdated});
        QCOMPARE(position(app), QStringLiteral("2"));
        bytes = fixtures::readFile(path);
        QCOMPARE(bytes.size(), 2 * 1627);
        QCOMPARE(bytes.mid(1627 + 1373, 3), QByteArray("\x02\x4E\x6F", 3));
        QCOMPARE(fixtures::readCosts(path).at(1)[C::Marca], QStringLiteral("Lancia"));
        QCOMPARE(fixtures::readCosts(path).at(0)[C::Marca], QStringLiteral("Marca old"));
    }

    // With no file for the year, the first save creates it and makes the entry record 1. Saving
    // again updates that record instead of appending, so the file holds one record.
    void save_firstEntryOfANewYearIsRecordOne() {
        AppHarness app;
        openYear(app, QStringLiteral("2030"));
        fillValidEntry(app);
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(position(app), QStringLiteral("1"));
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(), (QStringList{kAppended, kUpdated}));
        QCOMPARE(fixtures::readCosts(yearPath(app, QStringLiteral("2030"))).size(), 1);
    }

    // A month loaded in lower case passes the save check, which matches months in any case, and
    // the stored date uses its number, 01.
    void save_acceptsAMonthLoadedInLowerCase() {
        AppHarness app;
        TSchedaCosto e = fixtures::costEntry(QStringLiteral("1"));
        e[C::Mese] = QStringLiteral("gennaio");
        fixtures::writeCosts(yearPath(app, QStringLiteral("2014")), {e});
        openYear(app, QStringLiteral("2014"));
        click(app, QStringLiteral("cmdPrimo"));
        QCOMPARE(text(app, QStringLiteral("txtMese")), QStringLiteral("gennaio"));
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(), QStringList{kUpdated});
        QCOMPARE(fixtures::readCosts(yearPath(app, QStringLiteral("2014"))).at(0)[C::Data],
                 QStringLiteral("05/01/2014"));
        // Leaving the field, though, empties it: it is not a month as listed.
        control(app, QStringLiteral("txtMese"))->setFocus();
        control(app, QStringLiteral("txtLuogo"))->setFocus();
        QCOMPARE(text(app, QStringLiteral("txtMese")), QString());
    }

    // New entry empties every field in the return chain, shows 0,00 in the amount, unticks the
    // paid box, clears the position and puts the focus on the first field; only the year label is
    // kept. The four list fields also lose their selected index, not only their text.
    void clear_emptiesEverythingButTheYear() {
        AppHarness app;
        fixtures::writeCosts(yearPath(app, QStringLiteral("2014")), {fixtures::costEntry(QStringLiteral("1"))});
        openYear(app, QStringLiteral("2014"));
        click(app, QStringLiteral("cmdPrimo"));
        paidBox(app)->setChecked(true);
        click(app, QStringLiteral("cmdNuovo"));
        for (const QString& name : kReturnOrder)
            QCOMPARE(text(app, name), name == QLatin1String("txtImporto") ? QStringLiteral("0,00") : QString());
        QVERIFY(!paidBox(app)->isChecked());
        QCOMPARE(position(app), QString());
        QCOMPARE(text(app, QStringLiteral("lblAnno")), QStringLiteral("2014"));
        QCOMPARE(AppHarness::focused(), control(app, QStringLiteral("txtVeicolo")));
        for (const char* list : {"txtVeicolo", "txtGiorno", "txtMese", "txtCausale"})
            QCOMPARE(app.control<QComboBox>(kCosts, QString::fromLatin1(list))->currentIndex(), -1);
    }

    // For each field in chain order, its frame shows while it has the focus, Return moves on, and
    // the frame hides. The modulo wraps the last step: i = 20 is txtNote, and (21) % 21 = 0 gives
    // txtVeicolo.
    void returnChain_visitsEveryFieldAndWraps_withItsFocusFrame() {
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        for (qsizetype i = 0; i < kReturnOrder.size(); ++i) {
            QWidget* field = control(app, kReturnOrder[i]);
            field->setFocus();
            const QString frame = QStringLiteral("eff") + kReturnOrder[i].mid(3);
            QVERIFY2(app.control(kCosts, frame)->isVisible(), qPrintable(frame));
            AppHarness::press(field, Qt::Key_Return);
            QCOMPARE(AppHarness::focused(), control(app, kReturnOrder[(i + 1) % kReturnOrder.size()]));
            QVERIFY2(!app.control(kCosts, frame)->isVisible(), qPrintable(frame));
        }
    }

    // Typing picks from the list, as the drop-down does; nothing else can be typed in.
    void dayAndMonth_typingPicks_data() {
        // Rows give the text typed into a list field and the entry that ends up shown. A day typed
        // as 7 shows 07; 35 matches no day, so the 5 starts a new pick and gives 05. Months match
        // by number or by leading letters in any case, taking the first entry that fits, so M
        // gives Marzo before Maggio. x fits nothing and leaves the text empty.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day, one digit") << "txtGiorno"
                                        << "7"
                                        << "07";
        QTest::newRow("day, two digits") << "txtGiorno"
                                         << "15"
                                         << "15";
        QTest::newRow("day, past the list starts again") << "txtGiorno"
                                                         << "35"
                                                         << "05";
        QTest::newRow("day, letters take nothing") << "txtGiorno"
                                                   << "12ab"
                                                   << "12";
        QTest::newRow("month by number") << "txtMese"
                                         << "12"
                                         << "Dicembre";
        QTest::newRow("month by letters") << "txtMese"
                                          << "mag"
                                          << "Maggio";
        QTest::newRow("month, first that fits") << "txtMese"
                                                << "M"
                                                << "Marzo";
        QTest::newRow("month, whole name") << "txtMese"
                                           << "Marzo"
                                           << "Marzo";
        QTest::newRow("month, nothing fits") << "txtMese"
                                             << "x"
                                             << "";
    }
    void dayAndMonth_typingPicks() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        auto* list = app.control<QComboBox>(kCosts, field);
        list->setFocus();
        AppHarness::type(list, typed);
        QCOMPARE(list->currentText(), shown);
    }

    // Down does not step through the list, and Backspace and Delete empty the day. Index 6 is 07
    // and index 30 is 31.
    void dayAndMonth_keysClearAndLeaveInvalidEmpty() {
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        auto* day = app.control<QComboBox>(kCosts, QStringLiteral("txtGiorno"));
        auto* month = app.control<QComboBox>(kCosts, QStringLiteral("txtMese"));
        day->setFocus();
        day->setCurrentIndex(6); // picked from the drop-down
        QCOMPARE(day->currentText(), QStringLiteral("07"));
        AppHarness::press(day, Qt::Key_Down);
        QCOMPARE(day->currentText(), QStringLiteral("07"));
        AppHarness::press(day, Qt::Key_Backspace);
        QCOMPARE(day->currentText(), QString());
        day->setCurrentIndex(30);
        AppHarness::press(day, Qt::Key_Delete);
        QCOMPARE(day->currentText(), QString());

        month->setFocus();
        QCOMPARE(month->currentIndex(), -1);
        month->setCurrentIndex(2);
        // Leaving a month that is in the list keeps it.
        control(app, QStringLiteral("txtLuogo"))->setFocus();
        QCOMPARE(month->currentText(), QStringLiteral("Marzo"));
        // Entering again clears the list selection, not the text.
        month->setFocus();
        QCOMPARE(month->currentIndex(), -1);
        QCOMPARE(month->currentText(), QStringLiteral("Marzo"));

        // A one-digit day set directly is not a listed day, so leaving the field empties it.
        day->setEditText(QStringLiteral("7"));
        day->setFocus();
        month->setFocus();
        QCOMPARE(day->currentText(), QString());
    }

    // Whether the amount is entered by a click or by Tab from txtEstremi, its whole text gets
    // selected, so the first key typed replaces 0,00.
    void amount_enteredByClickOrTab_typingReplacesIt_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("tab") << false;
    }
    void amount_enteredByClickOrTab_typingReplacesIt() {
        QFETCH(bool, byClick);
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        auto* amount = app.control<QLineEdit>(kCosts, QStringLiteral("txtImporto"));
        auto* before = control(app, QStringLiteral("txtEstremi"));
        before->setFocus();
        if (byClick)
            AppHarness::click(amount);
        else
            AppHarness::press(before, Qt::Key_Tab);
        QCOMPARE(AppHarness::focused(), amount);
        QCOMPARE(amount->selectedText(), QStringLiteral("0,00"));
        AppHarness::type(amount, QStringLiteral("12,5"));
        QCOMPARE(amount->text(), QStringLiteral("12,5"));
        // A click in a field that already has the focus places the cursor as usual.
        AppHarness::click(amount);
        QVERIFY(!amount->hasSelectedText());
    }

    // Typed (two commas, a lone comma) or pasted, an amount that is no number is kept as it
    // stands and refused at save, not stored as 0,00 with a success message.
    void save_unreadableAmount_refusedWithFocusInIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("two commas") << "1,2,3" << false;
        QTest::newRow("lone comma") << "," << false;
        QTest::newRow("pasted sign") << "-12,50" << true;
    }
    // The amount field is left before saving so its leave rule runs, and the text must come
    // through unchanged. The save then refuses with a warning, puts the focus in the amount with
    // the whole text selected, writes no file and records no position. The sign row goes through
    // the clipboard because the key filter would drop a typed minus.
    void save_unreadableAmount_refusedWithFocusInIt() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        fillValidEntry(app);
        auto* amount = app.control<QLineEdit>(kCosts, QStringLiteral("txtImporto"));
        amount->setFocus();
        amount->clear();
        if (pasted) {
            QApplication::clipboard()->setText(typed);
            amount->paste();
        } else {
            AppHarness::type(amount, typed);
        }
        control(app, QStringLiteral("txtPagatore"))->setFocus();
        QCOMPARE(amount->text(), typed);
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().prompts(),
                 (QList<Prompt>{prompt("warning", "Attenzione: l'importo indicato non è un numero valido.\n\r\n\rPer "
                                                  "poter salvare la scheda è necessario indicare l'importo in euro "
                                                  "usando soltanto le cifre e la virgola dei decimali.")}));
        QCOMPARE(AppHarness::focused(), amount);
        QCOMPARE(amount->selectedText(), typed);
        QVERIFY(!QFile::exists(yearPath(app, QStringLiteral("2014"))));
        QCOMPARE(position(app), QString());
    }

    // The key filter keeps only digits and the comma, and typing stops at 15 characters, so 1a2.3
    // ,4-5 becomes 123,45. Leaving appends ,00, giving 18 characters that typing alone could not
    // reach.
    void amountAndPlate_keysAndShape() {
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        auto* amount = app.control<QLineEdit>(kCosts, QStringLiteral("txtImporto"));
        amount->setFocus();
        amount->clear();
        AppHarness::type(amount, QStringLiteral("1a2.3 ,4-5"));
        QCOMPARE(amount->text(), QStringLiteral("123,45"));
        amount->clear();
        AppHarness::type(amount, QStringLiteral("12345678901234567"));
        QCOMPARE(amount->text(), QStringLiteral("123456789012345"));
        control(app, QStringLiteral("txtPagatore"))->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("123456789012345,00"));
        // A longer text put there by the program can still be shortened by the user.
        amount->setFocus();
        AppHarness::press(amount, Qt::Key_Backspace);
        QCOMPARE(amount->text(), QStringLiteral("123456789012345,0"));
        amount->setText(QStringLiteral("7"));
        control(app, QStringLiteral("txtPagatore"))->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("7,00"));

        // The plate takes typed text in capitals with blanks dropped, inserted at the cursor. With
        // the cursor after AB, typing a blank and x gives ABX12.
        auto* plate = app.control<QLineEdit>(kCosts, QStringLiteral("txtTarga"));
        plate->setFocus();
        AppHarness::type(plate, QStringLiteral("ab 12"));
        QCOMPARE(plate->text(), QStringLiteral("AB12"));
        plate->setCursorPosition(2);
        AppHarness::type(plate, QStringLiteral(" x"));
        QCOMPARE(plate->text(), QStringLiteral("ABX12"));
    }

    // One vehicle is stored, and record 1 is loaded with driver Luigi. Import opens the vehicle
    // search labelled costi; a search, a click and a double-click on the first row pick the
    // vehicle and close the search. Type, make, model, colour, fuel and plate come from the
    // vehicle, while the driver stays Luigi rather than the vehicle's Mario. The position stays 1,
    // so saving updates record 1 in place and record 2 keeps its own make.
    void import_fillsTheVehicleFields_andSavingUpdatesTheSameEntry() {
        AppHarness app;
        fixtures::writeVehicles(app.dir(), {fixtures::vehicle({{TSchedaVeicolo::Tipo, "Furgone"},
                                                               {TSchedaVeicolo::Marca, "Iveco"},
                                                               {TSchedaVeicolo::Modello, "Daily"},
                                                               {TSchedaVeicolo::Colore, "Bianco"},
                                                               {TSchedaVeicolo::Alimentazione, "Gasolio"},
                                                               {TSchedaVeicolo::Targa, "ZZ999ZZ"},
                                                               {TSchedaVeicolo::Autista, "Mario"}})});
        const QString path = yearPath(app, QStringLiteral("2014"));
        TSchedaCosto e = fixtures::costEntry(QStringLiteral("1"));
        e[C::Conducente] = QStringLiteral("Luigi");
        fixtures::writeCosts(path, {e, fixtures::costEntry(QStringLiteral("2"))});
        openYear(app, QStringLiteral("2014"));
        click(app, QStringLiteral("cmdPrimo"));
        click(app, QStringLiteral("cmdImporta"));
        const QString search = QStringLiteral("frmTrovaAutomezzi");
        QWidget* dialog = app.screen(search);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblMemory"))->text(), QStringLiteral("costi"));
        AppHarness::activate(dialog);
        AppHarness::click(app.control(search, QStringLiteral("btnCerca")));
        auto* list = app.control<ResultList>(search, QStringLiteral("lstRecords"));
        // Lets pending events run before the row's rectangle is read for the clicks.
        QCoreApplication::processEvents();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QVERIFY(!app.screen(search));

        QStringList got;
        for (const char* name :
             {"txtVeicolo", "txtMarca", "txtModello", "txtColore", "txtAlimentazione", "txtTarga", "txtConducente"})
            got.append(text(app, QString::fromLatin1(name)));
        QCOMPARE(got, (QStringList{"Furgone", "Iveco", "Daily", "Bianco", "Gasolio", "ZZ999ZZ", "Luigi"}));
        QCOMPARE(position(app), QStringLiteral("1"));

        AppHarness::activate(app.screen(kCosts));
        click(app, QStringLiteral("cmdSalva"));
        QCOMPARE(app.dialogs().texts(), QStringList{kUpdated});
        const QList<TSchedaCosto> stored = fixtures::readCosts(path);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0][C::Marca], QStringLiteral("Iveco"));
        QCOMPARE(stored[0][C::Targa], QStringLiteral("ZZ999ZZ"));
        QCOMPARE(stored[1][C::Marca], QStringLiteral("Marca 2"));
    }

    // The fields' frames and leave rules must not act on widgets already being destroyed.
    void programEnds_withTheFocusInAFramedField_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("list field") << "txtVeicolo";
        QTest::newRow("month") << "txtMese";
        QTest::newRow("amount") << "txtImporto";
        QTest::newRow("plate") << "txtTarga";
    }
    // The harness lives only inside the inner block, so it is destroyed while the screen still
    // holds the focus in the framed field.
    void programEnds_withTheFocusInAFramedField() {
        QFETCH(QString, field);
        {
            AppHarness app;
            openYear(app, QStringLiteral("2014"));
            // Hidden while it keeps the keyboard: the screen goes with the focus still inside.
            app.screen(kCosts)->hide();
            AppHarness::activate(app.screen(kCosts));
            control(app, field)->setFocus();
            QCOMPARE(AppHarness::focused(), control(app, field));
        }
        QVERIFY(true); // reached without a crash
    }

    // The status line shows a ready text, then the hint of whatever is hovered. Hovering a control
    // with no hint empties the line instead of leaving the previous hint.
    void statusLine_hints() {
        AppHarness app;
        openYear(app, QStringLiteral("2014"));
        auto* info = app.control<QLabel>(kCosts, QStringLiteral("panInfo"));
        QCOMPARE(info->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        AppHarness::hover(control(app, QStringLiteral("cmdSospese")));
        QCOMPARE(info->text(), QStringLiteral("Visualizza il riepilogo dei pagamenti da saldare."));
        AppHarness::hover(paidBox(app));
        QCOMPARE(info->text(), QStringLiteral("Spunta questa casella per indicare che il pagamento è stato saldato."));
        AppHarness::hover(control(app, QStringLiteral("shpPersone")));
        QCOMPARE(info->text(), QString());
    }
};

// The class is declared in this .cpp file, so its moc output is included below, as in the rules
// test.
VESTRANO_TEST(CostScreenTest)
#include "cost_screen_test.moc"
