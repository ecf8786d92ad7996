#pragma once

#include "backup/backup_job.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QWidget;
struct AppContext;

// Runs backups, restores and checks of backups on a worker thread, one at a time, so the user
// can go on working; reports progress while one runs and tells how it ended. After the password
// it also watches for saved changes, so that they do not wait for the next day's backup.
class BackupRunner : public QObject {
    Q_OBJECT
public:
    enum class Job { Automatic, OnRequest, Restore, Verify };

    explicit BackupRunner(AppContext& ctx, QObject* parent = nullptr);
    // Waits for a restore still running; any other job still running is abandoned (a backup's
    // archive is never committed, the earlier backups stay as they are). Quitting the
    // application runs atClose() before this, which lets a backup finish.
    ~BackupRunner() override;

    // After the password: a warning when the newest backup is too old, and a backup in the
    // background when one is due. From then on the data is watched (checkWhileOpen()).
    void atLogin(QWidget* screen);
    // What the watch timer runs every few minutes: an automatic backup when the data changed
    // since the last backup taken here and isDueWhileOpen() says so. True when one started.
    bool checkWhileOpen();
    // When the application quits: a check still running is dropped, a backup running is waited
    // for, and a backup of changes that no backup holds yet is taken and waited for.
    void atClose();

    bool isRunning() const { return m_thread != nullptr; }
    // The job running now, while isRunning().
    Job job() const { return m_job; }
    // "Backup in corso...", as the screens show it while `job` runs.
    static QString activityText(Job job);
    bool isRestoring() const { return m_thread != nullptr && m_job == Job::Restore; }
    // False when a job is running already.
    bool startBackup(Job job = Job::OnRequest);
    bool startRestore(const QString& archivePath);
    // Reads the archive through and tells whether it is sound.
    bool startVerify(const QString& archivePath);
    // 0..100 for the job running now.
    int percent() const;
    // Blocks until the running job, if any, has ended and reported (for tests and the bench).
    void waitForEnd();

signals:
    void started(BackupRunner::Job job);
    void progressed(int percent);
    void finished(BackupRunner::Job job, bool ok);

private:
    bool start(Job job, std::function<backup::Outcome(backup::Progress*)> work);
    void end(Job job, const backup::Outcome& outcome);

    bool newestHoldsData(const QString& path);
    // A mark of the data as saved now (Storage::changeMark); empty when it cannot be had, which a
    // later check takes for a change.
    QByteArray markNow();
    // Whether anything was saved since the baseline; false while the data cannot be reached (no
    // backup could be taken then either).
    bool changedSinceBaseline();

    AppContext& m_ctx;
    // The data as the last backup taken here (or the login) found it; none before login.
    std::optional<QByteArray> m_baseline;
    QByteArray m_startState; // as the running backup found it
    QString m_newestSeen;    // the archive m_newestHoldsData is about
    bool m_newestHoldsData = false;
    QTimer m_watch;
    std::unique_ptr<QThread> m_thread;
    Job m_job = Job::Automatic; // the one running, while m_thread is set
    backup::Progress m_progress;
    QTimer m_tick;
};
