// Times the .xlsx export of a large cost year and the import of a large CSV of vehicle cards,
// with the peak memory of the process after each.
// Usage: spreadsheet_bench [entries] [rows] [--screenshot FILE]
//   entries: cost entries exported (default 100000); rows: cards imported (default 10000).
//   --screenshot: also saves a picture of the import preview with problems shown.
#include "app/app_context.h"
#include "bench_application.h"
#include "costs/cost_rules.h"
#include "import/csv_table.h"
#include "import/import_dialog.h"
#include "import/import_rules.h"
#include "records/record_file.h"
#include "spreadsheets/xlsx_command.h"
#include "storage/file_storage.h"
#include "vehicles/vehicle_record.h"

#include "cost_generator.h"
#include "vehicle_generator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// Processor time of this process so far, user plus system, in milliseconds; callers subtract two
// readings, so only the growth between them counts. Seconds are multiplied by 1000 and
// microseconds divided by 1000, e.g. 2 s and 500000 µs give 2500 ms.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Peak resident memory of the whole process since it started; it never falls, so each report also
// covers everything before it, set-up included.
double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// Quotes a field only when it holds the semicolon separator, a double quote or a newline, doubling
// inner quotes first: a"b becomes "a""b". Other text passes unchanged.
QByteArray csvField(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(';') || bytes.contains('"') || bytes.contains('\n')) {
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

// The cards as a spreadsheet program saves them: semicolons, UTF-8 with a byte-order mark.
bool writeCardsCsv(const QString& path, int rows) {
    // The header row uses the import target's own field names, so `mapByHeader` in main can match
    // the columns from the header alone.
    const import_rules::Target& target = import_rules::vehicles();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The mark goes in first so it appears once, ahead of the header row.
    QByteArray out = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < target.fields.size(); ++i)
        out += (i ? ";" : "") + csvField(target.fields[i].name);
    out += "\r\n";
    bench::VehicleGenerator cards;
    for (int r = 0; r < rows; ++r) {
        // Encoding and decoding passes each card through its stored record form, so the CSV holds
        // what a saved card would hold rather than the generator's strings.
        TSchedaVeicolo card = TSchedaVeicolo::decode(cards.next().encode()); // as stored
        // The generator also makes the impossible dates old cards hold; an import refuses them.
        for (int f : {TSchedaVeicolo::Lettura, TSchedaVeicolo::ScadRevisione, TSchedaVeicolo::ScadTagliando,
                      TSchedaVeicolo::ScadAssicurazione, TSchedaVeicolo::ScadBollo})
            if (!card.values[f].isEmpty() && !cost_rules::isCalendarDate(card.values[f]))
                card.values[f].clear();
        // Columns follow `target.fields`, the same order as the header, and each value is looked
        // up by that field's record index.
        for (std::size_t i = 0; i < target.fields.size(); ++i)
            out += (i ? ";" : "") + csvField(card.values[target.fields[i].field]);
        out += "\r\n";
    }
    // The whole file is built in memory and written in one call; a short write reports failure.
    return f.write(out) == out.size();
}

// Answers every dialog without showing anything: notices and messages are dropped, questions get
// no, inputs are cancelled, and the open-file dialog returns the path held in `file`, so the
// import starts on that file.
class QuietDialogs : public Dialogs {
public:
    void notice(QWidget*, NoticeKind, const QString&) override {}
    bool question(QWidget*, const QString&) override { return false; }
    void message(QWidget*, const QString&) override {}
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFile(QWidget*, const QString&, const QString&) override { return file; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString file;
};

// Writes a small CSV whose rows carry dates the import should flag (31 April, an ISO-style date,
// month 13) and a quoted note that spans two lines, opens the vehicle import as the program does,
// and saves a picture of its preview.
void screenshot(const QString& dir, const QString& picture) {
    const QString path = dir + QStringLiteral("/problemi.csv");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("Tipo veicolo;Marca;Modello;Targa;Telaio;Scad. bollo;Note;Reparto\r\n"
            "Autovettura;Fiat;Panda;AB123CD;ZFA3120000;31/01/2027;;Vendite\r\n"
            "Furgone;;Ducato;CD/456;ZFA25000001234567;31/04/2027;;Magazzino\r\n"
            "Autocarro;Iveco;Daily;EF789GH;;2027-06-30;\"Revisione\r\nfreni\";Magazzino\r\n"
            "Autovettura;Lancia;Ypsilon;GH012IJ;;15/13/2027;;Vendite\r\n");
    // Closed before the import reads it, so all the text has been written out.
    f.close();
    QuietDialogs dialogs;
    dialogs.file = path;
    AppContext ctx;
    ctx.programDir = dir + u'/';
    ctx.dialogs = &dialogs;
    QWidget opener;
    // The preview is looked for as a child of `opener`; if none was made, no picture is taken.
    csv_import::openForVehicles(ctx, &opener);
    auto* preview = opener.findChild<ImportDialog*>();
    if (!preview)
        return;
    // Lets pending layout and paint events run so the grab shows the filled preview.
    QCoreApplication::processEvents();
    preview->grab().save(picture);
    std::printf("import preview picture: %s\n", qPrintable(picture));
    // Deleted while `opener` still exists.
    delete preview;
}

} // namespace

