/*
 * Checks the headless verbs both in-process, through command_line::runVerb, and as a separate
 * process. The in-process test builds a data folder with the kinds of files a user keeps. It aims
 * an export verb at a target that is, differs only in case from, or links to one of those files,
 * and requires a failure that leaves the file's bytes unchanged, while targets that are new files
 * must succeed. The process test caps file size in the child and expects a failure with a reason
 * on stderr and no calendar file, instead of death by signal.
 */
#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/test_seams.h"

#include "app/clock.h"
#include "program/command_line.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

using F = TSchedaVeicolo;

// Linear search of the verb table by name. qFatal stops the whole run for an unknown name, so a
// misspelled data row cannot pass unnoticed.
const command_line::HeadlessVerb& verbNamed(const QString& name) {
    for (const command_line::HeadlessVerb& verb : command_line::headlessVerbs())
        if (verb.name == name)
            return verb;
    qFatal("no verb %s", qPrintable(name));
}

// A data folder as a user keeps it: the register, a year, the password store and a photo.
void writeDataFolder(const QString& dir) {
    // The register with two vehicle cards, written into the folder path, which must end in '/'.
    fixtures::writeVehicles(dir, {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
    fixtures::writeCosts(dir + QStringLiteral("2026.eur"),
                         {fixtures::costEntry(QStringLiteral("a"), QStringLiteral("2026"))});
    // The password store is given a dummy line, so it has bytes to compare afterwards.
    fixtures::writeFile(dir + QStringLiteral("unins000.dll"), "[Password]\r\nPwd=x\r\n");
    QDir(dir).mkpath(QStringLiteral("Autoparco"));
    // Only the photo's bytes matter, since the check is that they stay unchanged.
    fixtures::writeFile(dir + QStringLiteral("Autoparco/1.jpg"), "not really a picture");
}

} // namespace

class HeadlessVerbsTest : public QObject {
    Q_OBJECT
private slots:
    // A scheduled job given a wrong name must fail, not replace the fleet's own files.
    void exportVerb_neverWritesOverAKeptFile_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("what"); // veicoli|YEAR for the workbook, empty for the calendar
        QTest::addColumn<QString>("target");
        // A target can also differ from its kept file only in letter case.
        QTest::addColumn<QString>("kept"); // the data file the target is or points to; empty: a new file
        QTest::newRow("calendar over the register") << "export-calendar"
                                                    << ""
                                                    << "DATA/Parco_Automezzi.pro"
                                                    << "Parco_Automezzi.pro";
        QTest::newRow("year workbook over its year") << "export-xlsx"
                                                     << "2026"
                                                     << "DATA/2026.eur"
                                                     << "2026.eur";
        QTest::newRow("vehicle workbook over the password store") << "export-xlsx"
                                                                  << "veicoli"
                                                                  << "DATA/unins000.dll"
                                                                  << "unins000.dll";
        // Differs from the register only in letter case, yet it must still be refused and the
        // register left as it was.
        QTest::newRow("register in another case") << "export-calendar"
                                                  << ""
                                                  << "DATA/PARCO_AUTOMEZZI.pro"
                                                  << "Parco_Automezzi.pro";
        QTest::newRow("a photo") << "export-xlsx"
                                 << "veicoli"
                                 << "DATA/Autoparco/1.jpg"
                                 << "Autoparco/1.jpg";
        // OUT/link.ics is created below as a symbolic link to the year file 2026.eur, so the write
        // would reach a kept file through another folder.
        QTest::newRow("a link to a year") << "export-calendar"
                                          << ""
                                          << "OUT/link.ics"
                                          << "2026.eur";
        // 2031.eur does not exist, so the snapshot is empty. The check is then that the refused
        // verb has not created it either.
        QTest::newRow("a year file that does not exist yet") << "export-calendar"
                                                             << ""
                                                             << "DATA/2031.eur"
                                                             << "2031.eur";
        // A new file in the data folder with a name no kept file has is allowed.
        QTest::newRow("a new calendar beside the data") << "export-calendar"
                                                        << ""
                                                        << "DATA/Scadenze.ics"
                                                        << "";
        // The register's name in a folder other than the data folder is allowed.
        QTest::newRow("a workbook elsewhere named like the register") << "export-xlsx"
                                                                      << "veicoli"
                                                                      << "OUT/Parco_Automezzi.pro"
                                                                      << "";
    }
    void exportVerb_neverWritesOverAKeptFile() {
        QFETCH(QString, verb);
        QFETCH(QString, what);
        QFETCH(QString, target);
        QFETCH(QString, kept);
        QTemporaryDir data, out;
        const QString dir = data.path() + u'/';
        writeDataFolder(dir);
        // QFile::link(target, linkName): the link lives in OUT and points at the data folder's
        // year file.
        QVERIFY(QFile::link(dir + QStringLiteral("2026.eur"), out.filePath(QStringLiteral("link.ics"))));
        // For example "DATA/2026.eur" becomes "<data>/2026.eur".
        target.replace(QLatin1String("DATA/"), dir).replace(QLatin1String("OUT/"), out.path() + u'/');
        const QByteArray before = QFile::exists(dir + kept) ? fixtures::readFile(dir + kept) : QByteArray();

        // The calendar verb takes the target in the second field. The workbook verb takes what to
        // export there ("veicoli" or a year) and the target in the list.
        command_line::VerbRequest request{dir, target, {}, nullptr};
        if (!what.isEmpty())
            request = {dir, what, {target}, nullptr};
        // A fixed clock is used in place of the machine's, so the verb's dates do not depend on
        // today.
        const FixedClock clock;
        request.clock = &clock;
        const int code = command_line::runVerb(verbNamed(verb), request);

        // An empty kept name means the target is a new file, which must be written.
        if (kept.isEmpty()) {
            QCOMPARE(code, command_line::kDone);
            QVERIFY(QFile::exists(target));
        } else {
            QCOMPARE(code, command_line::kFailed);
            // An existing kept file must still exist, and a missing one must not have been
            // created.
            QCOMPARE(QFile::exists(dir + kept), !before.isEmpty());
            if (!before.isEmpty())
                QCOMPARE(fixtures::readFile(dir + kept), before);
        }
    }

    // A file size limit (a quota, a scheduled job's ulimit) makes the write fail with a reason,
    // it does not kill the program.
    void verb_underAFileSizeLimit_failsWithAReason() {
        const QString program = qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano");
        VESTRANO_REQUIRE_TOOL(QFile::exists(program), "the program built beside the tests");
        QTemporaryDir data;
        // Deadlines from the machine's today (the real program reads its clock), weeks ahead.
        const QString due = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
        QList<TSchedaVeicolo> cards;
        // The 200 cards with a deadline make the calendar larger than the 8192-byte limit set
        // below, so the write must hit it.
        for (int i = 0; i < 200; ++i) {
            TSchedaVeicolo card = fixtures::vehicle(QString::number(i));
            card[F::ScadRevisione] = due;
            cards.append(card);
        }
        fixtures::writeVehicles(data.path() + u'/', cards);

        QProcess run;
        // The lambda runs in the child after fork and before the program starts, so only the
        // program gets the limit.
        run.setChildProcessModifier([] {
            // The test runner may ignore the signal itself; the program must not rely on that.
            std::signal(SIGXFSZ, SIG_DFL);
            // Soft and hard limits of 8192 bytes. Because SIGXFSZ is back to its default action,
            // which ends the process, a normal exit shows the program handles the signal itself.
            const rlimit limit{8192, 8192};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        const QString target = data.filePath(QStringLiteral("Scadenze.ics"));
        run.start(program, {QStringLiteral("--data-dir"), data.path(), QStringLiteral("--export-calendar"), target});
        QVERIFY(run.waitForFinished(30000));
        // A death by signal would show as CrashExit here.
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), command_line::kFailed);
        const QString said = QString::fromLocal8Bit(run.readAllStandardError());
        // The message may only start the stderr text. Unlike the database test, no earlier warning
        // lines are allowed.
        QVERIFY2(said.startsWith(QStringLiteral("vestrano: impossibile salvare il calendario")), qPrintable(said));
        // No partly written calendar is left behind.
        QVERIFY(!QFile::exists(target));
    }
};

VESTRANO_TEST(HeadlessVerbsTest)
#include "headless_verbs_test.moc"
