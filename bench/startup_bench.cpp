// The program's start-up against floors, each run as a whole process from exec to exit.
//
// On an empty machine (scrubwell-machine new), scrubwell runs offscreen with a script that
// presses Esc as soon as its window is idle: the time to load its libraries, the machine, the
// fonts and the window, and to end again. Two floors run in turn with it, in this same run: a
// trivial process (the host's `true`: exec and exit) and `scrubwell --version` (the program's
// own process and shared libraries, nothing else). Each is run many times, alternating; the
// medians of wall and processor time are printed, and the ratios of the start-up to each floor.
//
//   startup_bench [RUNS]      (default: 40)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace {

namespace fs = std::filesystem;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Series {
    const char* name;
    std::vector<std::string> argv;
    std::vector<std::string> env;
    std::vector<double> wall, cpu;
};

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const fs::path base = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(base);
    const fs::path machine = base / "machine";
    const fs::path script = base / "esc.txt";
    std::ofstream(script) << "key ESC\n";
    if (RunChild({(bin / "scrubwell-machine").string(), "new", machine.string()}, {}, nullptr, true).status != 0) {
        std::fprintf(stderr, "scrubwell-machine new failed\n");
        return 1;
    }
    const char* trueProgram = ::access("/usr/bin/true", X_OK) == 0 ? "/usr/bin/true" : "/bin/true";
    std::vector<Series> series = {
        {"trivial process (true)", {trueProgram}, {}, {}, {}},
        {"scrubwell --version", {(bin / "scrubwell").string(), "--version"}, {}, {}, {}},
        {"start-up to idle, then Esc",
         {(bin / "scrubwell").string(), "--offscreen", "--script", script.string()},
         {"SCRUBWELL_MACHINE=" + machine.string(), "SCRUBWELL_DISPLAY=offscreen"},
         {},
         {}},
    };
    // One unmeasured round warms the caches; then the commands take turns, so that a busy
    // moment of the machine falls on all of them alike.
    for (int round = -1; round < runs; ++round) {
        for (Series& s : series) {
            const ChildRun r = RunChild(s.argv, s.env, nullptr, true);
            if (r.status != 0) {
                std::fprintf(stderr, "%s failed (status %d)\n", s.name, r.status);
                return 1;
            }
            if (round < 0) continue;
            s.wall.push_back(r.seconds * 1e3);
            s.cpu.push_back(r.cpuMs);
        }
    }
    std::printf("%-28s %12s %12s   (medians of %d runs)\n", "command", "wall ms", "cpu ms", runs);
    for (const Series& s : series)
        std::printf("%-28s %12.2f %12.2f\n", s.name, Median(s.wall), Median(s.cpu));
    const Series& start = series[2];
    for (int floor = 0; floor < 2; ++floor) {
        const Series& f = series[floor];
        std::printf("start-up / %-24s wall %6.2f x, processor time %6.2f x\n", f.name,
                    Median(start.wall) / Median(f.wall),
                    Median(f.cpu) > 0 ? Median(start.cpu) / Median(f.cpu) : 0.0);
    }
    std::printf("start-up above --version: wall %.2f ms, processor time %.2f ms\n",
                Median(start.wall) - Median(series[1].wall), Median(start.cpu) - Median(series[1].cpu));
    fs::remove_all(base);
    return 0;
}
