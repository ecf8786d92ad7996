/*
 * Checks that voiding a cost entry removes it from every total the program computes for a year. It
 * also checks that restoring the entry, or voiding the same position in another year, changes
 * nothing. Each data row records its void changes through VoidedCosts. sumsOf then reads the year
 * through the summary, monthly, unpaid, search and export paths, and runs the workbook command,
 * collecting every figure into one Sums. The expected strings keep each path's own number format,
 * so "210,5" from the monthly text and "210,50" from the unpaid list are both correct.
 */
#include "support/cost_fixtures.h"
#include "support/test_registry.h"

#include "analysis/cost_summary.h"
#include "analysis/monthly_costs.h"
#include "costs/cost_export.h"
#include "costs/cost_list.h"
#include "history/voided_costs.h"
#include "spreadsheets/xlsx_command.h"
#include "storage/file_storage.h"
#include "vehicle_output/export_screen.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

constexpr int kYear = 2026;

// Builds one void or restore change for entry `id` of kYear; a restore carries an empty reason.
// Changes are recorded in list order, so a void followed by a restore of the same id leaves the
// entry live.
CostVoid change(RecordId id, bool voided) {
    CostVoid c;
    c.year = kYear;
    c.entryId = id;
    c.plate = QStringLiteral("AB123CD");
    c.voided = voided;
    c.reason = voided ? QStringLiteral("Registrata due volte") : QString();
    c.date = QDate(2026, 4, 1);
    return c;
}

// Every sum a year's entries go into, taken as the screens take them.
struct Sums {
    // Totals as text, each in the format its own screen produces, so they are compared as strings
    // rather than numbers.
    QString summary, march, unpaid, search, exported;
    QList<qint64> exportedPositions;
    QStringList workbookAmounts; // of the workbook the command line writes
};

// Writes the year's workbook with the command-line export into `folder`, then reads the first
// worksheet through the external unzip tool. If the export does not return Done, the collected
// error text comes back as the only item, so the test's comparison fails and shows it.
QStringList workbookAmounts(Storage& storage, const QString& folder) {
    const QString workbook = folder + QStringLiteral("/costi.xlsx");
    QString errors;
    QTextStream stream(&errors);
    if (xlsx_command::exportWorkbook(storage, QString::number(kYear), workbook, stream) != xlsx_command::Done)
        return {errors};
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // The amounts are the numbers of column M ("Importo in euro").
    static const QRegularExpression amount(QStringLiteral("<c r=\"M[0-9]+\"[^>]*><v>([^<]*)</v>"));
    // Each match captures the value inside <v> of a cell whose reference starts with M, in sheet
    // order. Workbook numbers use a dot, e.g. "200.5", unlike the comma on the screens; no matches
    // give an empty list.
    QStringList found;
    for (const QRegularExpressionMatch& m : amount.globalMatch(sheet))
        found.append(m.captured(1));
    return found;
}

Sums sumsOf(Storage& storage, const QString& folder) {
    Sums s;
    // The voided set for kYear is loaded once and handed to every reader, so all sums see the same
    // state; changes recorded for other years are not in it.
    const QSet<qint64> voided = VoidedCosts::load(storage).voidedIn(kYear);
    // Each call opens the year again through costYear in read-only mode, giving every reader its
    // own handle.
    const auto year = [&] { return storage.costYear(kYear, Storage::Open::ReadOnly); };

    cost_summary::Request request;
    request.from = QDate(kYear, 1, 1);
    request.to = QDate(kYear, 12, 31);
    cost_summary::Result result;
    // The request covers 1 January to 31 December, so the summary total includes all three entries
    // unless voided.
    cost_summary::read(*year(), request, voided, result);
    s.summary = cost_summary::finalTotal(cost_summary::runningText(result.total));

    // Index 2 is what the test compares as March: with nothing voided it is 10,00 + 200,50, shown
    // as "210,5".
    s.march = monthly_costs::read(*year(), QString::number(kYear), voided).text(2);

    std::vector<QString> rows;
    // Only entries 1 and 2 are unpaid, so this gives 210,50, or 10,00 once entry 2 is voided.
    cost_list::collectUnpaid(*year(), voided, rows);
    s.unpaid = cost_list::totalOf(QStringList(rows.begin(), rows.end()));
    rows.clear();
    // Empty search criteria match every entry, so the search total equals the summary total.
    cost_list::collect(*year(), cost_list::searchCriteria({}), voided, rows);
    s.search = cost_list::totalOf(QStringList(rows.begin(), rows.end()));

    const ExportSetup& setup = cost_export::setup();
    ExportGridModel grid(*setup.layout, setup.gridColumns());
    // The grid is loaded from liveEntries instead of the voided set, so exported rows list only
    // live entries. Column 0 holds each entry's position.
    grid.load(*year(), cost_export::liveEntries(storage, kYear));
    double total = 0;
    for (int row = 0; row < grid.recordCount(); ++row) {
        s.exportedPositions.append(grid.cell(row, 0).toLongLong());
        total += grid.cell(row, 13).replace(u',', u'.').toDouble(); // Importo in euro
    }
    s.exported = QString::number(total, 'f', 2).replace(u'.', u',');
    s.workbookAmounts = workbookAmounts(storage, folder);
    return s;
}

} // namespace

