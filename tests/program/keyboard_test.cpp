/*
 * Drives the program's screens through AppHarness with synthetic key presses and checks where
 * focus goes and which screens open or close. Helpers near the top bring a screen to a known
 * state. showWhole unmaximises a screen and sizes it to 1366 × 768 so all of it lies on the
 * offscreen display. focusedButtons maps a place name to a lambda that opens the screens needed
 * and returns the button under test. tabStops records the Tab cycle. Each test builds its own
 * AppHarness and activates the screen it works on before sending keys, since they go to
 * AppHarness::focused(). One test also checks the installed Italian texts of Qt's own dialogs.
 */
#include "program/qt_translations.h"
#include "support/app_harness.h"
#include "support/test_registry.h"
#include "vehicles/date_calendar_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

#include <functional>

namespace {

// Object names of the screens, by which the harness finds windows and their controls.
const QString kCard = QStringLiteral("frmAutoparco");
const QString kCosts = QStringLiteral("frmCosti");
const QString kMenu = QStringLiteral("frmAvvio");
const QString kDeadlines = QStringLiteral("frmMenuScadenze");

// The screen is activated first so that focus and keys given to the returned button reach it.
QPushButton* button(AppHarness& app, const QString& screen, const QString& name) {
    AppHarness::activate(app.screen(screen));
    return app.control<QPushButton>(screen, name);
}

// The offscreen screen is smaller than the maximised screens; as on a 1366 x 768 desktop,
// all of a screen shows.
void showWhole(AppHarness& app, const QString& screen) {
    // The maximised state is cleared before the resize so the new size applies.
    app.screen(screen)->setWindowState(Qt::WindowNoState);
    app.screen(screen)->resize(1366, 768);
    AppHarness::activate(app.screen(screen));
}

void showFullMenu(AppHarness& app) {
    showWhole(app, kMenu);
}

// Opens the main menu with all its picture buttons shown, which several tests expect.
void startAtFullMenu(AppHarness& app) {
    app.startAtMainMenu();
    showFullMenu(app);
}

// Cost screens are opened on year 2014.
void openCostYear(AppHarness& app) {
    app.openCostYear(QStringLiteral("2014"));
}

// The screens where only Space used to press the focused button, each brought to that button.
const std::map<QString, std::function<QPushButton*(AppHarness&)>>& focusedButtons() {
    // Built once on first use. std::map keeps keys sorted, so the data rows appear in alphabetical
    // order of place name, not in the order written.
    static const std::map<QString, std::function<QPushButton*(AppHarness&)>> all{
        {"calendar Importa",
         [](AppHarness& app) {
             // The calendar dialog needs the card screen as its parent.
             app.openArea(kCard);
             (new DateCalendarDialog(app.context(), app.screen(kCard), QString(), {}))->present();
             // The dialog is given an empty date and an empty callback, since only the button's
             // response to Return is tested here.
             return button(app, QStringLiteral("frmCalendario"), QStringLiteral("btnImportaData"));
         }},
        {"vehicle search Trova",
         [](AppHarness& app) {
             app.openArea(kCard);
             // Trova on the card opens the search screen, and Cerca there is pressed before its
             // Trova button is handed back.
             AppHarness::click(app.control(kCard, QStringLiteral("cmdTrova")));
             AppHarness::click(app.control(QStringLiteral("frmTrovaAutomezzi"), QStringLiteral("btnCerca")));
             return button(app, QStringLiteral("frmTrovaAutomezzi"), QStringLiteral("btnTrova"));
         }},
        {"unpaid list Trova",
         [](AppHarness& app) {
             openCostYear(app);
             // Opens the list of unpaid entries from the open cost year.
             AppHarness::click(app.control(kCosts, QStringLiteral("cmdSospese")));
             return button(app, QStringLiteral("frmDaSaldare"), QStringLiteral("btnTrova"));
         }},
        {"cost search Trova",
         [](AppHarness& app) {
             openCostYear(app);
             AppHarness::click(app.control(kCosts, QStringLiteral("cmdTrova")));
             AppHarness::click(app.control(QStringLiteral("frmTrovaCosti"), QStringLiteral("btnCerca")));
             return button(app, QStringLiteral("frmTrovaCosti"), QStringLiteral("btnTrova"));
         }},
        {"summary Trova",
         [](AppHarness& app) {
             app.openArea(QStringLiteral("frmMenuRiepSpese"));
             // Writes the text straight into a combo's editor, as typing would.
             const auto pick = [&app](const char* combo, const char* text) {
                 app.control<QComboBox>(QStringLiteral("frmMenuRiepSpese"), QString::fromLatin1(combo))
                     ->setEditText(QString::fromLatin1(text));
             };
             // The range spans 1 January to 31 December of the whole year.
             pick("txtGiornoInizio", "01");
             pick("txtMeseInizio", "Gennaio");
             pick("txtGiornoFine", "31");
             pick("txtMeseFine", "Dicembre");
             // The summary screen opens from btnVisualizza, and its Trova button is the one
             // tested.
             AppHarness::click(app.control(QStringLiteral("frmMenuRiepSpese"), QStringLiteral("btnVisualizza")));
             return button(app, QStringLiteral("frmRiepSpese"), QStringLiteral("btnTrova"));
         }},
        {"main menu area",
         [](AppHarness& app) {
             app.startAtMainMenu();
             // The second area button of the menu opened by the harness.
             return button(app, kMenu, QStringLiteral("btnApp02"));
         }},
    };
    return all;
}

// Every stop Tab makes on the screen, from `from` round to it again (at most `limit` stops).
QList<QWidget*> tabStops(QWidget* from, int limit = 200) {
    // OtherFocusReason sets the start without it counting as one of the Tab moves.
    from->setFocus(Qt::OtherFocusReason);
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        // Each Tab goes to whatever has focus now, so the walk follows the screen's own tab order.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Tab);
        QWidget* now = AppHarness::focused();
        // Stops when the cycle is back at the start or focus is lost. The limit ends a cycle that
        // never returns, e.g. one caught between two controls.
        if (!now || now == from)
            break;
        stops.append(now);
    }
    return stops;
}

