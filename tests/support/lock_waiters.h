#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <poll.h>
#include <sys/stat.h>

// Whether a record-lock request is blocked on the file at `path`: the kernel lists blocked
// requests in /proc/locks with "->". A real event to wait on where a sleep would only guess.
inline bool lockRequestWaitsOn(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino)) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("->") && line.contains(inode))
            return true;
    return false;
}

// Waits until a lock request is blocked on `path`, or until `other` (a pipe's read end) has data
// or is closed, as when the party that should have waited went ahead instead. True when a
// request waits. The kernel does not signal new waiters, so /proc/locks is looked at again
// every millisecond: the pace of the look, not a guess at how long anything takes.
inline bool waitForLockRequestOn(const QString& path, int other) {
    for (;;) {
        if (lockRequestWaitsOn(path))
            return true;
        pollfd ready{other, POLLIN, 0};
        if (::poll(&ready, 1, 1) > 0)
            return lockRequestWaitsOn(path);
    }
}
