/*
 * Defines the table of headless verbs that the command line offers, and a helper that opens a
 * database for them. Each entry gives, in the order of HeadlessVerb's fields, the name, the value
 * name, the Italian description and the run function, then the argument names, the file it writes,
 * its switches and the onDatabase and draws flags. Most run functions take one of two paths. With
 * request.database empty they call the feature's function on the data folder's files; otherwise
 * they go through onStores and call its Storage overload. Output and errors go to stdout and
 * stderr through short-lived QTextStreams.
 */
#include "program/command_line.h"

#include "app/clock.h"
#include "app/data_folder.h"
#include "backup/backup_command.h"
#include "calendar/calendar_export.h"
#include "fuel/fuel_import.h"
#include "import/import_command.h"
#include "maintenance/due_command.h"
#include "maintenance/maintenance_import.h"
#include "notify/notified_log.h"
#include "notify/notify_command.h"
#include "spreadsheets/xlsx_command.h"
#include "storage/copy_data.h"
#include "storage/storage_location.h"
#include "vehicle_history/dossier_file.h"

#include <QTextStream>

#include <cstdio>

namespace command_line {

namespace {

// Runs `run` on the stores of the database the request names; one that cannot be reached is the
// verb's one line.
int onStores(const VerbRequest& request, const std::function<int(Storage&)>& run) {
    // The storage lives only while run works and is released when this returns. A StorageError
    // thrown while opening, or from inside run, becomes the verb's single error line, prefixed
    // with the program name.
    try {
        const std::unique_ptr<Storage> storage = storage_location::open(request.database);
        return run(*storage);
    } catch (const StorageError& e) {
        return failed(QStringLiteral("vestrano: ") + e.reason());
    }
}

} // namespace

// One line per verb; each runs a function of its own feature folder.
const std::vector<HeadlessVerb>& headlessVerbs() {
    // A function-local static: it is built once on the first call and kept for the program's life,
    // so pointers into it, such as Request::verb, stay valid.
    static const std::vector<HeadlessVerb> verbs = {
        {QStringLiteral("backup"),
         QString(),
         QStringLiteral("scrive un backup della cartella dei dati nella sua cartella Backup ed esce"),
         [](const VerbRequest& request) {
             QTextStream out(stdout);
             QTextStream err(stderr);
             // request.clock is dereferenced here and in every other verb that needs a time, so
             // the request must carry a clock.
             return backup::runBackupCommand(request.dataDir, request.clock->now(), out, err, request.database);
         },
         {},
         {},
         {},
         true},
        {QStringLiteral("verify-backup"),
         QStringLiteral("ARCHIVIO"),
         QStringLiteral("rilegge per intero il backup ARCHIVIO e controlla che ogni file sia integro ed esce"),
         [](const VerbRequest& request) {
             QTextStream out(stdout);
             QTextStream err(stderr);
             // Only the archive named by the value is read: neither the data folder nor a database
             // is passed.
             return backup::runVerifyCommand(request.value, out, err);
         },
         {},
         {},
         {},
         true},
        {QStringLiteral("restore"),
         QStringLiteral("ARCHIVIO|CARTELLA"),
         QStringLiteral("rimette la cartella dei dati com'era nel backup ARCHIVIO, o nella CARTELLA messa da parte "
                        "prima di un ripristino, ed esce"),
         [](const VerbRequest& request) {
             QTextStream out(stdout);
             QTextStream err(stderr);
             return backup::runRestoreCommand(request.dataDir, request.value, request.clock->now(), out, err,
                                              request.database);
         },
         {},
         {},
         {},
         true},
        {QStringLiteral("export-calendar"),
         QStringLiteral("FILE"),
         QStringLiteral("scrive in FILE il calendario delle scadenze (iCalendar) ed esce"),
         [](const VerbRequest& request) {
             QString message;
             const auto exportTo = [&](Storage& storage) {
                 return calendar::exportToFile(storage, request.value, request.clock->now(), message);
             };
             // Both overloads report through the same message string, and the returned code
             // decides the exit.
             const int code = request.database.isEmpty() ? calendar::exportToFile(request.dataDir, request.value,
                                                                                  request.clock->now(), message)
                                                         : onStores(request, exportTo);
             // A message left by the exporter goes to stderr on one line. If the code is kUsage,
             // the full --help text follows it, so a usage error prints the reason and then the
             // usage.
             if (!message.isEmpty())
                 std::fputs(qPrintable(message + u'\n' + (code == kUsage ? helpText() : QString())), stderr);
             return code;
         },
         {},
         QStringLiteral("FILE"),
         {},
         true},
        {QStringLiteral("export-xlsx"),
         QStringLiteral("veicoli|ANNO|letture|manutenzioni"),
         QStringLiteral("scrive in FILE la cartella di lavoro .xlsx dei veicoli, dei costi di ANNO, delle letture del "
                        "contachilometri o dei piani di manutenzione"),
         [](const VerbRequest& r) {
             QTextStream errors(stderr);
             if (!r.database.isEmpty())
                 return onStores(r, [&](Storage& storage) {
                     // QStringList::value(0) gives an empty string when no FILE was given, so the
                     // missing name reaches the exporter instead of failing here.
                     return xlsx_command::exportWorkbook(storage, r.value, r.arguments.value(0), errors);
                 });
             return xlsx_command::exportWorkbook(r.dataDir, r.value, r.arguments.value(0), errors);
         },
         {QStringLiteral("FILE")},
         QStringLiteral("FILE"),
         {},
         true},
        {QStringLiteral("import"),
         QStringLiteral("veicoli|ANNO|letture|manutenzioni|rifornimenti"),
         QStringLiteral("aggiunge le righe di FILE.csv alle schede dei veicoli, ai costi di ANNO, alle letture del "
                        "contachilometri, ai piani di manutenzione o ai rifornimenti (ognuno con la sua lettura "
                        "del contachilometri), tutte o nessuna, ed esce"),
         [](const VerbRequest& r) {
             QTextStream out(stdout);
             QTextStream errors(stderr);
             // When whatOf gives a value, or the value is fuel_import's word, the import goes to
             // the maintenance or fuel importer. Any other value goes on to import_command.
             const auto what = maintenance_import::whatOf(r.value);
             const bool fillUps = r.value == QLatin1String(fuel_import::kWord);
             if (what || fillUps) {
                 // The readings, plans and fill-ups are checked against what the fleet already holds.
                 if (!r.database.isEmpty())
                     return onStores(r, [&](Storage& storage) {
                         if (fillUps)
                             return fuel_import::run(r.dataDir, r.arguments.value(0), out, errors, &storage);
                         return maintenance_import::run(r.dataDir, *what, r.arguments.value(0), out, errors, &storage);
                     });
                 if (fillUps)
                     return fuel_import::run(r.dataDir, r.arguments.value(0), out, errors);
                 return maintenance_import::run(r.dataDir, *what, r.arguments.value(0), out, errors);
             }
             if (!r.database.isEmpty())
                 return onStores(r, [&](Storage& storage) {
                     return import_command::run(r.dataDir, r.value, r.arguments.value(0), out, errors, &storage);
                 });
             // Without a database, each importer is called with one argument fewer than in the
             // database branch.
             return import_command::run(r.dataDir, r.value, r.arguments.value(0), out, errors);
         },
         {QStringLiteral("FILE.csv")},
         {},
         {},
         true},
        {QStringLiteral("fascicolo"),
         QStringLiteral("TARGA"),
         QStringLiteral("scrive in FILE.pdf il fascicolo del veicolo con la targa TARGA (scheda e foto, scadenze, "
                        "manutenzione, costi di tutti gli anni, costo al km, consumi e documenti allegati) ed esce"),
         [](const VerbRequest& r) {
             QTextStream errors(stderr);
             if (!r.database.isEmpty())
                 return onStores(r, [&](Storage& storage) {
                     // The dossier takes today's date, not the current instant, as the due and
                     // notify verbs also do.
                     return dossier_file::run(storage, r.value, r.arguments.value(0), r.clock->today(), errors);
                 });
             return dossier_file::run(r.dataDir, r.value, r.arguments.value(0), r.clock->today(), errors);
         },
         {QStringLiteral("FILE.pdf")},
         QStringLiteral("FILE.pdf"),
         {},
         true,
         true},
        {QStringLiteral("due"),
         QString(),
         QStringLiteral("scrive le scadenze e le manutenzioni da fare o vicine, una per riga (targa, voce, data, km "
                        "rimasti, giorni rimasti, separati da tabulazioni), prima le più urgenti, ed esce"),
         [](const VerbRequest& r) {
             QTextStream out(stdout);
             QTextStream errors(stderr);
             // The switch is looked up by name among the switches the parser collected; without
             // it, due_command gets false.
             const bool retiredToo = r.switches.contains(QStringLiteral("includi-dismessi"));
             if (!r.database.isEmpty())
                 return onStores(r, [&](Storage& storage) {
                     return due_command::run(storage, r.clock->today(), out, errors, retiredToo);
                 });
             return due_command::run(r.dataDir, r.clock->today(), out, errors, retiredToo);
         },
         {},
         {},
         {{QStringLiteral("includi-dismessi"), QStringLiteral("elenca anche i veicoli venduti o demoliti")}},
         true},
        {QStringLiteral("notify"),
         QString(),
         QStringLiteral("mostra un avviso del desktop con le scadenze e le manutenzioni superate o vicine, ognuna una "
                        "volta al giorno per utente, ed esce"),
         [](const VerbRequest& r) {
             QTextStream errors(stderr);
             // The setup is first filled for the data folder: both logs are files derived from
             // dataDir, and openProgram starts the program on that folder.
             notify_command::Setup setup;
             setup.logFile = NotifiedLog::fileFor(r.dataDir);
             // The lambda keeps its own copy of the folder path, not a reference into the request.
             setup.openProgram = [dir = r.dataDir] { notify_command::startProgram(dir); };
             setup.email = r.switches.contains(QStringLiteral("email"));
             setup.mailLogFile = NotifiedLog::fileFor(r.dataDir, QStringLiteral("posta"));
             setup.settingsFile = data_folder::userSettingsFile();
             setup.password = notify_command::mailPassword;
             // The current instant is taken once and stored in the setup, while run also receives
             // today's date.
             setup.now = r.clock->now();
             if (!r.database.isEmpty())
                 return onStores(r, [&](Storage& storage) {
                     // Told once a day per database, whichever password its address was given with.
                     setup.logFile = NotifiedLog::fileForDatabase(storage.describe());
                     setup.mailLogFile = NotifiedLog::fileForDatabase(storage.describe(), QStringLiteral("posta"));
                     setup.openProgram = [database = r.database] { notify_command::startProgramOnDatabase(database); };
                     // By now the lambda has replaced both logs and openProgram through its
                     // reference to setup, keyed on storage.describe(), so the folder-based values
                     // set above are not used.
                     return notify_command::run(storage, r.clock->today(), setup, errors);
                 });
             return notify_command::run(r.dataDir, r.clock->today(), setup, errors);
         },
         {},
         {},
         {{QStringLiteral("email"),
           QStringLiteral("invia anche il riepilogo per posta elettronica al server impostato nel programma")}},
         true},
        {QStringLiteral("copy-data"),
         QStringLiteral("DA"),
         QStringLiteral("copia tutti i dati da DA in A (una cartella o l'URL di un database PostgreSQL, A vuota), "
                        "tutti o nessuno, ed esce"),
         [](const VerbRequest& r) {
             QTextStream out(stdout);
             QTextStream errors(stderr);
             // The value is the source and the first further argument is the destination; the
             // request's data folder and database are not used.
             return copy_data::runCommand(r.value, r.arguments.value(0), out, errors);
         },
         {QStringLiteral("A")},
         {},
         {},
         true},
    };
    return verbs;
}

} // namespace command_line
