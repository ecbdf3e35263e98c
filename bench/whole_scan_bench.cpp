// The whole program against the host's own floor, on trees of many small files.
//
// For each size: a fresh machine (scrubwell-machine new) whose drive C: holds the tree, in
// folders of 500 small files, with 50 sample files that each match a signature record
// (scrubwell-sigtool sample) planted among them. The floor is a separate process that does
// not go through the platform: it walks the machine's drive folder with readdir, opens every
// file and reads its first block, as a scanner that reads PE headers must at least do. The
// program is scrubwell itself, offscreen, from start to end (its default steps: SCAN, the list
// printed, the restart question answered). Both run in this run, on the same warm tree; the
// ratio of their times, the time per file of each and each one's peak memory are printed.
//
//   whole_scan_bench [FILES...]      (default: 10000 100000 200000)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 500;
constexpr int kSamples = 50;
constexpr int kFloorRuns = 3;

// The floor: every entry of every folder, each file opened and its first block read.
long FloorWalk(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    long files = 0;
    char block[4096];
    std::vector<std::string> subfolders;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            subfolders.push_back(folder + "/" + d->d_name);
            continue;
        }
        const int file = ::openat(fd, d->d_name, O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        ++files;
        if (::read(file, block, sizeof block) < 0) std::perror("read");
        ::close(file);
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders)
        files += FloorWalk(sub);
    return files;
}

void Check(const ChildRun& run, const char* what) {
    if (run.status == 0) return;
    std::fprintf(stderr, "%s failed (status %d)\n", what, run.status);
    std::exit(1);
}

// A machine with `files` small files (samples included) on drive C:.
fs::path MakeMachine(const fs::path& bin, const fs::path& base, long files) {
    const fs::path machine = base / ("machine-" + std::to_string(files));
    fs::remove_all(machine);
    Check(RunChild({(bin / "scrubwell-machine").string(), "new", machine.string()}, {}, nullptr),
          "scrubwell-machine new");
    const fs::path data = machine / "drives" / "C" / "data";
    const std::string text(100, 'x');
    long made = 0;
    for (int folder = 0; made < files - kSamples; ++folder) {
        char name[32];
        std::snprintf(name, sizeof name, "d%04d", folder);
        fs::create_directories(data / name);
        for (int f = 0; f < kFilesPerFolder && made < files - kSamples; ++f, ++made) {
            char file[32];
            std::snprintf(file, sizeof file, "f%05d.txt", f);
            std::ofstream(data / name / file, std::ios::binary) << text;
        }
    }
    const int folders =
        static_cast<int>((files - kSamples + kFilesPerFolder - 1) / kFilesPerFolder);
    for (int s = 0; s < kSamples; ++s) {
        char path[64];
        std::snprintf(path, sizeof path, "d%04d/sample%02d.exe", (s * 7) % std::max(folders, 1), s);
        Check(RunChild({(bin / "scrubwell-sigtool").string(), "sample", std::to_string(s * 13),
                        (data / path).string()},
                       {}, nullptr),
              "scrubwell-sigtool sample");
    }
    return machine;
}

long CountLines(const fs::path& file, const char* word) {
    std::ifstream in(file);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find(word) != std::string::npos;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        std::printf("%ld\n", FloorWalk(argv[2]));
        return 0;
    }
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {10000, 100000, 200000};
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path bin = self.parent_path();
    const fs::path base =
        fs::temp_directory_path() / ("whole-scan-bench-" + std::to_string(::getpid()));
    fs::create_directories(base / "shots");
    struct Point {
        long files;
        double floor, program;
    };
    std::vector<Point> points;

    std::printf("%9s %10s %10s %7s %12s %12s %10s %10s %6s\n", "files", "floor s", "program s",
                "ratio", "floor us/f", "program us/f", "floor MB", "program MB", "found");
    for (const long files : sizes) {
        const fs::path machine = MakeMachine(bin, base, files);
        // The tree just written goes to the disk now, not while either side is timed.
        ::sync();
        const fs::path drives = machine / "drives";
        const fs::path listed = base / "floor.txt";
        // Warm the host's caches, then the best of a few floor runs.
        Check(RunChild({self.string(), "--floor", drives.string()}, {}, listed.c_str()),
              "the floor");
        ChildRun floor;
        floor.seconds = 1e9;
        for (int i = 0; i < kFloorRuns; ++i) {
            const ChildRun r = RunChild({self.string(), "--floor", drives.string()}, {}, listed.c_str());
            Check(r, "the floor");
            if (r.seconds < floor.seconds) floor = r;
        }
        long walked = 0;
        std::ifstream(listed) >> walked;
        const fs::path out = base / "list.txt";
        const ChildRun program =
            RunChild({(bin / "scrubwell").string()},
                     {"SCRUBWELL_MACHINE=" + machine.string(), "SCRUBWELL_DISPLAY=offscreen",
                      "SCRUBWELL_SCREENSHOTS=" + (base / "shots").string()},
                     out.c_str());
        Check(program, "scrubwell");
        std::printf("%9ld %10.3f %10.3f %7.2f %12.2f %12.2f %10.1f %10.1f %6ld\n", walked,
                    floor.seconds, program.seconds, program.seconds / floor.seconds,
                    floor.seconds * 1e6 / walked, program.seconds * 1e6 / walked,
                    floor.peakKb / 1024.0, program.peakKb / 1024.0, CountLines(out, "sample"));
        std::fflush(stdout);
        points.push_back({walked, floor.seconds, program.seconds});
        fs::remove_all(machine);
    }
    // The cost of one more file, without the fixed costs of starting (from the smallest
    // tree to the largest).
    if (points.size() > 1 && points.back().files > points.front().files) {
        const double more = static_cast<double>(points.back().files - points.front().files);
        const double floorPerFile = (points.back().floor - points.front().floor) * 1e6 / more;
        const double programPerFile = (points.back().program - points.front().program) * 1e6 / more;
        std::printf("per additional file: floor %.2f us, program %.2f us, ratio %.2f\n",
                    floorPerFile, programPerFile, programPerFile / floorPerFile);
    }
    fs::remove_all(base);
    return 0;
}