// A control counts as seen only if it is visible, has a non-empty size and some part of it is not
// clipped away by its parents or the window edge.
bool seen(const QWidget* w) {
    return w->isVisible() && !w->size().isEmpty() && !w->visibleRegion().isEmpty();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void qtTexts_readItalian() {
        // Null means Qt's Italian catalogue could not be loaded.
        QTranslator* italian = qt_translations::install(*qApp);
        QVERIFY2(italian, "Qt's Italian catalogue is not installed");
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        // '&' marks the mnemonic letter and is removed before comparing.
        QCOMPARE(question.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sì"));
        QCOMPARE(question.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));
        // The file dialog's type column, which Qt's own catalogue leaves in English.
        QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Cartella"));
        // Removed and deleted so the Italian texts do not carry over into later tests in the same
        // process.
        QCoreApplication::removeTranslator(italian);
        delete italian;
    }

    void return_pressesFocusedButton_data() {
        QTest::addColumn<QString>("place");
        // One row per entry of focusedButtons, named by its key.
        for (const auto& [place, open] : focusedButtons())
            QTest::newRow(qPrintable(place)) << place;
    }
    void return_pressesFocusedButton() {
        QFETCH(QString, place);
        AppHarness app;
        // at() cannot miss here, because every row name comes from the map's own keys.
        QPushButton* target = focusedButtons().at(place)(app);
        QVERIFY(target);
        // TabFocusReason gives the focus as it would arrive from the keyboard.
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(AppHarness::focused(), target);
        // Counts clicked signals, so a button that reacts twice to one Return also fails.
        QSignalSpy clicked(target, &QPushButton::clicked);
        AppHarness::press(target, Qt::Key_Return);
        // Exactly one click: Return pressed the focused button once.
        QCOMPARE(clicked.count(), 1);
    }

    // Return in the year moves to Apri, and Return there opens the year.
    void costMenu_returnTwice_opensYear() {
        AppHarness app;
        app.openArea(QStringLiteral("frmMenuCosti"));
        AppHarness::activate(app.screen(QStringLiteral("frmMenuCosti")));
        // The year field of the cost menu, which holds a proposed year when the menu opens.
        auto* year = app.control<QLineEdit>(QStringLiteral("frmMenuCosti"), QStringLiteral("txtAnnoConsumi"));
        year->setFocus();
        AppHarness::press(year, Qt::Key_Return);
        // The first Return only moves to btnApriConsumi. The year opens on the second.
        QCOMPARE(AppHarness::focused(), app.control(QStringLiteral("frmMenuCosti"), QStringLiteral("btnApriConsumi")));
        AppHarness::press(AppHarness::focused(), Qt::Key_Return);
        QCOMPARE(app.visibleScreens(), QStringList{kCosts});
    }

    void cardTab_stopsOnlyOnSeenControls_andWraps() {
        AppHarness app;
        app.openArea(kCard);
        // Whole screen shown, so controls below the offscreen display's edge are not reported as
        // unseen.
        showWhole(app, kCard);
        auto* tipo = app.control(kCard, QStringLiteral("txtTipo"));
        const QList<QWidget*> stops = tabStops(tipo);
        // After the walk focus is back on txtTipo, so Tab wraps round instead of stopping at the
        // last field.
        QCOMPARE(AppHarness::focused(), tipo);
        for (QWidget* stop : stops)
            QVERIFY2(seen(stop), qPrintable(stop->objectName() + QStringLiteral(" is not seen")));
        // txtNote, the notes field, must be among the stops.
        QVERIFY(stops.contains(app.control(kCard, QStringLiteral("txtNote"))));
    }

    // Both picture menus: the first button has the keyboard, framed in yellow; Tab or an arrow
    // walks every button in reading order and wraps; the opposite arrow walks back.
    void pictureMenu_byKeyboard_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("walk");
        // The main walk ends on its last button without wrapping; Left from there must then reach
        // the one before it.
        const QStringList mainWalk{"btnApp01",      "btnApp02", "btnApp03", "imgCrediti", "btnBackup", "btnAvvisi",
                                   "btnSituazione", "imgSito",  "imgEsci",  "imgInfo",    "imgGuida"};
        // The deadline walk lists btnRevisione again at the end, so it checks the wrap from the
        // last button back to the first.
        const QStringList deadlineWalk{"btnRevisione", "btnTagliando",    "btnAssicurazione",
                                       "btnBollo",     "btnManutenzioni", "btnEsportaCalendario",
                                       "imgGuida",     "imgEsci",         "btnRevisione"};
        // Tab, Right and Down must walk the same order on the main menu.
        QTest::newRow("main menu, Tab") << kMenu << Qt::Key_Tab << mainWalk;
        QTest::newRow("main menu, Right arrow") << kMenu << Qt::Key_Right << mainWalk;
        QTest::newRow("main menu, Down arrow") << kMenu << Qt::Key_Down << mainWalk;
        QTest::newRow("deadline menu, Tab") << kDeadlines << Qt::Key_Tab << deadlineWalk;
        QTest::newRow("deadline menu, Down arrow") << kDeadlines << Qt::Key_Down << deadlineWalk;
    }
    void pictureMenu_byKeyboard() {
        QFETCH(QString, menu);
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, walk);
        AppHarness app;
        startAtFullMenu(app);
        // Any menu other than the main one is opened on top of it and shown whole.
        if (menu != kMenu) {
            app.openArea(menu);
            showWhole(app, menu);
        }
        // The frame's name replaces the first three letters of the button's: "btnApp01" gives
        // "effApp01", "imgEsci" gives "effEsci".
        const auto frameOf = [&app, &menu](const QString& name) {
            return app.control(menu, QStringLiteral("eff") + name.mid(3));
        };
        // The menu opens with the keyboard on its first button and that button's frame showing.
        QCOMPARE(AppHarness::focused()->objectName(), walk.first());
        QVERIFY(frameOf(walk.first())->isVisible());
        QStringList reached{walk.first()};
        // Starts at 1 because the first name is already counted as reached.
        for (qsizetype i = 1; i < walk.size(); ++i) {
            QTest::keyClick(AppHarness::focused(), key);
            reached.append(AppHarness::focused()->objectName());
        }
        QCOMPARE(reached, walk);
        // Once focus has moved on, the first frame is hidden, unless the walk wrapped back to it.
        QVERIFY(!frameOf(walk.first())->isVisible() || walk.first() == walk.last());
        QVERIFY(frameOf(walk.last())->isVisible());
        // Left goes one step back, e.g. imgGuida to imgInfo on the main menu, or from the wrapped
        // btnRevisione to imgEsci.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Left);
        QCOMPARE(AppHarness::focused()->objectName(), walk.at(walk.size() - 2));
    }

    void deadlineMenu_keys() {
        AppHarness app;
        startAtFullMenu(app);
        // Right goes from btnApp01 to btnApp02, which opens the deadline menu.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Right);
        QTest::keyClick(AppHarness::focused(), Qt::Key_Return);
        QCOMPARE(app.visibleScreens(), QStringList{kDeadlines});
        showWhole(app, kDeadlines);
        // Return opens the focused list; Esc closes it and the keyboard is back on its button.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Down);
        // Down moves from btnRevisione to btnTagliando, whose list is frmScadTagliando.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Return);
        QWidget* list = app.screen(QStringLiteral("frmScadTagliando"));
        QVERIFY(list && list->isVisible());
        AppHarness::activate(list);
        QTest::keyClick(AppHarness::focused(), Qt::Key_Escape);
        // The list is closed by Esc but goes away later, so the check retries until it has gone.
        QTRY_VERIFY(!app.screen(QStringLiteral("frmScadTagliando")));
        AppHarness::activate(app.screen(kDeadlines));
        // Focus returns to the button that opened the list.
        QCOMPARE(AppHarness::focused(), app.control(kDeadlines, QStringLiteral("btnTagliando")));
        // F1 opens the guide; Esc leaves for the main menu.
        QTest::keyClick(AppHarness::focused(), Qt::Key_F1);
        QWidget* guide = app.screen(QStringLiteral("frmGuida"));
        QVERIFY(guide && guide->isVisible());
        // The guide is closed directly, since only F1's opening of it is tested.
        guide->close();
        QTRY_VERIFY(!app.screen(QStringLiteral("frmGuida")));
        AppHarness::activate(app.screen(kDeadlines));
        // Esc on the deadline menu returns to the main menu alone.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Escape);
        QCOMPARE(app.visibleScreens(), QStringList{kMenu});
    }

    // The focus shows in the fields' yellow on plain buttons and on picture buttons alike.
    void focusedButton_standsOnYellow_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("mark");
        // Plain button: the frame takes the name effFocus.
        QTest::newRow("cost menu Apri") << "frmMenuCosti"
                                        << "btnApriRiepConsumi"
                                        << "effFocus";
        // Picture button: the frame is named after the button, with "eff" in place of "cmd".
        QTest::newRow("backup screen") << "frmBackup"
                                       << "cmdBackup"
                                       << "effBackup";
    }
    void focusedButton_standsOnYellow() {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, mark);
        AppHarness app;
        // The cost menu can be opened directly, while the backup screen is reached by clicking its
        // button on the main menu.
        if (screen == QLatin1String("frmMenuCosti")) {
            app.openArea(screen);
        } else {
            startAtFullMenu(app);
            AppHarness::click(app.control(kMenu, QStringLiteral("btnBackup")));
        }
        AppHarness::activate(app.screen(screen));
        QWidget* target = app.control(screen, button);
        target->setFocus(Qt::TabFocusReason);
        QWidget* frame = app.control(screen, mark);
        QVERIFY(frame->isVisible());
        // The frame's rectangle encloses the button's, so the yellow shows round it.
        QVERIFY(frame->geometry().contains(target->geometry()));
        // Pixel (1, 1) lies inside the frame's edge and must be plain yellow.
        QCOMPARE(frame->grab().toImage().pixelColor(1, 1), QColor(Qt::yellow));
        // Losing focus hides the frame again.
        target->clearFocus();
        QVERIFY(!frame->isVisible());
        if (screen == QLatin1String("frmBackup"))
            app.screen(screen)->close();
    }

    // Return on the chosen day, or after a typed date, imports it like "Importa", year in four digits.
    void calendar_returnImportsTheChosenDay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("imported");
        // The day selected is 5 March 2031, and Right moves it to the 6th, giving "06/03/2031".
        QTest::newRow("arrow") << QString() << QStringLiteral("06/03/2031");
        // Eight digits typed without separators become "17/08/1998", with the year in four digits.
        QTest::newRow("typed date") << QStringLiteral("17081998") << QStringLiteral("17/08/1998");
    }
    void calendar_returnImportsTheChosenDay() {
        QFETCH(QString, typed);
        QFETCH(QString, imported);
        AppHarness app;
        app.openArea(kCard);
        QString taken;
        (new DateCalendarDialog(app.context(), app.screen(kCard), QString(), [&taken](const QString& date) {
            taken = date;
        }))->present();
        QWidget* dialog = app.screen(QStringLiteral("frmCalendario"));
        AppHarness::activate(dialog);
        auto* calendar = app.control<QCalendarWidget>(QStringLiteral("frmCalendario"),
                                                      QStringLiteral("calAppuntamenti"));
        calendar->setSelectedDate(QDate(2031, 3, 5));
        if (typed.isEmpty())
            QTest::keyClick(AppHarness::focused(), Qt::Key_Right);
        else
            for (QChar c : typed)
                QTest::keyClick(AppHarness::focused(), c.toLatin1());
        QTest::keyClick(AppHarness::focused(), Qt::Key_Return);
        QCOMPARE(taken, imported);
        // Importing also closes the dialog, which goes away later, hence the retry.
        QTRY_VERIFY(!app.screen(QStringLiteral("frmCalendario")));
    }

    void mainMenu_returnOrSpace_opensArea_data() {
        QTest::addColumn<Qt::Key>("key");
        // The two Return keys and Space must each open the focused area.
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }
    void mainMenu_returnOrSpace_opensArea() {
        QFETCH(Qt::Key, key);
        AppHarness app;
        startAtFullMenu(app);
        // Right moves to btnApp02, which opens the deadline menu.
        QTest::keyClick(AppHarness::focused(), Qt::Key_Right);
        QTest::keyClick(AppHarness::focused(), key);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmMenuScadenze")});
        // The exit answers the keyboard too.
        app.screen(QStringLiteral("frmMenuScadenze"))->close();
        showFullMenu(app);
        app.control(kMenu, QStringLiteral("imgEsci"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppHarness::focused(), key);
        // The exit picture asks the program to quit exactly once.
        QCOMPARE(app.quitRequests(), 1);
    }
};

VESTRANO_TEST(KeyboardTest)
#include "keyboard_test.moc"
