/*
 * Tests the notify command: which deadlines become notices, how the summary and body read, and
 * that each deadline is told once per day. Each test writes vehicle cards into a temporary data
 * folder and may start a Python notification service on the tests' private session bus. It then
 * runs notify_command::run through the notify helper with a fixed day and reads what the service
 * recorded, one JSON object per line, through received. The notified log lives in the same
 * temporary folder, which init empties before every test. The last test runs the built program
 * under its own dbus-run-session instead.
 */
#include "private_bus.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "notify/due_notices.h"
#include "notify/notified_log.h"
#include "notify/notify_command.h"
#include "storage/data_files.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

using V = TSchedaVeicolo;

const QString kPython = QStringLiteral("/usr/bin/python3");

QString serviceScript() {
    // QFINDTESTDATA looks the script up beside the test sources.
    return QFINDTESTDATA("notify/notification_service.py");
}

QString dateText(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Returns a fixture card with the plate and one chosen deadline set, the date written as
// dd/MM/yyyy text.
TSchedaVeicolo card(const QString& plate, V::Field deadline, const QDate& date) {
    TSchedaVeicolo c = fixtures::vehicle(plate);
    c[V::Targa] = plate;
    c[deadline] = dateText(date);
    return c;
}

// A missing log, as when no service ran, gives an empty list. Blank lines, such as the one after
// the final newline, are skipped.
QList<QJsonObject> received(const QString& log) {
    QList<QJsonObject> calls;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            calls.append(QJsonDocument::fromJson(line).object());
    return calls;
}

// Holds what one in-process run gave: the exit code, the text written to the error stream, and
// whether the open-program callback was called.
struct Run {
    int code = 0;
    QString errors;
    bool opened = false;
};

} // namespace

