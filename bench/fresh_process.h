#pragma once
// Fresh processes as the benchmarks run them: a command's wall time and
// peak memory, the medians of rounds, and the machine's load.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct ProcessRun {
    double seconds = -1.0;  ///< wall time of the whole process; -1 when it did not exit
    long peakKiB = 0;
    int status = -1;  ///< its exit status
};

/// Runs `args` as a fresh process with its output thrown away; the wall time
/// runs from the fork to the child's end.
inline ProcessRun RunProcess(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    ProcessRun run;
    if (WIFEXITED(status)) run.seconds = Seconds(start), run.status = WEXITSTATUS(status);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline std::string LoadAverage() {
    std::FILE* in = std::fopen("/proc/loadavg", "r");
    char text[64] = "?";
    if (in) {
        if (!std::fgets(text, sizeof text, in)) text[0] = 0;
        std::fclose(in);
    }
    std::string s(text);
    return s.substr(0, s.find(' ', s.find(' ', s.find(' ') + 1) + 1));
}
