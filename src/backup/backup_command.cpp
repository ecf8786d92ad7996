/*
 * Runs the backup, archive-check and restore commands without any screen. Each writes an Italian
 * message to the given streams and returns 0 on success or 1 on failure, so a scheduler or script
 * can test the exit code. Backup and restore work on the data folder's files when database is
 * empty, and on the named database otherwise.
 */
#include "backup/backup_command.h"

#include "backup/backup_job.h"
#include "backup/database_backup.h"
#include "backup/restore_job.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace backup {

int runBackupCommand(const QString& programDir, const QDateTime& now, QTextStream& out, QTextStream& err,
                     const QString& database) {
    // A scheduled job: nobody asked for this one at the screen.
    const BackupOptions options{Occasion::Automatic, {}};
    const Outcome outcome = database.isEmpty() ? takeBackup(programDir, now, nullptr, options)
                                               : takeDatabaseBackup(programDir, database, now, nullptr, options);
    if (!outcome.ok) {
        err << QStringLiteral("Backup non riuscito: %1.").arg(outcome.error) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Backup eseguito: %1").arg(QDir::toNativeSeparators(outcome.path)) << Qt::endl;
    return 0;
}

int runVerifyCommand(const QString& archivePath, QTextStream& out, QTextStream& err) {
    const ArchiveCheck check = checkArchive(archivePath);
    (check.problem ? err : out) << verdictText(archivePath, check) << Qt::endl;
    return check.problem ? 1 : 0;
}

int runRestoreCommand(const QString& programDir, const QString& archivePath, const QDateTime& now, QTextStream& out,
                      QTextStream& err, const QString& database) {
    const QFileInfo archive(archivePath);
    // A safety folder a restore left behind is a way back as well.
    if (!archive.isFile() && !isSafetyFolder(archivePath)) {
        err << QStringLiteral("Ripristino non riuscito: l'archivio %1 non esiste.")
                   .arg(QDir::toNativeSeparators(archive.absoluteFilePath()))
            << Qt::endl;
        return 1;
    }
    const Outcome outcome = database.isEmpty()
                                ? restoreBackup(programDir, archive.absoluteFilePath(), now)
                                : restoreIntoDatabase(programDir, database, archive.absoluteFilePath(), now);
    if (!outcome.ok) {
        err << QStringLiteral("Ripristino non riuscito: %1.").arg(outcome.error) << Qt::endl;
        return 1;
    }
    // An empty path means no location of the earlier data was reported, so none is printed.
    if (outcome.path.isEmpty())
        out << QStringLiteral("Ripristino completato.") << Qt::endl;
    else
        out << QStringLiteral("Ripristino completato. I dati di prima del ripristino sono in %1")
                   .arg(QDir::toNativeSeparators(outcome.path))
            << Qt::endl;
    return 0;
}

} // namespace backup
