#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class FileLock;

// The file swap of a restore, written down and synced before the first file of the data folder
// moves, so that whatever stops the restore half-way, the next start of any copy carries it to
// the end. The fresh files wait in a staging folder under short names of ours; each file of the
// data folder the restore replaces or leaves out goes aside into the safety folder, which ends up
// holding the data exactly as it was before.
namespace backup {

struct SwapStep {
    QString relativePath; // '/'-separated, relative to the data folder
    int fresh = -1;       // the staged file that takes its place; -1 when it only goes aside
    bool aside = false;   // the current file is moved into the safety folder
};

struct SwapPlan {
    QString safetyName; // the safety folder's name inside the Backup folder
    QList<SwapStep> steps;
};

QString stagingFolderIn(const QString& programDir);
QString stagedFile(const QString& programDir, int fresh);
// The safety folder while it is being filled; it takes its own name once the swap is over.
QString safetyWorkFolderIn(const QString& programDir);

// Held by one restore from its start to its end: only one restore at a time per data folder,
// and a start-up repair never touches the work of a restore that is running.
class RestoreJournal {
public:
    // Throws FileBusyError when another copy is restoring, RecordFileError when the journal
    // cannot be created.
    explicit RestoreJournal(const QString& programDir);
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // The plan written in the journal, if a restore committed one and did not end.
    std::optional<SwapPlan> pending();
    // Writes and syncs the plan: from here on the swap is carried through.
    bool commit(const SwapPlan& plan, QString& error);
    // Carries the plan out from wherever it stopped.
    bool finish(const SwapPlan& plan, QString& error);
    // Puts every file back as it was; false when some could not be (the journal then stays).
    bool undo(const SwapPlan& plan);
    // Removes the staging and work folders and the journal: the restore is over.
    void clear();

private:
    QString m_dir;
    QFile m_file;
    std::unique_ptr<FileLock> m_lock;
};

// Finishes (or, when the fresh files never were complete, forgets) a restore that was stopped
// half-way. Cheap when there is nothing to do. Returns why it could not, in Italian.
std::optional<QString> repairInterruptedRestore(const QString& programDir);

} // namespace backup
