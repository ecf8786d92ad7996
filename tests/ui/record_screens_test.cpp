/*
 * Drives the vehicle card (frmAutoparco) and the 2014 cost entry screen (frmCosti) through
 * AppHarness, on record files written by the fixtures. It checks browsing, saving over records,
 * failures of the file, and the keyboard shortcuts. addRows runs every data function once per
 * screen, so each case has a card row and a costs row. A case writes the records, opens the
 * screen, sets lblPosizione and fields directly, clicks a button, and then compares the record
 * number, the tag field, the dialog texts and prompts the harness collected, and the bytes left in
 * the file.
 */
#include "support/app_harness.h"
#include "support/cost_fixtures.h"
#include "support/expected_texts.h"
#include "support/file_size_limit.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

// The vehicle card and the cost entry screen share their tool bar, browsing and saving: each
// case here runs on both.
namespace {

const QString kCard = QStringLiteral("frmAutoparco");
const QString kCosts = QStringLiteral("frmCosti");
const QString kYear = QStringLiteral("2014");
// kEmptyFile is the only dialog text expected when browsing finds no whole record. kAccess is
// expected when the file cannot be opened or written. kUpdated is expected after a save over an
// existing record. kChangedElsewhere is the question asked before storing over a record another
// copy has changed.
const QString kEmptyFile = expected_texts::emptyFile();
const QString kAccess = expected_texts::accessFailure();
const QString kUpdated = expected_texts::recordUpdated();
const QString kChangedElsewhere = expected_texts::changedElsewhere();
// Both fixtures write "Marca <n>" into record n, and both screens show it here.
const QString kTagField = QStringLiteral("txtMarca");

QString recordFile(AppHarness& app, const QString& screen) {
    // The card keeps all vehicles in one file in the harness folder. The cost screen keeps one
    // file per year, here kYear as the number 2014.
    return screen == kCard ? FileStorage::vehiclesPath(app.dir()) : FileStorage::costYearPath(app.dir(), kYear.toInt());
}

void writeRecords(AppHarness& app, const QString& screen, int count) {
    // Writes records 1..count, so record n carries "Marca n". Each call replaces the whole file,
    // which is how save_pastTheEndOfAShortenedFile_isRefused shortens it. A count of 0 gives the
    // empty file that browse tells apart from no file (-1, where this is not called).
    if (screen == kCard) {
        QList<TSchedaVeicolo> cards;
        for (int i = 1; i <= count; ++i)
            cards.append(fixtures::vehicle(QString::number(i)));
        fixtures::writeVehicles(app.dir(), cards);
    } else {
        QList<TSchedaCosto> entries;
        for (int i = 1; i <= count; ++i)
            entries.append(fixtures::costEntry(QString::number(i), kYear));
        fixtures::writeCosts(recordFile(app, screen), entries);
    }
}

// The card from the main menu; the cost screen through the year selection.
void open(AppHarness& app, const QString& screen) {
    if (screen == kCard) {
        app.openArea(kCard);
        return;
    }
    // The cost screen has no area of its own to open: its records depend on the chosen year.
    app.openCostYear(kYear);
}

QString text(AppHarness& app, const QString& screen, const QString& name) {
    QWidget* w = app.control(screen, name);
    // Only line edits, labels and combo boxes are read. lblPosizione is a label, which is how
    // position reads the record number.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return qobject_cast<QComboBox*>(w)->currentText();
}

void setText(AppHarness& app, const QString& screen, const QString& name, const QString& value) {
    QWidget* w = app.control(screen, name);
    // Writing into lblPosizione puts the screen on record n without browsing. The browse table
    // shows the screen takes its current number from there. For a combo box, setEditText sets the
    // editable text rather than choosing an item, so a value that is not in the list is accepted
    // too.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(value);
    else
        qobject_cast<QComboBox*>(w)->setEditText(value);
}

QString position(AppHarness& app, const QString& screen) {
    return text(app, screen, QStringLiteral("lblPosizione"));
}

// Everything the save checks before it touches the file.
void fillRequired(AppHarness& app, const QString& screen) {
    // Each entry is "field=value", split at the first '='. For example, "txtMese=Marzo" sets
    // txtMese to "Marzo". The cost entry also needs a day, a month and a cause, so it lists six
    // fields against the card's four.
    const QStringList required = screen == kCard ? QStringList{"txtTipo=x", "txtMarca=x", "txtModello=x", "txtTarga=x"}
                                                 : QStringList{"txtGiorno=05", "txtMese=Marzo", "txtCausale=x",
                                                               "txtMarca=x",   "txtModello=x",  "txtTarga=x"};
    for (const QString& field : required)
        setText(app, screen, field.section(u'=', 0, 0), field.section(u'=', 1));
}

void addRows(const std::function<void(const QString& screen, const QString& prefix)>& rows) {
    // Card rows come first, then cost rows. The prefix keeps QTest row names unique across the two
    // screens.
    rows(kCard, QStringLiteral("card: "));
    rows(kCosts, QStringLiteral("costs: "));
}

// Field `name` ("Modello", "Targa" ...) of every stored record, in file order.
QStringList stored(AppHarness& app, const QString& screen, const char* name) {
    QStringList values;
    if (screen == kCard) {
        // The column is looked up by name in the record layout, so the values come from the right
        // field whatever its position.
        const int f = TSchedaVeicolo::layout().indexOf(name);
        for (const TSchedaVeicolo& card : fixtures::readVehicles(app.dir()))
            values.append(card.values[f]);
    } else {
        const int f = TSchedaCosto::layout().indexOf(name);
        for (const TSchedaCosto& entry : fixtures::readCosts(recordFile(app, screen)))
            values.append(entry.values[f]);
    }
    return values;
}

// What a user can see after an action: the record number, the prompts, the windows shown.
QString outcome(AppHarness& app, const QString& screen) {
    // Windows are sorted by object name so the order in which they were created does not change
    // the text. Prompts read "kind:text" joined by '/'. The result reads "position | tag | prompts
    // | windows", which can be compared as one string across separate runs.
    QStringList windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows.append(w->objectName());
    windows.sort();
    QStringList prompts;
    for (const Prompt& p : app.dialogs().prompts())
        prompts.append(p.kind + u':' + p.text);
    return QStringList{position(app, screen), text(app, screen, kTagField), prompts.join(u'/'), windows.join(u',')}
        .join(QStringLiteral(" | "));
}

} // namespace