class VoidedSumsTest : public QObject {
    Q_OBJECT
private slots:
    void voidedEntriesLeaveEverySum_data() {
        QTest::addColumn<QList<CostVoid>>("changes");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("march");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("exported");
        QTest::addColumn<QList<qint64>>("exportedPositions");
        // 1: 10,00 in March, unpaid; 2: 200,50 in March, unpaid; 3: 5,25 in April, paid.
        QTest::newRow("nothing voided") << QList<CostVoid>{} << "215,75"
                                        << "210,5"
                                        << "210,50"
                                        << "215,75"
                                        << "215,75" << QList<qint64>{1, 2, 3};
        // Voiding entry 2 removes 200,50 everywhere: 215,75 - 200,50 = 15,25, March falls to 10,
        // and the exported positions skip 2.
        QTest::newRow("the second voided") << QList<CostVoid>{change(2, true)} << "15,25"
                                           << "10"
                                           << "10,00"
                                           << "15,25"
                                           << "15,25" << QList<qint64>{1, 3};
        // The later restore of the same entry cancels the void, so every figure matches the first
        // row.
        QTest::newRow("voided and restored") << QList<CostVoid>{change(2, true), change(2, false)} << "215,75"
                                             << "210,5"
                                             << "210,50"
                                             << "215,75"
                                             << "215,75" << QList<qint64>{1, 2, 3};
        // Same position and reason but year kYear - 1; voidedIn(kYear) must ignore it, leaving all
        // sums as if nothing were voided.
        QTest::newRow("another year's second entry voided") << QList<CostVoid>{[] {
            CostVoid c = change(2, true);
            c.year = kYear - 1;
            return c;
        }()} << "215,75"
                                                            << "210,5"
                                                            << "210,50"
                                                            << "215,75"
                                                            << "215,75" << QList<qint64>{1, 2, 3};
    }
    void voidedEntriesLeaveEverySum() {
        QFETCH(QList<CostVoid>, changes);
        QTemporaryDir dir;
        FileStorage storage(dir.path() + u'/');
        // Three entries for kYear. The first two carry all fields and false, and are unpaid per
        // the data comment above. The third has only a date and an amount.
        fixtures::writeDatedCosts(
            FileStorage::costYearPath(dir.path() + u'/', kYear),
            {{QStringLiteral("03/03/2026"), QStringLiteral("10,00"), QStringLiteral("AB123CD"), QStringLiteral("Bollo"),
              QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("ACI"), false},
             {QStringLiteral("04/03/2026"), QStringLiteral("200,50"), QStringLiteral("AB123CD"),
              QStringLiteral("Bollo"), QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("ACI"), false},
             {QStringLiteral("10/04/2026"), QStringLiteral("5,25")}});
        for (const CostVoid& c : changes)
            VoidedCosts::record(storage, c);

        // The workbook goes into a second temporary directory, apart from the storage folder.
        QTemporaryDir out;
        const Sums s = sumsOf(storage, out.path());
        QTEST(s.summary, "summary");
        QTEST(s.march, "march");
        QTEST(s.unpaid, "unpaid");
        QTEST(s.search, "search");
        QTEST(s.exported, "exported");
        QTEST(s.exportedPositions, "exportedPositions");
        QStringList amounts;
        // Expected workbook amounts are derived from the exported positions: position p takes the
        // p-th dot-decimal amount. For example, {1, 3} gives {"10", "5.25"}, so grid and workbook
        // must list the same entries in the same order.
        for (const qint64 p : s.exportedPositions)
            amounts.append(QStringList{"10", "200.5", "5.25"}.at(p - 1));
        QCOMPARE(s.workbookAmounts, amounts);
    }

    // The search still lists a voided entry, marked, so that it can be found and restored.
    void searchRow_marksTheVoidedEntry() {
        const TSchedaCosto e = fixtures::costEntry(QStringLiteral("a"), QStringLiteral("2026"));
        // With voided set {2}, position 1 is live and position 2 is voided, for the same encoded
        // entry.
        const QString live = cost_list::row(e.encode(), 1, {2});
        const QString voided = cost_list::row(e.encode(), 2, {2});
        // A live entry's row is the same as one built without any voided set.
        QCOMPARE(live, cost_list::row(e.encode()));
        QCOMPARE(voided, live + cost_list::voidedMark());
        // A row carrying the mark counts for nothing in the total.
        QCOMPARE(cost_list::totalOf({voided}), QStringLiteral("0,00"));
    }
};

VESTRANO_TEST(VoidedSumsTest)

#include "voided_sums_test.moc"
