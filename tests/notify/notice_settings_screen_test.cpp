/*
 * Drives the notice settings screen the way a user does, through AppHarness: from the main menu's
 * btnAvvisi button to the frmAvvisi screen, then clicking and typing into its named controls and
 * reading the prompts the dialogs recorded. One test toggles the switch for notices while the
 * program is closed and watches the autostart entry under a temporary XDG config home. The other
 * saves mail settings, first refused and then accepted, and sends a test message to a
 * LocalMailServer, waiting for the screen's testSent signal before checking the result.
 */
#include "local_mail_server.h"
#include "private_bus.h"
#include "support/app_harness.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "notify/mail_settings.h"
#include "notify/notice_settings_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Object name of the notice settings screen, used to find it and its controls.
const QString kScreen = QStringLiteral("frmAvvisi");

} // namespace

// The notice settings as the user reaches them from the main menu.
class NoticeSettingsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        VESTRANO_REQUIRE_TOOL(usePrivateSessionBus(&why), "a D-Bus session of the tests' own");
        // Pointing XDG_CONFIG_HOME into m_home puts the autostart entry where the test can look
        // for it, away from the user's own config.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    }

    void theSwitch_writesAndRemovesTheUsersAutostartEntry() {
        AppHarness app;
        app.startAtMainMenu();
        AppHarness::click(app.control(QStringLiteral("frmAvvio"), QStringLiteral("btnAvvisi")));
        QVERIFY(app.screen(kScreen));
        auto* box = app.control<QCheckBox>(kScreen, QStringLiteral("chkAvvisi"));
        QCOMPARE(box->text(), QStringLiteral("Avvisami anche a programma chiuso"));
        // The switch starts off because the config folder is fresh.
        QVERIFY(!box->isChecked());
        const QString entry = m_home.filePath(QStringLiteral("config/autostart/it.vestrano.Vestrano-avvisi.desktop"));
        // Turning it on writes the entry without asking anything; turning it off removes it again.
        AppHarness::click(box);
        QVERIFY(box->isChecked());
        QVERIFY(QFileInfo::exists(entry));
        QVERIFY(app.dialogs().prompts().isEmpty());
        AppHarness::click(box);
        QVERIFY(!box->isChecked());
        QVERIFY(!QFileInfo::exists(entry));
    }

    // A wrong address is refused before anything is saved; good settings are kept for the user,
    // and "Invia prova" reaches the server.
    void mailSettings_savedAndTried() {
        LocalMailServer server;
        QVERIFY(server.start(QStringLiteral("plain")));
        AppHarness app;
        app.startAtMainMenu();
        AppHarness::click(app.control(QStringLiteral("frmAvvio"), QStringLiteral("btnAvvisi")));
        auto* screen = qobject_cast<NoticeSettingsScreen*>(app.screen(kScreen));
        QVERIFY(screen);
        AppHarness::type(app.control<QLineEdit>(kScreen, QStringLiteral("txtServer")), QStringLiteral("127.0.0.1"));
        app.control<QSpinBox>(kScreen, QStringLiteral("txtPorta"))->setValue(server.port);
        // Index 2 is saved as Security::None, as the check below shows.
        app.control<QComboBox>(kScreen, QStringLiteral("cboSicurezza"))->setCurrentIndex(2);
        AppHarness::type(app.control<QLineEdit>(kScreen, QStringLiteral("txtMittente")), QStringLiteral("officina"));
        AppHarness::type(app.control<QLineEdit>(kScreen, QStringLiteral("txtDestinatari")),
                         QStringLiteral("titolare@flotta.it"));
        // The invalid sender stops the save with a warning, so the settings file still has no
        // host.
        AppHarness::click(app.control(kScreen, QStringLiteral("cmdSalva")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts().constFirst().kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs().prompts().constFirst().text, QStringLiteral("L'indirizzo del mittente non è valido."));
        QVERIFY(MailSettings::load(app.context().settingsFile).host.isEmpty());

        AppHarness::type(app.control<QLineEdit>(kScreen, QStringLiteral("txtMittente")), QStringLiteral("@flotta.it"));
        AppHarness::click(app.control(kScreen, QStringLiteral("cmdSalva")));
        // Still one prompt: a valid save shows nothing new.
        QCOMPARE(app.dialogs().prompts().size(), 1);
        const MailSettings saved = MailSettings::load(app.context().settingsFile);
        QCOMPARE(saved.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(saved.port, server.port);
        QCOMPARE(saved.security, MailSettings::Security::None);
        QCOMPARE(saved.sender, QStringLiteral("officina@flotta.it"));

        // The test waits up to a minute for testSent before looking at the last prompt and at the
        // server.
        QSignalSpy sent(screen, &NoticeSettingsScreen::testSent);
        AppHarness::click(app.control(kScreen, QStringLiteral("cmdProva")));
        QVERIFY(sent.wait(60000));
        QCOMPARE(app.dialogs().prompts().constLast().kind, QStringLiteral("information"));
        QCOMPARE(app.dialogs().prompts().constLast().text,
                 QStringLiteral("Messaggio di prova inviato a titolare@flotta.it."));
        QCOMPARE(server.received().size(), 1);
        QCOMPARE(server.received().constFirst()[QStringLiteral("subject")].toString(),
                 QStringLiteral("Vestrano: messaggio di prova"));
    }

private:
    // Lives as long as the test object, so XDG_CONFIG_HOME points at an existing folder for every
    // test.
    QTemporaryDir m_home;
};

VESTRANO_TEST(NoticeSettingsScreenTest)
#include "notice_settings_screen_test.moc"