// The notices go to a real D-Bus session of their own, where a small notification service
// records what it is sent.
class NotifyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QString why;
        // Both the private bus and the Python modules that the service script imports must be
        // available before any notice can be sent.
        VESTRANO_REQUIRE_TOOL(usePrivateSessionBus(&why), "a D-Bus session of the tests' own");
        VESTRANO_REQUIRE_TOOL(QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import dbus, gi")}) ==
                                  0,
                              "python3-dbus and python3-gi");
    }
    void init() {
        // Emptying the folder before each test removes the previous test's cards, the service's
        // record and the notified log.
        QDir(m_data.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_data.path()));
    }
    // Kills the service so that the next test can start its own with a different answer.
    void cleanup() { stopService(); }

    void summaryAndBody_data() {
        QTest::addColumn<int>("overdue");
        QTest::addColumn<int>("near");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("lastLine");
        // The first overdue notices are built as overdue and the rest as near. The body lists at
        // most five notices and then one line for the rest: six notices give five listed lines and
        // "e un'altra", and seven give five and "e altre 2". The line count is therefore capped at
        // six.
        QTest::newRow("one near") << 0 << 1 << "Vestrano: 1 scadenza vicina"
                                  << "P0, Bollo: tra 3 giorni";
        QTest::newRow("overdue only") << 2 << 0 << "Vestrano: 2 scadenze superate"
                                      << "P1, Bollo: tra 3 giorni";
        QTest::newRow("both, more than shown") << 1 << 6 << "Vestrano: 1 scadenza superata e 6 vicine"
                                               << "e altre 2";
        QTest::newRow("one more than shown") << 3 << 3 << "Vestrano: 3 scadenze superate e 3 vicine"
                                             << "e un'altra";
    }
    void summaryAndBody() {
        QFETCH(int, overdue);
        QFETCH(int, near);
        QList<notify::DueNotice> notices;
        for (int i = 0; i < overdue + near; ++i)
            notices.append(
                {QString::number(i), QStringLiteral("P%1").arg(i), QStringLiteral("Bollo: tra 3 giorni"), i < overdue});
        QTEST(notify::summary(notices), "summary");
        const QStringList lines = notify::body(notices).split(u'\n');
        // At most five notice lines plus one line for any remainder.
        QCOMPARE(lines.size(), std::min(overdue + near, 6));
        QTEST(lines.constLast(), "lastLine");
    }

    // Run at login and again by the timer, the same deadline is told once a day; a new one the
    // same day is told alone, and the next day all of them again.
    void notify_tellsEachDeadlineOncePerDay() {
        // The insurance is three days past and the road tax five days ahead, so both are told; the
        // revision sixty days ahead is left out of the body.
        const QDate today(2026, 12, 10);
        writeCards({card(QStringLiteral("AA111AA"), V::ScadAssicurazione, today.addDays(-3)),
                    card(QStringLiteral("BB222BB"), V::ScadBollo, today.addDays(5)),
                    card(QStringLiteral("CC333CC"), V::ScadRevisione, today.addDays(60))});
        startService(QStringLiteral("close"));

        QCOMPARE(notify(today).code, 0);
        QList<QJsonObject> calls = received(m_log);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][QStringLiteral("summary")].toString(),
                 QStringLiteral("Vestrano: 1 scadenza superata e 1 vicina"));
        QCOMPARE(calls[0][QStringLiteral("body")].toString(),
                 QStringLiteral("AA111AA, Assicurazione: scaduta da 3 giorni\nBB222BB, Bollo: tra 5 giorni"));
        // Both the "open" action and the default action, used when the notice itself is clicked,
        // carry the same label.
        QCOMPARE(calls[0][QStringLiteral("actions")].toVariant().toStringList(),
                 (QStringList{"open", "Apri Vestrano", "default", "Apri Vestrano"}));
        QCOMPARE(calls[0][QStringLiteral("desktop-entry")].toString(), QStringLiteral("it.vestrano.Vestrano"));

        // A second run on the same day, as by the timer after login, sends nothing, because both
        // deadlines are already in the notified log.
        QCOMPARE(notify(today.addDays(0)).code, 0);
        QCOMPARE(received(m_log).size(), 1);

        // Moving the revision to today adds one new deadline on the same day; only that deadline
        // is sent, in a notice of its own.
        writeCards({card(QStringLiteral("AA111AA"), V::ScadAssicurazione, today.addDays(-3)),
                    card(QStringLiteral("BB222BB"), V::ScadBollo, today.addDays(5)),
                    card(QStringLiteral("CC333CC"), V::ScadRevisione, today)});
        QCOMPARE(notify(today).code, 0);
        calls = received(m_log);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1][QStringLiteral("body")].toString(), QStringLiteral("CC333CC, Revisione: oggi"));

        // On the next day everything is told again. The insurance, now four days past, and the
        // revision, one day past, are overdue, and the road tax, four days ahead, is near: two
        // overdue and one near.
        QCOMPARE(notify(today.addDays(1)).code, 0);
        calls = received(m_log);
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[2][QStringLiteral("summary")].toString(),
                 QStringLiteral("Vestrano: 2 scadenze superate e 1 vicina"));
        // The run leaves no vestrano entry in the data folder; its record goes only to the log
        // file given in Setup.
        QVERIFY(!QFile::exists(m_data.filePath(QStringLiteral("vestrano"))));
    }

    void notify_answer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("Apri Vestrano") << "open" << true;
        QTest::newRow("closed") << "close" << false;
    }
    void notify_answer() {
        QFETCH(QString, answer);
        const QDate today(2026, 12, 10);
        // A plate containing &, < and > checks that the body escapes markup characters.
        writeCards({card(QStringLiteral("A&B<1>"), V::ScadBollo, today)});
        startService(answer);
        const Run run = notify(today);
        QCOMPARE(run.code, 0);
        // opened is true only when the service answered with the open action, which calls
        // setup.openProgram.
        QTEST(run.opened, "opened");
        // The service reads the body as markup: the plate is shown as written.
        QCOMPARE(received(m_log).value(0)[QStringLiteral("body")].toString(),
                 QStringLiteral("A&amp;B&lt;1&gt;, Bollo: oggi"));
    }

    // No daemon (a server, a session without a desktop): nothing to show on, not a failure; and
    // as nothing was shown, the next run tells it.
    void notify_withoutService_exitsQuietly() {
        const QDate today(2026, 12, 10);
        writeCards({card(QStringLiteral("AA111AA"), V::ScadBollo, today)});
        // No service is started, and the private bus has none to start, so no daemon answers.
        const Run run = notify(today);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.errors.startsWith(QStringLiteral("Avviso non mostrato: nessun servizio di notifiche del desktop")),
                 qPrintable(run.errors));
        // Exactly one line of error text is written.
        QCOMPARE(run.errors.count(u'\n'), 1);
        // Nothing is recorded as told for the day, so the next run tries again.
        QVERIFY(NotifiedLog(logFile()).notifiedOn(today).isEmpty());
    }

    void notify_unreadableData_fails_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("error");
        // The "assente" folder is never created, so the data folder itself is missing. The "rotta"
        // folder exists but holds a folder under the vehicle file's name.
        QTest::newRow("no folder") << "assente"
                                   << "Errore: la cartella dei dati";
        QTest::newRow("vehicle file unreadable") << "rotta"
                                                 << "Errore: gli archivi dei veicoli";
    }
    void notify_unreadableData_fails() {
        QFETCH(QString, folder);
        QFETCH(QString, error);
        // A folder where the vehicle file should be: unreadable, even to root.
        QDir(m_data.path()).mkpath(QStringLiteral("rotta/") + QLatin1String(data_files::kVehicleFileName));
        // The service is running, so a failure here comes from the data and not from a missing
        // daemon; the service must also receive nothing.
        startService(QStringLiteral("close"));
        // The folder is passed with a trailing slash, like every data folder path in these tests.
        const Run run = notify(QDate(2026, 12, 10), m_data.filePath(folder) + u'/');
        QCOMPARE(run.code, 1);
        QVERIFY2(run.errors.startsWith(error), qPrintable(run.errors));
        QCOMPARE(received(m_log).size(), 0);
    }

    // The installed program, as the timer and the login start it: its own D-Bus session, the
    // state in the user's state folder.
    void notify_program_underItsOwnSession() {
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        VESTRANO_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty(),
                              "dbus-run-session");
        // The real program reads the machine's clock: dates from today, days away from any edge.
        const QDate today = QDate::currentDate();
        writeCards({card(QStringLiteral("AA111AA"), V::ScadAssicurazione, today.addDays(-20)),
                    card(QStringLiteral("BB222BB"), V::ScadBollo, today.addDays(40))});
        const QString log = m_data.filePath(QStringLiteral("ricevuti.jsonl"));
        // Two runs, each under a fresh dbus-run-session and so on a fresh bus, share the same log
        // and state folder. The second run must add nothing, so the count stays at one.
        for (int time = 0; time < 2; ++time) {
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // XDG_STATE_HOME sends the program's state into the temporary folder instead of the
            // user's.
            env.insert(QStringLiteral("XDG_STATE_HOME"), m_data.filePath(QStringLiteral("stato")));
            run.setProcessEnvironment(env);
            // The service script is given the log and the answer, followed by the program's own
            // command line.
            run.start(QStringLiteral("dbus-run-session"),
                      {QStringLiteral("--"), kPython, serviceScript(), log, QStringLiteral("close"), program,
                       QStringLiteral("--data-dir"), dataDir(), QStringLiteral("--notify")});
            QVERIFY(run.waitForFinished(60000));
            QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
            const QList<QJsonObject> calls = received(log);
            QCOMPARE(calls.size(), 1);
            // The road tax forty days ahead is not told, so only the insurance line appears.
            QCOMPARE(calls[0][QStringLiteral("body")].toString(),
                     QStringLiteral("AA111AA, Assicurazione: scaduta da 20 giorni"));
        }
        // After both runs, the state under stato/vestrano is a single file.
        QCOMPARE(QDir(m_data.filePath(QStringLiteral("stato/vestrano"))).entryList(QDir::Files).size(), 1);
    }

