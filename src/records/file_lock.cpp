#include "records/file_lock.h"

#include <QFile>
#include <QThread>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::atomic<long long> g_waitLimitMs{5000};
std::function<void(bool)> g_waitNotice; // set once at start, before any lock is taken

// Tells the notice the wait began and, whatever way the wait ends, that it ended.
class WaitShown {
public:
    ~WaitShown() {
        if (m_shown)
            g_waitNotice(false);
    }
    void begin() {
        if (!m_shown && g_waitNotice) {
            m_shown = true;
            g_waitNotice(true);
        }
    }

private:
    bool m_shown = false;
};

int handleOf(QIODevice* device) {
    auto* file = qobject_cast<QFile*>(device);
    return file ? file->handle() : -1;
}

#ifdef Q_OS_UNIX
enum class Outcome { Taken, Busy, Unsupported, Failed };

Outcome apply(int handle, int command, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET; // l_start 0, l_len 0: the whole file, however it grows
    int result;
    do
        result = ::fcntl(handle, command, &lock);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return Outcome::Taken;
    if (errno == EAGAIN || errno == EACCES)
        return Outcome::Busy;
    return errno == EINVAL ? Outcome::Unsupported : Outcome::Failed;
}
#endif

} // namespace

FileLock::FileLock(QIODevice* device, Mode mode) : FileLock(handleOf(device), mode) {}

FileLock::FileLock(int handle, Mode mode) : FileLock(handle, mode, waitLimit()) {}

FileLock::FileLock(int handle, Mode mode, std::chrono::milliseconds waitFor) : m_handle(handle) {
#ifdef Q_OS_UNIX
    if (m_handle < 0)
        return;
    const short type = mode == Mode::Exclusive ? F_WRLCK : F_RDLCK;
    const auto deadline = std::chrono::steady_clock::now() + waitFor;
    WaitShown shown;
    for (;;) {
        Outcome outcome = Outcome::Unsupported;
#ifdef F_OFD_SETLK
        m_command = F_OFD_SETLK;
        outcome = apply(m_handle, m_command, type);
#endif
        if (outcome == Outcome::Unsupported) { // a kernel without open-file-description locks
            m_command = F_SETLK;
            outcome = apply(m_handle, m_command, type);
        }
        if (outcome == Outcome::Taken)
            return;
        if (outcome != Outcome::Busy)
            throw RecordFileError("lock failed");
        if (std::chrono::steady_clock::now() >= deadline)
            throw FileBusyError();
        shown.begin();
        // Asked again often: another copy that writes record after record frees the lock only for
        // moments, and a waiter that looks seldom would never find it free.
        QThread::msleep(1);
    }
#else
    Q_UNUSED(mode);
    Q_UNUSED(waitFor);
#endif
}

FileLock::~FileLock() {
#ifdef Q_OS_UNIX
    if (m_handle >= 0)
        apply(m_handle, m_command, F_UNLCK);
#endif
}

std::chrono::milliseconds FileLock::waitLimit() {
    return std::chrono::milliseconds(g_waitLimitMs.load());
}

void FileLock::setWaitLimit(std::chrono::milliseconds limit) {
    g_waitLimitMs.store(limit.count());
}

void FileLock::setWaitNotice(std::function<void(bool)> notice) {
    g_waitNotice = std::move(notice);
}
