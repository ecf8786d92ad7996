#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/test_registry.h"
#include "support/throwaway_postgres.h"

#include "program/command_line.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code;
    QString out;
    QString err;
};

Run runProgram(const QStringList& arguments) {
    QProcess run;
    run.start(qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano"), arguments);
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return {-1, {}, {}};
    return {run.exitCode(), QString::fromLocal8Bit(run.readAllStandardOutput()),
            QString::fromLocal8Bit(run.readAllStandardError())};
}

} // namespace

// The database as the program's users reach it: the start-up option and the move verb.
class DatabaseOptionTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        VESTRANO_REQUIRE_TOOL(
            QFile::exists(qEnvironmentVariable("VESTRANO_TEST_BINARY_DIR") + QStringLiteral("/vestrano")),
            "the program built beside the tests");
    }

    void anUnreachableDatabaseIsToldAtStart() {
        QTemporaryDir data;
        const Run run = runProgram({QStringLiteral("--data-dir"), data.path(), QStringLiteral("--database"),
                                    QStringLiteral("postgresql:///parco?host=/nonexistent-folder&connect_timeout=2"),
                                    QStringLiteral("--screenshot"), data.filePath(QStringLiteral("shot.png"))});
        QCOMPARE(run.code, command_line::kFailed);
        // Qt may warn on the lines before (no runtime folder under CI).
        QVERIFY2(run.err.contains(QRegularExpression(
                     QStringLiteral("^vestrano: Impossibile collegarsi al database postgresql:///parco"),
                     QRegularExpression::MultilineOption)),
                 qPrintable(run.err));
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("shot.png"))));
    }

    void copyDataMovesAFolderIntoADatabase() {
        QTemporaryDir data;
        fixtures::writeVehicles(data.path() + u'/',
                                {fixtures::vehicle(QStringLiteral("A")), fixtures::vehicle(QStringLiteral("B"))});
        QCOMPARE(runProgram({QStringLiteral("--copy-data"), data.path()}).code, command_line::kUsage);
        VESTRANO_REQUIRE_POSTGRES();
        const QString url = ThrowAwayPostgres::instance().freshDatabase();
        const Run run = runProgram({QStringLiteral("--copy-data"), data.path(), url});
        QVERIFY2(run.code == command_line::kDone, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(QStringLiteral("Copiati: schede dei veicoli 2, costi 0 (anni 0)")),
                 qPrintable(run.out));
        QCOMPARE(runProgram({QStringLiteral("--copy-data"), data.path(), url}).code, command_line::kFailed);
    }
};

VESTRANO_TEST(DatabaseOptionTest)
#include "database_option_test.moc"
