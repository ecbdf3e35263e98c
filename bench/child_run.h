// The benchmarks that time whole programs run them as children and read what the host says of
// them when they end: their wall time, processor time and peak memory.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct ChildRun {
    double seconds = 0; // wall time
    double cpuMs = 0;   // user + system of the child
    long peakKb = 0;    // its largest resident size
    int status = 0;     // its exit status, or 128 + the signal that ended it
};

// Runs `argv` with `env` added: its standard output into `out` (or nowhere), its standard
// error where the benchmark's goes unless `quiet`.
inline ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const char* out = nullptr, bool quiet = false) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        const int sink = ::open(out ? out : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(sink, 1);
        if (quiet) ::dup2(::open("/dev/null", O_WRONLY), 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        std::perror(args[0]);
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.peakKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
