/*
 * Drives the vehicle card screen through an AppHarness and checks how its line edits filter what
 * is typed or pasted, move focus, colour themselves, and pass dates to and from the calendar
 * dialog. Each test builds a fresh harness, opens the card area, and reaches controls by the
 * screen name and the object name that F::controlName gives for a field index. Input arrives as
 * synthetic key events, clipboard pastes, or harness presses and clicks. Results are read back
 * from field text, focus, grabbed pixels, the visible calendars, the stored records and the
 * messages the harness records. Data-driven tests pair a _data slot that fills QTest rows with a
 * slot that QFETCHes one row per run.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "vehicles/date_calendar_dialog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>

namespace {

using F = TSchedaVeicolo;
// Object names of the card screen and of the calendar dialog. The harness looks up screens and
// their controls by these names, and openCalendars matches top-level widgets against kCalendar.
const QString kCard = QStringLiteral("frmAutoparco");
const QString kCalendar = QStringLiteral("frmCalendario");

// Finds the card's QLineEdit named by F::controlName for a field index. It takes a plain int, so
// the int columns of the data rows can be passed straight in as well as F enumerators.
QLineEdit* field(AppHarness& app, int f) {
    return app.control<QLineEdit>(kCard, F::controlName(f));
}

// Key events carrying each character, as a keyboard would send them (QTest::keyClicks only
// knows Latin-1).
void typeChars(QWidget* w, const QString& text) {
    // Each QChar goes out as its own press and release, with the character as the event text. Only
    // a space carries a real key code (Qt::Key_Space); the rest carry Qt::Key_unknown, so the line
    // edit has to act on the text. A character outside the Basic Multilingual Plane would be sent
    // as two events, one per UTF-16 half.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers synchronously, so the field's text is final when typeChars returns
        // and callers can compare it straight away.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Counts visible top-level widgets named kCalendar, with each match adding true, that is 1. A
// dialog that was closed but not yet deleted is hidden and so is not counted.
int openCalendars() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == kCalendar && w->isVisible();
    return n;
}

// Renders the field with grab() and samples one pixel four columns in from the right edge at mid
// height, inside the fill. The left edge column is read separately in focus_turnsYellowAndBack
// because it has its own colour.
QColor background(QLineEdit* edit) {
    return edit->grab().toImage().pixelColor(edit->width() - 4, edit->height() / 2);
}

} // namespace

class CardFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs text typed key by key with what the field must then show. ASCII letters are
    // upper-cased, hyphen and digits are kept, spaces are dropped wherever they fall, and the
    // listed signs and accented letters are refused. For example "ab 12" loses its space and
    // becomes "AB12".
    void plate_filtersAndUpperCases_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters, hyphen, digits") << "ab-12"
                                                 << "AB-12";
        QTest::newRow("e grave refused") << QStringLiteral("è") << "";
        QTest::newRow("slash refused") << "/"
                                       << "";
        QTest::newRow("trailing space vanishes") << "ab 12"
                                                 << "AB12";
        QTest::newRow("leading space vanishes") << " x"
                                                << "X";
        // Seven letters with a refused sign between each pair: all seven signs go and "ABCDEFG" is
        // left.
        QTest::newRow("the other refused signs") << QStringLiteral("a&b<c>d\u0080e£f°g") << "ABCDEFG";
        // Every character in this row is refused except the closing digit, so only "1" remains.
        QTest::newRow("accented capitals and small letters")
            << QStringLiteral("ÀÁÂÄÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜàáâäçèéêëìíîïñòóôöùúûü1") << "1";
        // These pass untouched. The small letters among them are not upper-cased either, unlike
        // the ASCII letters in the first row.
        QTest::newRow("other Latin-1 and beyond pass") << QStringLiteral("ÃÅÆÕØßãø€×") << QStringLiteral("ÃÅÆÕØßãø€×");
        // Sixteen letters are typed and the field stops at the twelfth.
        QTest::newRow("twelve at most") << "abcdefghijklmnop"
                                        << "ABCDEFGHIJKL";
    }
    // Typing through key events instead of setText makes the field's own input filtering run on
    // every character.
    void plate_filtersAndUpperCases() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppHarness app;
        app.openArea(kCard);
        typeChars(field(app, F::Targa), typed);
        QCOMPARE(field(app, F::Targa)->text(), shown);
    }

    // One spelling whatever is typed where: an imported "GK 112 LM" and a typed "GK112LM" are
    // the same vehicle.
    void plate_spaceBetweenCharactersVanishes() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* plate = field(app, F::Targa);
        typeChars(plate, QStringLiteral("ab12"));
        // With "AB12" shown, the cursor is placed between B and 1. The space is dropped and c
        // comes in upper-cased there, giving "ABC12" with the cursor just after C, at position 3.
        plate->setCursorPosition(2);
        typeChars(plate, QStringLiteral(" c"));
        QCOMPARE(plate->text(), QStringLiteral("ABC12"));
        QCOMPARE(plate->cursorPosition(), 3);
    }

    void plate_pastedTextIsFilteredLikeTyped() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* plate = field(app, F::Targa);
        QApplication::clipboard()->setText(QStringLiteral("  ab/12è cd "));
        // The clipboard text mixes leading, inner and trailing spaces, a slash and an accented
        // letter. All of these are dropped on paste and the rest is upper-cased, so "AB12CD"
        // remains.
        plate->paste();
        QCOMPARE(plate->text(), QStringLiteral("AB12CD"));
    }

    void returnAndTab_goRoundTheWholeCard() {
        AppHarness app;
        app.openArea(kCard);
        // Focus starts on Tipo. The loop then expects each Return to reach the next field index,
        // and the kDataFieldCount-th Return to wrap to index 0 through i % kDataFieldCount.
        QCOMPARE(AppHarness::focused(), field(app, F::Tipo));
        for (int i = 1; i <= F::kDataFieldCount; ++i) {
            AppHarness::press(AppHarness::focused(), Qt::Key_Return);
            QCOMPARE(AppHarness::focused(), field(app, i % F::kDataFieldCount));
        }
        // Tab then walks forward again from index 1 to the last data field, stopping short of the
        // wrap already checked with Return.
        for (int i = 1; i < F::kDataFieldCount; ++i) {
            AppHarness::press(AppHarness::focused(), Qt::Key_Tab);
            QCOMPARE(AppHarness::focused(), field(app, i));
        }
        // Both loops pass over the read-only date fields too; Return and Tab there must move on
        // without opening a calendar.
        QCOMPARE(openCalendars(), 0);
        QCOMPARE(app.dialogs().prompts().size(), 0); // Return never saves
    }

    void focus_turnsYellowAndBack() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* make = field(app, F::Marca);
        QLineEdit* driver = field(app, F::Autista);
        // Unfocused, Marca and Autista start with different backgrounds. Focus turns the focused
        // field yellow, and moving focus on restores the field left behind.
        QCOMPARE(background(make), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(background(driver), QColor(Qt::white));
        make->setFocus();
        QCOMPARE(background(make), QColor(Qt::yellow));
        driver->setFocus();
        QCOMPARE(background(make), QColor(0xF0, 0xF8, 0xFF));
        QCOMPARE(background(driver), QColor(Qt::yellow));
        // Column 0 of Marca, sampled while it is not focused, must carry a colour of its own,
        // distinct from the fill that background() reads.
        QCOMPARE(make->grab().toImage().pixelColor(0, make->height() / 2), QColor(0x87, 0xCE, 0xEB));
    }

    void dateField_keys_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("focusAfter");
        QTest::addColumn<int>("calendars");
        // Delete and Backspace empty the field and keep focus on it. Return and Tab leave the text
        // and move focus to the next field. A letter or digit opens one calendar and leaves the
        // text, and a lone Shift does nothing.
        QTest::newRow("delete empties") << int(F::Lettura) << int(Qt::Key_Delete) << "" << int(F::Lettura) << 0;
        QTest::newRow("backspace empties")
            << int(F::ScadBollo) << int(Qt::Key_Backspace) << "" << int(F::ScadBollo) << 0;
        QTest::newRow("return moves on") << int(F::Lettura) << int(Qt::Key_Return) << "01/02/2026"
                                         << int(F::Alimentazione) << 0;
        QTest::newRow("tab moves on") << int(F::ScadBollo) << int(Qt::Key_Tab) << "01/02/2026" << int(F::Note) << 0;
        QTest::newRow("a letter asks for the calendar")
            << int(F::ScadRevisione) << int(Qt::Key_A) << "01/02/2026" << int(F::ScadRevisione) << 1;
        QTest::newRow("a digit too") << int(F::ScadTagliando) << int(Qt::Key_5) << "01/02/2026" << int(F::ScadTagliando)
                                     << 1;
        QTest::newRow("shift alone does not")
            << int(F::ScadTagliando) << int(Qt::Key_Shift) << "01/02/2026" << int(F::ScadTagliando) << 0;
    }
    void dateField_keys() {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(QString, textAfter);
        QFETCH(int, focusAfter);
        QFETCH(int, calendars);
        AppHarness app;
        app.openArea(kCard);
        // ::field is needed because the QFETCH above declares a local int named field that hides
        // the helper.
        QLineEdit* date = ::field(app, field);
        // The date fields are read-only, so their text changes only through the card's key
        // handling; setText below still works from code.
        QVERIFY(date->isReadOnly());
        date->setText(QStringLiteral("01/02/2026"));
        date->setFocus();
        AppHarness::press(date, Qt::Key(key));
        QCOMPARE(date->text(), textAfter);
        QCOMPARE(openCalendars(), calendars);
        // Focus is compared only for rows that open no calendar.
        if (calendars == 0)
            QCOMPARE(AppHarness::focused(), ::field(app, focusAfter));
    }

    void dateField_opensOneCalendarPerKeyPress() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* date = field(app, F::ScadBollo);
        // Two keys in a row must not stack two dialogs, so the count stays at one.
        AppHarness::press(date, Qt::Key_X);
        AppHarness::press(date, Qt::Key_Y); // before the first calendar took the keyboard
        QCOMPARE(openCalendars(), 1);
        AppHarness::click(app.control(kCalendar, QStringLiteral("btnAnnulla")));
        // Flushes pending deleteLater requests so the cancelled dialog is destroyed, not merely
        // hidden, before the next key press, which must then open a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppHarness::press(date, Qt::Key_X);
        QCOMPARE(openCalendars(), 1);
    }

    void calendar_importsIntoTheFieldOfItsMark_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("mark");
        // Each date field has its own mark, which the opened calendar shows in lblMemory.
        QTest::newRow("reading") << int(F::Lettura) << "autoparco_lettura";
        QTest::newRow("inspection") << int(F::ScadRevisione) << "autoparco_scadrevisione";
        QTest::newRow("service") << int(F::ScadTagliando) << "autoparco_scadtagliando";
        QTest::newRow("insurance") << int(F::ScadAssicurazione) << "autoparco_scadassicurazione";
        QTest::newRow("road tax") << int(F::ScadBollo) << "autoparco_scadbollo";
    }
    void calendar_importsIntoTheFieldOfItsMark() {
        QFETCH(int, field);
        QFETCH(QString, mark);
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* date = ::field(app, field);
        date->setText(QStringLiteral("01/01/2020"));
        // Any letter opens the calendar. The preset text lets the test show that the calendar
        // ignores the field's current value.
        AppHarness::press(date, Qt::Key_K);
        QWidget* dialog = app.screen(kCalendar);
        QVERIFY(dialog);
        // The dialog is parented to the card screen.
        QCOMPARE(dialog->parentWidget(), app.screen(kCard));
        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Importazione data"));
        QCOMPARE(dialog->size(), QSize(253, 294));
        QCOMPARE(app.control<QLabel>(kCalendar, QStringLiteral("lblMemory"))->text(), mark);
        auto* calendar = app.control<QCalendarWidget>(kCalendar, QStringLiteral("calAppuntamenti"));
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 10)); // today, not the field's date
        calendar->setSelectedDate(QDate(2031, 3, 5));
        AppHarness::click(app.control(kCalendar, QStringLiteral("btnImportaData")));
        // Import writes the chosen date as a two-digit day, a two-digit month and a four-digit
        // year separated by slashes, then closes the dialog.
        QCOMPARE(date->text(), QStringLiteral("05/03/2031"));
        QVERIFY(!app.screen(kCalendar));
        // Only the field whose key opened the calendar changes. The other date fields were never
        // set and must still be empty.
        for (int other : {F::Lettura, F::ScadRevisione, F::ScadTagliando, F::ScadAssicurazione, F::ScadBollo})
            if (other != field)
                QCOMPARE(::field(app, other)->text(), QString());
    }

    void calendar_cancelChangesNothing() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* date = field(app, F::Lettura);
        date->setText(QStringLiteral("01/01/2020"));
        AppHarness::press(date, Qt::Key_K);
        // A new date is picked before cancelling, so the unchanged field shows that the pick was
        // discarded.
        app.control<QCalendarWidget>(kCalendar, QStringLiteral("calAppuntamenti"))->setSelectedDate(QDate(2031, 3, 5));
        AppHarness::click(app.control(kCalendar, QStringLiteral("btnAnnulla")));
        QVERIFY(!app.screen(kCalendar));
        QCOMPARE(date->text(), QStringLiteral("01/01/2020"));
    }

    // Opened by a screen that takes no date: "Importa" does nothing and the calendar stays.
    void calendar_withoutATaker_staysOpen() {
        AppHarness app;
        app.openArea(kCard);
        (new DateCalendarDialog(app.context(), app.screen(kCard), QStringLiteral("costi"), {}))->present();
        AppHarness::click(app.control(kCalendar, QStringLiteral("btnImportaData")));
        QVERIFY(app.screen(kCalendar));
        // Cancel closes it even though Import had no effect.
        AppHarness::click(app.control(kCalendar, QStringLiteral("btnAnnulla")));
        QVERIFY(!app.screen(kCalendar));
    }

    // What the field shows is what the card keeps: no 17-character chassis number on screen
    // stored cut with a success message.
    // The card's own field keeps the first 10 characters, as every copy of the program reads it;
    // the whole number is kept beside it and shown while the card still holds its start.
    void chassis_takesTheWholeNumber_theCardKeepsItsStart() {
        AppHarness app;
        app.openArea(kCard);
        QLineEdit* chassis = field(app, F::Telaio);
        // 17 characters plus 30 X are typed, 47 in all, and the field keeps 40 of them.
        QTest::keyClicks(chassis, QStringLiteral("WVW98765432109876") + QString(30, u'X'));
        QCOMPARE(chassis->text().size(), 40); // what is kept beside the card
        // The field is then refilled by paste with the 17-character number alone.
        chassis->clear();
        QApplication::clipboard()->setText(QStringLiteral("WVW98765432109876"));
        chassis->paste();
        // Tipo, Marca, Modello and Targa must be non-blank for the save to go ahead.
        for (F::Field f : {F::Tipo, F::Marca, F::Modello, F::Targa})
            field(app, f)->setText(QStringLiteral("x"));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().texts(),
                 QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
        QList<F> cards = fixtures::readVehicles(app.dir());
        // The stored record holds only the first 10 of the 17 characters.
        QCOMPARE(cards.at(0)[F::Telaio], QStringLiteral("WVW9876543"));

        // New then Primo reloads the first card from the file. The full 17 characters come back
        // because the card's 10 still match their start.
        AppHarness::click(app.control(kCard, QStringLiteral("cmdNuovo")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
        QCOMPARE(chassis->text(), QStringLiteral("WVW98765432109876"));

        // Another copy puts a different number on the card: its 10 characters are what is shown.
        cards[0][F::Telaio] = QStringLiteral("ZFA1990000");
        fixtures::writeVehicles(app.dir(), cards);
        AppHarness::click(app.control(kCard, QStringLiteral("cmdNuovo")));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdPrimo")));
        // The kept full number no longer starts with the card's 10 characters, so only those 10
        // are shown.
        QCOMPARE(chassis->text(), QStringLiteral("ZFA1990000"));
    }
};

VESTRANO_TEST(CardFieldsTest)
#include "card_fields_test.moc"