int main(int argc, char* argv[]) {
    bench::Application app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString picture;
    // Finds --screenshot wherever it sits and removes it together with the name after it, leaving
    // entries and rows as the first two arguments. A --screenshot with no name after it stays in
    // the list.
    if (const qsizetype at = args.indexOf(QStringLiteral("--screenshot")); at >= 0 && at + 1 < args.size()) {
        picture = args[at + 1];
        args.remove(at, 2);
    }
    // `toInt` gives 0 for text that is not a number, so a bad argument means zero entries or rows,
    // not the default.
    const int entries = args.size() > 0 ? args[0].toInt() : 100000;
    const int rows = args.size() > 1 ? args[1].toInt() : 10000;

    // The folder and everything written into it are removed when `dir` is destroyed at the end of
    // main.
    QTemporaryDir dir;
    if (!bench::CostGenerator().writeFile(dir.filePath(QStringLiteral("2026.eur")), entries) ||
        !writeCardsCsv(dir.filePath(QStringLiteral("schede.csv")), rows))
        return 1;
    std::printf("set-up done, peak memory so far %.0f MB\n", peakMb());

    // Timing starts only after set-up, so generating the files is not counted.
    QElapsedTimer t;
    t.start();
    double cpu = cpuMs();
    QTextStream errors(stderr);
    const QString workbook = dir.filePath(QStringLiteral("Costi_Sostenuti.xlsx"));
    // The year "2026" is read from the 2026.eur file written into the same folder above; any
    // nonzero result ends the run.
    if (xlsx_command::exportWorkbook(dir.path(), QStringLiteral("2026"), workbook, errors) != 0)
        return 1;
    std::printf(".xlsx export, %d entries (%.0f MB year file): %lld ms (%.0f ms processor), %.1f MB written, "
                "peak memory %.0f MB\n",
                entries, QFileInfo(dir.filePath(QStringLiteral("2026.eur"))).size() / 1e6,
                static_cast<long long>(t.elapsed()), cpuMs() - cpu, QFileInfo(workbook).size() / 1e6, peakMb());

    t.restart();
    QString why;
    // Reading, mapping and checking together make up the preview time; `why` receives a read
    // error, which is not printed.
    const auto table = csv::readFile(dir.filePath(QStringLiteral("schede.csv")), &why);
    if (!table)
        return 1;
    const import_rules::Target& target = import_rules::vehicles();
    const QList<int> mapping = import_rules::mapByHeader(target, table->header);
    const import_rules::Check check = import_rules::check(target, *table, mapping, {});
    const qint64 previewMs = t.elapsed();
    // Any problem ends the run with code 1 and prints only the first row that has problems, since
    // generated cards are expected to pass.
    if (!check.canImport()) {
        for (const QStringList& p : check.rowProblems)
            if (!p.isEmpty()) {
                std::fprintf(stderr, "unexpected problems: %s\n", qPrintable(p.join(u' ')));
                break;
            }
        return 1;
    }
    t.restart();
    // Appending is timed on its own; `appendAll` asks the lambda for record i, built from row i
    // with the same mapping.
    RecordFile cards(FileStorage::vehiclesPath(dir.path() + u'/'), TSchedaVeicolo::kRecordSize);
    cards.appendAll(static_cast<int>(table->rows.size()),
                    [&](int i) { return import_rules::makeRecord(target, mapping, table->rows[i].fields, {}).record; });
    cards.close();
    std::printf("import, %d rows (%.1f MB CSV): read and checked %lld ms, appended %lld ms, peak memory %.0f MB\n",
                rows, QFileInfo(dir.filePath(QStringLiteral("schede.csv"))).size() / 1e6,
                static_cast<long long>(previewMs), static_cast<long long>(t.elapsed()), peakMb());

    // The picture is taken after both timings, so it does not affect the figures.
    if (!picture.isEmpty())
        screenshot(dir.path(), picture);
    return 0;
}
