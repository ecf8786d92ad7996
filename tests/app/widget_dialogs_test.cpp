#include "support/test_registry.h"

#include "app/dialogs.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

class WidgetDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The copies box once cut its title short: the box is wide enough to show all of it.
    void input_isWideEnoughForItsTitle() {
        const QString title = QStringLiteral("Numero copie da stampare");
        int width = 0;
        int titleWidth = 0;
        QTimer::singleShot(0, qApp, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(title);
            box->close();
        });
        WidgetDialogs dialogs;
        QCOMPARE(dialogs.input(nullptr, title, QStringLiteral("Copie:"), QStringLiteral("1")), std::nullopt);
        QVERIFY2(width >= titleWidth + 100,
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }

    // Return on a question takes its default button: No where Yes would destroy something.
    void returnKey_takesTheDefaultAnswer_data() {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("answer");
        QTest::newRow("plain question") << false << true;
        QTest::newRow("question whose yes destroys") << true << false;
    }
    void returnKey_takesTheDefaultAnswer() {
        QFETCH(bool, destructive);
        QTimer::singleShot(0, qApp, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        WidgetDialogs dialogs;
        const QString text = QStringLiteral("Sovrascrivere?");
        QTEST(destructive ? dialogs.questionDefaultNo(nullptr, text) : dialogs.question(nullptr, text), "answer");
    }
};

VESTRANO_TEST(WidgetDialogsTest)
#include "widget_dialogs_test.moc"
