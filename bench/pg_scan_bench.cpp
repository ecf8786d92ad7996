// Full scans of one cost year from the record file and from PostgreSQL, beside psql running the
// same query (process start included), on the same generated entries: the first scan of a
// program run (with and without the copy an earlier run kept on the workstation) and the later
// ones.
// Usage: pg_scan_bench [entries] [database URL]   (default 100000; without a URL, a throw-away
// server in a temporary folder, as the tests use)
#include "bench_timing.h"
#include "cost_generator.h"

#include "program/stored_record_kinds.h"
#include "records/parallel_scan.h"
#include "storage/copy_data.h"
#include "storage/file_storage.h"
#include "storage/pg_schema.h"
#include "storage/pg_storage.h"
#include "storage/record_layouts.h"
#include "support/throwaway_postgres.h"

#include <QCoreApplication>
#include <QDir>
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

// The entry every round of changes rewrites.
QString noteOf7(RecordStore& store) {
    QString seen;
    store.scan([&](qint64 id, QByteArrayView record) {
        if (id == 7)
            seen = record_layouts::cost().decodeField(record, record_layouts::cost().indexOf("Note"));
        return id < 7;
    });
    return seen;
}

bool psql(const QString& url, const QString& sql) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                     QStringLiteral("-t"), QStringLiteral("-d"), url, QStringLiteral("-c"), sql});
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

struct Figure {
    double wall;
    double cpu; // ours, or the psql process's: the server's work is in neither
};

Figure time(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
    Figure f{};
    f.wall = bench::measure(f.cpu, runs, prepare, timed);
    return f;
}

void line(const char* what, const Figure& f, const Figure& file) {
    std::printf("| %s | %.0f ms | %.0f ms | %.2fx |\n", what, f.wall, f.cpu, f.wall / file.wall);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    declareStoredRecordKinds(); // the fleet is moved into the database with every file it may keep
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
    PgStorage database(url, QString());
    PgStorage other(url, QString());
    const QString kept = dir.path() + QStringLiteral("/kept/");
    auto fileStore = files.costYear(kYear, Storage::Open::ReadOnly);
    auto dbStore = database.costYear(kYear, Storage::Open::ReadOnly);
    if (fullScan(*fileStore) != fullScan(*dbStore)) {
        std::fprintf(stderr, "the two scans disagree\n");
        return 1;
    }
    // What a scan read before the records were kept between scans: every row from the server.
    PgRecordStore uncached(std::make_shared<PgConnection>(url), pg_schema::kCosts, record_layouts::cost(), kYear);
    QByteArray columns;
    for (int i = 0; i < record_layouts::cost().fieldCount(); ++i)
        columns += QByteArray(i ? ", " : "") + pg_schema::columnName(record_layouts::cost().field(i).name);
    const QString select = QStringLiteral("SELECT numero, %1 FROM costi WHERE registro = %2 ORDER BY numero")
                               .arg(QString::fromLatin1(columns))
                               .arg(kYear);
    const QString copyOut = QStringLiteral("COPY (%1) TO STDOUT (FORMAT binary)").arg(select);
    // Another copy changes a few entries between two scans: what a warm scan fetches.
    int round = 0;
    const auto changeSome = [&] {
        other.connection().exec("UPDATE costi SET note = $1 WHERE registro = " + QByteArray::number(kYear) +
                                    " AND numero % 1000 = 7",
                                {QByteArray::number(++round)});
    };
    std::unique_ptr<PgStorage> fresh;
    // A new run of the program: its own connection and caches; the run before has ended, its
    // copy for the next run written.
    const auto newRun = [&](bool keptCopy) {
        fresh.reset();
        if (!keptCopy)
            QDir(kept).removeRecursively();
        fresh = std::make_unique<PgStorage>(url, kept);
    };
    const Figure fileScan = time(kRuns, {}, [&] { fullScan(*fileStore); });
    const Figure fileParallel = time(kRuns, {}, [&] { parallelScan(*fileStore); });
    const Figure dbUncached = time(kRuns, {}, [&] { fullScan(uncached); });
    const auto firstScan = [&] { fullScan(*fresh->costYear(kYear, Storage::Open::ReadOnly)); };
    const Figure dbCold = time(
        kRuns, [&] { newRun(false); }, firstScan);
    const Figure dbKept = time(
        kRuns, [&] { newRun(true); }, firstScan);
    const Figure dbKeptChanged = time(
        kRuns,
        [&] {
            newRun(true);
            changeSome();
        },
        firstScan);
    const Figure dbKeptLater = time(kRuns, {}, firstScan);
    const Figure dbKeptParallel = time(
        kRuns, [&] { newRun(true); }, [&] { parallelScan(*fresh->costYear(kYear, Storage::Open::ReadOnly)); });
    const bool keptSawChanges = noteOf7(*fresh->costYear(kYear, Storage::Open::ReadOnly)) == QString::number(round);
    fresh.reset();
    const Figure dbWarm = time(kRuns, {}, [&] { fullScan(*dbStore); });
    const Figure dbWarmParallel = time(kRuns, {}, [&] { parallelScan(*dbStore); });
    const Figure dbChanged = time(kRuns, changeSome, [&] { fullScan(*dbStore); });
    const Figure psqlSelect = time(kRuns, {}, [&] { psql(url, select); });
    const Figure psqlCopy = time(kRuns, {}, [&] { psql(url, copyOut); });
    if (noteOf7(*dbStore) != QString::number(round) || !keptSawChanges) {
        std::fprintf(stderr, "a scan missed the other copy's changes\n");
        return 1;
    }
    std::printf("\n| scan of %d entries, median of %d | wall | processor (ours / psql's) | vs file scan() |\n"
                "|---|---|---|---|\n",
                entries, kRuns);
    line("file: scan() in order", fileScan, fileScan);
    line("file: parallel block scan", fileParallel, fileScan);
    line("PostgreSQL, every row from the server (before)", dbUncached, fileScan);
    line("PostgreSQL, new run, first ever: every row from the server", dbCold, fileScan);
    line("PostgreSQL, new run, from the copy the last run kept", dbKept, fileScan);
    line("PostgreSQL, new run, kept copy, 100 entries changed since", dbKeptChanged, fileScan);
    line("PostgreSQL, that run's later scans", dbKeptLater, fileScan);
    line("PostgreSQL, new run, kept copy, parallel block scan", dbKeptParallel, fileScan);
    line("PostgreSQL, warm: nothing changed since the last scan", dbWarm, fileScan);
    line("PostgreSQL, warm, parallel block scan", dbWarmParallel, fileScan);
    line("PostgreSQL, warm, 100 entries changed by another copy", dbChanged, fileScan);
    line("psql: same SELECT, to /dev/null (process start included)", psqlSelect, fileScan);
    line("psql: same query as COPY binary TO STDOUT", psqlCopy, fileScan);
    return 0;
}
