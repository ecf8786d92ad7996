/*
 * Renders reports built in code through render() into PDFs at 1200 dpi in a temporary folder, then
 * reads the words and their positions back to check the layout. longReport builds a title, a data
 * band of numbered 5 mm lines, a closing footer and a page footer; every band but the data band is
 * 10 mm. The tests check that a splittable band continues whole lines on later pages and an
 * unsplittable one moves to the next page whole. They also check that bracketed variables expand
 * only where a memo allows, that wrapping and clipping keep text inside the memo, and where
 * alignment puts a word.
 */
#include "support/pdf_reader.h"
#include "support/test_registry.h"

#include "reports/report_renderer.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// Courier New at size 10 gives every character the same width.
Memo memo(const QString& name, const QRectF& rect, const QString& text, bool wrap = false) {
    Memo m;
    m.name = name;
    m.rect = rect;
    m.text = text;
    m.font = QFont(QStringLiteral("Courier New"), 10);
    m.wordWrap = wrap;
    return m;
}

QString numbered(int n) {
    // Pads the number to three digits; for example, numbered(7) gives riga007.
    return QStringLiteral("riga%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A portrait page with a page footer and a data band of `lines` numbered lines.
Report longReport(int lines, bool split) {
    Report r;
    r.name = QStringLiteral("prova");
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << numbered(i);
    // One memo of lines × 5 mm holds every line. With lineHeight 5 and padY 0 each line takes
    // exactly 5 mm, which the page arithmetic in the tests relies on.
    Memo body = memo(QStringLiteral("body"), QRectF(0, 0, 100, lines * 5.0), text.join(u'\n'));
    body.lineHeight = 5;
    body.padY = 0;
    r.bands.append({QStringLiteral("Title"),
                    BandKind::ReportTitle,
                    10,
                    false,
                    {memo(QStringLiteral("t"), QRectF(0, 0, 100, 8), QStringLiteral("INTESTAZIONE"))}});
    // The band is 2 mm taller than its memo; split decides whether it may break across pages.
    r.bands.append({QStringLiteral("Data"), BandKind::Data, lines * 5.0 + 2, split, {body}});
    r.bands.append({QStringLiteral("End"),
                    BandKind::Footer,
                    10,
                    false,
                    {memo(QStringLiteral("e"), QRectF(0, 0, 100, 8), QStringLiteral("CHIUSURA"))}});
    r.bands.append({QStringLiteral("Foot"),
                    BandKind::PageFooter,
                    10,
                    false,
                    {memo(QStringLiteral("f"), QRectF(0, 0, 100, 8), QStringLiteral("PIEDE"))}});
    return r;
}

} // namespace

class ReportEngineTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // When pageCount is given, it receives the number of pages render returned, to compare with
    // the pages found in the PDF.
    QString renderToPdf(const Report& r, const QString& name, int* pageCount = nullptr) {
        const QString file = m_dir.filePath(name + QStringLiteral(".pdf"));
        QPdfWriter writer(file);
        writer.setResolution(1200);
        const QList<Page> pages = render(r, writer);
        if (pageCount)
            *pageCount = static_cast<int>(pages.size());
        return file;
    }

private slots:
    // 277 mm of room a page, less the page footer: 53 lines of 5 mm fit on the first page
    // under the title, 53 on the others.
    void splittingBand_continuesWholeLinesOnNextPages() {
        int count = 0;
        const QString file = renderToPdf(longReport(120, true), QStringLiteral("split"), &count);
        const QStringList pages = pdf::pages(file);
        QCOMPARE(count, 3);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].contains(QStringLiteral("INTESTAZIONE")));
        QVERIFY(!pages[1].contains(QStringLiteral("INTESTAZIONE")));
        // Counts through the riga words in page order; each one must be the next number.
        int expected = 1;
        for (int p = 0; p < 3; ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("PIEDE")), "the page footer repeats on every page");
            const QStringList words = pages[p].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& w : words)
                if (w.startsWith(QStringLiteral("riga")))
                    QCOMPARE(w, numbered(expected++)); // every line once, in order
        }
        QCOMPARE(expected, 121);
        QVERIFY(pages[2].contains(QStringLiteral("CHIUSURA")));
        // The closing band follows the data band, so it lands only on the last page.
        QVERIFY(!pages[1].contains(QStringLiteral("CHIUSURA")));

        // Lines stay whole and inside the printable area above the page footer.
        for (const pdf::Word& w : pdf::words(file)) {
            if (!w.text.startsWith(QStringLiteral("riga")))
                continue;
            // The printable area runs from the 10 mm top margin to 297 − 10 − 10 = 277 mm, with
            // the bottom margin and the page footer taken off and 0.01 mm of slack.
            QVERIFY2(w.box.top() >= 10 - 0.01 && w.box.bottom() <= 297 - 10 - 10 + 0.01,
                     qPrintable(w.text + QStringLiteral(" outside the page")));
        }
    }

    void unsplittableBand_movesToTheNextPageWhole() {
        Report r = longReport(40, false);
        // After the 10 mm title, the 100 mm filler leaves 277 − 110 = 167 mm. That is less than
        // the 40 × 5 + 2 = 202 mm data band, which may not split, so it starts on page 2.
        r.bands.insert(1, {QStringLiteral("Filler"), BandKind::Data, 100, false, {}});
        int count = 0;
        const QStringList pages = pdf::pages(renderToPdf(r, QStringLiteral("whole"), &count));
        QCOMPARE(count, 2);
        QVERIFY(!pages[0].contains(QStringLiteral("riga")));
        QVERIFY(pages[1].contains(numbered(1)) && pages[1].contains(numbered(40)));
    }

    void memoText_expandsOnlyWhereAllowed() {
        Report r;
        r.variables.insert(QStringLiteral("DATE"), QStringLiteral("10/12/2026"));
        Memo plain = memo(QStringLiteral("a"), {}, QStringLiteral("data [DATE] [ALTRO]"));
        // With expressions off, the brackets stay as written.
        QCOMPARE(memoText(r, plain), QStringLiteral("data [DATE] [ALTRO]"));
        plain.expressions = true;
        // Only known variables are replaced; the unknown [ALTRO] is left in place.
        QCOMPARE(memoText(r, plain), QStringLiteral("data 10/12/2026 [ALTRO]"));
    }

    // The same long text: wrapped over lines when allowed, otherwise cut at the memo's edge.
    void wordWrap_onAndOff() {
        const QString text = QStringLiteral("alfa beta gamma delta epsilon zeta eta theta iota kappa");
        Report r;
        r.bands.append({QStringLiteral("B"),
                        BandKind::Data,
                        60,
                        false,
                        {memo(QStringLiteral("wrap"), QRectF(0, 0, 40, 30), text, true),
                         memo(QStringLiteral("cut"), QRectF(0, 40, 40, 8), text, false)}});
        const QList<pdf::Word> words = pdf::words(renderToPdf(r, QStringLiteral("wrap")));
        QStringList inWrap, inCut;
        for (const pdf::Word& w : words) {
            // A cut keeps the character that the edge runs through, clipped.
            QVERIFY2(w.box.left() >= 10 - 0.01 && w.box.right() <= 50 + 2.2, qPrintable(w.text));
            (w.box.top() < 40 ? inWrap : inCut).append(w.text);
        }
        // All ten words appear, in order, in the wrapped memo.
        QCOMPARE(inWrap.join(u' '), text);
        QVERIFY(text.startsWith(inCut.join(u' ')));
        // The cut memo shows only a leading part of the text, fewer than six words.
        QVERIFY(inCut.size() < 6);
    }

    void alignment_placesTheText_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("left"); // mm from the page edge, roughly
        QTest::addColumn<double>("right");
        // The 100 mm memo spans 10 to 110 mm on the page; each row gives the range the word must
        // fall in.
        QTest::newRow("left") << int(Qt::AlignLeft) << 10.0 << 30.0;
        QTest::newRow("centre") << int(Qt::AlignHCenter) << 50.0 << 80.0;
        QTest::newRow("right") << int(Qt::AlignRight) << 90.0 << 110.0;
    }
    void alignment_placesTheText() {
        QFETCH(int, align);
        QFETCH(double, left);
        QFETCH(double, right);
        Report r;
        Memo m = memo(QStringLiteral("m"), QRectF(0, 0, 100, 20), QStringLiteral("PAROLA"));
        m.align = Qt::Alignment(align) | Qt::AlignVCenter;
        r.bands.append({QStringLiteral("B"), BandKind::Data, 20, false, {m}});
        const QList<pdf::Word> words = pdf::words(renderToPdf(r, QStringLiteral("align")));
        QCOMPARE(words.size(), 1);
        QVERIFY2(words[0].box.left() >= left && words[0].box.right() <= right,
                 qPrintable(QStringLiteral("%1..%2").arg(words[0].box.left()).arg(words[0].box.right())));
        QVERIFY(qAbs(words[0].box.center().y() - 20) < 1.5); // centred in 10..30
    }
};

VESTRANO_TEST(ReportEngineTest)
#include "report_engine_test.moc"
