// A CSV import of cost entries as the program runs it (read, check each row once, append the
// checked records synced), against `sqlite3 .import` of the same file into a fresh database, and
// against the way rows were built before (the check's records thrown away and built again).
// Usage: import_bench [rows]   (default 10000)
#include "cost_generator.h"

#include "import/csv_table.h"
#include "import/import_rules.h"
#include "import/import_writer.h"
#include "records/record_file.h"
#include "records/record_layout.h"
#include "storage/file_storage.h"

#include "bench_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using C = TSchedaCosto;

// The header lists the target's field names in their declared order, and every row puts its cells
// in that same order, so mapByHeader can match each column by name.
QByteArray csvOf(int rows) {
    const import_rules::Target& target = import_rules::costs();
    QStringList header;
    for (const import_rules::Field& f : target.fields)
        header.append(f.name);
    QByteArray csv = header.join(u';').toUtf8() + '\n';
    bench::CostGenerator generator;
    for (int i = 0; i < rows; ++i) {
        const C entry = generator.next();
        QStringList cells;
        for (const import_rules::Field& f : target.fields)
            cells.append(entry[static_cast<C::Field>(f.field)]);
        csv += cells.join(u';').toUtf8() + '\n';
    }
    return csv;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 from toInt, so only the header line is written.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("costi.csv"));
    const QString year = dir.filePath(QStringLiteral("2026.eur"));
    const QString db = dir.filePath(QStringLiteral("costi.sqlite"));
    {
        QFile f(csvPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(csvOf(rows)) < 0)
            return 1;
    }
    const import_rules::Target& target = import_rules::costs();
    // Clearing both outputs keeps earlier imports from adding to the year file and gives sqlite3 a
    // database with no table yet.
    const auto fresh = [&] {
        QFile::remove(year);
        QFile::remove(db);
    };
    bool sound = true;
    const double ours = bench::medianMs(5, fresh, [&] {
        const std::optional<csv::Table> table = csv::readFile(csvPath, nullptr);
        const import_rules::Check check = import_rules::check(target, *table,
                                                              import_rules::mapByHeader(target, table->header), "2026");
        sound = sound && check.canImport();
        import_writer::append(*FileRecordStore::open(year, C::layout(), Storage::Open::OrCreate), check.records);
    });
    // Reads how many records the year file holds as the import runs left it.
    const qint64 written = RecordFile(year, C::kRecordSize).count();
    // The two check calls throw away their results, then makeRecord builds every row once more, so
    // each row is built three times.
    const double before = bench::medianMs(5, fresh, [&] {
        const std::optional<csv::Table> table = csv::readFile(csvPath, nullptr);
        const QList<int> mapping = import_rules::mapByHeader(target, table->header);
        import_rules::check(target, *table, mapping, "2026"); // as the grid showed it
        import_rules::check(target, *table, mapping, "2026"); // again when "Importa" was pressed
        RecordFile file(year, C::kRecordSize);
        // Appends straight through RecordFile, without FileRecordStore, as that way of building
        // rows did.
        file.appendAll(static_cast<int>(table->rows.size()), [&](int i) {
            return import_rules::makeRecord(target, mapping, table->rows[i].fields, "2026").record;
        });
    });
    const double sqlite = bench::medianMs(5, fresh, [&] {
        QProcess p;
        // Each dot-command is its own argument after the database path, so sqlite3 runs them in
        // order and then exits.
        p.start(QStringLiteral("sqlite3"), {db, QStringLiteral(".mode csv"), QStringLiteral(".separator ;"),
                                            QStringLiteral(".import %1 costi").arg(csvPath)});
        // The wait has no timeout. If sqlite3 cannot be started, the wait fails and the run counts
        // as failed.
        sound = sound && p.waitForFinished(-1) && p.exitCode() == 0;
    });
    // Where the time goes, once.
    fresh();
    QElapsedTimer phase;
    phase.start();
    const std::optional<csv::Table> table = csv::readFile(csvPath, nullptr);
    // Nanoseconds divided by 1e6 keep fractions of a millisecond, unlike elapsed().
    const double readMs = double(phase.nsecsElapsed()) / 1e6;
    phase.restart();
    const import_rules::Check check = import_rules::check(target, *table,
                                                          import_rules::mapByHeader(target, table->header), "2026");
    const double checkMs = double(phase.nsecsElapsed()) / 1e6;
    phase.restart();
    import_writer::append(*FileRecordStore::open(year, C::layout(), Storage::Open::OrCreate), check.records);
    const double appendMs = double(phase.nsecsElapsed()) / 1e6;

    std::printf("rows %d, written %lld%s\n", rows, written, sound ? "" : " (A RUN FAILED)");
    std::printf("  read %.1f ms, check %.1f ms, append and sync %.1f ms\n", readMs, checkMs, appendMs);
    // Both ratios divide by the sqlite3 median, so a value below 1 means faster than sqlite3.
    std::printf("import (checked once)   %8.1f ms  %.2fx sqlite3 .import\n", ours, ours / sqlite);
    std::printf("import (built 3 times)  %8.1f ms  %.2fx sqlite3 .import\n", before, before / sqlite);
    std::printf("sqlite3 .import         %8.1f ms\n", sqlite);
    return sound ? 0 : 1;
}
