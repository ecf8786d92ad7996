/*
 * Checks that the preview window's print action asks the shared printing object for a printer, and
 * draws the pages again on that printer only when the answer is yes. The queued answer is what the
 * printing object returns when asked. The drawing callback counts its calls and writes one line of
 * text, which the test then finds in the recorded PDF.
 */
#include "support/pdf_reader.h"
#include "support/test_registry.h"
#include "support/test_seams.h"

#include "reports/preview_window.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class PreviewWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The preview's own Print button asks for the printer the way every print does, and prints
    // the pages again on the printer chosen, or nothing when the user cancels.
    void printButton_choosesThePrinterThroughPrinting_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printer chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void printButton_choosesThePrinterThroughPrinting() {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        PdfPrinting printing(dir.path());
        // The printing object gives this answer when the window asks for a printer.
        printing.printAnswers.enqueue(accept);
        QPrinter printer(QPrinter::HighResolution);
        int drawn = 0;
        PreviewWindow window(printer, printing, QStringLiteral("Anteprima"), [&](QPrinter& target) {
            QPainter painter(&target);
            painter.drawText(QPointF(200, 200), QStringLiteral("Pagina di prova"));
            ++drawn;
        });
        auto* print = window.findChild<QAction*>(QStringLiteral("document-print"));
        QVERIFY(print);
        // Counting from here ignores any drawing the window did for the preview itself.
        const int drawnBefore = drawn;
        print->trigger();
        // A job is recorded even when the user cancels.
        QCOMPARE(printing.jobs.size(), 1);
        QCOMPARE(printing.jobs[0].kind, QStringLiteral("print"));
        QCOMPARE(drawn - drawnBefore, accept ? 1 : 0);
        if (accept)
            QCOMPARE(pdf::pages(printing.jobs[0].pdf).value(0).simplified(), QStringLiteral("Pagina di prova"));
    }
};

VESTRANO_TEST(PreviewWindowTest)
#include "preview_window_test.moc"
