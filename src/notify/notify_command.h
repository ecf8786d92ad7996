#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QTextStream;
class Storage;
struct MailSettings;

// `vestrano --notify [--email]`: one desktop notice of what is overdue or near, each deadline
// once a day for this user, run at login and by the daily timer; with --email also the digest by
// mail, sent when something is new since today's last one.
namespace notify_command {

struct Setup {
    QString logFile;                   // what this user was told today on the desktop (NotifiedLog)
    std::function<void()> openProgram; // when the user picks "Apri Vestrano"
    int answerWaitMs = 10 * 60 * 1000; // a notice nobody answers does not keep the job alive for ever

    bool email = false;
    QString mailLogFile;  // what was mailed today
    QString settingsFile; // the user's settings, holding the mail server
    // The mail password; nullopt with `error` set when it cannot be had.
    std::function<std::optional<QString>(const MailSettings&, QString& error)> password;
    QDateTime now;
};

// 0 told (or nothing new, or no notification service: a line on `errors`); 1 the data cannot be
// read, the log cannot be written, or the mail could not be sent (a line on `errors`).
int run(Storage& storage, const QDate& today, const Setup& setup, QTextStream& errors);
// The same on a data folder, which must exist.
int run(const QString& dataDir, const QDate& today, const Setup& setup, QTextStream& errors);

// The password from the keyring, else (a server's cron job has no keyring) from the variable
// VESTRANO_SMTP_PASSWORD; no password is needed without a user name.
std::optional<QString> mailPassword(const MailSettings& settings, QString& error);

// Starts this program on `dataDir` as a separate process: the reminder shows on entering.
void startProgram(const QString& dataDir);
// The program on the fleet kept in `database` (its address as given).
void startProgramOnDatabase(const QString& database);

} // namespace notify_command
