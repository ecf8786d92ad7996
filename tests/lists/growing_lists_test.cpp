#include "lists/result_list.h"
#include "support/app_harness.h"
#include "support/test_registry.h"

#include <QPushButton>

// The list windows may be enlarged or maximised: the list takes the room, the rest keeps its place
// relative to it, and at the first size nothing moves.
class GrowingListsTest : public QObject {
    Q_OBJECT
private slots:
    void listFollowsTheWindow_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("deadlines") << "frmMenuScadenze"
                                   << "btnRevisione"
                                   << "frmScadRevisione";
        QTest::newRow("unpaid") << "frmCosti"
                                << "cmdSospese"
                                << "frmDaSaldare";
        QTest::newRow("cost search") << "frmCosti"
                                     << "cmdTrova"
                                     << "frmTrovaCosti";
        QTest::newRow("vehicle search") << "frmAutoparco"
                                        << "cmdTrova"
                                        << "frmTrovaAutomezzi";
    }
    void listFollowsTheWindow() {
        QFETCH(QString, opener);
        QFETCH(QString, command);
        QFETCH(QString, window);
        AppHarness app;
        if (opener == QLatin1String("frmCosti"))
            QVERIFY(app.openCostYear(QStringLiteral("2014")));
        else
            app.openArea(opener);
        AppHarness::click(app.control(opener, command));
        QWidget* dialog = app.screen(window);
        QVERIFY(dialog);
        auto* list = dialog->findChild<ResultList*>(QStringLiteral("lstRecords"));
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("btnChiudi"));
        auto* print = dialog->findChild<QPushButton*>(QStringLiteral("btnStampa"));
        const QSize first = dialog->size();
        const QRect listAt = list->geometry();
        const QPoint closeAt = close->mapTo(dialog, QPoint());
        const QPoint printAt = print->mapTo(dialog, QPoint());
        const QFont letters = list->font();

        dialog->resize(first + QSize(400, 200));
        QCOMPARE(list->size(), listAt.size() + QSize(400, 200));
        QCOMPARE(list->pos(), listAt.topLeft());
        QCOMPARE(close->mapTo(dialog, QPoint()), closeAt + QPoint(0, 200));   // bottom left
        QCOMPARE(print->mapTo(dialog, QPoint()), printAt + QPoint(400, 200)); // bottom right
        QCOMPARE(print->size(), QSize(161, 32));
        QVERIFY(list->font().pointSizeF() >= letters.pointSizeF());

        dialog->resize(first);
        QCOMPARE(list->geometry(), listAt);
        QCOMPARE(print->mapTo(dialog, QPoint()), printAt);
        QCOMPARE(list->font(), letters);
        QCOMPARE(dialog->minimumSize(), first); // never smaller than built
    }
};

VESTRANO_TEST(GrowingListsTest)
#include "growing_lists_test.moc"
