/*
 * Checks the fixed-width record layout of TSchedaCosto and the year file that FileStorage opens
 * for it. Each of the 24 fields has a fixed offset and capacity in a 1627-byte record. A field is
 * stored as a length byte followed by its characters, so it takes its capacity plus one byte. The
 * tests encode a sample entry, compare raw bytes at known offsets and decode the record back. They
 * then append, update and read records through a RecordStore on a temporary directory, with
 * records numbered from 1.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "storage/file_storage.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using C = TSchedaCosto;

// Only some fields are set and the rest stay empty. "città" checks that an accented letter takes a
// single byte.
C sampleEntry() {
    C e;
    e[C::Giorno] = QStringLiteral("05");
    e[C::Mese] = QStringLiteral("Marzo");
    e[C::Anno] = QStringLiteral("2014");
    e[C::Data] = QStringLiteral("05/03/2014");
    e[C::Marca] = QStringLiteral("Fiat");
    e[C::Targa] = QStringLiteral("AB123CD");
    e[C::Causale] = QStringLiteral("Cambio olio");
    e[C::Importo] = QStringLiteral("45,50");
    e[C::Saldato] = C::paid();
    e[C::Note] = QStringLiteral("città");
    return e;
}

} // namespace

class CostRecordTest : public QObject {
    Q_OBJECT
private slots:
    // Each offset is the previous offset plus the previous capacity plus one. For example Mese is
    // at 0 + 2 + 1 = 3, and Note ends the record at 1376 + 250 + 1 = 1627.
    void layout_offsetsOfEveryField_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("offset");
        const int table[][3] = {{C::Giorno, 2, 0},
                                {C::Mese, 10, 3},
                                {C::Anno, 4, 14},
                                {C::Data, 10, 19},
                                {C::Luogo, 50, 30},
                                {C::Veicolo, 50, 81},
                                {C::Marca, 50, 132},
                                {C::Modello, 50, 183},
                                {C::Colore, 50, 234},
                                {C::Alimentazione, 50, 285},
                                {C::Targa, 30, 336},
                                {C::Causale, 50, 367},
                                {C::Descrizione, 250, 418},
                                {C::Modalita, 120, 669},
                                {C::Estremi, 120, 790},
                                {C::Importo, 15, 911},
                                {C::Pagatore, 120, 927},
                                {C::RecPagatore, 50, 1048},
                                {C::Beneficiario, 120, 1099},
                                {C::RecBeneficiario, 50, 1220},
                                {C::Conducente, 50, 1271},
                                {C::Recapito, 50, 1322},
                                {C::Saldato, 2, 1373},
                                {C::Note, 250, 1376}};
        for (const auto& row : table)
            QTest::newRow(qPrintable(C::fieldName(row[0]))) << row[0] << row[1] << row[2];
    }
    void layout_offsetsOfEveryField() {
        QFETCH(int, field);
        QFETCH(int, capacity);
        QFETCH(int, offset);
        QCOMPARE(C::layout().fieldCount(), 24);
        QCOMPARE(C::layout().recordSize(), 1627);
        QCOMPARE(C::layout().field(field).capacity, capacity);
        QCOMPARE(C::layout().field(field).offset, offset);
    }

    void encode_paidFlagBytes_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("paid") << C::paid() << QByteArray("\x02\x53\xEC", 3);
        QTest::newRow("unpaid") << C::unpaid() << QByteArray("\x02\x4E\x6F", 3);
    }
    // The three bytes at the Saldato offset are compared raw, and decoding the record must give
    // back the same flag text.
    void encode_paidFlagBytes() {
        QFETCH(QString, flag);
        QFETCH(QByteArray, bytes);
        C e = sampleEntry();
        e[C::Saldato] = flag;
        const QByteArray record = e.encode();
        QCOMPARE(record.size(), 1627);
        QCOMPARE(record.mid(1373, 3), bytes);
        QCOMPARE(C::decode(record)[C::Saldato], flag);
    }

    void encode_fieldsAtTheirOffsets() {
        const QByteArray r = sampleEntry().encode();
        // The length byte 2 comes before "05". Each field begins with its own length byte.
        QCOMPARE(r.mid(0, 3), QByteArray("\00205"));
        QCOMPARE(r.mid(3, 6), QByteArray("\x05Marzo"));
        QCOMPARE(r.mid(19, 11), QByteArray("\01205/03/2014"));
        QCOMPARE(r.mid(336, 8), QByteArray("\007AB123CD"));
        QCOMPARE(r.mid(911, 6), QByteArray("\00545,50"));
        // Five characters take five bytes, with the accented letter as one of them, so the length
        // byte is 5.
        QCOMPARE(r.mid(1376, 6), QByteArray("\005citt\xE0", 6));
        QCOMPARE(C::decode(r).values, sampleEntry().values);
        // fieldOf reads one field straight from the raw record, without decoding the others.
        QCOMPARE(C::fieldOf(r, C::Causale), QStringLiteral("Cambio olio"));
    }

    // A record plus 700 stray bytes counts as one record. Appending returns position 2, and the
    // file then ends at exactly 2 × 1627 bytes, so the partial tail has been overwritten.
    void file_appendUpdateRead_andShortTailIsOverwritten() {
        QTemporaryDir dir;
        const QString path = FileStorage::costYearPath(dir.path() + u'/', 2014);
        QVERIFY(path.endsWith(QLatin1String("/2014.eur")));
        // A record and a half: the tail is no record and the next append takes its place.
        fixtures::writeFile(path, sampleEntry().encode() + QByteArray(700, 'x'));
        {
            FileStorage storage(dir.path() + u'/');
            const std::unique_ptr<RecordStore> file = storage.costYear(2014);
            QCOMPARE(file->count(), 1);
            C second = sampleEntry();
            second[C::Marca] = QStringLiteral("Ford");
            QCOMPARE(file->append(second.encode()), 2);
            second[C::Saldato] = C::unpaid();
            // update writes position 2 in place. Reading position 1 afterwards shows that the
            // first record is unchanged.
            file->update(2, second.encode());
            QCOMPARE(C::decode(file->read(2))[C::Saldato], C::unpaid());
            QCOMPARE(C::decode(file->read(1))[C::Marca], QStringLiteral("Fiat"));
            // The store is closed inside the scope, before the file's size is read from outside.
            file->close();
        }
        QCOMPARE(fixtures::readFile(path).size(), 2 * 1627);
    }

    // Opening a year that has no file yet creates the file, with no records in it.
    void file_missingYearIsCreatedEmpty() {
        QTemporaryDir dir;
        const QString path = FileStorage::costYearPath(dir.path() + u'/', 2031);
        FileStorage storage(dir.path() + u'/');
        const std::unique_ptr<RecordStore> file = storage.costYear(2031);
        QCOMPARE(file->count(), 0);
        file->close();
        QVERIFY(QFile::exists(path));
    }
};

VESTRANO_TEST(CostRecordTest)
#include "cost_record_test.moc"
