/*
 * Checks that vehicle cards and a year of cost entries survive a full round trip. They are
 * exported to an xlsx workbook by the export command, turned into a semicolon-separated CSV by
 * LibreOffice, checked and mapped by the import rules, and written into a fresh record file. The
 * roundTrip helper runs those stages in order and stops at the first that fails, returning its
 * messages. Each test therefore compares the result with an empty list before reading the target
 * file back and comparing every record's values with the ones written. Both tests need
 * LibreOffice, and init skips them when it is missing.
 */
#include "support/cost_fixtures.h"
#include "support/record_fixtures.h"
#include "support/required_tool.h"
#include "support/spreadsheet_reader.h"
#include "support/test_registry.h"

#include "costs/cost_record.h"
#include "import/csv_table.h"
#include "import/import_rules.h"
#include "records/record_file.h"
#include "spreadsheets/xlsx_command.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

using C = TSchedaCosto;
using V = TSchedaVeicolo;

// Exports `what` from `from`, lets LibreOffice make a CSV of it and imports that into the
// empty record file `into`; returns the problems met on the way.
QStringList roundTrip(const QString& from, const QString& what, const import_rules::Target& target,
                      const QString& into) {
    // The workbook and the CSV both live in this directory, which is removed when the helper
    // returns, after the import has already read the CSV.
    QTemporaryDir work;
    const QString workbook = work.filePath(QStringLiteral("export.xlsx"));
    QString errors;
    QTextStream stream(&errors);
    // Any result other than Done ends the trip, with whatever the command wrote to the stream as
    // the only problem.
    if (xlsx_command::exportWorkbook(from, what, workbook, stream) != xlsx_command::Done)
        return {errors};
    QString why;
    // An empty path means the conversion failed, and `why` then holds the reason.
    const QString saved = spreadsheet_reader::saveAsCsv(workbook, work.path(), ';', &why);
    if (saved.isEmpty())
        return {why};
    const auto table = csv::readFile(saved, &why);
    if (!table)
        return {why};
    // Columns are matched by header text, so the export's column order need not equal the record
    // layout's.
    const QList<int> mapping = import_rules::mapByHeader(target, table->header);
    // The vehicles sheet has no year; for costs `what` is the year itself, e.g. "2026", and it is
    // passed on to both the check and makeRecord.
    const QString year = what == QLatin1String("veicoli") ? QString() : what;
    const import_rules::Check check = import_rules::check(target, *table, mapping, year);
    // General problems come first, then every row's, flattened into one list; a single problem
    // means nothing is written to `into`.
    QStringList problems = check.general;
    for (const QStringList& row : check.rowProblems)
        problems += row;
    if (!problems.isEmpty())
        return problems;
    RecordFile file(into, target.layout->recordSize());
    // Row i of the CSV becomes the i-th appended record, so the file keeps the order of the sheet.
    file.appendAll(static_cast<int>(table->rows.size()), [&](int i) {
        return import_rules::makeRecord(target, mapping, table->rows[i].fields, year).record;
    });
    file.close();
    return {};
}

} // namespace

class RoundTripTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and skips it when no office program is found, since every stage after
    // the export needs one.
    void init() { VESTRANO_REQUIRE_TOOL(!spreadsheet_reader::office().isEmpty(), "LibreOffice (soffice)"); }

    // Every exported field comes back; the ones the export leaves out stay empty.
    void vehicles_comeBackAsTheSameCards() {
        QTemporaryDir from, into;
        // The first card fills every field with text that is hard to carry through. It has a
        // semicolon and quotes in Modello (the CSV separator), accented letters, an ampersand, '<'
        // and the euro sign. It also has leading zeros in Telaio and a thousands dot in
        // Chilometri. The second sets only four fields, so the rest must come back empty.
        const QList<V> cards = {
            fixtures::vehicle({{V::Tipo, "Autovettura"},
                               {V::Destinazione, "Trasporto persone"},
                               {V::Marca, "Citroën"},
                               {V::Modello, "C3; \"Aircross\""},
                               {V::Targa, "AB123CD"},
                               {V::Anno, "15/03/2019"},
                               {V::Colore, "Blu notte"},
                               {V::Telaio, "0012345678"},
                               {V::Pneumatici, "205/55 R16"},
                               {V::Stato, "Efficiente"},
                               {V::Chilometri, "45.000"},
                               {V::Alimentazione, "Benzina"},
                               {V::Cilindrata, "1199"},
                               {V::KW, "81"},
                               {V::Ambiente, "Euro 6"},
                               {V::Proprietario, "Società Rossi & Figli"},
                               {V::Autista, "Niccolò"},
                               {V::TelAutista, "0543 123456"},
                               {V::Meccanico, "Gino"},
                               {V::TelMeccanico, "3331234567"},
                               {V::ScadRevisione, "15/03/2027"},
                               {V::ScadTagliando, "01/06/2027"},
                               {V::ScadAssicurazione, "31/12/2026"},
                               {V::ScadBollo, "31/01/2027"},
                               {V::Note, "Bollo 150 € < soglia"}}),
            fixtures::vehicle({{V::Tipo, "Furgone"}, {V::Marca, "Fiat"}, {V::Modello, "Ducato"}, {V::Targa, "CD456"}}),
        };
        fixtures::writeVehicles(from.path() + u'/', cards);
        const QString target = FileStorage::vehiclesPath(into.path() + u'/');
        QCOMPARE(roundTrip(from.path(), QStringLiteral("veicoli"), import_rules::vehicles(), target), QStringList{});
        const QList<V> back = fixtures::readVehicles(into.path() + u'/');
        // Same count and order, then identical field values card by card.
        QCOMPARE(back.size(), cards.size());
        for (qsizetype i = 0; i < back.size(); ++i)
            QCOMPARE(back[i].values, cards[i].values);
    }

    // The first entry carries an amount with four decimals after a comma, the paid marker, an
    // accent and a phone-like text. The second has the last days of the year and an amount below
    // one, so number parsing and formatting must both keep them exact.
    void costs_comeBackAsTheSameEntries() {
        QTemporaryDir from, into;
        C first = fixtures::costEntry(QStringLiteral("A"), QStringLiteral("2026"));
        first[C::Importo] = QStringLiteral("1234,5678");
        first[C::Saldato] = C::paid();
        first[C::Luogo] = QStringLiteral("Forlì");
        first[C::RecPagatore] = QStringLiteral("0543 123456");
        first[C::Estremi] = QStringLiteral("Fattura n. 12/A");
        C second = fixtures::costEntry(QStringLiteral("B"), QStringLiteral("2026"));
        second[C::Giorno] = QStringLiteral("29");
        second[C::Mese] = QStringLiteral("Dicembre");
        second[C::Data] = QStringLiteral("29/12/2026");
        second[C::Importo] = QStringLiteral("0,50");
        fixtures::writeCosts(FileStorage::costYearPath(from.path() + u'/', 2026), {first, second});
        const QString target = FileStorage::costYearPath(into.path() + u'/', 2026);
        // The year "2026" picks the cost year file written above and also tells the import which
        // year the rows belong to.
        QCOMPARE(roundTrip(from.path(), QStringLiteral("2026"), import_rules::costs(), target), QStringList{});
        const QList<C> back = fixtures::readCosts(target);
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].values, first.values);
        QCOMPARE(back[1].values, second.values);
    }
};

VESTRANO_TEST(RoundTripTest)
#include "round_trip_test.moc"