class RecordScreensTest : public QObject {
    Q_OBJECT
private slots:
    void browse_data() {
        QTest::addColumn<QString>("screen");
        // In this table, with no file or only an empty or cut-short file, every move except
        // "previous from 1" shows kEmptyFile and empties the number. On one record, next and
        // previous stay put. From an empty number ("new"), both next and previous go to record 1.
        // A cut record after two whole ones leaves the last record at 2.
        QTest::addColumn<int>("records");      // -1: no file at all
        QTest::addColumn<int>("partialBytes"); // the start of one more record, cut short
        QTest::addColumn<QString>("startAt");  // lblPosizione before the command
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("positionAfter");
        QTest::addColumn<bool>("toldEmpty");
        addRows([](const QString& s, const QString& p) {
            // row returns a pointer to the new QTestData, so each line below can stream its values
            // into it. The name gets the screen prefix.
            const auto row = [&](const char* name) { return &QTest::newRow(qPrintable(p + QLatin1String(name))); };
            *row("first, no file") << s << -1 << 0 << ""
                                   << "cmdPrimo"
                                   << "" << true;
            *row("first, empty file") << s << 0 << 0 << ""
                                      << "cmdPrimo"
                                      << "" << true;
            *row("last, empty file") << s << 0 << 0 << ""
                                     << "cmdUltimo"
                                     << "" << true;
            *row("next, empty file, empties the number") << s << 0 << 0 << "4"
                                                         << "cmdAvanti"
                                                         << "" << true;
            *row("previous, empty file") << s << 0 << 0 << ""
                                         << "cmdIndietro"
                                         << "" << true;
            *row("previous from 1, empty file: silent") << s << 0 << 0 << "1"
                                                        << "cmdIndietro"
                                                        << "1" << false;
            *row("first, only part of a record") << s << 0 << 100 << ""
                                                 << "cmdPrimo"
                                                 << "" << true;
            *row("first of one") << s << 1 << 0 << ""
                                 << "cmdPrimo"
                                 << "1" << false;
            *row("next from new, one") << s << 1 << 0 << ""
                                       << "cmdAvanti"
                                       << "1" << false;
            *row("previous from new, one") << s << 1 << 0 << ""
                                           << "cmdIndietro"
                                           << "1" << false;
            *row("next on the last, one") << s << 1 << 0 << "1"
                                          << "cmdAvanti"
                                          << "1" << false;
            *row("previous on the first, one") << s << 1 << 0 << "1"
                                               << "cmdIndietro"
                                               << "1" << false;
            *row("first of three") << s << 3 << 0 << "2"
                                   << "cmdPrimo"
                                   << "1" << false;
            *row("last of three") << s << 3 << 0 << ""
                                  << "cmdUltimo"
                                  << "3" << false;
            *row("next from new, three") << s << 3 << 0 << ""
                                         << "cmdAvanti"
                                         << "1" << false;
            *row("next from 1") << s << 3 << 0 << "1"
                                << "cmdAvanti"
                                << "2" << false;
            *row("next on the last of three") << s << 3 << 0 << "3"
                                              << "cmdAvanti"
                                              << "3" << false;
            *row("previous on the first of three") << s << 3 << 0 << "1"
                                                   << "cmdIndietro"
                                                   << "1" << false;
            *row("previous from new, three") << s << 3 << 0 << ""
                                             << "cmdIndietro"
                                             << "1" << false;
            *row("previous from 2") << s << 3 << 0 << "2"
                                    << "cmdIndietro"
                                    << "1" << false;
            *row("previous from 3") << s << 3 << 0 << "3"
                                    << "cmdIndietro"
                                    << "2" << false;
            *row("last, the cut record does not count") << s << 2 << 100 << ""
                                                        << "cmdUltimo"
                                                        << "2" << false;
            *row("next on the last whole record") << s << 2 << 100 << "2"
                                                  << "cmdAvanti"
                                                  << "2" << false;
        });
    }
    void browse() {
        QFETCH(QString, screen);
        QFETCH(int, records);
        QFETCH(int, partialBytes);
        QFETCH(QString, startAt);
        QFETCH(QString, command);
        QFETCH(QString, positionAfter);
        QFETCH(bool, toldEmpty);
        AppHarness app;
        // -1 skips the write so the file does not exist. 0 writes an empty file.
        if (records >= 0)
            writeRecords(app, screen, records);
        // Appends partialBytes of 'x' after the whole records. For example, 2 records plus 100
        // bytes is a file whose third record is cut short.
        if (partialBytes > 0)
            fixtures::writeFile(recordFile(app, screen),
                                fixtures::readFile(recordFile(app, screen)) + QByteArray(partialBytes, 'x'));
        open(app, screen);
        setText(app, screen, QStringLiteral("lblPosizione"), startAt);
        // A tag that no record holds shows whether a record was loaded over the typed text or the
        // typing was left alone.
        setText(app, screen, kTagField, QStringLiteral("typed"));
        AppHarness::click(app.control(screen, command));
        QCOMPARE(position(app, screen), positionAfter);
        QCOMPARE(app.dialogs().texts(), toldEmpty ? QStringList{kEmptyFile} : QStringList{});
        if (toldEmpty)
            QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("information"));
        QVERIFY(QFile::exists(recordFile(app, screen))); // looking creates the file
        // A record is loaded only when the number changes to a non-empty value. For example, in
        // "previous from 3" the number goes from 3 to 2, so the tag becomes "Marca 2". In "next on
        // the last, one" it stays at 1, so the tag stays "typed". In "first of one" it goes from
        // empty to 1 and loads.
        const bool loaded = !positionAfter.isEmpty() && positionAfter != startAt;
        QCOMPARE(text(app, screen, kTagField),
                 loaded ? QStringLiteral("Marca ") + positionAfter : QStringLiteral("typed"));
    }

    void unreachableFile_showsTheAccessMessageAndWritesNothing_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("command");
        addRows([](const QString& s, const QString& p) {
            // Five commands on each of the two screens: four moves and the save.
            for (const char* command : {"cmdPrimo", "cmdUltimo", "cmdAvanti", "cmdIndietro", "cmdSalva"})
                QTest::newRow(qPrintable(p + QLatin1String(command))) << s << QString::fromLatin1(command);
        });
    }
    void unreachableFile_showsTheAccessMessageAndWritesNothing() {
        QFETCH(QString, screen);
        QFETCH(QString, command);
        AppHarness app;
        // A folder at the record file's path, so opening the file fails for both reading and
        // writing.
        QDir().mkpath(recordFile(app, screen)); // a folder where the file should be: cannot open
        open(app, screen);
        // The required fields are filled so that cmdSalva gets past its field checks and reaches
        // the file.
        fillRequired(app, screen);
        AppHarness::click(app.control(screen, command));
        QCOMPARE(app.dialogs().texts(), QStringList{kAccess});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        // Nothing was loaded. The number stays empty, and the tag keeps the "x" that fillRequired
        // typed.
        QCOMPARE(position(app, screen), QString());
        QCOMPARE(text(app, screen, kTagField), QStringLiteral("x"));
        // Still a folder: the failed command neither removed nor replaced it.
        QVERIFY(QFileInfo(recordFile(app, screen)).isDir());
    }

    // Two copies of the program on one folder, both showing record 2.
    // The system's reason follows the access message, in Italian.
    void save_beyondAFileSizeLimit_saysWhy_data() {
        QTest::addColumn<QString>("screen");
        addRows([](const QString& s, const QString& p) { QTest::newRow(qPrintable(p + QStringLiteral("new"))) << s; });
    }
    void save_beyondAFileSizeLimit_saysWhy() {
        QFETCH(QString, screen);
        AppHarness app;
        writeRecords(app, screen, 2);
        // The bytes of two whole records, kept for comparison after the failed save.
        const QByteArray before = fixtures::readFile(recordFile(app, screen));
        open(app, screen);
        fillRequired(app, screen);
        {
            // A limit equal to the file's current size, so no byte of a new record can be added.
            // The block keeps the limit only through the click, and the file is read back after it
            // ends.
            const FileSizeLimit full(before.size());
            AppHarness::click(app.control(screen, QStringLiteral("cmdSalva")));
        }
        // The reason is joined to the access message by "\n\r\n\r", in that order of characters.
        QCOMPARE(app.dialogs().texts(),
                 QStringList{kAccess + QStringLiteral("\n\r\n\rMotivo: spazio su disco esaurito: il file supera la "
                                                      "dimensione consentita.")});
        // Byte-for-byte unchanged, so a save that fails partway leaves no partial record behind.
        QCOMPARE(fixtures::readFile(recordFile(app, screen)), before);
    }

    void save_overARecordAnotherCopyChanged_asksFirst_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("overwrite");
        addRows([](const QString& s, const QString& p) {
            QTest::newRow(qPrintable(p + QLatin1String("yes: this copy's record is stored"))) << s << true;
            QTest::newRow(qPrintable(p + QLatin1String("no: the other copy's record stays"))) << s << false;
        });
    }
    void save_overARecordAnotherCopyChanged_asksFirst() {
        QFETCH(QString, screen);
        QFETCH(bool, overwrite);
        AppHarness first;
        writeRecords(first, screen, 2);
        // A second harness on the same folder stands for a second copy of the program on the same
        // file.
        AppHarness second(first.dir());
        // Both copies move to the last record, record 2, and hold what is stored there.
        for (AppHarness* app : {&first, &second}) {
            open(*app, screen);
            AppHarness::click(app->control(screen, QStringLiteral("cmdUltimo")));
        }
        setText(first, screen, QStringLiteral("txtModello"), QStringLiteral("Rosso"));
        // The first copy's save asks nothing, because the stored record is still the one it
        // loaded.
        AppHarness::click(first.control(screen, QStringLiteral("cmdSalva")));
        QCOMPARE(first.dialogs().texts(), QStringList{kUpdated});

        setText(second, screen, QStringLiteral("txtModello"), QStringLiteral("Blu"));
        second.dialogs().queue(overwrite);
        // The queued answer replies to the question the save brings up: true stores this copy's
        // record, false keeps the other copy's.
        AppHarness::click(second.control(screen, QStringLiteral("cmdSalva")));
        QCOMPARE(second.dialogs().prompts().first().kind, QStringLiteral("question"));
        QVERIFY(second.dialogs().prompts().first().defaultNo); // Return keeps the other copy's changes
        QCOMPARE(second.dialogs().texts(),
                 overwrite ? (QStringList{kChangedElsewhere, kUpdated}) : QStringList{kChangedElsewhere});
        // Read back through the first harness, on the same file. Record 1 is untouched ("Modello
        // 1"), and record 2 holds whichever copy's text the answer chose.
        QCOMPARE(
            stored(first, screen, "Modello"),
            (QStringList{QStringLiteral("Modello 1"), overwrite ? QStringLiteral("Blu") : QStringLiteral("Rosso")}));
        QCOMPARE(text(second, screen, QStringLiteral("txtModello")), QStringLiteral("Blu")); // the typing stays
        QCOMPARE(position(second, screen), QStringLiteral("2"));

        // Once this copy holds what is stored, its next save asks nothing; a new record never asks.
        second.dialogs().clear();
        if (overwrite) {
            AppHarness::click(second.control(screen, QStringLiteral("cmdSalva")));
            QCOMPARE(second.dialogs().texts(), QStringList{kUpdated});
            second.dialogs().clear();
        }
        // cmdNuovo raises no prompt even when the refused overwrite left "Blu" unsaved, because
        // the prompt counted next is the save's only.
        AppHarness::click(second.control(screen, QStringLiteral("cmdNuovo")));
        fillRequired(second, screen);
        AppHarness::click(second.control(screen, QStringLiteral("cmdSalva")));
        QCOMPARE(second.dialogs().prompts().size(), 1);
        QCOMPARE(second.dialogs().prompts().first().kind, QStringLiteral("information"));
        // The new record is appended as a third record, and the screen moves to it.
        QCOMPARE(stored(first, screen, "Modello").size(), 3);
        QCOMPARE(position(second, screen), QStringLiteral("3"));
    }

    void save_pastTheEndOfAShortenedFile_isRefused_data() {
        QTest::addColumn<QString>("screen");
        addRows([](const QString& s, const QString& p) {
            QTest::newRow(qPrintable(p + QLatin1String("record 3 of 1"))) << s;
        });
    }
    void save_pastTheEndOfAShortenedFile_isRefused() {
        QFETCH(QString, screen);
        AppHarness app;
        writeRecords(app, screen, 3);
        open(app, screen);
        // The screen stands on record 3 of 3.
        AppHarness::click(app.control(screen, QStringLiteral("cmdUltimo")));
        // The file now holds one record while the screen still shows record 3.
        writeRecords(app, screen, 1); // another copy replaced the file with a shorter one
        const QByteArray before = fixtures::readFile(recordFile(app, screen));
        setText(app, screen, QStringLiteral("txtModello"), QStringLiteral("Verde"));
        AppHarness::click(app.control(screen, QStringLiteral("cmdSalva")));
        // Saving record 3 of a one-record file is refused as an access error, so the save does not
        // append in place of a missing record.
        QCOMPARE(app.dialogs().texts(), QStringList{kAccess});
        QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("error"));
        QCOMPARE(fixtures::readFile(recordFile(app, screen)), before);
        // The screen keeps its number and the file keeps its bytes.
        QCOMPARE(position(app, screen), QStringLiteral("3"));
    }

    // A key does what a click on its button does, on a screen showing record 2 of 3 with the
    // keyboard in a field.
    void key_doesWhatItsButtonDoes_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("tooltip");
        // Queued before the action, for both the click run and the key run, so both meet the same
        // answers.
        QTest::addColumn<QVariantList>("answers"); // to the prompts the button brings up
        addRows([](const QString& s, const QString& p) {
            const auto row = [&](const char* button, QKeyCombination key, const char* tooltip,
                                 const QVariantList& answers = {}) {
                QTest::newRow(qPrintable(p + QLatin1String(button)))
                    << s << QString::fromLatin1(button) << key << QString::fromUtf8(tooltip) << answers;
            };
            row("cmdNuovo", Qt::CTRL | Qt::Key_N, "Nuova scheda (Ctrl+N)");
            row("cmdSalva", Qt::CTRL | Qt::Key_S, "Salva (Ctrl+S)");
            row("cmdTrova", Qt::CTRL | Qt::Key_F, "Trova (Ctrl+F)");
            // The cost entry asks whether to print; No keeps the check to the question itself.
            row("cmdStampa", Qt::CTRL | Qt::Key_P, "Stampa (Ctrl+P)",
                s == kCosts ? QVariantList{false} : QVariantList{});
            row("cmdPrimo", Qt::CTRL | Qt::Key_Home, "Prima scheda (Ctrl+Inizio)");
            // A bare key needs the explicit QKeyCombination. With a modifier, Qt::CTRL | key
            // already gives one.
            row("cmdIndietro", QKeyCombination(Qt::Key_PageUp), "Scheda precedente (Pag Su)");
            row("cmdAvanti", QKeyCombination(Qt::Key_PageDown), "Scheda successiva (Pag Giù)");
            row("cmdUltimo", Qt::CTRL | Qt::Key_End, "Ultima scheda (Ctrl+Fine)");
            // The tooltip names the key in Italian, as the user sees it, so it is checked word for
            // word.
            row("cmdGuida", QKeyCombination(Qt::Key_F1), "Guida (F1)");
            row("cmdEsci", QKeyCombination(Qt::Key_Escape), "Esci (Esc)");
            if (s == kCard)
                row("cmdDuplica", Qt::CTRL | Qt::Key_D, "Duplica la scheda (Ctrl+D)");
        });
    }
    void key_doesWhatItsButtonDoes() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, tooltip);
        QFETCH(QVariantList, answers);
        const auto run = [&](const QVariantList& queued, const std::function<void(AppHarness&)>& act) {
            // Each run has its own harness and folder with three records. It moves to record 2
            // through first then next, and leaves the keyboard in the tag field, so runs cannot
            // affect one another.
            AppHarness app;
            writeRecords(app, screen, 3);
            open(app, screen);
            AppHarness::click(app.control(screen, QStringLiteral("cmdPrimo")));
            AppHarness::click(app.control(screen, QStringLiteral("cmdAvanti")));
            app.control(screen, kTagField)->setFocus();
            for (const QVariant& answer : queued)
                app.dialogs().queue(answer);
            act(app);
            // Lets posted events finish, such as windows closing or opening, before the outcome is
            // read.
            QCoreApplication::processEvents();
            return outcome(app, screen);
        };
        const QString clicked = run(answers, [&](AppHarness& app) { AppHarness::click(app.control(screen, button)); });
        const QString pressed = run(answers, [&](AppHarness&) {
            // The key goes to the focused widget, the tag field set above, so the shortcut must
            // work from inside an edit field.
            AppHarness::press(AppHarness::focused(), key.key(), key.keyboardModifiers());
        });
        const QString untouched = run({}, [](AppHarness&) {});
        QCOMPARE(pressed, clicked);
        // Comparing with a run that does nothing keeps a button with no visible effect from
        // passing as equal to its key. The message shows the clicked outcome.
        QVERIFY2(clicked != untouched, qPrintable(clicked));

        // The tooltip is checked on a screen with no records. Only the button's text is read here.
        AppHarness app;
        open(app, screen);
        QCOMPARE(app.control(screen, button)->toolTip(), tooltip);
    }

    void keys_doNothingWhileADialogIsOpen_data() {
        QTest::addColumn<QString>("screen");
        addRows([](const QString& s, const QString& p) {
            QTest::newRow(qPrintable(p + QLatin1String("search open"))) << s;
        });
    }
    void keys_doNothingWhileADialogIsOpen() {
        QFETCH(QString, screen);
        AppHarness app;
        writeRecords(app, screen, 3);
        open(app, screen);
        AppHarness::click(app.control(screen, QStringLiteral("cmdPrimo")));
        // cmdTrova opens the modal search dialog on record 1.
        AppHarness::click(app.control(screen, QStringLiteral("cmdTrova")));
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        AppHarness::activate(dialog);
        QWidget* field = app.control(screen, kTagField);
        // The keys go both to what has focus in the dialog and straight to the screen's field
        // behind it. The four keys are next, last, new and save.
        for (QWidget* target : {AppHarness::focused(), field}) {
            for (const QKeyCombination key : {QKeyCombination(Qt::Key_PageDown), Qt::CTRL | Qt::Key_End,
                                              Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_S})
                AppHarness::press(target, key.key(), key.keyboardModifiers());
        }
        // None of them acted: still on record 1 with its tag, no prompt raised, and the search
        // dialog still shown.
        QCOMPARE(position(app, screen), QStringLiteral("1"));
        QCOMPARE(text(app, screen, kTagField), QStringLiteral("Marca 1"));
        QVERIFY(app.dialogs().prompts().isEmpty());
        QVERIFY(dialog->isVisible());
    }
};

VESTRANO_TEST(RecordScreensTest)
#include "record_screens_test.moc"
