/*
 * Runs backup, restore and verify jobs on one worker QThread at a time, so the GUI thread stays
 * free. start() resets the shared Progress and launches the work function. The worker posts end()
 * back to the runner's own thread as a queued call, and end() joins the thread, moves the change
 * baseline and shows the notice. A 100 ms tick turns the Progress counters into progressed()
 * percentages, and after login a watch timer calls checkWhileOpen(). The optional m_baseline is
 * set at login and advanced after successful backups and restores; it decides whether data saved
 * since then needs another backup, both while open and at quit.
 */
#include "backup/backup_runner.h"

#include "backup/database_backup.h"

#include "app/app_context.h"
#include "backup/backup_folder.h"
#include "backup/backup_manifest.h"
#include "backup/backup_triggers.h"
#include "backup/restore_job.h"
#include "storage/storage.h"
#include "ui/shared_messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

namespace {

// Notices go on top of whatever modal dialog is up, so they are not hidden behind it; otherwise
// they go on the active window, which Qt reports as null when no window of the application is
// active.
QWidget* noticeParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

BackupRunner::BackupRunner(AppContext& ctx, QObject* parent) : QObject(parent), m_ctx(ctx) {
    // Progress is sampled ten times a second from the counters the worker writes, so the worker
    // itself never has to signal.
    m_tick.setInterval(100);
    connect(&m_tick, &QTimer::timeout, this, [this] { emit progressed(percent()); });
    // kWatchMinutes is converted from minutes to the milliseconds QTimer expects.
    m_watch.setInterval(backup::kWatchMinutes * 60 * 1000);
    connect(&m_watch, &QTimer::timeout, this, &BackupRunner::checkWhileOpen);
    // The quit hook is connected only when an application object exists; without one, atClose()
    // runs only when called directly.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &BackupRunner::atClose);
}

BackupRunner::~BackupRunner() {
    if (!m_thread)
        return;
    // A restore half done would leave the data half restored: that one is finished.
    if (m_job != Job::Restore)
        m_progress.abandoned = true;
    m_thread->wait();
}

void BackupRunner::atLogin(QWidget* screen) {
    const QDateTime now = m_ctx.clock->now();
    const auto newest = backup::newestIn(m_ctx.programDir, now);
    // The baseline is taken before the due backup starts, so saves made after login count as
    // changes even if that backup fails.
    m_baseline = markNow();
    m_watch.start();
    if (backup::isDue(newest, now))
        startBackup(Job::Automatic);
    // This check is separate from the isDue() one, so the warning comes on top of the backup
    // started above. The message dereferences newest, so isOverdue() must be true only when a
    // newest backup exists. For example, a newest backup on 01/03 with now 11/03 reads "risale al
    // 01/03/…, 10 giorni fa".
    if (backup::isOverdue(newest, now))
        m_ctx.dialogs->notice(screen, NoticeKind::Warning,
                              QStringLiteral("Attenzione: l'ultimo backup dei dati risale al %1, %2 giorni fa.\n\r\n\r"
                                             "Un nuovo backup viene eseguito ora nella cartella Backup.")
                                  .arg(newest->toString(QStringLiteral("dd/MM/yyyy")))
                                  .arg(newest->daysTo(now)));
}

bool BackupRunner::checkWhileOpen() {
    // Returns false before login, when there is no baseline, and while any job runs, so a watch
    // tick never piles up behind a running job.
    if (!m_baseline || isRunning())
        return false;
    const QDateTime now = m_ctx.clock->now();
    const bool changed = changedSinceBaseline();
    if (!changed)
        return false;
    const auto newest = backup::newestFileIn(m_ctx.programDir, now);
    // The cheap change test comes first; the folder is searched, and the archive possibly opened,
    // only when something was saved.
    const bool holding = newest && newestHoldsData(newest->path);
    if (!backup::isDueWhileOpen(changed, newest ? std::optional(newest->takenAt) : std::nullopt, holding, now))
        return false;
    return startBackup(Job::Automatic);
}

QByteArray BackupRunner::markNow() {
    try {
        return m_ctx.stores().changeMark();
    } catch (const RecordFileError&) {
        // An empty mark keeps login and the watch going when the record files cannot be read.
        return {};
    }
}

bool BackupRunner::changedSinceBaseline() {
    try {
        // The caller must have checked that m_baseline is set; every caller here does.
        return m_ctx.stores().changedSince(*m_baseline);
    } catch (const RecordFileError&) {
        return false;
    }
}

bool BackupRunner::newestHoldsData(const QString& path) {
    // Cached by path: the newest archive is opened once and read again only when a different file
    // becomes the newest. A file replaced at the same path keeps the earlier answer.
    if (path != m_newestSeen) {
        m_newestSeen = path;
        m_newestHoldsData = backup::holdsData(path);
    }
    return m_newestHoldsData;
}

void BackupRunner::atClose() {
    // Stopped first so that no tick starts a job during the waits below.
    m_watch.stop();
    if (isRunning() && m_job == Job::Verify)
        m_progress.abandoned = true;
    waitForEnd();
    // If the job waited on above was a successful backup, end() has already moved the baseline, so
    // data that backup holds does not trigger a second one here.
    if (m_baseline && changedSinceBaseline() && startBackup(Job::Automatic))
        waitForEnd();
}

QString BackupRunner::activityText(Job job) {
    switch (job) {
    case Job::Restore:
        return QStringLiteral("Ripristino in corso...");
    case Job::Verify:
        return QStringLiteral("Verifica in corso...");
    case Job::Automatic:
    case Job::OnRequest:
        break;
    }
    return QStringLiteral("Backup in corso...");
}

bool BackupRunner::startBackup(Job job) {
    const QString dir = m_ctx.programDir;
    const QDateTime now = m_ctx.clock->now();
    const backup::BackupOptions options{
        job == Job::Automatic ? backup::Occasion::Automatic : backup::Occasion::OnRequest, {}};
    if (isRunning())
        return false;
    // Taken on this thread before the worker starts. Saves made while the backup runs are
    // therefore still seen as changes once it ends, because the baseline becomes the state at the
    // start, not at the end.
    m_startState = markNow();
    // A database is read over a connection of the worker's own, never the screens'.
    return start(job, [dir, now, options, database = m_ctx.database](backup::Progress* progress) {
        // An empty database string selects the file-based backup. Every input is captured by
        // value, so the worker never touches m_ctx.
        return database.isEmpty() ? backup::takeBackup(dir, now, progress, options)
                                  : backup::takeDatabaseBackup(dir, database, now, progress, options);
    });
}

bool BackupRunner::startVerify(const QString& archivePath) {
    return start(Job::Verify, [archivePath](backup::Progress* progress) {
        // Safety folders get a verdict without any archive read. safetyFolderVerdict sets
        // outcome.ok through its second argument, and the progress is left at 0.
        if (backup::isSafetyFolder(archivePath)) {
            backup::Outcome outcome;
            outcome.path = archivePath;
            outcome.report = backup::safetyFolderVerdict(archivePath, outcome.ok);
            return outcome;
        }
        const backup::ArchiveCheck check = backup::checkArchive(archivePath, progress);
        backup::Outcome outcome;
        // The check succeeded exactly when checkArchive found no problem.
        outcome.ok = !check.problem;
        outcome.path = archivePath;
        outcome.report = backup::verdictText(archivePath, check);
        return outcome;
    });
}

bool BackupRunner::startRestore(const QString& archivePath) {
    const QString dir = m_ctx.programDir;
    const QDateTime now = m_ctx.clock->now();
    return start(Job::Restore, [dir, archivePath, now, database = m_ctx.database](backup::Progress* progress) {
        return database.isEmpty() ? backup::restoreBackup(dir, archivePath, now, progress)
                                  : backup::restoreIntoDatabase(dir, database, archivePath, now, progress);
    });
}

int BackupRunner::percent() const {
    const qint64 total = m_progress.total;
    if (total <= 0)
        return 0;
    // For example, done 750 of total 2000 gives 75000 / 2000 = 37. A done value past total, such
    // as 2100, gives 105, which is capped to 100. A total of 0, before the worker sets it, gives
    // 0.
    return static_cast<int>(std::min<qint64>(100, m_progress.done * 100 / total));
}

bool BackupRunner::start(Job job, std::function<backup::Outcome(backup::Progress*)> work) {
    // Only one job at a time: m_thread stays set until end() has joined the thread.
    if (m_thread)
        return false;
    // The counters are reset before the worker starts, because the tick reads them straight away.
    m_progress.done = 0;
    m_progress.total = 0;
    m_progress.abandoned = false;
    m_job = job;
    // The outcome is copied into the queued lambda, so end() runs on the runner's thread with its
    // own copy, after work() has returned.
    m_thread.reset(QThread::create([this, job, work = std::move(work)] {
        const backup::Outcome outcome = work(&m_progress);
        QMetaObject::invokeMethod(
            this, [this, job, outcome] { end(job, outcome); }, Qt::QueuedConnection);
    }));
    // Low priority leaves the CPU to the screens while archives are read or written.
    m_thread->start(QThread::LowPriority);
    m_tick.start();
    emit started(job);
    // Screens that react to started() show the bar at 0 at once, rather than waiting for the first
    // tick.
    emit progressed(0);
    return true;
}

void BackupRunner::waitForEnd() {
    if (!m_thread)
        return;
    // A nested event loop is needed because end() arrives as a queued call on this very thread; a
    // plain m_thread->wait() would never let it run, and finished() would never be emitted.
    QEventLoop loop;
    connect(this, &BackupRunner::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void BackupRunner::end(Job job, const backup::Outcome& outcome) {
    m_thread->wait();
    // Cleared before finished() and before any notice, so isRunning() is already false when the
    // screens refresh and when the busy case below starts a new backup.
    m_thread.reset();
    m_tick.stop();
    // The baseline moves only on success and only after login; a failed job leaves it, so the
    // changes still count for the next attempt.
    if (outcome.ok && m_baseline && (job == Job::Automatic || job == Job::OnRequest))
        m_baseline = m_startState;
    else if (outcome.ok && m_baseline && job == Job::Restore)
        m_baseline = markNow(); // the restored data is in the chosen backup
    // Emitted before any notice, because a modal notice blocks and the screens should reload their
    // list and hide the bar first.
    emit finished(job, outcome.ok);

    // Asked like a save that meets another copy writing: the user may wait for it and try again.
    if (job == Job::OnRequest && !outcome.ok && outcome.busy) {
        if (m_ctx.dialogs->question(noticeParent(), shared_messages::anotherCopyWriting()))
            startBackup(job);
        return;
    }
    // An empty outcome.path gives an empty name, which the restore case reads as "nothing set
    // aside".
    const QString name = QFileInfo(outcome.path).fileName();
    QString text;
    NoticeKind kind = NoticeKind::Error;
    switch (job) {
    case Job::Automatic:
        // A successful automatic backup leaves text empty, so it ends silently.
        if (!outcome.ok)
            text = QStringLiteral("Il backup automatico dei dati non è riuscito: %1.\n\r\n\r"
                                  "I backup precedenti non sono stati modificati.")
                       .arg(outcome.error);
        break;
    case Job::OnRequest:
        if (outcome.ok) {
            kind = NoticeKind::Information;
            text = QStringLiteral("Backup eseguito: %1").arg(name);
        } else {
            text = QStringLiteral("Il backup dei dati non è riuscito: %1.\n\r\n\r"
                                  "I backup precedenti non sono stati modificati.")
                       .arg(outcome.error);
        }
        break;
    case Job::Restore:
        if (outcome.ok && name.isEmpty()) { // an empty database had nothing to keep aside
            kind = NoticeKind::Information;
            text = QStringLiteral("Ripristino completato.");
        } else if (outcome.ok) {
            kind = NoticeKind::Information;
            text = QStringLiteral("Ripristino completato.\n\r\n\rI dati di prima del ripristino sono nella cartella "
                                  "Backup, in %1.")
                       .arg(name);
        } else {
            text = QStringLiteral("Il ripristino non è riuscito: %1.").arg(outcome.error);
            // The line saying the current data was not modified is added only when dataChanged is
            // false.
            if (!outcome.dataChanged)
                text += QStringLiteral("\n\r\n\rI dati attuali non sono stati modificati.");
        }
        break;
    case Job::Verify:
        // A check dropped at closing has nothing to tell.
        if (!m_progress.abandoned) {
            kind = outcome.ok ? NoticeKind::Information : NoticeKind::Error;
            text = outcome.report;
        }
        break;
    }
    // Empty text means there is nothing to tell, as with a successful automatic backup.
    if (!text.isEmpty())
        m_ctx.dialogs->notice(noticeParent(), kind, text);
}
