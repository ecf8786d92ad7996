#include "backup/restore_journal.h"

#include "backup/backup_errors.h"
#include "backup/backup_folder.h"
#include "backup/backup_job.h"
#include "records/file_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {

namespace {

const QString kJournalName = QStringLiteral(".vestrano-ripristino");
const QByteArray kFirstLine = QByteArrayLiteral("vestrano ripristino 1");
const QByteArray kLastLine = QByteArrayLiteral("fine");

QString journalPathIn(const QString& programDir) {
    return QDir(programDir).filePath(kJournalName);
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// True for anything at the path, a dangling link included.
bool present(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

bool move(const QString& from, const QString& to, QString& error) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    error = QStringLiteral("impossibile spostare %1: %2").arg(QDir::toNativeSeparators(from), systemReason(errno));
    return false;
}

// One sync of the whole file system holding the data folder: every file written or moved so far
// reaches the disk at once, rather than one sync per file and folder.
bool syncAll(const QString& programDir) {
    const int fd = ::open(native(programDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

QString safetyFolder(const QString& programDir, const SwapPlan& plan) {
    return QDir(folderIn(programDir)).filePath(plan.safetyName);
}

} // namespace

QString stagingFolderIn(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral(".vestrano-r"));
}

QString stagedFile(const QString& programDir, int fresh) {
    return stagingFolderIn(programDir) + u'/' + QString::number(fresh);
}

QString safetyWorkFolderIn(const QString& programDir) {
    return QDir(folderIn(programDir)).filePath(QStringLiteral(".vestrano-s"));
}

RestoreJournal::RestoreJournal(const QString& programDir) : m_dir(programDir) {
    const QString path = journalPathIn(programDir);
    for (;;) {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            throw RecordFileError("cannot open the restore journal");
        m_lock = std::make_unique<FileLock>(&m_file);
        // A repair may have removed the journal while we waited for its lock: lock the one
        // that is there now.
        struct stat held, there;
        if (::fstat(m_file.handle(), &held) == 0 && ::stat(native(path).constData(), &there) == 0 &&
            held.st_ino == there.st_ino && held.st_dev == there.st_dev)
            return;
        m_lock.reset();
        m_file.close();
    }
}

RestoreJournal::~RestoreJournal() {
    m_lock.reset();
}

std::optional<SwapPlan> RestoreJournal::pending() {
    m_file.seek(0);
    const QList<QByteArray> lines = m_file.readAll().split('\n');
    // A journal cut short was never committed: the files of the data folder were not touched.
    if (lines.size() < 3 || lines.first() != kFirstLine || lines.at(lines.size() - 2) != kLastLine)
        return std::nullopt;
    SwapPlan plan;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() == 2 && fields[0] == "sicurezza") {
            plan.safetyName = QUrl::fromPercentEncoding(fields[1]);
        } else if (fields.size() == 4 && fields[0] == "passo") {
            SwapStep step;
            step.fresh = fields[1] == "-" ? -1 : fields[1].toInt();
            step.aside = fields[2] == "a";
            step.relativePath = QUrl::fromPercentEncoding(fields[3]);
            plan.steps.append(step);
        } else {
            return std::nullopt;
        }
    }
    if (plan.safetyName.isEmpty() || plan.safetyName.contains(u'/'))
        return std::nullopt;
    return plan;
}

bool RestoreJournal::commit(const SwapPlan& plan, QString& error) {
    QByteArray text = kFirstLine + '\n';
    text += "sicurezza " + QUrl::toPercentEncoding(plan.safetyName) + '\n';
    for (const SwapStep& step : plan.steps)
        text += "passo " + (step.fresh < 0 ? QByteArray("-") : QByteArray::number(step.fresh)) + ' ' +
                (step.aside ? "a" : "-") + ' ' + QUrl::toPercentEncoding(step.relativePath) + '\n';
    text += kLastLine + '\n';
    // The staged files and the safety folder's links reach the disk first, all in one sync.
    if (!syncAll(m_dir) || !m_file.resize(0) || !m_file.seek(0) || m_file.write(text) != text.size() ||
        ::fdatasync(m_file.handle()) != 0 || !syncToDisk(m_dir)) {
        error = QStringLiteral("impossibile scrivere il registro del ripristino: %1").arg(systemReason(errno));
        return false;
    }
    return true;
}

bool RestoreJournal::finish(const SwapPlan& plan, QString& error) {
    const QString work = safetyWorkFolderIn(m_dir);
    const QString safety = safetyFolder(m_dir, plan);
    if (!present(work) && present(safety))
        return true; // every file had moved already
    for (const SwapStep& step : plan.steps) {
        const QString target = QDir(m_dir).filePath(step.relativePath);
        const QString fresh = step.fresh < 0 ? QString() : stagedFile(m_dir, step.fresh);
        const bool stillStaged = step.fresh >= 0 && present(fresh);
        const QString aside = work + u'/' + step.relativePath;
        if (step.aside && (step.fresh < 0 || stillStaged) && present(target) && !present(aside) &&
            !move(target, aside, error))
            return false;
        if (stillStaged && !move(fresh, target, error))
            return false;
    }
    if (!syncAll(m_dir) || !move(work, safety, error)) {
        if (error.isEmpty())
            error = systemReason(errno);
        return false;
    }
    syncToDisk(folderIn(m_dir));
    return true;
}

bool RestoreJournal::undo(const SwapPlan& plan) {
    const QString work = safetyWorkFolderIn(m_dir);
    bool ok = true;
    QString ignored;
    for (auto it = plan.steps.crbegin(); it != plan.steps.crend(); ++it) {
        const QString target = QDir(m_dir).filePath(it->relativePath);
        const QString aside = work + u'/' + it->relativePath;
        if (it->fresh >= 0) {
            const QString fresh = stagedFile(m_dir, it->fresh);
            if (!present(fresh) && present(target) && (!it->aside || present(aside)))
                ok &= move(target, fresh, ignored);
        }
        if (it->aside && present(aside) && !present(target))
            ok &= move(aside, target, ignored);
    }
    ok &= syncAll(m_dir);
    return ok;
}

void RestoreJournal::clear() {
    // The plan goes first: a stop while the folders below are removed must not find a plan
    // that would move files again. The journal itself stays locked until the end, so that no
    // other restore starts filling the staging folder meanwhile.
    if (m_file.resize(0))
        ::fdatasync(m_file.handle());
    QDir(stagingFolderIn(m_dir)).removeRecursively();
    QDir(safetyWorkFolderIn(m_dir)).removeRecursively();
    QFile::remove(journalPathIn(m_dir));
    syncToDisk(m_dir);
}

std::optional<QString> repairInterruptedRestore(const QString& programDir) {
    if (!present(journalPathIn(programDir)) && !present(stagingFolderIn(programDir)) &&
        !present(safetyWorkFolderIn(programDir)))
        return std::nullopt;
    try {
        RestoreJournal journal(programDir);
        if (const std::optional<SwapPlan> plan = journal.pending()) {
            QString why;
            if (!journal.finish(*plan, why) && !journal.undo(*plan))
                return QStringLiteral("un ripristino interrotto non si è potuto completare (%1); i dati di prima "
                                      "sono nella cartella %2")
                    .arg(why, QDir::toNativeSeparators(safetyWorkFolderIn(programDir)));
        }
        journal.clear();
    } catch (const FileBusyError&) {
        // Another copy is restoring right now and finishes its own work.
    } catch (const RecordFileError&) {
        return QStringLiteral("impossibile leggere il registro del ripristino interrotto");
    }
    return std::nullopt;
}

} // namespace backup
