/*
 * Checks the CSV reader. For each sample it checks the separator and encoding it detects, the
 * header it splits off and the data rows it keeps, comparing each row through its fields list. It
 * then checks the column and row limits that readFile enforces, with their exact Italian refusals.
 * A last test checks that each row's sheetRow counts records rather than text lines.
 */
#include "support/record_fixtures.h"
#include "support/test_registry.h"

#include "import/csv_table.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

} // namespace

class CsvTableTest : public QObject {
    Q_OBJECT
private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<Rows>("rows");
        // Encodings travel as int through the data table and are cast back for the comparison in
        // read().
        const auto utf8 = static_cast<int>(csv::Encoding::Utf8);
        const auto cp1252 = static_cast<int>(csv::Encoding::Windows1252);

        QTest::newRow("semicolon, decimal comma") << QByteArray("Targa;Importo\nAB123;12,50\n") << ";" << utf8
                                                  << QStringList{"Targa", "Importo"} << Rows{{"AB123", "12,50"}};
        // Quotes keep the comma inside "12,50" from splitting the field, and CRLF line ends leave
        // no trailing carriage return.
        QTest::newRow("comma, quoted decimal comma, CRLF")
            << QByteArray("Targa,Importo\r\nAB123,\"12,50\"\r\nCD456,\"1.234,00\"\r\n") << "," << utf8
            << QStringList{"Targa", "Importo"} << Rows{{"AB123", "12,50"}, {"CD456", "1.234,00"}};
        // The same text in UTF-8 with a byte-order mark and in Windows-1252 must give identical
        // strings; only the reported encoding differs.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFLuogo;Note\nForl\xC3\xAC;5 \xE2\x82\xAC\n") << ";"
                                        << utf8 << QStringList{"Luogo", "Note"}
                                        << Rows{{QString::fromUtf8("Forlì"), QString::fromUtf8("5 €")}};
        QTest::newRow("Windows-1252") << QByteArray("Luogo;Note\nForl\xEC;5 \x80\n") << ";" << cp1252
                                      << QStringList{"Luogo", "Note"}
                                      << Rows{{QString::fromUtf8("Forlì"), QString::fromUtf8("5 €")}};
        // A quoted field may span lines and hold the separator; a doubled quote inside it becomes
        // one quote.
        QTest::newRow("quotes with line breaks and doubled quotes")
            << QByteArray("Marca;Note\n\"Fiat\";\"prima riga\nseconda; \"\"citata\"\"\"\nLancia;x\n") << ";" << utf8
            << QStringList{"Marca", "Note"} << Rows{{"Fiat", "prima riga\nseconda; \"citata\""}, {"Lancia", "x"}};
        QTest::newRow("tab separated") << QByteArray("Marca\tModello\nFiat\tPanda") << "\t" << utf8
                                       << QStringList{"Marca", "Modello"} << Rows{{"Fiat", "Panda"}};
        // A line of separators only and an empty line are both dropped, and the last line is read
        // though it has no line break.
        QTest::newRow("blank rows left out, last line without break")
            << QByteArray("Marca;Modello\n;;\n\nFiat;Panda") << ";" << utf8 << QStringList{"Marca", "Modello"}
            << Rows{{"Fiat", "Panda"}};
        QTest::newRow("header only") << QByteArray("Marca;Modello\r\n") << ";" << utf8
                                     << QStringList{"Marca", "Modello"} << Rows{};
        // Empty input still reports ';' and UTF-8, with no header and no rows.
        QTest::newRow("empty file") << QByteArray() << ";" << utf8 << QStringList{} << Rows{};
        // The length 18 is given explicitly because the bytes contain zeros that would otherwise
        // end the literal early.
        QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFEM\0a\0;\0b\0\n\0x\0;\0y\0", 18) << ";"
                                         << static_cast<int>(csv::Encoding::Utf16) << QStringList{"Ma", "b"}
                                         << Rows{{"x", "y"}};
    }
    void read() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(int, encoding);
        QFETCH(QStringList, header);
        QFETCH(Rows, rows);
        const csv::Table table = csv::read(bytes);
        QCOMPARE(QString(table.separator), separator);
        QCOMPARE(static_cast<int>(table.encoding), encoding);
        QCOMPARE(table.header, header);
        Rows got;
        for (const csv::Row& r : table.rows)
            got.append(r.fields);
        QCOMPARE(got, rows);
    }

    // Wider or longer files are refused with the reason rather than previewed.
    void limits_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("extraInOneRow"); // fields one row has beyond the header
        QTest::addColumn<QString>("error");     // empty: read
        // Exactly kMaxColumns columns or kMaxRows rows must still read with no error.
        QTest::newRow("as many columns as may be") << csv::kMaxColumns << 2 << 0 << QString();
        QTest::newRow("as many rows as may be") << 2 << csv::kMaxRows << 0 << QString();
        QTest::newRow("a column too many")
            << csv::kMaxColumns + 1 << 1 << 0
            << QStringLiteral("Il file ha 201 colonne: se ne possono importare al massimo 200.");
        // The header has 3 columns but one row has 3 + kMaxColumns = 203 fields, and the refusal
        // counts that widest row.
        QTest::newRow("one row wider than the header")
            << 3 << 2 << csv::kMaxColumns
            << QStringLiteral("Il file ha 203 colonne: se ne possono importare al massimo 200.");
        // The row count in the message uses a dot as thousands separator, as in "50.001".
        QTest::newRow("a row too many") << 2 << csv::kMaxRows + 1 << 0
                                        << QStringLiteral("Il file ha 50.001 righe: se ne possono importare al "
                                                          "massimo 50.000 alla volta. Dividere il file in più parti.");
    }
    void limits() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, extraInOneRow);
        QFETCH(QString, error);
        // Builds a line of `columns` fields, then writes it rows + 1 times: the header plus `rows`
        // data rows. For example, columns 3 and rows 2 give three 3-field lines.
        const QByteArray line = QByteArray("x;").repeated(columns - 1) + "x\n";
        QByteArray bytes = line.repeated(rows + 1);
        // One more line of columns + extraInOneRow fields. With columns 3 and extra kMaxColumns it
        // has 203 fields, making a third data row.
        bytes += QByteArray("x;").repeated(columns + extraInOneRow - 1) + "x\n";
        if (extraInOneRow == 0)
            bytes.chop(line.size()); // only the header and `rows` rows
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.csv"));
        fixtures::writeFile(path, bytes);
        QString why;
        // On refusal readFile leaves the optional empty and puts the reason in `why`; on success
        // `why` stays empty.
        const std::optional<csv::Table> table = csv::readFile(path, &why);
        QCOMPARE(why, error);
        QCOMPARE(table.has_value(), error.isEmpty());
    }

    // Problems name the row a spreadsheet program shows, also after a cell with line breaks.
    void sheetRowsCountRecordsNotLines() {
        // Records: header is 1, the quoted "x\ny" record is 2, ";" is 3 and is dropped as blank,
        // and "2;3" is 4. Counting text lines would give 5 instead.
        const csv::Table table = csv::read("A;B\n\"x\ny\";1\n;\n2;3\n");
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows[0].sheetRow, 2);
        QCOMPARE(table.rows[1].sheetRow, 4);
    }
};

VESTRANO_TEST(CsvTableTest)
#include "csv_table_test.moc"
