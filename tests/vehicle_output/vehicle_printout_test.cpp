/*
 * Drives the vehicle card screen through its print and preview commands with the app harness, and
 * checks what reaches the printing layer. Each test opens the card area, clicks a card command to
 * raise the print or preview screen, then clicks that screen's buttons. The harness records every
 * print job (kind, title, copies, PDF path) and every prompt shown. The layout test reads words
 * back from the produced PDF and checks each one against kPlaces, which gives a heading rectangle
 * for each card field, using wordsIn. The other tests cover where the photo comes from, an
 * oversized photo, a cancelled print dialog and a failed write.
 */
#include "support/app_harness.h"
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "ui/picture_box.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

using F = TSchedaVeicolo;
// Object names the harness uses to find the card, print and preview windows and their controls.
const QString kCard = QStringLiteral("frmAutoparco");
const QString kPrintScreen = QStringLiteral("frmStampaAutomezzo");
const QString kPreviewScreen = QStringLiteral("frmAnteprimaAutomezzo");
// Compared whole against the warning prompt's text, so its line breaks and spacing must match
// exactly.
const QString kPrintFailed = QStringLiteral("Attenzione: la stampa del documento non è andata a buon fine.\n\r\n\rSi "
                                            "consiglia di ridurre le dimensioni "
                                            "della foto.");

// Where each field's heading strip stands on the page (mm inside the margins).
struct Place {
    F::Field field;
    double top, left, width;
    const char* label;
};
// Tops step by 15 mm, one printed row per step. For example, top 130 holds Targa, Anno and Colore
// side by side. Each entry is checked on its own, so the order of entries does not matter.
const Place kPlaces[] = {
    {F::Tipo, 100, 1, 92, "TIPO VEICOLO"},
    {F::Destinazione, 100, 95, 94, "DESTINAZIONE ED USO"},
    {F::Marca, 115, 1, 92, "MARCA"},
    {F::Modello, 115, 95, 94, "MODELLO"},
    {F::Targa, 130, 1, 48, "TARGA"},
    {F::Anno, 130, 51, 42, "IMMATRICOLAZIONE"},
    {F::Colore, 130, 95, 94, "COLORE"},
    {F::Telaio, 145, 1, 48, "TELAIO"},
    {F::Stato, 145, 51, 42, "STATO VEICOLO"},
    {F::Chilometri, 145, 95, 51, "CHILOMETRI PERCORSI"},
    {F::Lettura, 145, 148, 41, "DATA LETTURA"},
    {F::Pneumatici, 160, 1, 92, "PNEUMATICI"},
    {F::Alimentazione, 160, 95, 45, "ALIMENTAZIONE"},
    {F::Cilindrata, 160, 142, 47, "CILINDRATA"},
    {F::KW, 175, 1, 45, "kW"},
    {F::Portata, 175, 48, 45, "PORTATA MASSIMA"},
    {F::Ambiente, 175, 95, 94, "COMPATIBILITA' AMBIENTALE"},
    {F::Posti, 190, 1, 45, "NUMERO POSTI"},
    {F::Compagnia, 190, 48, 141, "COMPAGNIA ASSICURATIVA"},
    {F::TelAssicuratore, 205, 1, 45, "TEL. ASSICURATORE"},
    {F::Polizza, 205, 48, 45, "IMPORTO POLIZZA"},
    {F::Autista, 205, 95, 45, "AUTISTA"},
    {F::TelAutista, 205, 142, 47, "TEL. AUTISTA"},
    {F::Meccanico, 220, 1, 45, "MECCANICO"},
    {F::TelMeccanico, 220, 48, 45, "TEL. MECCANICO"},
    {F::ScadRevisione, 220, 95, 45, "SCADENZA REVISIONE"},
    {F::ScadTagliando, 220, 142, 47, "SCADENZA TAGLIANDO"},
    {F::ScadAssicurazione, 235, 1, 45, "SCAD. ASSICURAZIONE"},
    {F::ScadBollo, 235, 48, 45, "SCADENZA BOLLO"},
    {F::Proprietario, 235, 95, 94, "PROPRIETARIO"},
    {F::Incidenti, 250, 1, 188, "INCIDENTI SUBITI"},
    {F::Note, 265, 1, 188, "NOTE"},
};

// The words found inside a rectangle given in mm inside the 10 mm margins.
QStringList wordsIn(const QList<pdf::Word>& words, const QRectF& inside) {
    // Shifts the rectangle by the 10 mm margin, then grows it 0.2 mm on every side so glyph boxes
    // that touch an edge through rounding still count. For example, (1,100,92,4.8) becomes x 10.8,
    // y 109.8, width 92.4, height 5.2.
    const QRectF area = inside.translated(10, 10).adjusted(-0.2, -0.2, 0.2, 0.2);
    QStringList found;
    // A word is taken only if its whole box lies inside the area, so a word straddling the edge is
    // dropped. The words keep the order pdf::words returns them in.
    for (const pdf::Word& w : words)
        if (area.contains(w.box))
            found << w.text;
    return found;
}

