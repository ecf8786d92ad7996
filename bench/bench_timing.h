#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace bench {

// Median time of `timed` over `runs` runs, in milliseconds; `prepare` (if any) runs untimed before each.
inline double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        timed();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Processor time of this process and of the child processes it waited for, in milliseconds: on
// a machine shared with other work it shows the work done, which the wall clock hides.
inline double cpuMs() {
    timespec self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return double(self.tv_sec) * 1e3 + double(self.tv_nsec) / 1e6 + ms(children.ru_utime) + ms(children.ru_stime);
}

// The median wall time, as medianMs gives it, and the median processor time into `cpu`.
inline double measure(double& cpu, int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
    std::vector<double> cpus;
    double started = 0;
    const double wall = medianMs(runs, prepare, [&] {
        started = cpuMs();
        timed();
        cpus.push_back(cpuMs() - started);
    });
    std::sort(cpus.begin(), cpus.end());
    cpu = cpus[cpus.size() / 2];
    return wall;
}

// Lets layout and painting happen, as the user would see them.
inline void settle() {
    QCoreApplication::processEvents();
}

} // namespace bench
