#pragma once

#include <QString>
#include <QStringList>

class Clock;

#include <functional>
#include <vector>

// The command line: starting the program, --help and --version, and the headless verbs that
// scheduled jobs run without a window. Every verb shares one exit convention.
namespace command_line {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1; // with one Italian line on standard error saying why
inline constexpr int kUsage = 2;  // with the usage on standard error

// What a headless verb is handed.
struct VerbRequest {
    QString dataDir;              // the data folder, resolved as for the program, with a trailing separator
    QString value;                // the option's value, empty for a verb without one
    QStringList arguments;        // the further arguments the verb names, in order
    const Clock* clock = nullptr; // the program's one clock, built by main
    QStringList switches = {};    // the verb's own switches given ("email")
    QString database = {};        // --database or VESTRANO_DATABASE: the fleet is there, not in dataDir's files
};

// A job run without a window or a display (under QCoreApplication). `run` returns one of the
// exit codes above; on failure it prints its one line through failed().
struct HeadlessVerb {
    QString name;        // the long option, without the dashes
    QString valueName;   // empty for a verb that takes no value
    QString description; // Italian, for --help
    std::function<int(const VerbRequest&)> run;
    QStringList argumentNames = {}; // further arguments after the value ("FILE")
    // The value or further argument naming a file the verb writes ("FILE"), empty when it writes
    // none: runVerb refuses a target that is a file the data folder keeps.
    QString writes = {};
    // Switches only this verb takes, each with its Italian description ("email").
    std::vector<std::pair<QString, QString>> switches = {};
    // Whether it works on a fleet kept in a database; runVerb refuses the others when one is given.
    bool onDatabase = false;
    // The verb draws pages, which needs fonts: it runs as a GUI application without a window.
    bool draws = false;
};

// The verbs the program knows, in the order --help lists them.
const std::vector<HeadlessVerb>& headlessVerbs();

// Runs `verb`, after refusing an output that would replace a file the data folder keeps (a
// scheduled job given the wrong name must not destroy the register or the password store).
int runVerb(const HeadlessVerb& verb, const VerbRequest& request);

// Prints `line` on standard error and returns kFailed.
int failed(const QString& line);

enum class Action { Start, Help, Version, UsageError, Verb };

struct Request {
    Action action = Action::Start;
    QString error; // for UsageError: what was wrong, in Italian
    QString dataDir;
    QString database; // a PostgreSQL database's URL; empty for the data folder's files
    QString screenshot;
    bool reportShown = false;
    QString checkLogin; // a password to type at the login screen, for the package check
    const HeadlessVerb* verb = nullptr;
    QString verbValue;
    QStringList verbArguments;
    QStringList verbSwitches;
};

// `arguments` includes the program name first, as QCoreApplication::arguments() has it.
Request parse(const QStringList& arguments, const std::vector<HeadlessVerb>& verbs = headlessVerbs());

QString helpText(const std::vector<HeadlessVerb>& verbs = headlessVerbs());
QString versionText();

} // namespace command_line
