/*
 * Tests WidgetDialogs by opening its real modal dialogs. A zero-delay single-shot timer is queued
 * before each blocking call; it fires inside the dialog's own event loop, finds the dialog through
 * activeModalWidget, measures it or sends it keys, then closes or rejects it so the call returns.
 * The tests check that the copies input box fits its title, that Return gives each question's
 * default answer, and that the file dialog's columns fit their texts.
 */
#include "support/test_registry.h"

#include "app/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

class WidgetDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The copies box once cut its title short: the box is wide enough to show all of it.
    void input_isWideEnoughForItsTitle() {
        const QString title = QStringLiteral("Numero copie da stampare");
        int width = 0;
        int titleWidth = 0;
        // The lambda captures by reference, which is safe only because input() blocks until the
        // box closes, before width and titleWidth go out of scope.
        QTimer::singleShot(0, qApp, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(title);
            box->close();
        });
        WidgetDialogs dialogs;
        // Closing the box without accepting it makes input return nullopt.
        QCOMPARE(dialogs.input(nullptr, title, QStringLiteral("Copie:"), QStringLiteral("1")), std::nullopt);
        // The box must be at least 100 pixels wider than the title text; a title 180 pixels wide
        // needs a box of 280.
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
    // Return presses the default button: a plain question defaults to Yes and gives true, while
    // questionDefaultNo defaults to No and gives false.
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

    // Qt's file dialog sized its columns for short texts: each shows its whole heading and values.
    void fileDialog_columnsShowTheirTexts() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Documenti")));
        QFile csv(folder.filePath(QStringLiteral("parco automezzi.xlsx")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.close();
        QString cut = QStringLiteral("the folder was never read");
        // The lambda hooks directoryLoaded first and only then calls setDirectory, so the load of
        // the test folder cannot be missed. If the folder never loads, cut keeps its starting text
        // and the final compare fails.
        QTimer::singleShot(0, qApp, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* view = dialog->findChild<QTreeView*>();
            auto* files = dialog->findChild<QFileSystemModel*>();
            QVERIFY(view && files);
            // After the dialog's own handler, which was connected first.
            connect(files, &QFileSystemModel::directoryLoaded, dialog, [&cut, dialog, view](const QString& path) {
                // directoryLoaded also fires for other folders, such as the one the dialog opened
                // on; only the test folder is checked.
                if (QDir(path) != QDir(dialog->directory()))
                    return;
                cut.clear();
                const QAbstractItemModel* rows = view->model();
                // Column 0 is skipped. For each other column, the width needed is the largest of
                // the header's hint and every row's hint; a column narrower than that records its
                // heading in cut.
                for (int column = 1; column < view->header()->count(); ++column) {
                    int needed = view->header()->sectionSizeHint(column);
                    for (int row = 0; row < rows->rowCount(view->rootIndex()); ++row)
                        needed = std::max(needed,
                                          view->sizeHintForIndex(rows->index(row, column, view->rootIndex())).width());
                    if (view->header()->sectionSize(column) < needed)
                        cut = rows->headerData(column, Qt::Horizontal).toString();
                }
                // Rejecting makes openFile return an empty string, which the caller then checks.
                dialog->reject();
            });
            QTimer::singleShot(10000, dialog, &QDialog::reject); // never waits for ever
            dialog->setDirectory(folder.path());
        });
        WidgetDialogs dialogs;
        QCOMPARE(dialogs.openFile(nullptr, QStringLiteral("Importa"), QStringLiteral("Tutti i file (*)")), QString());
        QCOMPARE(cut, QString());
    }
};

VESTRANO_TEST(WidgetDialogsTest)
#include "widget_dialogs_test.moc"
