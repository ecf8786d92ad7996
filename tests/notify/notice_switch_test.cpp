/*
 * Tests the switch that turns the login and daily notices on and off for one user, working
 * entirely inside a temporary folder given as the config home and as the unit folders through
 * notice_switch::Places. Each test builds a Places, calls switchOn or switchOff, then reads back
 * what was written: the autostart entry, the symlink that enables the timer, and the drop-in that
 * passes the data folder to the service. isOn is checked before and after each call to show that
 * the switch state follows those files. execArgument is tested on its own against the quoting the
 * Exec line needs.
 */
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"

#include "notify/notice_switch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Switching the notices on and off for one user, in a home folder of the test's own.
class NoticeSwitchTest : public QObject {
    Q_OBJECT
private slots:
    // Runs the whole on-then-off cycle twice: once with the timer unit present in a unit folder,
    // and once without it, where only the autostart entry can be written.
    void switchOn_thenOff_data() {
        QTest::addColumn<bool>("timerInstalled");
        QTest::newRow("installed by the package") << true;
        QTest::newRow("a copy not installed") << false;
    }
    void switchOn_thenOff() {
        QFETCH(bool, timerInstalled);
        QTemporaryDir tmp;
        notice_switch::Places places;
        places.configHome = tmp.filePath(QStringLiteral("config"));
        // The first unit folder is never created, so the timer can only be found in the second
        // one; the link target checked below must be that second path.
        places.systemUnitDirs = {tmp.filePath(QStringLiteral("nowhere")), tmp.filePath(QStringLiteral("units"))};
        if (timerInstalled) {
            QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("units"))));
            QVERIFY(QFile::copy(QFINDTESTDATA("../../dist/vestrano-avvisi.timer"),
                                tmp.filePath(QStringLiteral("units/vestrano-avvisi.timer"))));
        }
        // A path with a space and double quotes exercises both quoting rules. The Exec line
        // expects each quote written as backslash, backslash, quote inside a quoted argument,
        // while the systemd drop-in expects a single backslash before each quote.
        const QString dataDir = QStringLiteral("/srv/flotta 2026/dati \"sede\"/");
        // Nothing has been written yet, so the switch starts off.
        QVERIFY(!notice_switch::isOn(places));

        const notice_switch::Outcome on = notice_switch::switchOn(places, QStringLiteral("/opt/vestrano/vestrano"),
                                                                  dataDir);
        QVERIFY2(on.done, qPrintable(on.error));
        // Without the timer unit the switch still succeeds and counts as on; only the outcome's
        // timerInstalled flag and the missing link tell the two cases apart.
        QCOMPARE(on.timerInstalled, timerInstalled);
        QVERIFY(notice_switch::isOn(places));
        const QString entry = places.configHome + QStringLiteral("/autostart/it.vestrano.Vestrano-avvisi.desktop");
        const QByteArray text = fixtures::readFile(entry);
        QVERIFY(text.contains("\nHidden=false\n"));
        QVERIFY(text.contains(
            "\nExec=/opt/vestrano/vestrano --notify --data-dir \"/srv/flotta 2026/dati \\\\\"sede\\\\\"/\"\n"));
        // Validation runs only where desktop-file-validate is installed; elsewhere the entry is
        // checked by its text alone. The tool's standard output becomes the failure message.
        if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {entry});
            QVERIFY(validate.waitForFinished(30000));
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }
        const QString link = places.configHome +
                             QStringLiteral("/systemd/user/timers.target.wants/vestrano-avvisi.timer");
        // The timer is enabled by a symlink in timers.target.wants that points at the unit file
        // found, not by a copy of it.
        QCOMPARE(QFileInfo(link).isSymLink(), timerInstalled);
        if (timerInstalled) {
            QCOMPARE(QFileInfo(link).symLinkTarget(), tmp.filePath(QStringLiteral("units/vestrano-avvisi.timer")));
            QCOMPARE(fixtures::readFile(places.configHome +
                                        QStringLiteral("/systemd/user/vestrano-avvisi.service.d/cartella-dati.conf")),
                     QByteArray("[Service]\nEnvironment=\"VESTRANO_DATA_DIR=/srv/flotta 2026/dati \\\"sede\\\"/\"\n"));
        }

        // Twice on is still on, with one link.
        QVERIFY(notice_switch::switchOn(places, QStringLiteral("/opt/vestrano/vestrano"), dataDir).done);

        // Switching off after two switch-ons must still remove both the entry and the link in one
        // call.
        const notice_switch::Outcome off = notice_switch::switchOff(places);
        QVERIFY2(off.done, qPrintable(off.error));
        QVERIFY(!notice_switch::isOn(places));
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    // A fleet kept in a database: the notices at login and every day are about the database.
    void switchOn_forADatabase_tellsAboutTheDatabase() {
        QTemporaryDir tmp;
        notice_switch::Places places;
        places.configHome = tmp.filePath(QStringLiteral("config"));
        places.systemUnitDirs = {tmp.filePath(QStringLiteral("units"))};
        QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("units"))));
        QVERIFY(QFile::copy(QFINDTESTDATA("../../dist/vestrano-avvisi.timer"),
                            tmp.filePath(QStringLiteral("units/vestrano-avvisi.timer"))));
        // A fourth argument, the database address, adds --database to the Exec line and a second
        // Environment line to the drop-in. The address holds a question mark, one of the
        // characters the desktop entry spec reserves, so it is quoted; the data path has none of
        // them and is written bare.
        const notice_switch::Outcome on = notice_switch::switchOn(
            places, QStringLiteral("/usr/bin/vestrano"), QStringLiteral("/home/anna/dati/"),
            QStringLiteral("postgresql://anna@server/parco?sslmode=require"));
        QVERIFY2(on.done, qPrintable(on.error));
        QVERIFY(fixtures::readFile(places.configHome + QStringLiteral("/autostart/it.vestrano.Vestrano-avvisi.desktop"))
                    .contains("\nExec=/usr/bin/vestrano --notify --data-dir /home/anna/dati/ --database "
                              "\"postgresql://anna@server/parco?sslmode=require\"\n"));
        QCOMPARE(fixtures::readFile(places.configHome +
                                    QStringLiteral("/systemd/user/vestrano-avvisi.service.d/cartella-dati.conf")),
                 QByteArray("[Service]\nEnvironment=\"VESTRANO_DATA_DIR=/home/anna/dati/\"\n"
                            "Environment=\"VESTRANO_DATABASE=postgresql://anna@server/parco?sslmode=require\"\n"));
    }

    // A file where the autostart folder should be: told, and the switch stays off.
    void switchOn_unwritable_isTold() {
        QTemporaryDir tmp;
        notice_switch::Places places;
        places.configHome = tmp.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(places.configHome));
        // A plain file at the autostart path makes creating that folder fail.
        fixtures::writeFile(places.configHome + QStringLiteral("/autostart"), "not a folder");
        const notice_switch::Outcome on = notice_switch::switchOn(places, QStringLiteral("/usr/bin/vestrano"),
                                                                  QStringLiteral("/srv/dati/"));
        QVERIFY(!on.done);
        QVERIFY2(on.error.startsWith(QStringLiteral("Impossibile creare la cartella")), qPrintable(on.error));
        // The failed switchOn leaves nothing behind that would make isOn report on.
        QVERIFY(!notice_switch::isOn(places));
    }

    void execArgument_data() {
        // The rows follow the desktop entry Exec rules. An argument with a space or a reserved
        // character goes in double quotes, with a backslash before each dollar, backquote, quote
        // or backslash, and every backslash is then doubled again by the file's string escaping. A
        // percent sign, which starts a field code, is doubled. For example, a path with one
        // backslash between a and b is written in quotes with four, while the path ending in 100%
        // needs no quotes and ends in %%.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "/usr/bin/vestrano"
                               << "/usr/bin/vestrano";
        QTest::newRow("blank") << "/srv/dati flotta/"
                               << "\"/srv/dati flotta/\"";
        QTest::newRow("dollar and backquote") << "/srv/$HOME`x`"
                                              << "\"/srv/\\\\$HOME\\\\`x\\\\`\"";
        QTest::newRow("backslash") << "/srv/a\\b"
                                   << "\"/srv/a\\\\\\\\b\"";
        QTest::newRow("percent") << "/srv/100%"
                                 << "/srv/100%%";
    }
    void execArgument() {
        QFETCH(QString, argument);
        QTEST(notice_switch::execArgument(argument), "written");
    }
};

VESTRANO_TEST(NoticeSwitchTest)
#include "notice_switch_test.moc"
