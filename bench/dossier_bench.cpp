// The vehicle dossier of one vehicle among 10,000 cards with five years of 100,000 cost entries
// each: the card's cost line (every year scanned for the plate), the whole dossier to PDF (card,
// plan, every cost, three attached PDFs and a photo), and one plain read of the five years for
// scale.
// Usage: dossier_bench [entries per year] [runs] [copy.pdf]   (default 100000 entries, 3 runs;
// offscreen; the dossier written is kept as copy.pdf when given, to be looked at)
#include "bench_application.h"
#include "bench_timing.h"
#include "cost_generator.h"
#include "vehicle_generator.h"

#include "storage/file_storage.h"
#include "vehicle_history/dossier_contents.h"
#include "vehicle_history/dossier_file.h"
#include "vehicle_history/dossier_report.h"
#include "vehicle_history/vehicle_costs.h"
#include "vehicles/vehicle_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using F = TSchedaVeicolo;
// Builds a data folder of 10,000 vehicle cards and five cost years, gives one card three attached
// PDFs and a photo, and plants twenty entries with that card's plate in each year. It then times
// one plain read of the five years, collecting the card's costs across all years, gathering the
// dossier's contents, and writing the whole dossier to PDF, where gathering is done again inside
// the timed step. The PDF written by the last run can be copied to a path given as the third
// argument. The card chosen is the one at index 5000.
constexpr int kCards = 10000;
constexpr int kCard = 5000;
constexpr int kFirstYear = 2022;
constexpr int kLastYear = 2026;

void writeAttachment(const QString& path, int pages) {
    // Pages after the first are started with newPage, and each carries its page number centred in
    // the top quarter of the page.
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 30));
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                         QStringLiteral("Documento, pagina %1").arg(p));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application qapp(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir temp;
    const QString dir = temp.path() + u'/';

    bench::VehicleGenerator cards;
    if (!cards.writeFile(dir + QStringLiteral("Parco_Automezzi.pro"), kCards)) {
        std::fprintf(stderr, "cannot write the cards\n");
        return 1;
    }
    FileStorage storage(dir);
    TSchedaVeicolo card;
    {
        auto vehicles = storage.vehicles();
        card = F::decode(vehicles->read(kCard));
        // These three names match the files written below into the attachments folder, with 2, 4
        // and 1 pages.
        card[F::File01] = QStringLiteral("libretto.pdf");
        card[F::File02] = QStringLiteral("polizza.pdf");
        card[F::File03] = QStringLiteral("fattura.pdf");
        vehicles->update(kCard, card.encode());
        vehicles->close();
    }
    const QString plate = card[F::Targa];
    QDir(dir).mkpath(QStringLiteral("Documenti_Allegati"));
    writeAttachment(dir + QStringLiteral("Documenti_Allegati/libretto.pdf"), 2);
    writeAttachment(dir + QStringLiteral("Documenti_Allegati/polizza.pdf"), 4);
    writeAttachment(dir + QStringLiteral("Documenti_Allegati/fattura.pdf"), 1);
    QDir(dir).mkpath(QStringLiteral("Autoparco"));
    // A plain 1600x900 fill, saved under the chosen card's number as its photo.
    QImage photo(1600, 900, QImage::Format_RGB32);
    photo.fill(QColor(0x42, 0x7A, 0xA8));
    photo.save(dir + QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(kCard), "JPG");

    qint64 bytes = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const QString path = FileStorage::costYearPath(dir, year);
        // Each year gets its own seed, 20261210 plus the year, so the five files hold different
        // entries.
        if (!bench::CostGenerator(20261210 + year, year).writeFile(path, entries)) {
            std::fprintf(stderr, "cannot write %d\n", year);
            return 1;
        }
        // Twenty of the year's entries are the vehicle's, spread through the file.
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        // A second generator seeded with the year alone provides the entries that are given the
        // plate and written over the year's generated ones.
        bench::CostGenerator mine(year, year);
        for (int i = 0; i < 20; ++i) {
            TSchedaCosto e = mine.next();
            e[TSchedaCosto::Targa] = plate;
            // The stride is entries/20 records: with 100,000 entries, entries 0, 5000, 10,000 up
            // to 95,000 are overwritten. With fewer than 20 entries the stride is 0 and every
            // write lands on entry 0.
            f.seek(qint64(i) * (entries / 20) * TSchedaCosto::kRecordSize);
            f.write(e.encode());
        }
        bytes += f.size();
    }
    std::printf("%d cards, %d years of %d entries (%.0f MB); vehicle %s; median of %d runs\n\n", kCards,
                kLastYear - kFirstYear + 1, entries, bytes / 1e6, qPrintable(plate), runs);

    qint64 sink = 0;
    // Read in 4 MB pieces, the same block size the record scans use.
    const double plain = bench::medianMs(runs, {}, [&] {
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            QFile f(FileStorage::costYearPath(dir, year));
            f.open(QIODevice::ReadOnly);
            while (!f.atEnd())
                sink += f.read(4 << 20).size();
        }
    });
    std::printf("%-52s %9.1f ms\n", "plain read of the five years", plain);

    vehicle_costs::Costs costs;
    // Costs of the one plate over every year up to 2026, with the entries found and their total
    // printed as a check.
    const double line = bench::medianMs(runs, {}, [&] { costs = vehicle_costs::collect(storage, plate, kLastYear); });
    std::printf("%-52s %9.1f ms   %4.2f x plain read  (%d entries, %s)\n", "card's cost line (all years, one plate)",
                line, line / plain, int(costs.entries.size()), qPrintable(costs.total.readable()));

    dossier_contents::Contents contents;
    // A fixed date keeps the gathered contents the same from run to run.
    const double gather = bench::medianMs(
        runs, {}, [&] { contents = dossier_contents::gather(storage, kCard, QDate(2026, 12, 10)); });
    std::printf("%-52s %9.1f ms\n", "dossier: everything gathered, PDFs drawn", gather);

    const QString out = dir + QStringLiteral("fascicolo.pdf");
    // This time includes a fresh gather as well as the layout and the PDF, so it is the cost of
    // the whole export.
    const double whole = bench::medianMs(runs, {}, [&] {
        QString error;
        if (!dossier_file::writePdf(
                dossier_report::design(dossier_contents::gather(storage, kCard, QDate(2026, 12, 10))), out, &error))
            std::fprintf(stderr, "not written: %s\n", qPrintable(error));
    });
    std::printf("%-52s %9.1f ms   (%.1f MB PDF)\n", "dossier to PDF, end to end", whole, QFileInfo(out).size() / 1e6);
    if (argc > 3) {
        // QFile::copy does not overwrite an existing file, so any old copy at that path is removed
        // first.
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        QFile::copy(out, QString::fromLocal8Bit(argv[3]));
    }
    // The status depends on the plain read having read some bytes, so that work has an effect on
    // the result.
    return sink > 0 ? 0 : 1;
}
