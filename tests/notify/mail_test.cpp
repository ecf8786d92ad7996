/*
 * Tests the mail side of notifications against an SMTP server of the tests' own, a Python process
 * on the loopback address started by LocalMailServer, whose received messages are read back as
 * JSON after Python's MIME parser took them apart. The encoders of mail_digest are checked on
 * fixed inputs, and a full notify_command run is checked end to end from vehicle cards on disk to
 * one digest mail. smtp_sender::send is checked for the Italian text of each failure, and
 * MailSettings for its validation messages. initTestCase runs first and requires a private D-Bus
 * session and a python3 able to import aiosmtpd.
 */
#include "local_mail_server.h"
#include "private_bus.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "notify/mail_digest.h"
#include "notify/mail_keyring.h"
#include "notify/mail_settings.h"
#include "notify/notify_command.h"
#include "notify/smtp_sender.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimeZone>

namespace {

// The moment a test message says it was written; the server does not care which.
const QDateTime kSent(QDate(2026, 3, 12), QTime(9, 30), QTimeZone(3600));

using V = TSchedaVeicolo;

// Settings for the local server: loopback host, the given port, security and user, and a fixed
// sender with two recipients, which the digest test expects back in the To list.
MailSettings settingsFor(int port, MailSettings::Security security = MailSettings::Security::None,
                         const QString& user = {}) {
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.security = security;
    s.user = user;
    s.sender = QStringLiteral("officina@flotta.it");
    s.recipients = {QStringLiteral("titolare@flotta.it"), QStringLiteral("ufficio@flotta.it")};
    return s;
}

// A port nothing listens on: taken, then let go.
int closedPort() {
    // Binding port 0 makes the system pick a free port; the Python process prints it and exits,
    // closing the socket. If it prints nothing within 30 seconds, toInt yields 0.
    QProcess probe;
    probe.start(LocalMailServer::kPython,
                {QStringLiteral("-c"), QStringLiteral("import socket; s = socket.socket(); "
                                                      "s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])")});
    probe.waitForFinished(30000);
    return probe.readAllStandardOutput().trimmed().toInt();
}

} // namespace

class MailTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        // Keyring and notification calls must reach a bus of the tests' own rather than the
        // desktop's.
        VESTRANO_REQUIRE_TOOL(usePrivateSessionBus(&why), "a D-Bus session of the tests' own");
        // Importing aiosmtpd must exit with code 0, or this requirement fails.
        VESTRANO_REQUIRE_TOOL(
            QProcess::execute(LocalMailServer::kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")}) == 0,
            "python3-aiosmtpd");
    }

    void quotedPrintable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        // è and ù are two UTF-8 bytes each, written as =XX; the equals sign itself becomes =3D and
        // a line feed becomes CRLF.
        QTest::newRow("accents and equals") << "è = più\n" << QByteArray("=C3=A8 =3D pi=C3=B9\r\n");
        // A blank or tab right before a line end is encoded as =20 or =09, so no line of the
        // output ends in whitespace.
        QTest::newRow("blank at the end of a line") << "a \nb\t\n" << QByteArray("a=20\r\nb=09\r\n");
        // 75 characters plus the = of a soft break make 76, the longest line allowed; the other 25
        // follow on the next line.
        QTest::newRow("long line: soft breaks within 76")
            << QString(100, u'x') + u'\n' << QByteArray(75, 'x') + "=\r\n" + QByteArray(25, 'x') + "\r\n";
        // 74 x plus the six characters of =C3=A0 would pass 76, so the break comes before the
        // whole encoded à rather than inside it.
        QTest::newRow("an accent is not split at the break")
            << QString(74, u'x') + QStringLiteral("à\n") << QByteArray(74, 'x') + "=\r\n=C3=A0\r\n";
    }
    void quotedPrintable() {
        QFETCH(QString, text);
        QTEST(mail_digest::quotedPrintable(text.toUtf8()), "encoded");
    }

    void dateHeader_isInEnglishWithTheOffset() {
        // 1 March 2026 is a Sunday; day and month names are English whatever the locale, and the
        // 3600 second offset shows as +0100.
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 5, 7), QTimeZone(3600));
        QCOMPARE(mail_digest::dateHeader(now), QByteArray("Sun, 01 Mar 2026 09:05:07 +0100"));
    }

    // The digest as a mail program sees it: parsed back by Python's own MIME parser. Sent once
    // while nothing new falls due the same day.
    void digest_reachesTheServer_groupedByVehicle() {
        LocalMailServer server;
        QVERIFY(server.start(QStringLiteral("plain")));
        QTemporaryDir data;
        const QString dir = data.path() + u'/';
        // Deadlines are set around 10 December 2026: insurance 3 days past, bollo in 6, revisione
        // in 2, which the subject counts as one overdue and two close.
        const QDate today(2026, 12, 10);
        // Starts from a fixture vehicle and writes the plate and each given deadline as dd/MM/yyyy
        // text.
        auto card = [](const QString& plate, std::initializer_list<std::pair<V::Field, QDate>> dates) {
            TSchedaVeicolo c = fixtures::vehicle(plate);
            c[V::Targa] = plate;
            for (const auto& [field, date] : dates)
                c[field] = date.toString(QStringLiteral("dd/MM/yyyy"));
            return c;
        };
        fixtures::writeVehicles(dir, {card(QStringLiteral("AA111AA"), {{V::ScadAssicurazione, today.addDays(-3)},
                                                                       {V::ScadBollo, today.addDays(6)}}),
                                      card(QStringLiteral("BB222BB"), {{V::ScadRevisione, today.addDays(2)}})});
        const QString settingsFile = data.filePath(QStringLiteral("vestrano.ini"));
        QVERIFY(settingsFor(server.port).save(settingsFile));

        notify_command::Setup setup;
        setup.logFile = data.filePath(QStringLiteral("stato/avvisati.txt"));
        setup.mailLogFile = data.filePath(QStringLiteral("stato/posta.txt"));
        setup.email = true;
        setup.settingsFile = settingsFile;
        setup.now = QDateTime(today, QTime(9, 0), QTimeZone(3600));
        // The second run, same day and same deadlines, must send nothing more, so the server ends
        // with one mail.
        for (int run = 0; run < 2; ++run) {
            QString errors;
            QTextStream stream(&errors);
            QCOMPARE(notify_command::run(dir, today, setup, stream), 0);
            // Without a notification daemon the mail still goes.
            QVERIFY2(errors.startsWith(QStringLiteral("Avviso non mostrato")) || run == 1, qPrintable(errors));
        }
        const QList<QJsonObject> mails = server.received();
        QCOMPARE(mails.size(), 1);
        const QJsonObject mail = mails.constFirst();
        QCOMPARE(mail[QStringLiteral("from")].toString(), QStringLiteral("officina@flotta.it"));
        QCOMPARE(mail[QStringLiteral("to")].toVariant().toStringList(),
                 (QStringList{"titolare@flotta.it", "ufficio@flotta.it"}));
        QCOMPARE(mail[QStringLiteral("subject")].toString(),
                 QStringLiteral("Vestrano: 1 scadenza superata e 2 vicine"));
        QCOMPARE(mail[QStringLiteral("contentType")].toString(), QStringLiteral("text/plain"));
        QCOMPARE(mail[QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
        QCOMPARE(mail[QStringLiteral("transferEncoding")].toString(), QStringLiteral("quoted-printable"));
        QCOMPARE(mail[QStringLiteral("mimeVersion")].toString(), QStringLiteral("1.0"));
        // The Date header comes from setup.now, not from the clock.
        QCOMPARE(mail[QStringLiteral("date")].toString(), QStringLiteral("2026-12-10 09:00:00+01:00"));
        QVERIFY(mail[QStringLiteral("messageId")].toString().endsWith(QStringLiteral("@flotta.it>")));
        QVERIFY(mail[QStringLiteral("longestLine")].toInt() <= 78);
        QCOMPARE(mail[QStringLiteral("defects")].toArray().size(), 0);
        // Everything after the -- signature separator is whatever mail_digest::text writes there
        // for an empty list, so only the listing is spelled out here.
        QCOMPARE(mail[QStringLiteral("text")].toString(),
                 QStringLiteral("Scadenze e manutenzioni del parco automezzi superate o vicine al 10/12/2026.\n"
                                "\n"
                                "AA111AA\n"
                                "  - Assicurazione: scaduta da 3 giorni\n"
                                "  - Bollo: tra 6 giorni\n"
                                "\n"
                                "BB222BB\n"
                                "  - Revisione: tra 2 giorni\n"
                                "\n"
                                "-- \n") +
                     mail_digest::text({}, today).section(QStringLiteral("-- \n"), 1));
    }

    void subject_withAccents_isEncoded() {
        LocalMailServer server;
        QVERIFY(server.start(QStringLiteral("plain")));
        const QString subject = QStringLiteral(
            "Vestrano: è già scaduta l'assicurazione più cara, ma c'è tempo per il bollo");
        // The subject holds letters outside ASCII, so it must go out as a UTF-8 base64 encoded
        // word; the server decoding it back to the same text proves the encoding.
        const QByteArray message = mail_digest::message(settingsFor(server.port), subject, mail_digest::testText(),
                                                        kSent);
        // An empty string from send means the message went out.
        QCOMPARE(smtp_sender::send(settingsFor(server.port), QString(), message), QString());
        const QJsonObject mail = server.received().value(0);
        QCOMPARE(mail[QStringLiteral("subject")].toString(), subject);
        QCOMPARE(mail[QStringLiteral("text")].toString(), mail_digest::testText());
        QVERIFY(message.contains("Subject: =?UTF-8?B?"));
    }

    void sendFailure_isToldInItalian_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("signed in") << "login" << int(MailSettings::Security::None) << "segreta" << QString();
        QTest::newRow("password refused") << "login" << int(MailSettings::Security::None) << "sbagliata"
                                          << "Il server di posta ha rifiutato il nome utente o la password.";
        QTest::newRow("certificate nobody trusts")
            << "tls" << int(MailSettings::Security::Tls) << "segreta"
            << "Il certificato del server di posta 127.0.0.1 non è attendibile: la posta non è stata inviata.";
        // The server in login mode is asked for STARTTLS here, and the send must fail with host
        // and port in the text.
        QTest::newRow("STARTTLS required, the server has none")
            << "login" << int(MailSettings::Security::StartTls) << "segreta"
            << "Il collegamento protetto con il server di posta 127.0.0.1:%1 non è riuscito: controllare la sicurezza "
               "(STARTTLS o TLS) e la porta.";
        // An empty mode starts no server and takes a port from closedPort, so nothing answers.
        QTest::newRow("nobody listening") << "" << int(MailSettings::Security::None) << "segreta"
                                          << "Il server di posta 127.0.0.1:%1 non risponde: controllare il nome, la "
                                             "porta e la connessione alla rete.";
    }
    void sendFailure_isToldInItalian() {
        QFETCH(QString, mode);
        QFETCH(int, security);
        QFETCH(QString, password);
        QFETCH(QString, error);
        LocalMailServer server;
        int port = closedPort();
        if (!mode.isEmpty()) {
            QVERIFY(server.start(mode));
            port = server.port;
        }
        const MailSettings settings = settingsFor(port, MailSettings::Security(security), QStringLiteral("flotta"));
        const QByteArray message = mail_digest::message(settings, QStringLiteral("prova"), mail_digest::testText(),
                                                        kSent);
        // %1 in the expected text stands for the port, known only once the server or closedPort
        // picked it.
        QCOMPARE(smtp_sender::send(settings, password, message), error.contains(u'%') ? error.arg(port) : error);
        // One message arrives only when the send succeeds; on any failure the server's folder
        // stays empty.
        QCOMPARE(server.received().size(), error.isEmpty() ? 1 : 0);
    }

    // The session has no keyring: the program says so instead of keeping the password elsewhere.
    void noKeyring_isToldInItalian() {
        // Nothing is sent here: only the keyring is asked to keep the password.
        const MailSettings settings = settingsFor(25, MailSettings::Security::StartTls, QStringLiteral("flotta"));
        const QString kept = mail_keyring::keep(settings, QStringLiteral("segreta"));
        QVERIFY2(kept.startsWith(QStringLiteral("Nessun portachiavi del desktop disponibile")), qPrintable(kept));
        // The variable is cleared so that the environment cannot supply the password; mailPassword
        // must then return nothing and report the missing keyring.
        qunsetenv("VESTRANO_SMTP_PASSWORD");
        QString error;
        QCOMPARE(notify_command::mailPassword(settings, error), std::nullopt);
        QVERIFY2(error.startsWith(QStringLiteral("Nessun portachiavi del desktop disponibile")), qPrintable(error));
    }

    void settings_problems_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("problem");
        // splitRecipients accepts both ; and , between addresses.
        QTest::newRow("good") << "smtp.flotta.it"
                              << "a@flotta.it"
                              << "b@flotta.it; c@flotta.it" << QString();
        QTest::newRow("no server") << ""
                                   << "a@flotta.it"
                                   << "b@flotta.it"
                                   << "Indicare il server di posta.";
        QTest::newRow("sender") << "smtp.flotta.it"
                                << "officina"
                                << "b@flotta.it"
                                << "L'indirizzo del mittente non è valido.";
        // An address with CR LF and a Bcc line inside is refused instead of being passed on.
        QTest::newRow("a header in a recipient") << "smtp.flotta.it"
                                                 << "a@flotta.it"
                                                 << "b@flotta.it, \"x\r\nBcc: z\"@flotta.it"
                                                 << "L'indirizzo del destinatario \"x non è valido.";
        // Separators and blanks alone leave no recipient at all.
        QTest::newRow("no recipient") << "smtp.flotta.it"
                                      << "a@flotta.it"
                                      << " , "
                                      << "Indicare almeno un destinatario.";
    }
    void settings_problems() {
        QFETCH(QString, host);
        QFETCH(QString, sender);
        QFETCH(QString, recipients);
        MailSettings s;
        s.host = host;
        s.sender = sender;
        s.recipients = MailSettings::splitRecipients(recipients);
        QTEST(s.problem(), "problem");
    }
};

VESTRANO_TEST(MailTest)
#include "mail_test.moc"
