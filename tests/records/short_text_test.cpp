/*
 * Checks a fixed-capacity text field that stores one length byte before its text, along with the
 * code page that maps characters to single bytes. roundTrip runs each row of roundTrip_data. It
 * writes into a field of capacity 10, which is 11 bytes with the length byte, then compares the
 * stored bytes and the zeroed tail and reads the text back. Other tests cover a length byte out of
 * range, every high byte of the code page, and a record layout that packs such fields one after
 * another.
 */
#include "support/test_registry.h"

#include "records/cp1252.h"
#include "records/record_layout.h"
#include "records/short_text.h"

#include <QTest>

class ShortTextTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("readBack");
        const QString ten = QStringLiteral("ABCDEFGHIJ");
        QTest::newRow("exactly N") << ten << QByteArray("\012ABCDEFGHIJ", 11) << ten;
        // Eleven letters go into a capacity of ten, so the eleventh is dropped and the length byte
        // still says 10.
        QTest::newRow("N+1 loses the last") << ten + u'K' << QByteArray("\012ABCDEFGHIJ", 11) << ten;
        QTest::newRow("blanks around") << QStringLiteral(" \t AB C \r\n") << QByteArray("\004AB C", 5)
                                       << QStringLiteral("AB C");
        // Blanks are trimmed before the cut, so the ten characters kept are letters rather than
        // the leading spaces.
        QTest::newRow("trim before cut") << QStringLiteral("     ABCDEFGHIJKL") << QByteArray("\012ABCDEFGHIJ", 11)
                                         << ten;
        QTest::newRow("accented") << QStringLiteral("Città è") << QByteArray("\007Citt\xE0 \xE8", 8)
                                  << QStringLiteral("Città è");
        QTest::newRow("euro sign") << QStringLiteral("€ 5") << QByteArray("\x03\x80 5", 4) << QStringLiteral("€ 5");
        QTest::newRow("outside the code page")
            << QStringLiteral("a\u4E2Db") << QByteArray("\003a?b", 4) << QStringLiteral("a?b");
        // An empty string still takes its length byte, which is zero.
        QTest::newRow("empty") << QString() << QByteArray("\x00", 1) << QString();
    }
    void roundTrip() {
        QFETCH(QString, written);
        QFETCH(QByteArray, stored);
        QFETCH(QString, readBack);
        // The field is filled with 0x55 so that any byte write leaves untouched shows up in the
        // comparisons below.
        QByteArray field(11, '\x55');
        short_text::write(field.data(), 10, written);
        QCOMPARE(field.left(stored.size()), stored);
        // The bytes after the text are zeroed.
        QCOMPARE(field.mid(stored.size()), QByteArray(11 - stored.size(), '\0'));
        QCOMPARE(short_text::read(field, 10), readBack);
    }

    // A length byte larger than the capacity is read as the capacity, so the result is all ten
    // letters.
    void oversizedLengthByte_readsCapacity() {
        const QByteArray field("\377ABCDEFGHIJ", 11);
        QCOMPARE(short_text::read(field, 10), QStringLiteral("ABCDEFGHIJ"));
    }

    void allHighCodes_roundTrip() {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all.append(static_cast<char>(b));
        // Every byte from 0x80 to 0xFF must come back unchanged after decoding and encoding again.
        QCOMPARE(cp1252::encode(cp1252::decode(all)), all);
        QCOMPARE(cp1252::decode(QByteArray("\x80\x9C")), QStringLiteral("€œ"));
    }

    void layout_offsetsFollowEachOther() {
        // Each field takes one byte more than its capacity. That makes 4 + 3 = 7 bytes, and B
        // starts at offset 4.
        const RecordLayout layout{{"A", 3}, {"B", 2}};
        QCOMPARE(layout.recordSize(), 7);
        QCOMPARE(layout.field(1).offset, 4);
        const QByteArray record = layout.encode({QStringLiteral("xy"), QStringLiteral("z")});
        QCOMPARE(record, QByteArray("\x02xy\x00\x01z\x00", 7));
        QCOMPARE(layout.decode(record), (QStringList{QStringLiteral("xy"), QStringLiteral("z")}));
    }
};

VESTRANO_TEST(ShortTextTest)
#include "short_text_test.moc"