private:
    // The data folder is always passed with a trailing slash.
    QString dataDir() const { return m_data.path() + u'/'; }
    // Kept under the temporary folder so that init clears it along with everything else.
    QString logFile() const { return m_data.filePath(QStringLiteral("stato/avvisati.txt")); }

    void writeCards(const QList<TSchedaVeicolo>& cards) {
        // Removing the vehicle file first means each call starts from no vehicle file at all.
        QFile::remove(dataDir() + QLatin1String(data_files::kVehicleFileName));
        fixtures::writeVehicles(dataDir(), cards);
    }

    void startService(const QString& answer) {
        m_log = m_data.filePath(QStringLiteral("ricevuti.jsonl"));
        m_service.start(kPython, {serviceScript(), m_log, answer});
        // Waits up to twenty seconds for the service's first line, which must be ready before any
        // notice is sent.
        QVERIFY(m_service.waitForReadyRead(20000));
        QCOMPARE(m_service.readLine().trimmed(), QByteArray("ready"));
    }
    void stopService() {
        // Only a running service is killed; the test without a service leaves it not running.
        if (m_service.state() != QProcess::NotRunning) {
            m_service.kill();
            m_service.waitForFinished();
        }
    }

    // Runs the notify command in this process on the given folder, or on the test's data folder
    // when none is given.
    Run notify(const QDate& today, const QString& dir = {}) {
        Run run;
        notify_command::Setup setup;
        setup.logFile = logFile();
        // The callback captures the local run by reference, so it may only be called while run()
        // below is in progress.
        setup.openProgram = [&run] { run.opened = true; };
        // The command waits up to thirty seconds for the service's answer to a notice.
        setup.answerWaitMs = 30000;
        QTextStream errors(&run.errors);
        run.code = notify_command::run(dir.isEmpty() ? dataDir() : dir, today, setup, errors);
        return run;
    }

    // One folder serves the whole class; init empties it rather than creating a new one.
    QTemporaryDir m_data;
    QProcess m_service;
    QString m_log;
};

VESTRANO_TEST(NotifyTest)
#include "notify_test.moc"
