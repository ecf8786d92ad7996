/*
 * Runs the notice command. run collects the due maintenance and card deadlines of vehicles that
 * are not retired, turns them into notices, shows the ones not yet shown today on the desktop and,
 * when email is set, mails a digest. Each way of telling reads its own NotifiedLog before telling
 * and writes it only after the telling succeeded, so a failed attempt is tried again on the next
 * run. mailPassword has the signature that Setup::password expects.
 */
#include "notify/notify_command.h"

#include "history/vehicle_life.h"
#include "notify/desktop_notice.h"
#include "notify/due_notices.h"
#include "notify/mail_digest.h"
#include "notify/mail_keyring.h"
#include "notify/mail_settings.h"
#include "notify/notified_log.h"
#include "notify/smtp_sender.h"
#include "storage/file_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace notify_command {
namespace {

QStringList keysOf(const QList<notify::DueNotice>& notices) {
    QStringList keys;
    for (const notify::DueNotice& n : notices)
        keys.append(n.key);
    return keys;
}

int failed(QTextStream& errors, const QString& line) {
    errors << line << Qt::endl;
    return 1;
}

int showOnDesktop(const QList<notify::DueNotice>& due, const QDate& today, const Setup& setup, QTextStream& errors) {
    const NotifiedLog log(setup.logFile);
    // Only deadlines missing from today's desktop log are shown, so a login run followed by the
    // timer run tells each one once.
    const QList<notify::DueNotice> notices = notify::notYetNotified(due, log.notifiedOn(today));
    if (notices.isEmpty())
        return 0;
    DesktopNotice notice;
    QString why;
    const std::optional<uint> id = notice.show(notify::summary(notices), notify::body(notices), &why);
    // Nothing is logged here, so the next run tries to show the same notices again.
    if (!id) {
        // A server or a session without a desktop: nothing to show on, not a failure.
        errors << QStringLiteral("Avviso non mostrato: nessun servizio di notifiche del desktop (%1).").arg(why)
               << Qt::endl;
        return 0;
    }
    QString error;
    // The log is written before waiting for the answer, which can last up to answerWaitMs (ten
    // minutes by default), so the record does not depend on the user answering.
    if (!log.add(today, keysOf(notices), &error))
        return failed(
            errors,
            QStringLiteral("Errore: l'elenco degli avvisi già mostrati oggi non si può scrivere (%1).").arg(error));
    // Only the "Open" answer starts the program, and only when the caller supplied openProgram.
    if (notice.waitForAnswer(*id, setup.answerWaitMs) == DesktopNotice::Answer::Open && setup.openProgram)
        setup.openProgram();
    return 0;
}

int sendByMail(const QList<notify::DueNotice>& due, const QDate& today, const Setup& setup, QTextStream& errors) {
    const NotifiedLog log(setup.mailLogFile);
    // This check only decides whether to send at all: the mail then carries every due deadline,
    // not just the new ones, and afterwards all their keys are logged.
    if (notify::notYetNotified(due, log.notifiedOn(today)).isEmpty())
        return 0;
    const MailSettings settings = MailSettings::load(setup.settingsFile);
    if (const QString problem = settings.problem(); !problem.isEmpty())
        return failed(errors, QStringLiteral("Errore: la posta elettronica non è impostata in Vestrano (Avvisi delle "
                                             "scadenze): %1")
                                  .arg(problem));
    QString password;
    // With no user name the mail goes without a login, so the password stays empty and no lookup
    // is made.
    if (!settings.user.isEmpty()) {
        QString error;
        // An unset password callback is treated like a failed lookup.
        const std::optional<QString> found = setup.password ? setup.password(settings, error) : std::nullopt;
        if (!found)
            return failed(errors, QStringLiteral("Errore: %1").arg(error));
        password = *found;
    }
    const QByteArray message = mail_digest::message(settings, mail_digest::subject(due), mail_digest::text(due, today),
                                                    setup.now);
    if (const QString error = smtp_sender::send(settings, password, message); !error.isEmpty())
        return failed(errors, QStringLiteral("Errore: ") + error);
    QString error;
    // Reached only after send returned an empty string, that is, after the server accepted the
    // message.
    if (!log.add(today, keysOf(due), &error))
        return failed(
            errors,
            QStringLiteral("Errore: l'elenco delle scadenze già inviate oggi non si può scrivere (%1).").arg(error));
    return 0;
}

} // namespace

int run(const QString& dataDir, const QDate& today, const Setup& setup, QTextStream& errors) {
    if (!QFileInfo(dataDir).isDir())
        return failed(
            errors,
            QStringLiteral("Errore: la cartella dei dati %1 non esiste.").arg(QDir::toNativeSeparators(dataDir)));
    // The storage is always given a folder path ending in a slash: "/srv/parco" becomes
    // "/srv/parco/".
    FileStorage storage(dataDir.endsWith(u'/') ? dataDir : dataDir + u'/');
    return run(storage, today, setup, errors);
}

int run(Storage& storage, const QDate& today, const Setup& setup, QTextStream& errors) {
    QList<DueMaintenanceRow> rows;
    try {
        due_maintenance::Options options;
        options.cardDeadlines = true;
        // A vehicle sold or scrapped has nothing left to be told about.
        options.leftOut = [life = VehicleLife::load(storage)](qint64 card) { return life.isRetired(card); };
        rows = due_maintenance::collectDue(storage, today, options);
    } catch (const StorageError& e) {
        return failed(errors, QStringLiteral("Errore: ") + e.reason());
    } catch (const RecordFileError&) {
        return failed(errors,
                      QStringLiteral("Errore: gli archivi dei veicoli e delle manutenzioni non si possono leggere."));
    }
    const QList<notify::DueNotice> due = notify::noticesFrom(rows);
    if (due.isEmpty())
        return 0;
    const int shown = showOnDesktop(due, today, setup, errors);
    // The mail is still tried when the desktop step failed; std::max returns 1 if either way
    // failed.
    const int mailed = setup.email ? sendByMail(due, today, setup, errors) : 0;
    return std::max(shown, mailed);
}

std::optional<QString> mailPassword(const MailSettings& settings, QString& error) {
    const mail_keyring::Lookup lookup = mail_keyring::find(settings);
    // The keyring is tried first, then the environment variable. The final error is the keyring's
    // own message when it gave one.
    if (lookup.password)
        return lookup.password;
    if (qEnvironmentVariableIsSet("VESTRANO_SMTP_PASSWORD"))
        return qEnvironmentVariable("VESTRANO_SMTP_PASSWORD");
    error = lookup.error.isEmpty()
                ? QStringLiteral("la password della posta non è nel portachiavi del desktop: inserirla in Vestrano "
                                 "(Avvisi delle scadenze), o darla nella variabile VESTRANO_SMTP_PASSWORD.")
                : lookup.error;
    return std::nullopt;
}

void startProgram(const QString& dataDir) {
    // The data folder is passed as the --data-dir argument.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--data-dir"), dataDir});
}

void startProgramOnDatabase(const QString& database) {
    // Through the environment, not the arguments: an address may hold a password, and every user
    // of the machine can read a process's arguments.
    QProcess program;
    program.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESTRANO_DATABASE"), database);
    program.setProcessEnvironment(environment);
    program.startDetached();
}

} // namespace notify_command
