#include "support/app_harness.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "login/password_store.h"
#include "storage/pg_storage.h"

#include <QDir>
#include <QPushButton>

namespace {

const QString kLogin = QStringLiteral("frmPassword");
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kDone = QStringLiteral("Modifica della password completata con successo.");
const QByteArray kDelivered = QByteArrayLiteral("[Accesso]\r\nValore=54FD055F4243285080D67FE73419\r\n");

void login(AppHarness& app, const QString& typed) {
    auto* field = app.control<QLineEdit>(kLogin, QStringLiteral("txtPassword"));
    field->clear();
    AppHarness::type(field, typed);
    AppHarness::press(field, Qt::Key_Return);
}

void changePassword(AppHarness& app, const QString& oldPw, const QString& newPw) {
    AppHarness::click(app.control(kLogin, QStringLiteral("btnCambiaPassword")));
    const QString s = QStringLiteral("frmCambiaPassword");
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtPasswordOld")), oldPw);
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtPasswordNew")), newPw);
    AppHarness::type(app.control<QLineEdit>(s, QStringLiteral("txtConferma")), newPw);
    AppHarness::click(app.control(s, QStringLiteral("cmdOK")));
}

bool entered(AppHarness& app) {
    return app.screen(QStringLiteral("frmAvvio"))->isVisible();
}

// A copy of the program on the database `url`, installed with the delivered password store.
struct Copy {
    AppHarness app;
    QTemporaryDir installed;

    explicit Copy(const QString& url, bool delivered = true) {
        if (delivered) {
            fixtures::writeFile(installed.filePath(QStringLiteral("unins000.dll")), kDelivered);
            app.context().deliveredDir = installed.path() + u'/';
        }
        app.context().useDatabase(url);
        app.start();
    }
};

} // namespace

// A fleet in a database has one password for all its copies, kept in the database.
class DatabasePasswordTest : public QObject {
    Q_OBJECT
private slots:
    // The database's password opens the program; the one left in the data folder does not.
    void login_takesTheDatabasesPassword_notTheFolders() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        PgStorage database(url);
        PasswordStore(database.passwordStore()).setPassword(QStringLiteral("sede centrale"));
        Copy copy(url);
        copy.app.writeDeliveredPasswordStore();

        login(copy.app, QStringLiteral("bicchierelungo"));
        QCOMPARE(copy.app.dialogs().texts(), QStringList{kWrong});
        QVERIFY(!entered(copy.app));
        login(copy.app, QStringLiteral(" Sede Centrale"));
        QVERIFY(entered(copy.app));
        QCOMPARE(copy.app.dialogs().texts(), QStringList{kWrong});
    }

    // The first copy gives a new database the delivered password; a change made on one copy is
    // asked by the other at its next login, and no data folder gets a store of its own.
    void change_madeOnOneCopy_isAskedByTheOtherAtItsNextLogin() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        Copy first(url);
        Copy second(url);
        QCOMPARE(PgStorage(url).passwordStore().read(1024), std::optional<QByteArray>(kDelivered));

        changePassword(first.app, QStringLiteral("bicchierelungo"), QStringLiteral("Magazzino2"));
        QCOMPARE(first.app.dialogs().texts(), QStringList{kDone});

        login(second.app, QStringLiteral("bicchierelungo"));
        QCOMPARE(second.app.dialogs().texts(), QStringList{kWrong});
        login(second.app, QStringLiteral("magazzino2"));
        QVERIFY(entered(second.app));
        // A copy starting later neither seeds over it nor asks the old one.
        Copy third(url);
        login(third.app, QStringLiteral("MAGAZZINO2"));
        QVERIFY(entered(third.app));
        for (AppHarness* app : {&first.app, &second.app, &third.app})
            QVERIFY(!QFile::exists(app->path(QStringLiteral("unins000.dll"))));
    }

    // Without a store in the database and none delivered to seed it with, no password opens the
    // program, as in a folder without one.
    void aDatabaseWithoutStore_opensToNoPassword() {
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        Copy copy(url, false);
        copy.app.writeDeliveredPasswordStore();
        login(copy.app, QStringLiteral("bicchierelungo"));
        QCOMPARE(copy.app.dialogs().texts(), QStringList{kWrong});
        QVERIFY(!entered(copy.app));
        QVERIFY(!PgStorage(url).passwordStore().read(1024));
    }

    // A server out of reach during a change is told with its reason; what was typed stays.
    void change_withTheServerAway_keepsWhatWasTyped() {
        AppHarness app;
        app.context().database = QStringLiteral("postgresql://parco@/parco?host=/nessuna/cartella");
        app.start();
        changePassword(app, QStringLiteral("bicchierelungo"), QStringLiteral("nuova"));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().constFirst().kind, QStringLiteral("error"));
        QVERIFY2(app.dialogs().prompts().constFirst().text.contains(QStringLiteral("postgresql://parco@/parco")),
                 qPrintable(app.dialogs().prompts().constFirst().text));
        QCOMPARE(app.control<QLineEdit>(QStringLiteral("frmCambiaPassword"), QStringLiteral("txtPasswordNew"))->text(),
                 QStringLiteral("nuova"));
        QVERIFY(!QFile::exists(app.path(QStringLiteral("unins000.dll"))));
    }
};

VESTRANO_TEST(DatabasePasswordTest)
#include "database_password_test.moc"
