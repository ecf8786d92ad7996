#include "app/app_context.h"
#include "app/clock.h"
#include "app/data_folder.h"
#include "app/formats.h"
#include "backup/restore_journal.h"
#include "login/password_store.h"
#include "program/command_line.h"
#include "program/desktop_identity.h"
#include "program/desktop_seams.h"
#include "program/program.h"
#include "program/qt_translations.h"
#include "program/start_checks.h"
#include "program/stored_record_kinds.h"
#include "records/append_journal.h"
#include "storage/record_store.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

data_folder::Resolved dataFolderFor(const command_line::Request& request) {
    return data_folder::resolve(data_folder::gather(request.dataDir, data_folder::userSettingsFile()));
}

// Headless: no window, no display needed.
int runVerb(int argc, char* argv[], const command_line::Request& request, const Clock& clock) {
    std::unique_ptr<QCoreApplication> app;
    if (request.verb->draws) {
        // Fonts come with a GUI application; a scheduled job may have no display, so it draws offscreen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    desktop_identity::nameApplication();
    formats::applyProcessWide();
    const QString dir = dataFolderFor(request).dir;
    if (const std::optional<QString> unrepaired = backup::repairInterruptedRestore(dir))
        return command_line::failed(QStringLiteral("Cartella dei dati non utilizzabile: %1.").arg(*unrepaired));
    const QString database = request.database.isEmpty() ? qEnvironmentVariable("VESTRANO_DATABASE") : request.database;
    return command_line::runVerb(
        *request.verb, {dir, request.verbValue, request.verbArguments, &clock, request.verbSwitches, database});
}

int runProgram(int argc, char* argv[], const command_line::Request& request, Clock& clock) {
    // Software drawing: no graphics hardware is needed.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    qt_translations::useItalianSystemLocale();
    QApplication app(argc, argv);
    desktop_identity::nameApplication();
    desktop_identity::identifyWindows();
    QApplication::setQuitOnLastWindowClosed(false);
    formats::applyProcessWide();
    qt_translations::install(app);

    const data_folder::Resolved folder = dataFolderFor(request);
    if (folder.mayCreate)
        QDir().mkpath(folder.dir);
    const QString delivered = data_folder::deliveredDir(QCoreApplication::applicationDirPath());
    // A store that cannot be seeded shows up at the login screen as the read error.
    data_folder::seed(folder.dir, delivered, QLatin1String(PasswordStore::kFileName));
    append_journal::repairFolder(folder.dir);

    DesktopSeams seams(clock);
    AppContext ctx = seams.contextFor(folder.dir);
    ctx.deliveredDir = delivered;
    ctx.settingsFile = data_folder::userSettingsFile();

    // A fleet kept in a database: the server is reached now, so a wrong address or a server that
    // is down is told before the password is asked.
    const QString database = request.database.isEmpty() ? qEnvironmentVariable("VESTRANO_DATABASE") : request.database;
    const bool quiet = !request.screenshot.isEmpty() || !request.checkLogin.isEmpty();
    if (!database.isEmpty()) {
        try {
            ctx.useDatabase(database);
        } catch (const StorageError& e) {
            std::fputs(qPrintable(QStringLiteral("vestrano: ") + e.reason() + u'\n'), stderr);
            if (!quiet)
                ctx.dialogs->notice(nullptr, NoticeKind::Error, e.reason());
            return command_line::kFailed;
        }
    } else if (request.dataDir.isEmpty() && qEnvironmentVariableIsEmpty("VESTRANO_DATA_DIR")) {
        // The database chosen at the login screen. Out of reach today, it is still the one used:
        // the login tries again, and the user may pick another place there.
        ctx.database = data_folder::rememberedDatabase(ctx.settingsFile);
        if (!ctx.database.isEmpty()) {
            try {
                ctx.stores();
            } catch (const StorageError& e) {
                std::fputs(qPrintable(QStringLiteral("vestrano: ") + e.reason() + u'\n'), stderr);
                if (!quiet)
                    ctx.dialogs->notice(nullptr, NoticeKind::Error, e.reason());
            }
        }
    }

    Program program(ctx);
    program.start();

    if (request.reportShown)
        start_checks::reportWhenShown(program);
    if (!request.screenshot.isEmpty())
        start_checks::screenshotAndQuit(request.screenshot);
    if (!request.checkLogin.isEmpty())
        start_checks::checkLoginAndQuit(program, request.checkLogin);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // A file size limit then makes a write fail, which is reported, instead of killing the
    // program half way through a backup or an import.
    std::signal(SIGXFSZ, SIG_IGN);
    declareStoredRecordKinds();
    const command_line::Request request = command_line::parse(argumentsOf(argc, argv));
    // The program's one clock: the screens and the headless verbs all read today from it.
    SystemClock clock;
    switch (request.action) {
    case command_line::Action::Help:
        std::fputs(qPrintable(command_line::helpText()), stdout);
        return command_line::kDone;
    case command_line::Action::Version:
        std::fputs(qPrintable(command_line::versionText()), stdout);
        return command_line::kDone;
    case command_line::Action::UsageError:
        std::fputs(qPrintable(QStringLiteral("vestrano: ") + request.error + u'\n' + command_line::helpText()), stderr);
        return command_line::kUsage;
    case command_line::Action::Verb:
        return runVerb(argc, argv, request, clock);
    case command_line::Action::Start:
        break;
    }
    return runProgram(argc, argv, request, clock);
}
