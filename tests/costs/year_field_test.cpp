/*
 * Checks that the shared year field accepts only digits, whichever way text reaches it, and that a
 * year not made of digits is refused on opening. The field is tested on three screens, the costs
 * menu, the expense summary and the cost statistics. The data slots cross the kYearScreens table
 * with paste and drop, or list key sequences. Each test slot starts a fresh AppHarness, opens the
 * screen's area and finds the field and button by object name. It then drives the field the way a
 * user would and compares the field text, the dialogs shown or the files in the data directory.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Compared whole against the dialog texts, so it must match the application's message character
// for character.
const QString kFourDigits = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

// Names the screen, its year field and the button that opens that year's data, all looked up
// through AppHarness::control.
struct YearScreen {
    const char* screen;
    const char* field;
    const char* open;
};
// The three places a year is asked for, all on the one shared year field.
const YearScreen kYearScreens[] = {{"frmMenuCosti", "txtAnnoConsumi", "btnApriConsumi"},
                                   {"frmMenuRiepSpese", "txtAnno", "btnVisualizza"},
                                   {"frmStatCosti", "txtAnno", "btnApri"}};

// Sends enter, move and drop in the order Qt delivers a real drag, all at the field's centre, so
// the field handles the text through its own drag-and-drop code. The mime data lives on the stack,
// which is enough because sendEvent delivers each event before it returns.
void drop(QLineEdit* field, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at = field->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &dropped);
}

} // namespace

class YearFieldTest : public QObject {
    Q_OBJECT
private slots:
    void otherWaysIn_takeDigitsOnly_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("expected");
        for (const YearScreen& s : kYearScreens) {
            for (const char* way : {"paste", "drop"}) {
                // Names the row "screen, way, case" and fills the first three columns; each caller
                // then streams the offered text and the expected result.
                const auto row = [&](const char* what) -> QTestData& {
                    return QTest::addRow("%s, %s, %s", s.screen, way, what)
                           << QString::fromLatin1(s.screen) << QString::fromLatin1(s.field) << QString::fromLatin1(way);
                };
                // The field already holds "20", so an expected "20" means the whole offering was
                // refused: the 9 in "../9" does not get in either.
                row("path") << QStringLiteral("../9") << QStringLiteral("20");
                // The digits of a mixed offering are not salvaged: "2x24" leaves the field at "20"
                // rather than giving "2024".
                row("letters among digits") << QStringLiteral("2x24") << QStringLiteral("20");
                // Pure digits are inserted after the prefix: "20" + "24" = "2024".
                row("digits") << QStringLiteral("24") << QStringLiteral("2024");
            }
        }
    }
    void otherWaysIn_takeDigitsOnly() {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, way);
        QFETCH(QString, offered);
        QFETCH(QString, expected);
        AppHarness app;
        app.openArea(screen);
        auto* year = app.control<QLineEdit>(screen, field);
        // Clearing and then typing gives a known prefix that the paste or drop must land after, so
        // the expected values can be read as prefix plus whatever got in.
        year->clear();
        AppHarness::type(year, QStringLiteral("20"));
        if (way == QLatin1String("paste")) {
            // The paste goes through the system clipboard, replacing whatever it held.
            QApplication::clipboard()->setText(offered);
            year->paste();
        } else {
            drop(year, offered);
        }
        QCOMPARE(year->text(), expected);
    }

    // The editing keys of any field work; typed letters and punctuation still do not get in.
    void keys_editLikeAnyField_typeDigitsOnly_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // setText leaves the cursor after "202". Home moves it to the start, so "1" gives "1202".
        QTest::newRow("Home, then a digit") << QKeySequence(Qt::Key_Home) << "1"
                                            << "1202";
        QTest::newRow("End after Home") << QKeySequence(Qt::Key_Home, Qt::Key_End) << "5"
                                        << "2025";
        // Select-all followed by four digits replaces all three, which is why four typed
        // characters still fit.
        QTest::newRow("Ctrl+A replaces") << QKeySequence(QKeySequence::SelectAll) << "1999"
                                         << "1999";
        // Shift+Home from the end selects the whole "202", and "3" replaces it.
        QTest::newRow("Shift+Home selects") << QKeySequence(Qt::SHIFT | Qt::Key_Home) << "3"
                                            << "3";
        // Shift+Left selects only the last "2", so "5" replaces it: "20" + "5" = "205".
        QTest::newRow("Shift+Left selects one") << QKeySequence(Qt::SHIFT | Qt::Key_Left) << "5"
                                                << "205";
        // No character of "a-/ .e" gets in, so after Home the text stays "202".
        QTest::newRow("letters and signs dropped") << QKeySequence(Qt::Key_Home) << "a-/ .e"
                                                   << "202";
    }
    void keys_editLikeAnyField_typeDigitsOnly() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        AppHarness app;
        app.openArea(QStringLiteral("frmStatCosti"));
        auto* year = app.control<QLineEdit>(QStringLiteral("frmStatCosti"), QStringLiteral("txtAnno"));
        year->setText(QStringLiteral("202")); // room for one more digit
        // Each key of the sequence is clicked on its own with its own modifiers, so a two-key
        // sequence such as Home, End is two presses.
        for (int i = 0; i < keys.count(); ++i)
            QTest::keyClick(year, keys[i].key(), keys[i].keyboardModifiers());
        // Each character is sent as a Latin-1 key click, the same path as typing.
        for (const QChar c : typed)
            QTest::keyClick(year, c.toLatin1());
        QCOMPARE(year->text(), expected);
    }

    // Whatever reached the field, only four digits ever name a year file.
    void open_textNotOfDigits_warnsAndOpensNoFile_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("open");
        // One row per screen, named after the screen.
        for (const YearScreen& s : kYearScreens)
            QTest::newRow(s.screen) << QString::fromLatin1(s.screen) << QString::fromLatin1(s.field)
                                    << QString::fromLatin1(s.open);
    }
    void open_textNotOfDigits_warnsAndOpensNoFile() {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, open);
        AppHarness app;
        app.openArea(screen);
        auto* year = app.control<QLineEdit>(screen, field);
        // setText bypasses the typing filter, so only the check made on opening stands between
        // "../9" and a file name.
        year->setText(QStringLiteral("../9"));
        AppHarness::click(app.control(screen, open));
        QCOMPARE(app.dialogs().texts(), QStringList{kFourDigits});
        // The warning keeps the user on the same screen; no other screen opens.
        QCOMPARE(app.visibleScreens(), QStringList{screen});
        // Checks both that no "../9.eur" appears next to the data directory and that the data
        // directory itself stays empty, so no file at all is made.
        QVERIFY(!QFile::exists(app.dir() + QStringLiteral("../9.eur")));
        QCOMPARE(QDir(app.dir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

VESTRANO_TEST(YearFieldTest)
#include "year_field_test.moc"
