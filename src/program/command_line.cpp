/*
 * Parses the command line into a Request, produces the help and version texts, and guards each
 * verb's run. parse registers the fixed options, one option per HeadlessVerb and each verb's
 * switches. It then checks, in order: help and version, at most one verb, exactly the positional
 * words that verb names, and that each switch is used with its own verb. runVerb refuses a verb
 * that cannot work on a database or whose output would overwrite a data file, before calling it;
 * failed prints one line on stderr and returns kFailed.
 */
#include "program/command_line.h"

#include "storage/data_files.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace command_line {

namespace {

const QString kProgram = QStringLiteral("vestrano");

// Built fresh in parse and in helpText. listed() is what the help shows, which leaves out the two
// hidden options.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("mostra questo aiuto ed esce")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("mostra la versione ed esce")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"), QStringLiteral("tiene i dati nella cartella DIR"),
                               QStringLiteral("DIR")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("tiene i dati nel database PostgreSQL URL invece che in una cartella"),
                                QStringLiteral("URL")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("salva l'immagine della prima schermata in FILE ed esce"),
                                  QStringLiteral("FILE")};
    // It has no description and is hidden, so it never appears in the help.
    QCommandLineOption reportShown{QStringLiteral("report-shown")};
    QCommandLineOption checkLogin{QStringLiteral("check-login"), QString(), QStringLiteral("PASSWORD")};

    Options() {
        // Tools for benchmarks and the package check, not for users.
        reportShown.setFlags(QCommandLineOption::HiddenFromHelp);
        checkLogin.setFlags(QCommandLineOption::HiddenFromHelp);
    }
    QList<QCommandLineOption> listed() const { return {help, version, dataDir, database, screenshot}; }
};

// A one-letter name gets one dash, any other name two: "h" gives "-h", "data-dir" gives
// "--data-dir".
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// A verb with valueName ANNO and argumentNames {FILE} shows as "--export-xlsx ANNO FILE". A verb
// without a valueName becomes a plain switch.
QCommandLineOption optionFor(const HeadlessVerb& verb) {
    // The further arguments are shown with the value, as one reads them: --export-xlsx ANNO FILE.
    const QString shown = (QStringList(verb.valueName) + verb.argumentNames).join(u' ');
    return verb.valueName.isEmpty() ? QCommandLineOption(verb.name, verb.description)
                                    : QCommandLineOption(verb.name, verb.description, shown);
}

// "help" gives "-h, --help". "data-dir" gives "    --data-dir DIR", where the four spaces match
// the width of "-h, ".
QString optionLabel(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names.append(dashed(name));
    QString label = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        label += u' ' + option.valueName();
    // Long-only options line up with the long names of those that also have a short one.
    return (option.names().constFirst().size() == 1 ? QString() : QStringLiteral("    ")) + label;
}

// Qt's own wording is English; the two mistakes people make get theirs in Italian.
QString usageError(const QCommandLineParser& parser, const QStringList& arguments,
                   const QList<QCommandLineOption>& options) {
    // Unknown options are reported first. A missing value is caught only when the last argument is
    // an option that takes one: "vestrano --data-dir" gives "manca il valore dopo --data-dir".
    // Anything else keeps Qt's text.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QStringLiteral("opzione sconosciuta: %1").arg(dashed(unknown.constFirst()));
    for (const QCommandLineOption& option : options)
        for (const QString& name : option.names())
            if (!option.valueName().isEmpty() && arguments.constLast() == dashed(name))
                return QStringLiteral("manca il valore dopo %1").arg(dashed(name));
    return parser.errorText();
}

} // namespace

int runVerb(const HeadlessVerb& verb, const VerbRequest& request) {
    // When a database is given, a verb without onDatabase is refused before it runs.
    if (!request.database.isEmpty() && !verb.onDatabase)
        return failed(QStringLiteral("vestrano: --%1 funziona per ora solo con i dati in una cartella (--data-dir), "
                                     "non con un database")
                          .arg(verb.name));
    // writes names the argument that receives the output: either the verb's value or one of its
    // further arguments. If it is neither, indexOf gives -1, value() returns an empty string, and
    // no check is made.
    if (!verb.writes.isEmpty()) {
        const qsizetype argument = verb.argumentNames.indexOf(verb.writes);
        const QString target = verb.valueName == verb.writes ? request.value : request.arguments.value(argument);
        // Only a non-empty target is checked, against the files kept in the data folder.
        if (!target.isEmpty() && data_files::isKeptFile(request.dataDir, target))
            return failed(QStringLiteral("vestrano: %1 è un file dei dati del programma e non viene sovrascritto; "
                                         "indicare un altro nome di file")
                              .arg(QDir::toNativeSeparators(target)));
    }
    return verb.run(request);
}

int failed(const QString& line) {
    // qPrintable converts the line to the local 8-bit encoding for stderr.
    std::fputs(qPrintable(line + u'\n'), stderr);
    return kFailed;
}

