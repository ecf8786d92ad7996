/*
 * Opens the road-tax deadline list with the storage dropped and only a database address set, one
 * whose socket folder does not exist. It checks that the single error prompt reports the
 * connection failure for that database rather than a folder permission problem.
 */
#include "support/app_harness.h"
#include "support/test_registry.h"

#include <QTest>

namespace {

const QString kUnreachable = QStringLiteral("postgresql://parco@/parco?host=/nessuna/cartella");

} // namespace

class DatabaseFailureTest : public QObject {
    Q_OBJECT
private slots:
    // A fleet whose server does not answer: the screen tells the server's reason, naming the
    // database, never the folder's missing permissions.
    void deadlineList_tellsTheServersReason() {
        AppHarness app;
        app.startAtMainMenu();
        // Dropping the open storage leaves the address as the only way to reach the fleet.
        app.context().storage.reset();
        app.context().database = kUnreachable;
        app.openArea(QStringLiteral("frmMenuScadenze"));
        AppHarness::click(app.control(QStringLiteral("frmMenuScadenze"), QStringLiteral("btnBollo")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        const Prompt told = app.dialogs().prompts().constFirst();
        QCOMPARE(told.kind, QStringLiteral("error"));
        QVERIFY2(told.text.startsWith(QStringLiteral("Impossibile collegarsi al database postgresql://parco@/parco")),
                 qPrintable(told.text));
        QVERIFY(!told.text.contains(QStringLiteral("privilegi di scrittura")));
        // The list may not have opened, so it is closed only if it exists.
        if (QWidget* list = app.screen(QStringLiteral("frmScadBollo")))
            list->close();
    }
};

VESTRANO_TEST(DatabaseFailureTest)
#include "database_failure_test.moc"
