/*
 * Ties file locks to the screens: FileLock's wait notice turns the wait cursor on and off, and
 * writeOrAskRetry repeats a write while the user agrees to retry after each FileBusyError.
 */
#include "ui/busy_files.h"

#include "app/dialogs.h"
#include "records/file_lock.h"
#include "ui/shared_messages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace busy_files {

void showWaitsWithCursor() {
    FileLock::setWaitNotice([](bool waiting) {
        QCoreApplication* app = QCoreApplication::instance();
        // Override cursors are application-wide and stack, and each restore undoes one set, so
        // only the GUI thread of a GUI application touches them.
        if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
            return; // a backup's thread waits without a pointer of its own
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

bool writeOrAskRetry(Dialogs& dialogs, QWidget* parent, const std::function<void()>& write) {
    for (;;) {
        try {
            write();
            return true;
        } catch (const FileBusyError&) {
            // Only a busy file is retried. Any other exception leaves the loop and reaches the
            // caller.
            if (!dialogs.question(parent, shared_messages::anotherCopyWriting()))
                return false;
        }
    }
}

} // namespace busy_files
