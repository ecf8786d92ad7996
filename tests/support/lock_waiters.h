#pragma once

#include "records/file_lock.h"

#include <poll.h>
#include <unistd.h>

// A pipe on which every lock wait that begins in this process, or in a child forked after, says
// so: the real event a test waits on where a sleep would only guess. Make it before forking.
class LockWaitSignal {
public:
    LockWaitSignal() {
        if (::pipe(m_fds) != 0)
            m_fds[0] = m_fds[1] = -1;
        FileLock::setWaitNotice([fd = m_fds[1]](bool waiting) {
            if (waiting && fd >= 0)
                (void)!::write(fd, "w", 1);
        });
    }
    ~LockWaitSignal() {
        FileLock::setWaitNotice({});
        for (int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    LockWaitSignal(const LockWaitSignal&) = delete;
    LockWaitSignal& operator=(const LockWaitSignal&) = delete;

    // Waits until a lock wait begins, or until `other` (a pipe's read end) has data or is closed,
    // as when the party that should have waited went ahead instead. True when a wait began.
    bool waitForLockWait(int other) const {
        pollfd ready[2] = {{m_fds[0], POLLIN, 0}, {other, POLLIN, 0}};
        while (::poll(ready, 2, -1) < 0) {
        }
        if (!(ready[0].revents & POLLIN))
            return false;
        char c = 0;
        return ::read(m_fds[0], &c, 1) == 1;
    }

private:
    int m_fds[2] = {-1, -1};
};
