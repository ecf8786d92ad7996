// Full scans of one cost year from the record file and from PostgreSQL, beside psql running the
// same query (process start included), on the same generated entries.
// Usage: pg_scan_bench [entries] [database URL]   (default 100000; without a URL, a throw-away
// server in a temporary folder, as the tests use)
#include "bench_timing.h"
#include "cost_generator.h"

#include "records/parallel_scan.h"
#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"
#include "support/throwaway_postgres.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kYear = 2026;
constexpr int kRuns = 5;

// What a scan does with each record: enough to touch its bytes, little enough not to hide the read.
qint64 fullScan(RecordStore& store) {
    qint64 sum = 0;
    store.scan([&](qint64, QByteArrayView record) {
        sum += static_cast<unsigned char>(record[record.size() / 2]);
        return true;
    });
    return sum;
}

qint64 parallelScan(RecordStore& store) {
    std::vector<int> items;
    parallel_scan::collectInOrder<int>(store, items, [](std::vector<int>& part, qint64, QByteArrayView record) {
        part.push_back(static_cast<unsigned char>(record[record.size() / 2]));
    });
    return static_cast<qint64>(items.size());
}

bool psql(const QString& url, const QString& sql) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                     QStringLiteral("-t"), QStringLiteral("-d"), url, QStringLiteral("-c"), sql});
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    QString url = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (url.isEmpty()) {
        if (!ThrowAwayPostgres::instance().available()) {
            std::fprintf(stderr, "no server: %s\n", qPrintable(ThrowAwayPostgres::instance().problem()));
            return 1;
        }
        url = ThrowAwayPostgres::instance().freshDatabase();
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/dati/");
    QDir().mkpath(folder);
    if (!bench::CostGenerator(20261210u, kYear).writeFile(FileStorage::costYearPath(folder, kYear), entries)) {
        std::fprintf(stderr, "cannot write the cost file\n");
        return 1;
    }
    QElapsedTimer moving;
    moving.start();
    copy_data::copy(folder, url);
    std::printf("%d entries of %d, copied into the database in %.0f ms (with checksums)\n", entries, kYear,
                double(moving.elapsed()));

    FileStorage files(folder);
    PgStorage database(url);
    auto fileStore = files.costYear(kYear, Storage::Open::ReadOnly);
    auto dbStore = database.costYear(kYear, Storage::Open::ReadOnly);
    if (fullScan(*fileStore) != fullScan(*dbStore)) {
        std::fprintf(stderr, "the two scans disagree\n");
        return 1;
    }
    QByteArray columns;
    for (int i = 0; i < record_layouts::cost().fieldCount(); ++i)
        columns += QByteArray(i ? ", " : "") + pg_schema::columnName(record_layouts::cost().field(i).name);
    const QString query = QStringLiteral("SELECT numero, %1 FROM costi WHERE registro = %2 ORDER BY numero")
                              .arg(QString::fromLatin1(columns))
                              .arg(kYear);
    const double fileScan = bench::medianMs(kRuns, {}, [&] { fullScan(*fileStore); });
    const double dbScan = bench::medianMs(kRuns, {}, [&] { fullScan(*dbStore); });
    const double fileParallel = bench::medianMs(kRuns, {}, [&] { parallelScan(*fileStore); });
    const double dbParallel = bench::medianMs(kRuns, {}, [&] { parallelScan(*dbStore); });
    const double psqlScan = bench::medianMs(kRuns, {}, [&] { psql(url, query); });
    std::printf("| scan of %d entries (median of %d) | file | PostgreSQL | ratio |\n|---|---|---|---|\n", entries,
                kRuns);
    std::printf("| scan() in order | %.0f ms | %.0f ms | %.2fx |\n", fileScan, dbScan, dbScan / fileScan);
    std::printf("| parallel block scan | %.0f ms | %.0f ms | %.2fx |\n", fileParallel, dbParallel,
                dbParallel / fileParallel);
    std::printf("| psql, same query, to /dev/null | | %.0f ms | |\n", psqlScan);
    return 0;
}
