#pragma once

#include "records/record_file.h"

#include <QIODevice>

#include <chrono>
#include <functional>

// Another copy of the program held the lock longer than a writer waits for it. The event that
// wanted to write tells the user another copy is writing; nothing was written.
class FileBusyError : public RecordFileError {
public:
    FileBusyError() : RecordFileError("another program holds the lock") {}
};

// A lock on a whole file: exclusive for a write, shared for measuring the file while no write is
// under way (readers do not hold one another up). POSIX record locks rather than flock, which some
// network file systems keep local to one machine; open-file-description locks where the kernel has
// them, so they belong to this open file and not to the process.
//
// Waits are bounded: a copy that stalls while holding the lock (or a restore that holds every
// file) makes the others give up after waitLimit() with FileBusyError instead of hanging.
class FileLock {
public:
    enum class Mode { Exclusive, Shared };

    // `handle` is an open file descriptor; -1 (a device that is not a file) locks nothing.
    explicit FileLock(int handle, Mode mode = Mode::Exclusive);
    explicit FileLock(QIODevice* device, Mode mode = Mode::Exclusive);
    // Waits `waitFor` rather than waitLimit(); zero tries once (a repair that another copy's
    // running import makes unnecessary for now).
    FileLock(int handle, Mode mode, std::chrono::milliseconds waitFor);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static std::chrono::milliseconds waitLimit();
    // For tests and for a caller that must wait longer (a restore waiting its turn).
    static void setWaitLimit(std::chrono::milliseconds limit);

    // Called with true when a lock is found held and the wait begins, and with false when the wait
    // ends either way, on the waiting thread: the windows show that the program is waiting
    // rather than hung. Empty: nothing is called.
    static void setWaitNotice(std::function<void(bool waiting)> notice);

private:
    int m_handle;
    int m_command = 0;
};
