/*
 * Drives the CSV import rules for the cost and vehicle targets through table-driven Qt tests. Each
 * case reads CSV text with csv::read and maps its header to target fields with mapByHeader. It
 * then either builds one record with makeRecord or checks the whole table with check. Row cases
 * compare the problem list exactly. When that list is empty, they decode the record through the
 * target's layout and compare chosen fields as "Field=value" strings. Other cases cover header
 * matching, file-level problems, two columns on one field and how a chassis number splits between
 * the card and fullChassis.
 */
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "import/csv_table.h"
#include "import/import_rules.h"
#include "vehicles/vehicle_record.h"

#include <QTest>

namespace {

using C = TSchedaCosto;
using V = TSchedaVeicolo;

// The year every cost date must fall in; a row dated in another year gets a problem, as in the
// 29/02/2024 case.
const QString kYear = QStringLiteral("2026");
// Column captions that mapByHeader matches to fields, so renaming one here changes which field
// that column fills or leaves it unmapped.
const QByteArray kCostHeader = "Data saldo;Marca;Modello;Targa;Causale pagamento;Importo in euro;Note;Saldato\n";
const QByteArray kCardHeader = "Tipo veicolo;Marca;Modello;Targa;Telaio;Scad. bollo\n";

// Any name but "costi" gives the vehicles target, so the "veicoli" rows rely on this fallback.
const import_rules::Target& targetFor(const QString& name) {
    return name == QLatin1String("costi") ? import_rules::costs() : import_rules::vehicles();
}

// "Field=value" for every field the test looks at.
QStringList valuesOf(const import_rules::Target& target, const QByteArray& record, const QStringList& fields) {
    QStringList out;
    // Decodes the whole record once, then picks each field by its layout index, so the result
    // keeps the order of the requested names.
    const QStringList values = target.layout->decode(record);
    for (const QString& f : fields)
        out.append(f + u'=' + values[target.layout->indexOf(f.toLatin1().constData())]);
    return out;
}

} // namespace

class ImportRulesTest : public QObject {
    Q_OBJECT
private slots:
    void row_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("values");

        // Typed values are normalised: "5/3/2026" gets padded day and month plus the month name,
        // "ab 123 cd" loses its spaces and goes to capitals, "1.234,5 €" becomes 1234,50, and "sì"
        // becomes "Sì".
        QTest::newRow("cost: values as typing makes them")
            << "costi" << kCostHeader + "5/3/2026;Fiat;Panda;ab 123 cd;Bollo;1.234,5 €;;sì\n"
            << QStringList{} << QStringList{"Giorno=05",     "Mese=Marzo",      "Anno=2026", "Data=05/03/2026",
                                            "Targa=AB123CD", "Importo=1234,50", "Saldato=Sì"};
        // An ISO date is rewritten as dd/mm/yyyy, an empty amount is stored as 0,00 and an empty
        // paid flag counts as No.
        QTest::newRow("cost: point decimals, ISO date, empty amount and paid")
            << "costi" << kCostHeader + "2026-12-31;Fiat;Panda;X1;Bollo;;;\n"
            << QStringList{} << QStringList{"Data=31/12/2026", "Mese=Dicembre", "Importo=0,00", "Saldato=No"};
        // A point followed by six digits is read as a decimal point, and the value keeps four
        // decimals, rounded: 12.345678 becomes 12,3457.
        QTest::newRow("cost: amount with a decimal point")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;12.345678;;No\n"
            << QStringList{} << QStringList{"Importo=12,3457"};
        // No thousands grouping follows a lone 0: spreadsheets wrote half a euro.
        QTest::newRow("cost: a lone 0 before the point is a decimal")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;0.500;;No\n"
            << QStringList{} << QStringList{"Importo=0,50"};
        // Unlike 0.500 below, a point after a non-zero digit with exactly three digits following
        // is thousands grouping: 1.500 becomes 1500,00.
        QTest::newRow("cost: thousands grouped by points")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;1.500;;No\n"
            << QStringList{} << QStringList{"Importo=1500,00"};
        // Comma grouping after a lone 0 is refused, and the message quotes the cell as written.
        QTest::newRow("cost: a lone 0 cannot be grouped")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;\"0,500.25\";;No\n"
            << QStringList{"Importo in euro: l'importo \"0,500.25\" non si può leggere"} << QStringList{};
        // April has 30 days, so the date is rejected as non-existent rather than as badly written.
        QTest::newRow("cost: a date that does not exist")
            << "costi" << kCostHeader + "31/04/2026;Fiat;Panda;X1;Bollo;1;;No\n"
            << QStringList{"Data saldo: la data 31/04/2026 non esiste"} << QStringList{};
        QTest::newRow("cost: no date at all")
            << "costi" << kCostHeader + "marzo;Fiat;Panda;X1;Bollo;1;;No\n"
            << QStringList{"Data saldo: \"marzo\" non è una data (gg/mm/aaaa)"} << QStringList{};
        QTest::newRow("cost: a date of another year")
            << "costi" << kCostHeader + "29/02/2024;Fiat;Panda;X1;Bollo;1;;No\n"
            << QStringList{"Data saldo: la data 29/02/2024 non è dell'anno 2026"} << QStringList{};
        // Two commas can be neither grouping nor a single decimal separator, so the text is
        // refused.
        QTest::newRow("cost: amounts that cannot be read")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;12,3,4;;No\n"
            << QStringList{"Importo in euro: l'importo \"12,3,4\" non si può leggere"} << QStringList{};
        QTest::newRow("cost: negative amount")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;-5;;No\n"
            << QStringList{"Importo in euro: l'importo \"-5\" non si può leggere"} << QStringList{};
        // The 15 digits fit as typed, but normalising adds ",00", giving 18 characters against the
        // field's 15.
        QTest::newRow("cost: amount too long once normalised")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;123456789012345;;No\n"
            << QStringList{"Importo in euro: testo di 18 caratteri, il campo ne contiene al massimo 15"}
            << QStringList{};
        // All problems of a row are gathered in column order instead of stopping at the first, and
        // any one of them leaves the record empty.
        QTest::newRow("cost: missing required fields, unknown paid flag, character outside Windows-1252")
            << "costi" << kCostHeader + "01/01/2026;;Panda;X1;Bollo;1;Ω;forse\n"
            << QStringList{"Marca: valore obbligatorio mancante",
                           "Note: il carattere \"Ω\" non si può salvare nell'archivio",
                           "Saldato: \"forse\" non è Sì o No"}
            << QStringList{};
        // The quoted CRLF pair inside the cell becomes a single space, not two.
        QTest::newRow("cost: line breaks of a quoted cell become spaces")
            << "costi" << kCostHeader + "01/01/2026;Fiat;Panda;X1;Bollo;1;\"riga uno\r\nriga due\";No\n"
            << QStringList{} << QStringList{"Note=riga uno riga due"};

