/*
 * Checks the chart's amount labels: how amounts are written with grouped thousands and a currency
 * sign, and how layoutMarks places one box per bar. layoutMarks may shrink the font to keep labels
 * apart. Each box must fit its text in the font returned, sit above its bar and overlap no other
 * box, and the font may not drop below 9 pixels. Labels that already fit keep the 11-pixel bold
 * font.
 */
#include "support/test_registry.h"

#include "reports/chart_engine.h"

#include <QFontMetricsF>
#include <QTest>

namespace {

QFont markFont() {
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

} // namespace

class ChartMarksTest : public QObject {
    Q_OBJECT
private slots:
    void amountText_groupsThousands_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Dots group the thousands and a comma starts the decimals; 12345678.5 keeps its single
        // decimal digit.
        QTest::newRow("zero") << 0.0 << "0 €";
        QTest::newRow("hundreds") << 999.0 << "999 €";
        QTest::newRow("thousands") << 1235.0 << "1.235 €";
        QTest::newRow("millions with cents") << 12345678.5 << "12.345.678,5 €";
    }
    void amountText_groupsThousands() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(chart::amountText(value, QStringLiteral("€")), expected);
    }

    // Twelve months of a year of 100,000 entries: marks of eight digits over bars of equal
    // height, from roomy bars down to bars narrower than any mark can be written.
    void marks_neverOverlap_data() {
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("roomy") << qreal(120);
        QTest::newRow("1366 wide") << qreal(75);
        QTest::newRow("narrow") << qreal(40);
    }
    void marks_neverOverlap() {
        QFETCH(qreal, spacing);
        QStringList marks;
        QList<QPointF> anchors;
        for (int m = 0; m < 12; ++m) {
            // Amounts near 98 million, each one apart, give eight-digit labels that all differ.
            marks.append(chart::amountText(98765432.0 - m, QStringLiteral("€")));
            // y alternates between 300 and 299, so neighbouring bars are nearly equal in height.
            anchors.append(QPointF(100 + m * spacing, 300 - (m % 2))); // near-equal bars
        }
        const chart::MarkLayout layout = chart::layoutMarks(marks, anchors, spacing, markFont());
        QCOMPARE(layout.boxes.size(), 12);
        QVERIFY(layout.font.pixelSize() >= 9);
        const QFontMetricsF fm(layout.font);
        for (qsizetype i = 0; i < 12; ++i) {
            QVERIFY(layout.boxes[i].width() >= fm.horizontalAdvance(marks[i]));
            // y grows downward, so a bottom at or above the anchor's y keeps the label over its
            // bar.
            QVERIFY(layout.boxes[i].bottom() <= anchors[i].y()); // above its own bar
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!layout.boxes[i].intersects(layout.boxes[j]),
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    void marks_keepTheirSize_whenTheyFit() {
        // Two short labels 100 apart have room, so the font stays at 11 and each box rests right
        // on its anchor at y 100.
        const chart::MarkLayout layout = chart::layoutMarks({QStringLiteral("12 €"), QStringLiteral("7 €")},
                                                            {QPointF(50, 100), QPointF(150, 100)}, 100, markFont());
        QCOMPARE(layout.font.pixelSize(), 11);
        QCOMPARE(layout.boxes[0].bottom(), 100.0);
        QCOMPARE(layout.boxes[1].bottom(), 100.0);
    }
};

VESTRANO_TEST(ChartMarksTest)
#include "chart_marks_test.moc"
