/*
 * Exercises the login and password-change screens end to end through AppHarness, plus the
 * scrambler that turns a password into the hex text kept in the store file unins000.dll. Each test
 * builds its own harness, optionally writes a store (the delivered one or raw bytes), calls
 * start(), and then drives the screens by object name through the login and changePassword
 * helpers. The checks are on the recorded dialog texts and kinds, the visible screens, the focused
 * control and the exact bytes of the store afterwards. Tests share no state, so they can run in
 * any order.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include "login/password_store.h"
#include "login/scrambler.h"
#include "records/cp1252.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QPushButton>

namespace {

// Dialog texts are compared word for word with what the harness records, so any change to the
// program's wording has to be made here too.
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kReadError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di lettura della password. Si consiglia di "
    "reinstallare il software.");
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non è stata confermata correttamente. E' necessario reinserire entrambi i "
    "valori.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral(
    "Attenzione: si è verificato un errore durante la procedura di modifica della password. Si consiglia di "
    "reinstallare il software.");

// The field is cleared first so that a second login in the same test does not append to earlier
// typing. Return submits the form without going through the OK button.
void login(AppHarness& app, const QString& typed) {
    auto* field = app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"));
    field->clear();
    AppHarness::type(field, typed);
    AppHarness::press(field, Qt::Key_Return);
}

// The three fields are typed into without being cleared, so callers rely on the change screen
// opening empty, as changeScreen_startsEmptyAndReturnChains checks. The form is then submitted by
// clicking cmdOK.
void changePassword(AppHarness& app, const QString& oldPw, const QString& newPw, const QString& confirm) {
    const QString s = QStringLiteral("frmCambiaPassword");
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtPasswordOld")), oldPw);
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtPasswordNew")), newPw);
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtConferma")), confirm);
    AppHarness::click(app.control(s, QStringLiteral("cmdOK")));
}

} // namespace

class PasswordTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a plain password with its expected upper-case hex text. The empty row checks
    // that an empty input maps to an empty output both ways.
    void scramble_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("hex");
        QTest::newRow("delivered password")
            << QStringLiteral("BICCHIERELUNGO") << QStringLiteral("54FD055F4243285080D67FE73419");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one letter") << QStringLiteral("A") << QStringLiteral("57");
        QTest::newRow("accented") << QStringLiteral("ÈÀ") << QStringLiteral("DE85");
    }
    // The hex must come out of scramble exactly and must map back through unscramble. Unscramble
    // must also accept lower-case digits, since the same text lower-cased gives the same password.
    void scramble() {
        QFETCH(QString, plain);
        QFETCH(QString, hex);
        QCOMPARE(scrambler::scramble(plain), hex);
        QCOMPARE(scrambler::unscramble(hex), std::optional<QString>(plain));
        QCOMPARE(scrambler::unscramble(hex.toLower()), std::optional<QString>(plain));
    }

    // A trailing unpaired digit is dropped, so "575" reads as "57" and gives "A". One non-hex
    // digit makes the whole result empty rather than partial.
    void unscramble_oddDigitIgnored_badDigitRefused() {
        QCOMPARE(scrambler::unscramble(QStringLiteral("575")), std::optional<QString>(QStringLiteral("A")));
        QVERIFY(!scrambler::unscramble(QStringLiteral("5G")).has_value());
    }

    // The rows show that login ignores letter case and surrounding blanks. "bicchiere" is only a
    // prefix of the password, so it must be refused.
    void login_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enters");
        QTest::newRow("lower case") << QStringLiteral("bicchierelungo") << true;
        QTest::newRow("mixed case, blanks around") << QStringLiteral("  BicchiereLungo ") << true;
        QTest::newRow("wrong") << QStringLiteral("bicchiere") << false;
    }
    // On success exactly frmAvvio is visible with no prompt. On failure there is one message-kind
    // prompt, the field is emptied for the next try, and only frmPassword stays up.
    void login() {
        QFETCH(QString, typed);
        QFETCH(bool, enters);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        // Precondition for every row: after start, only the login screen is shown.
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});
        ::login(app, typed);
        if (enters) {
            QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
            QVERIFY(app.dialogs().prompts().isEmpty());
        } else {
            QCOMPARE(app.dialogs().texts(), QStringList{kWrong});
            QCOMPARE(app.dialogs().prompts().first().kind, QStringLiteral("message"));
            QCOMPARE(app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"))->text(),
                     QString());
            QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});
        }
    }

    // The OK button follows the trimmed text. Blanks alone keep it disabled, and Return then
    // produces no prompt at all, not even the wrong-password message. Clearing the field disables
    // it again.
    void okButton_followsTrimmedInput() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        auto* field = app.control<QLineEdit>(QStringLiteral("frmPassword"), QStringLiteral("txtPassword"));
        auto* ok = app.control<QPushButton>(QStringLiteral("frmPassword"), QStringLiteral("cmdOK"));
        QVERIFY(!ok->isEnabled());
        AppHarness::type(field, QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        AppHarness::press(field, Qt::Key_Return); // blanks only: nothing at all
        QVERIFY(app.dialogs().prompts().isEmpty());
        AppHarness::type(field, QStringLiteral("x"));
        QVERIFY(ok->isEnabled());
        field->clear();
        QVERIFY(!ok->isEnabled());
    }

    // Each row is the raw content of unins000.dll. Section and key names match in any case, blanks
    // around them are trimmed, and stray lines and unclosed headers are skipped. LF or CRLF
    // endings, a missing final line ending, quotes around the value and a byte order mark are all
    // accepted.
    void store_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected"); // empty: the password opens the main menu
        const QByteArray value = "Valore=54FD055F4243285080D67FE73419";
        QTest::newRow("as delivered") << "[Accesso]\r\n" + value + "\r\n" << QString();
        QTest::newRow("names in other case, blanks around")
            << QByteArray("[ACCESSO]\r\n  vAlOrE = 54FD055F4243285080D67FE73419  \r\n") << QString();
        QTest::newRow("stray line without =") << "[Accesso]\r\nriga qualsiasi\r\n" + value + "\r\n" << QString();
        QTest::newRow("unclosed header is no section") << "[Accesso]\r\n[Altro\r\n" + value + "\r\n" << QString();
        QTest::newRow("other sections and comments, LF endings")
            << "; nota\n[Altro]\nValore=00\n\n[Accesso]\n" + value + "\n[Fine]\n"
            << QString();
        QTest::newRow("no last line ending") << "[Accesso]\r\n" + value << QString();
        QTest::newRow("value in quotes") << QByteArray("[Accesso]\r\nValore=\"54FD055F4243285080D67FE73419\"\r\n")
                                         << QString();
        QTest::newRow("saved with a byte order mark") << "\xEF\xBB\xBF[Accesso]\r\n" + value + "\r\n" << QString();
        // A key outside [Accesso], or no key at all, reads as the wrong password. Only a value
        // that is present but not hex gives the read-error message instead.
        QTest::newRow("key only in another section") << "[Altro]\r\n" + value + "\r\n" << kWrong;
        QTest::newRow("no value") << QByteArray("[Accesso]\r\n") << kWrong;
        QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\r\nValore=54FZ\r\n") << kReadError;
        QTest::newRow("with a comma") << QByteArray("[Accesso]\r\nValore=54,FD\r\n") << kReadError;
    }
    // Raw bytes are written here instead of calling writeDeliveredPasswordStore, so that each file
    // layout above is what the program parses.
    void store() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        AppHarness app;
        fixtures::writeFile(app.path(QStringLiteral("unins000.dll")), content);
        app.start();
        ::login(app, QStringLiteral("bicchierelungo"));
        if (expected.isEmpty()) {
            QVERIFY(app.dialogs().prompts().isEmpty());
            QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
            return;
        }
        QCOMPARE(app.dialogs().texts(), QStringList{expected});
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});
    }

    // Changing the password rewrites only the value line. The comment, the other section, the
    // other keys, the LF endings and the missing final line ending all stay byte for byte.
    void change_keepsTheRestOfTheStoreAsItWas() {
        AppHarness app;
        const QByteArray before =
            "; scritto a mano\n[Altro]\nChiave=1\n[accesso]\nvalore = 54FD055F4243285080D67FE73419\n"
            "Altra=2";
        fixtures::writeFile(app.path(QStringLiteral("unins000.dll")), before);
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        changePassword(app, QStringLiteral("bicchierelungo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
        QCOMPARE(app.dialogs().texts(), QStringList{kDone});
        QByteArray after = before;
        // The new line is written in canonical form, "Valore=" with no blanks, followed by the
        // scrambled upper-case password, whatever spelling it replaces.
        after.replace("valore = 54FD055F4243285080D67FE73419", "Valore=" + scrambler::scramble("NUOVA").toLatin1());
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("unins000.dll"))), after);
    }

    // The store keeps one Windows-1252 byte per character, as every copy of the program reads it,
    // so what the change accepts opens the program afterwards.
    void change_passwordCharacters_data() {
        // storedBytes is the exact byte string the stored value must decode to.
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("storedBytes");
        // The literal is split after the escape because "\x801" would be read as one hex escape
        // running into the digit.
        QTest::newRow("euro sign") << QStringLiteral("auto€1")
                                   << QByteArray("AUTO\x80"
                                                 "1");
        QTest::newRow("accented and quotes") << QStringLiteral("città“x”") << QByteArray("CITT\xE0\x93X\x94");
    }
    void change_passwordCharacters() {
        QFETCH(QString, password);
        QFETCH(QByteArray, storedBytes);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        changePassword(app, QStringLiteral("bicchierelungo"), password, password);
        QCOMPARE(app.dialogs().texts(), QStringList{kDone});
        // The file is read as Latin-1 so each stored byte becomes one character. The value is the
        // text after the first '=', trimmed of its line ending.
        const QString stored = QString::fromLatin1(fixtures::readFile(app.path(QStringLiteral("unins000.dll"))));
        const auto plain = scrambler::unscramble(stored.section(u'=', 1).trimmed());
        QVERIFY(plain.has_value());
        // Encoding the unscrambled text back must give storedBytes, which shows the store holds
        // one byte per character.
        QCOMPARE(cp1252::encode(*plain), storedBytes);
        // Prompts are cleared, then the password as typed must open the program, proving a stored
        // password can actually be used afterwards.
        app.dialogs().clear();
        ::login(app, password);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
    }

    // Told at start and in place of "wrong password", naming the folder; nothing is written,
    // and a missing folder is not made here (it may be a network folder not mounted today).
    void dataFolderUnusable_toldOnTheLoginScreens_data() {
        // Folder names are relative to the parent of the harness folder, where "dati" is created
        // as a plain file.
        QTest::addColumn<QString>("folder");  // below the harness folder; "dati" is a file
        QTest::addColumn<QString>("message"); // %1: the folder; empty: the folder is usable
        QTest::newRow("a file in its place") << "dati"
                                             << "Attenzione: %1 non è una cartella.";
        QTest::newRow("missing") << "assente"
                                 << "Attenzione: la cartella %1 non esiste o non è raggiungibile.";
        QTest::newRow("usable") << "program" << QString();
    }
    void dataFolderUnusable_toldOnTheLoginScreens() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        AppHarness app;
        // Only "dati" is created, and as a file. The "assente" row relies on nothing being there,
        // and the "usable" row expects no prompt.
        const QString aFile = app.path(QStringLiteral("../dati"));
        fixtures::writeFile(aFile, "x");
        const QString path = QDir::cleanPath(app.path(QStringLiteral("../") + folder));
        // The trailing slash matters because the program directory is set with it included.
        app.context().programDir = path + u'/';
        app.start();
        QCoreApplication::processEvents(); // the start-up notice comes once the login screen is up
        if (message.isEmpty()) {
            QVERIFY(app.dialogs().prompts().isEmpty());
            return;
        }
        // One error prompt is expected, with the path in native separators. The same prompt must
        // come at start, in place of the login result, and in place of the change result.
        Prompt told;
        told.kind = QStringLiteral("error");
        told.text = message.arg(QDir::toNativeSeparators(path));
        QCOMPARE(app.dialogs().prompts(), QList<Prompt>{told});

        app.dialogs().clear();
        ::login(app, QStringLiteral("bicchierelungo"));
        QCOMPARE(app.dialogs().prompts(), QList<Prompt>{told});
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});

        app.dialogs().clear();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        changePassword(app, QStringLiteral("bicchierelungo"), QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(app.dialogs().prompts(), QList<Prompt>{told});
        // The change attempt wrote nothing: the file is still "x", and the missing folder was not
        // created.
        QCOMPARE(fixtures::readFile(aFile), QByteArray("x"));
        QVERIFY(!QFileInfo(path).isDir());
    }

    void change_diskFull_toldAndOldStoreKept() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        const QByteArray before = fixtures::readFile(app.path(QStringLiteral("unins000.dll")));
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        {
            // The limit lives only inside this block, so the reads below are not capped.
            FileSizeLimit full(before.size()); // the longer new store cannot be written whole
            changePassword(app, QStringLiteral("bicchierelungo"), QStringLiteral("una password più lunga"),
                           QStringLiteral("una password più lunga"));
        }
        QCOMPARE(app.dialogs().texts(), QStringList{kChangeError});
        // After the failure the change screen stays open and the store keeps its old bytes.
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmCambiaPassword")});
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("unins000.dll"))), before);
        // Hidden files are listed too, so no temporary or partial copy is left next to the store.
        QCOMPARE(QDir(app.dir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("unins000.dll")});
    }

    // With no store file, the correct password is refused like any other.
    void missingStore_everyPasswordWrong() {
        AppHarness app;
        app.start();
        ::login(app, QStringLiteral("bicchierelungo"));
        QCOMPARE(app.dialogs().texts(), QStringList{kWrong});
        QVERIFY(!QFile::exists(app.path(QStringLiteral("unins000.dll")))); // never created by a login
    }

    void change_thenOnlyTheNewPasswordEnters() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmCambiaPassword")});
        // The old password is accepted with a leading blank and in mixed case. A new value of
        // "Nuova1 " matches the confirmation "Nuova1", so the comparison trims blanks. The value
        // stored is the scramble of "NUOVA1".
        changePassword(app, QStringLiteral(" BICCHIERElungo"), QStringLiteral("Nuova1 "), QStringLiteral("Nuova1"));
        QCOMPARE(app.dialogs().texts(), QStringList{kDone});
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});
        const QString stored = QString::fromLatin1(fixtures::readFile(app.path(QStringLiteral("unins000.dll"))));
        QVERIFY(stored.contains(QStringLiteral("Valore=") + scrambler::scramble(QStringLiteral("NUOVA1"))));

        app.dialogs().clear();
        ::login(app, QStringLiteral("bicchierelungo"));
        // After the change the delivered password is refused, and the new one opens the program in
        // any case.
        QCOMPARE(app.dialogs().texts(), QStringList{kWrong});
        ::login(app, QStringLiteral("nUoVa1"));
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmAvvio")});
    }

    // Each row gives the three inputs, the expected message, and the field that must get focus and
    // be emptied afterwards.
    void change_refusals_data() {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("wrong old") << "sbagliata"
                                   << "a"
                                   << "a" << kWrongOld << "txtPasswordOld";
        QTest::newRow("confirmation differs") << "bicchierelungo"
                                              << "abc"
                                              << "abd" << kNotConfirmed << "txtPasswordNew";
        // The confirmation is compared with case, unlike login: "abc" against "ABC" is refused.
        QTest::newRow("confirmation differs in case") << "bicchierelungo"
                                                      << "abc"
                                                      << "ABC" << kNotConfirmed << "txtPasswordNew";
        // The message keeps its "\n\r\n\r" sequence verbatim. %1 is the character that cannot be
        // stored.
        const QString unstorable = QStringLiteral("Attenzione: la nuova password contiene il carattere \"%1\", che "
                                                  "non può essere memorizzato.\n\r\n\rE' necessario reinserire "
                                                  "entrambi i valori usando altri caratteri.");
        QTest::newRow("greek letter") << "bicchierelungo"
                                      << "ωmega"
                                      << "ωmega" << unstorable.arg(QStringLiteral("ω")) << "txtPasswordNew";
        // A character outside the basic plane must be named whole in the message, not as half of a
        // surrogate pair.
        QTest::newRow("outside the basic plane")
            << "bicchierelungo"
            << "ab\U0001F600"
            << "ab\U0001F600" << unstorable.arg(QStringLiteral("\U0001F600")) << "txtPasswordNew";
    }
    void change_refusals() {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);
        AppHarness app;
        app.writeDeliveredPasswordStore();
        const QByteArray before = fixtures::readFile(app.path(QStringLiteral("unins000.dll")));
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        // The change screen is activated so that the focus check below reflects that screen.
        AppHarness::activate(app.screen(QStringLiteral("frmCambiaPassword")));
        changePassword(app, oldPw, newPw, confirm);
        QCOMPARE(app.dialogs().texts(), QStringList{message});
        QCOMPARE(AppHarness::focused()->objectName(), focusAfter);
        QCOMPARE(app.control<QLineEdit>(QStringLiteral("frmCambiaPassword"), focusAfter)->text(), QString());
        // Every refusal leaves the store untouched and the change screen up.
        QCOMPARE(fixtures::readFile(app.path(QStringLiteral("unins000.dll"))), before);
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmCambiaPassword")});
    }

    void change_unwritableStore_reportsAndKeepsScreen() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        // Read fine, then the store's place is taken by a folder before the write.
        const QString store = app.path(QStringLiteral("unins000.dll"));
        // Putting a folder at the store's path makes the write fail after the screen has been
        // opened.
        QFile::remove(store);
        QDir().mkpath(store);
        changePassword(app, QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a"));
        // The expected result is the generic change error, with the change screen kept open.
        QCOMPARE(app.dialogs().texts(), QStringList{kChangeError});
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmCambiaPassword")});
    }

    // Leaving with cmdEsci and reopening must reset the screen. The typed text is gone, focus is
    // on the old-password field, effPasswordOld is visible and OK is disabled.
    void changeScreen_startsEmptyAndReturnChains() {
        AppHarness app;
        app.writeDeliveredPasswordStore();
        app.start();
        const QString s = QStringLiteral("frmCambiaPassword");
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        AppHarness::type(app.control(s, QStringLiteral("txtPasswordOld")), QStringLiteral("abc"));
        AppHarness::click(app.control(s, QStringLiteral("cmdEsci")));
        QCOMPARE(app.visibleScreens(), QStringList{QStringLiteral("frmPassword")});
        AppHarness::click(app.control(QStringLiteral("frmPassword"), QStringLiteral("btnCambiaPassword")));
        AppHarness::activate(app.screen(s));
        QCOMPARE(app.control<QLineEdit>(s, QStringLiteral("txtPasswordOld"))->text(), QString());
        QCOMPARE(AppHarness::focused()->objectName(), QStringLiteral("txtPasswordOld"));
        QVERIFY(app.control(s, QStringLiteral("effPasswordOld"))->isVisible());
        QVERIFY(!app.control(s, QStringLiteral("cmdOK"))->isEnabled());
        // Return moves focus from the old field to the new one, then to the confirmation, then
        // back to the old field, without submitting.
        for (const char* next : {"txtPasswordNew", "txtConferma", "txtPasswordOld"}) {
            AppHarness::press(AppHarness::focused(), Qt::Key_Return);
            QCOMPARE(AppHarness::focused()->objectName(), QString::fromLatin1(next));
        }
    }
};

VESTRANO_TEST(PasswordTest)
#include "password_test.moc"