        // The blanks around " ab-12 " are trimmed and the hyphen is kept, while the ISO due date
        // is stored as dd/mm/yyyy.
        QTest::newRow("card: plate in capitals, date written dd/mm/yyyy")
            << "veicoli" << kCardHeader + "Autovettura;Fiat;Panda; ab-12 ;ZFA1;2027-01-31\n"
            << QStringList{} << QStringList{"Targa=AB-12", "ScadBollo=31/01/2027", "Telaio=ZFA1"};
        QTest::newRow("card: a plate character the card refuses")
            << "veicoli" << kCardHeader + "Autovettura;Fiat;Panda;AB/12;;\n"
            << QStringList{"Targa: il carattere \"/\" non è ammesso nella targa"} << QStringList{};
        // 41 characters exceed the 40 kept. 2027 is not a leap year, so 29/02 fails. Both problems
        // come from the same row.
        QTest::newRow("card: a chassis longer than is kept, a due date that does not exist")
            << "veicoli" << kCardHeader + "Autovettura;Fiat;Panda;AB12;" + QByteArray(41, 'Z') + ";29/02/2027\n"
            << QStringList{"Telaio: testo di 41 caratteri, il campo ne contiene al massimo 40",
                           "Scad. bollo: la data 29/02/2027 non esiste"}
            << QStringList{};
        QTest::newRow("card: text longer than its field")
            << "veicoli" << kCardHeader + "Autovettura;" + QByteArray(51, 'M') + ";Panda;AB12;;\n"
            << QStringList{"Marca: testo di 51 caratteri, il campo ne contiene al massimo 50"} << QStringList{};
    }
    // Shared body for every row case: one data row, the mapping taken from its header, then
    // makeRecord with kYear.
    void row() {
        QFETCH(QString, target);
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, problems);
        QFETCH(QStringList, values);
        const import_rules::Target& t = targetFor(target);
        const csv::Table table = csv::read(csv);
        // Each case holds exactly one data row; a mismatch here points at the CSV reading, not at
        // the rules.
        QCOMPARE(table.rows.size(), 1);
        const QList<int> mapping = import_rules::mapByHeader(t, table.header);
        const import_rules::Outcome out = import_rules::makeRecord(t, mapping, table.rows[0].fields, kYear);
        QCOMPARE(out.problems, problems);
        // A row with any problem yields no partial record.
        if (!problems.isEmpty()) {
            QVERIFY(out.record.isEmpty());
            return;
        }
        // Records have the fixed size the layout declares, whatever the input.
        QCOMPARE(out.record.size(), t.layout->recordSize());
        QStringList fields;
        // The field names are taken from the left of the first '=' in each expected value.
        for (const QString& v : values)
            fields.append(v.section(u'=', 0, 0));
        QCOMPARE(valuesOf(t, out.record, fields), values);
    }

    // The card keeps the first 10 characters of a chassis number; the whole one goes beside it.
    void chassis_wholeNumberGoesBesideTheCard_data() {
        QTest::addColumn<QByteArray>("chassis");
        QTest::addColumn<QString>("onTheCard");
        QTest::addColumn<QString>("beside");
        QTest::newRow("a VIN") << QByteArray("ZFA31200000123456") << "ZFA3120000"
                               << "ZFA31200000123456";
        QTest::newRow("ten characters") << QByteArray("ZFA3120000") << "ZFA3120000"
                                        << "";
        QTest::newRow("none") << QByteArray() << ""
                              << "";
    }
    // check keeps only the first 10 chassis characters on the card record. fullChassis holds one
    // entry per row: the whole number when it is longer than 10, else an empty string. storedValue
    // returns the chassis text unchanged in all three cases.
    void chassis_wholeNumberGoesBesideTheCard() {
        QFETCH(QByteArray, chassis);
        QFETCH(QString, onTheCard);
        QFETCH(QString, beside);
        const import_rules::Target& t = import_rules::vehicles();
        const csv::Table table = csv::read(kCardHeader + "Autovettura;Fiat;Panda;AB12;" + chassis + ";\n");
        const import_rules::Check check = import_rules::check(t, table, import_rules::mapByHeader(t, table.header),
                                                              kYear);
        // These rows must pass, so a failure here is a rules problem, not a case setup problem.
        QVERIFY(check.canImport());
        QCOMPARE(valuesOf(t, check.records[0], {"Telaio"}), QStringList{"Telaio=" + onTheCard});
        QCOMPARE(check.fullChassis, QStringList{beside});
        QCOMPARE(import_rules::storedValue(t, 7, QString::fromLatin1(chassis), kYear), QString::fromLatin1(chassis));
    }

    void mapping_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("fields"); // the field names the columns go to, "-" for none
        // A header can match an export caption, a screen caption or a record field name, and a
        // trailing colon is ignored.
        QTest::newRow("export headers, screen captions and record names")
            << QStringList{"Data saldo", "Modalita", "RecPagatore", "Importo:"}
            << QStringList{"Data", "Modalita", "RecPagatore", "Importo"};
        QTest::newRow("case, accents, blanks and punctuation do not matter")
            << QStringList{" MODALITÀ DI PAGAMENTO ", "tel.pagatore", "Causale"}
            << QStringList{"Modalita", "RecPagatore", "Causale"};
        // Only the first column whose header matches a field takes it; the later "marca" and the
        // unknown header map to nothing.
        QTest::newRow("unknown and repeated headers stay out")
            << QStringList{"Marca", "Colonna X", "marca"} << QStringList{"Marca", "-", "-"};
    }
    void mapping() {
        QFETCH(QStringList, header);
        QFETCH(QStringList, fields);
        const import_rules::Target& t = import_rules::costs();
        QStringList got;
        // mapByHeader gives one entry per header column: an index into t.fields, or kNotImported.
        for (int index : import_rules::mapByHeader(t, header))
            got.append(
                index == import_rules::kNotImported
                    ? QStringLiteral("-")
                    : QString::fromLatin1(t.layout->field(t.fields[static_cast<std::size_t>(index)].field).name));
        QCOMPARE(got, fields);
    }

    void fileProblems_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("general");
        QTest::newRow("empty file") << QByteArray() << QStringList{"Il file è vuoto."};
        QTest::newRow("header only") << kCardHeader << QStringList{"Il file non contiene righe da importare."};
        // Modello is required and has no column, so the whole file is refused before its rows are
        // read for values.
        QTest::newRow("a required field without a column")
            << QByteArray("Tipo veicolo;Marca;Targa\nAuto;Fiat;AB1\n")
            << QStringList{"Nessuna colonna per il campo obbligatorio Modello."};
    }
    void fileProblems() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, general);
        const csv::Table table = csv::read(csv);
        const import_rules::Target& t = import_rules::vehicles();
        const import_rules::Check check = import_rules::check(t, table, import_rules::mapByHeader(t, table.header), {});
        QCOMPARE(check.general, general);
        QVERIFY(!check.canImport());
    }

    // A user who points two columns at one field is told, and nothing is imported.
    void twoColumnsOnOneField() {
        const csv::Table table = csv::read(kCardHeader + "Auto;Fiat;Panda;AB1;;\n");
        const import_rules::Target& t = import_rules::vehicles();
        QList<int> mapping = import_rules::mapByHeader(t, table.header);
        mapping[4] = mapping[1]; // Telaio's column now also fills Marca
        const import_rules::Check check = import_rules::check(t, table, mapping, {});
        // The message counts the columns that point at the field, here 2, and such a file cannot
        // be imported.
        QCOMPARE(check.general, QStringList{"Il campo Marca è scelto per 2 colonne."});
        QVERIFY(!check.canImport());
    }
};

VESTRANO_TEST(ImportRulesTest)
#include "import_rules_test.moc"