Request parse(const QStringList& arguments, const std::vector<HeadlessVerb>& verbs) {
    // The hidden options are registered here, unlike in the help, so they parse like any other
    // option.
    const Options o;
    QCommandLineParser parser;
    QList<QCommandLineOption> options{o.help,       o.version,     o.dataDir,   o.database,
                                      o.screenshot, o.reportShown, o.checkLogin};
    for (const HeadlessVerb& verb : verbs)
        options.append(optionFor(verb));
    for (const HeadlessVerb& verb : verbs)
        for (const auto& [name, description] : verb.switches)
            options.append(QCommandLineOption(name, description));
    parser.addOptions(options);

    Request request;
    if (!parser.parse(arguments)) {
        request.action = Action::UsageError;
        request.error = usageError(parser, arguments, options);
        return request;
    }
    // Help wins over version, and both win over every other option, because they are checked
    // before anything else is read.
    if (parser.isSet(o.help)) {
        request.action = Action::Help;
        return request;
    }
    if (parser.isSet(o.version)) {
        request.action = Action::Version;
        return request;
    }
    request.dataDir = parser.value(o.dataDir);
    request.database = parser.value(o.database);
    request.screenshot = parser.value(o.screenshot);
    request.reportShown = parser.isSet(o.reportShown);
    request.checkLogin = parser.value(o.checkLogin);
    // The loop continues after the first verb so that a second one is caught. The error names both
    // verbs in the order of the verbs list.
    for (const HeadlessVerb& verb : verbs) {
        if (!parser.isSet(verb.name))
            continue;
        if (request.verb) {
            request.action = Action::UsageError;
            request.error = QStringLiteral("--%1 e --%2 non si possono usare insieme")
                                .arg(request.verb->name, verb.name);
            return request;
        }
        request.action = Action::Verb;
        request.verb = &verb;
        request.verbValue = parser.value(verb.name);
    }
    // Only a verb that names further arguments takes words that are not options, and exactly those.
    const QStringList words = parser.positionalArguments();
    const QStringList wanted = request.verb ? request.verb->argumentNames : QStringList();
    if (words.size() > wanted.size()) {
        request.action = Action::UsageError;
        request.error = QStringLiteral("argomento inatteso: %1").arg(words.at(wanted.size()));
        return request;
    }
    if (words.size() < wanted.size()) {
        request.action = Action::UsageError;
        // request.verb is set here, because wanted can only be non-empty when a verb was found.
        request.error = QStringLiteral("manca l'argomento %1 di --%2").arg(wanted.at(words.size()), request.verb->name);
        return request;
    }
    request.verbArguments = words;
    // A switch given without its verb, or with a different one, is a usage error; valid switches
    // are collected in the order of the verbs list.
    for (const HeadlessVerb& verb : verbs)
        for (const auto& [name, description] : verb.switches) {
            if (!parser.isSet(name))
                continue;
            if (request.verb != &verb) {
                request.action = Action::UsageError;
                request.error = QStringLiteral("--%1 si usa solo con --%2").arg(name, verb.name);
                return request;
            }
            request.verbSwitches.append(name);
        }
    return request;
}

QString helpText(const std::vector<HeadlessVerb>& verbs) {
    // The help shows only the public options and the verbs. Each switch's description is prefixed
    // with the verb it belongs to.
    QList<QCommandLineOption> options = Options().listed();
    for (const HeadlessVerb& verb : verbs) {
        options.append(optionFor(verb));
        for (const auto& [name, description] : verb.switches)
            options.append(QCommandLineOption(name, QStringLiteral("con --%1: %2").arg(verb.name, description)));
    }
    // The widest label sets the column; descriptions start two spaces after it.
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = std::max(width, optionLabel(option).size());

    QString text = QStringLiteral("Uso: %1 [OPZIONE]...\n"
                                  "Gestione del parco automezzi: schede dei veicoli, scadenze e costi.\n"
                                  "Senza opzioni avvia il programma.\n\n"
                                  "Opzioni:\n")
                       .arg(kProgram);
    for (const QCommandLineOption& option : options)
        text += QStringLiteral("  ") + optionLabel(option).leftJustified(width + 2) + option.description() + u'\n';
    text += QStringLiteral("\nLa cartella dei dati è DIR di --data-dir, altrimenti quella della variabile\n"
                           "VESTRANO_DATA_DIR, altrimenti quella scelta nel programma, altrimenti la\n"
                           "cartella del programma se vi si può scrivere, altrimenti la cartella dei dati\n"
                           "dell'utente.\n"
                           "Con --database, o con la variabile VESTRANO_DATABASE, i dati stanno invece in un\n"
                           "database PostgreSQL (per esempio postgresql://utente@server/parco); la password\n"
                           "si tiene in ~/.pgpass o in PGPASSWORD, mai nell'indirizzo.\n");
    // The sentence about database support is left out when every verb also works on a database.
    QStringList folderOnly;
    for (const HeadlessVerb& verb : verbs)
        if (!verb.onDatabase)
            folderOnly.append(QStringLiteral("--") + verb.name);
    if (!folderOnly.isEmpty())
        text += QStringLiteral("I comandi funzionano anche su un database, tranne %1.\n")
                    .arg(folderOnly.join(QStringLiteral(", ")));
    text += QStringLiteral("\nStato di uscita: 0 riuscito, 1 non riuscito, 2 uso errato.\n");
    return text;
}

QString versionText() {
    // VESTRANO_VERSION must expand to a string literal, since QStringLiteral takes it as written.
    return QStringLiteral("Vestrano %1\n").arg(QStringLiteral(VESTRANO_VERSION));
}

} // namespace command_line