void setField(AppHarness& app, F::Field f, const QString& value) {
    // Types straight into the card's line edit, found by the name F::controlName gives the field.
    // The card itself is never saved.
    app.control<QLineEdit>(kCard, F::controlName(f))->setText(value);
}

} // namespace

class VehiclePrintoutTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a card command with the screen it must open, that screen's caption, the text
    // on its confirm button and the job kind the harness should record.
    void screens_areSetUpForTheirCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("jobKind");
        QTest::newRow("print") << "cmdStampa" << kPrintScreen << " Stampa documento"
                               << "Stampa"
                               << "print";
        QTest::newRow("preview") << "cmdAnteprima" << kPreviewScreen << " Anteprima di stampa"
                                 << "Mostra anteprima"
                                 << "preview";
    }
    void screens_areSetUpForTheirCommand() {
        QFETCH(QString, command);
        QFETCH(QString, screen);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(QString, jobKind);
        AppHarness app;
        app.openArea(kCard);
        // Both screens use the same btnStampa name for their confirm button, which is why one test
        // body serves both rows.
        AppHarness::click(app.control(kCard, command));
        QWidget* dialog = app.screen(screen);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->size(), QSize(364, 287));
        QCOMPARE(app.control<QPushButton>(screen, QStringLiteral("btnStampa"))->text(), button);
        QCOMPARE(app.control<QPushButton>(screen, QStringLiteral("btnAnnulla"))->text(), QStringLiteral("Annulla"));

        AppHarness::click(app.control(screen, QStringLiteral("btnStampa")));
        // Confirming must produce exactly one job with the fixed title and one copy, and no
        // prompt.
        QCOMPARE(app.printing().jobs.size(), 1);
        QCOMPARE(app.printing().jobs[0].kind, jobKind);
        QCOMPARE(app.printing().jobs[0].title, QStringLiteral("Scheda Veicolo"));
        QCOMPARE(app.printing().jobs[0].copies, 1);
        QVERIFY(app.dialogs().prompts().isEmpty());
        // The screen closes only after the event loop runs, hence the retrying check.
        QTRY_VERIFY(!app.screen(screen));
    }

    // A card typed in and never saved: every label in its strip and every value, trimmed, in its
    // box.
    void printedPage_hasEveryLabelAndValueInItsBox() {
        AppHarness app;
        app.openArea(kCard);
        // Each field gets the enum value of its field, wrapped in blanks on both sides, so the
        // check further down proves the printout trims values and puts each one in its own box.
        for (const Place& p : kPlaces)
            setField(app, p.field,
                     QStringLiteral("  v%1 ").arg(p.field)); // untrimmed, and short enough for every field
        // Three fields are then overridden to test edge cases: an empty Colore, a Posti value too
        // long for its 45 mm box, and a Note whose bracketed words must print as typed.
        setField(app, F::Colore, QString());
        setField(app, F::Posti, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMN"));
        setField(app, F::Note, QStringLiteral("[DATE] [Nota] resta"));
        AppHarness::click(app.control(kCard, QStringLiteral("cmdStampa")));
        AppHarness::click(app.control(kPrintScreen, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        const QString file = app.printing().jobs[0].pdf;
        // The whole card, photo included, must fit on a single page.
        QCOMPARE(pdf::pages(file).size(), 1);
        const QList<pdf::Word> words = pdf::words(file);

        // The title strip spans the full 188 mm width, 1 mm below the top margin and 8 mm tall.
        QCOMPARE(wordsIn(words, QRectF(1, 1, 188, 8)).join(u' '), QStringLiteral("SCHEDA VEICOLO"));
        for (const Place& p : kPlaces) {
            const QString label = QString::fromLatin1(p.label);
            QCOMPARE(wordsIn(words, QRectF(p.left, p.top, p.width, 4.8)).join(u' '), label);
            const QStringList value = wordsIn(words, QRectF(p.left, p.top + 5, p.width, 6));
            if (p.field == F::Colore) {
                QVERIFY(value.isEmpty()); // an empty box, its heading printed all the same
            } else if (p.field == F::Posti) {
                // The 50-character value comes out as one word, cut to between 16 and 34
                // characters. It must also be the start of the typed text, so nothing is wrapped
                // onto another line.
                QCOMPARE(value.size(), 1); // cut at the box's edge
                QVERIFY2(value[0].size() > 15 && value[0].size() < 35, qPrintable(value[0]));
                QVERIFY(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").startsWith(value[0]));
            } else if (p.field == F::Note) {
                // The bracketed words come out unchanged, not replaced.
                QCOMPARE(value.join(u' '), QStringLiteral("[DATE] [Nota] resta"));
            } else {
                QCOMPARE(value.join(u' '), QStringLiteral("v%1").arg(p.field));
            }
        }
        // The cut value's glyphs stop at the box's right edge, give or take the one it runs
        // through.
        for (const pdf::Word& w : words)
            if (w.text.startsWith(QStringLiteral("ABCDEF")))
                QVERIFY(w.box.right() <= 10 + 46 + 2);
    }

    void photo_comesFromTheCardOrTheFallback() {
        AppHarness app;
        app.openArea(kCard);
        auto* photo = app.control<PictureBox>(kCard, QStringLiteral("imgFoto"));
        // The card's photo box already holds a non-null placeholder picture before any photo is
        // set.
        const QImage placeholder = photo->picture();
        QVERIFY(!placeholder.isNull());

        AppHarness::click(app.control(kCard, QStringLiteral("cmdAnteprima")));
        // The preview screen's logo is the same image as the card's photo.
        QCOMPARE(app.control<PictureBox>(kPreviewScreen, QStringLiteral("imgLogo"))->picture(), placeholder);
        AppHarness::click(app.control(kPreviewScreen, QStringLiteral("btnAnnulla")));
        QTRY_VERIFY(!app.screen(kPreviewScreen));
        // Cancelling the preview records no job at all.
        QVERIFY(app.printing().jobs.isEmpty());

        // Once the card's picture is cleared, the print screen still shows a non-null logo, equal
        // to its imgTemp picture, which is the fallback image.
        photo->setPicture(QImage());
        AppHarness::click(app.control(kCard, QStringLiteral("cmdStampa")));
        const QImage logo = app.control<PictureBox>(kPrintScreen, QStringLiteral("imgLogo"))->picture();
        QVERIFY(!logo.isNull());
        QCOMPARE(logo, app.control<PictureBox>(kPrintScreen, QStringLiteral("imgTemp"))->picture());
    }

    // A photo far larger than the page still prints, reduced into its box.
    void hugePhoto_printsScaled() {
        AppHarness app;
        app.openArea(kCard);
        // The 6000 by 4000 RGB32 image is about 96 MB raw, so a PDF under 4 MB shows the image was
        // reduced rather than embedded at full size.
        QImage big(6000, 4000, QImage::Format_RGB32);
        big.fill(Qt::darkGreen);
        app.control<PictureBox>(kCard, QStringLiteral("imgFoto"))->setPicture(big);
        AppHarness::click(app.control(kCard, QStringLiteral("cmdStampa")));
        AppHarness::click(app.control(kPrintScreen, QStringLiteral("btnStampa")));
        // No warning prompt may appear; the warning is what a failed print shows.
        QVERIFY(app.dialogs().prompts().isEmpty());
        QFileInfo pdfFile(app.printing().jobs.at(0).pdf);
        QVERIFY(pdfFile.exists());
        QVERIFY2(pdfFile.size() < 4'000'000, qPrintable(QString::number(pdfFile.size())));
    }

    void cancelInPrintDialog_endsTheCommandAndCloses() {
        AppHarness app;
        app.openArea(kCard);
        // The queued false answer makes the print dialog report a cancel. A job is still recorded,
        // but with an empty PDF path, and the screen must close without any prompt.
        app.printing().printAnswers.enqueue(false);
        AppHarness::click(app.control(kCard, QStringLiteral("cmdStampa")));
        AppHarness::click(app.control(kPrintScreen, QStringLiteral("btnStampa")));
        QCOMPARE(app.printing().jobs.size(), 1);
        QVERIFY(app.printing().jobs[0].pdf.isEmpty());
        QVERIFY(app.dialogs().prompts().isEmpty());
        QTRY_VERIFY(!app.screen(kPrintScreen));
    }

    // The printer cannot take the document: the warning, then the screen closes; the card stays.
    void printFailure_warnsAndCloses() {
        AppHarness app;
        app.openArea(kCard);
        setField(app, F::Tipo, QStringLiteral("Autocarro"));
        // A directory made at the path where the job's PDF would be written makes the write fail.
        QDir(app.dir()).mkpath(QStringLiteral("../printed/job-1.pdf")); // where the document would go
        AppHarness::click(app.control(kCard, QStringLiteral("cmdStampa")));
        AppHarness::click(app.control(kPrintScreen, QStringLiteral("btnStampa")));
        QCOMPARE(app.dialogs().prompts().size(), 1);
        QCOMPARE(app.dialogs().prompts()[0].kind, QStringLiteral("warning"));
        QCOMPARE(app.dialogs().prompts()[0].text, kPrintFailed);
        QTRY_VERIFY(!app.screen(kPrintScreen));
        // The typed card value survives the failure, so the card screen is left as it was.
        QCOMPARE(app.control<QLineEdit>(kCard, QStringLiteral("txtTipo"))->text(), QStringLiteral("Autocarro"));
    }
};

VESTRANO_TEST(VehiclePrintoutTest)
#include "vehicle_printout_test.moc"
