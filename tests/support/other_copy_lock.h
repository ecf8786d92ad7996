#pragma once

#include "records/file_lock.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Another copy of the program in the middle of a write: a child process that holds the write
// lock of `path` (created when missing) until release() or the end of this object. The
// constructor returns once the lock is held; the pipes are the only synchronisation.
class OtherCopyLock {
public:
    explicit OtherCopyLock(const QString& path) {
        int held[2];
        int release[2];
        if (::pipe(held) != 0 || ::pipe(release) != 0)
            qFatal("pipe failed");
        const QByteArray name = QFile::encodeName(path);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(held[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0644);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool taken = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
            const char said = taken ? 'y' : 'n';
            if (::write(held[1], &said, 1) != 1 || !taken)
                ::_exit(1);
            char any;
            while (::read(release[0], &any, 1) < 0) {
            }
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(release[0]);
        m_release = release[1];
        char said = 'n';
        while (::read(held[0], &said, 1) < 0) {
        }
        ::close(held[0]);
        if (said != 'y')
            qFatal("the other copy could not take the lock of %s", name.constData());
    }
    ~OtherCopyLock() { release(); }
    OtherCopyLock(const OtherCopyLock&) = delete;
    OtherCopyLock& operator=(const OtherCopyLock&) = delete;

    // Ends the other copy's write; the lock is free when this returns.
    void release() {
        if (m_child <= 0)
            return;
        ::close(m_release);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
};

// A lock wait of a few milliseconds while the test lasts, so giving up does not take seconds.
class ShortLockWait {
public:
    ShortLockWait() : m_old(FileLock::waitLimit()) { FileLock::setWaitLimit(std::chrono::milliseconds(50)); }
    ~ShortLockWait() { FileLock::setWaitLimit(m_old); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;

private:
    std::chrono::milliseconds m_old;
};
