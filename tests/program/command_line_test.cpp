/*
 * Tests command_line::parse and the help and version texts against three sample headless verbs:
 * one taking a value, one taking none, and one taking a value and a further argument. parsed turns
 * a space-separated line into an argument list after the program name, so each data row reads as a
 * command line. action checks the resulting Action and, for usage errors and verbs, the message or
 * the verb name. request_carriesValues checks the values copied into the Request.
 */
#include "support/test_registry.h"

#include "program/command_line.h"

#include <QTest>

using command_line::Action;

namespace {

// Verbs of the kind scheduled jobs use: with a value, without one, with a further argument.
const std::vector<command_line::HeadlessVerb>& sampleVerbs() {
    // Built once and returned by reference, because parse and helpText are both given this same
    // list; each handler only returns kDone.
    static const std::vector<command_line::HeadlessVerb> verbs = {
        {QStringLiteral("export-sample"), QStringLiteral("FILE"), QStringLiteral("scrive l'esempio in FILE"),
         [](const command_line::VerbRequest&) { return command_line::kDone; }},
        {QStringLiteral("tidy"), QString(), QStringLiteral("mette in ordine"),
         [](const command_line::VerbRequest&) { return command_line::kDone; }},
        {QStringLiteral("copy-sample"),
         QStringLiteral("DA"),
         QStringLiteral("copia DA in A"),
         [](const command_line::VerbRequest&) { return command_line::kDone; },
         {QStringLiteral("A")}},
    };
    return verbs;
}

command_line::Request parsed(const QString& line) {
    QStringList arguments{QStringLiteral("vestrano")};
    // Splitting an empty line would give one empty argument, so an empty line leaves only the
    // program name.
    if (!line.isEmpty())
        arguments += line.split(u' ');
    return command_line::parse(arguments, sampleVerbs());
}

} // namespace

// Lets Action be used as a QTest data column.
Q_DECLARE_METATYPE(command_line::Action)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void action_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("detail"); // the verb, or the usage error
        QTest::newRow("nothing starts") << "" << Action::Start << "";
        QTest::newRow("data folder starts") << "--data-dir /tmp/d" << Action::Start << "";
        QTest::newRow("--help") << "--help" << Action::Help << "";
        QTest::newRow("-h") << "-h" << Action::Help << "";
        // --help is taken ahead of any verb on the line.
        QTest::newRow("help wins over a verb") << "--tidy --help" << Action::Help << "";
        QTest::newRow("--version") << "--version" << Action::Version << "";
        QTest::newRow("unknown option") << "--bogus" << Action::UsageError << "opzione sconosciuta: --bogus";
        QTest::newRow("stray argument") << "file.txt" << Action::UsageError << "argomento inatteso: file.txt";
        QTest::newRow("verb without its value")
            << "--export-sample" << Action::UsageError << "manca il valore dopo --export-sample";
        QTest::newRow("unknown short option") << "-x" << Action::UsageError << "opzione sconosciuta: -x";
        // The message names the two verbs in a different order from the one typed, so it does not
        // follow the line.
        QTest::newRow("two verbs") << "--tidy --export-sample a.txt" << Action::UsageError
                                   << "--export-sample e --tidy non si possono usare insieme";
        QTest::newRow("verb with value") << "--export-sample a.txt" << Action::Verb << "export-sample";
        QTest::newRow("verb with data folder") << "--data-dir /tmp/d --tidy" << Action::Verb << "tidy";
        QTest::newRow("verb with its further argument") << "--copy-sample x y" << Action::Verb << "copy-sample";
        // Without its further argument the verb is a usage error, and the message names the
        // missing argument by its label A.
        QTest::newRow("verb without its further argument")
            << "--copy-sample x" << Action::UsageError << "manca l'argomento A di --copy-sample";
        QTest::newRow("one argument too many")
            << "--copy-sample x y z" << Action::UsageError << "argomento inatteso: z";
        QTest::newRow("argument to a verb that takes none")
            << "--export-sample a.txt b" << Action::UsageError << "argomento inatteso: b";
    }
    void action() {
        QFETCH(QString, line);
        QFETCH(QString, detail);
        const command_line::Request request = parsed(line);
        QTEST(request.action, "action");
        if (request.action == Action::UsageError)
            QCOMPARE(request.error, detail);
        // request.verb points at the matched entry of sampleVerbs, which is compared by name.
        if (request.action == Action::Verb)
            QCOMPARE(request.verb->name, detail);
    }

    void request_carriesValues() {
        const command_line::Request verb = parsed(QStringLiteral("--data-dir /srv/flotta --export-sample out.ics"));
        QCOMPARE(verb.dataDir, QStringLiteral("/srv/flotta"));
        QCOMPARE(verb.verbValue, QStringLiteral("out.ics"));
        // The further argument y goes into verbArguments; the value x does not.
        QCOMPARE(parsed(QStringLiteral("--copy-sample x y")).verbArguments, QStringList{QStringLiteral("y")});

        // --screenshot and --report-shown are options of a normal start, not verbs, and dataDir
        // stays empty when --data-dir is absent.
        const command_line::Request start = parsed(QStringLiteral("--screenshot s.png --report-shown"));
        QCOMPARE(start.screenshot, QStringLiteral("s.png"));
        QVERIFY(start.reportShown);
        QVERIFY(start.dataDir.isEmpty());
    }

    void help_listsUserOptionsAndVerbsOnly() {
        const QString help = command_line::helpText(sampleVerbs());
        QVERIFY(help.startsWith(QStringLiteral("Uso: vestrano [OPZIONE]...\n")));
        QVERIFY(help.contains(QStringLiteral("  -h, --help ")));
        QVERIFY(help.contains(QStringLiteral("      --data-dir DIR ")));
        QVERIFY(help.contains(QStringLiteral("      --export-sample FILE ")));
        // A verb with a further argument shows its value name followed by the argument label.
        QVERIFY(help.contains(QStringLiteral("      --copy-sample DA A ")));
        QVERIFY(help.contains(QStringLiteral("scrive l'esempio in FILE")));
        // These options are accepted on the command line but kept out of the help.
        QVERIFY(!help.contains(QStringLiteral("report-shown")));
        QVERIFY(!help.contains(QStringLiteral("check-login")));
        QCOMPARE(command_line::versionText(), QStringLiteral("Vestrano 3.0\n"));
    }
};

VESTRANO_TEST(CommandLineTest)
#include "command_line_test.moc"
