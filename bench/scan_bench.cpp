// A whole scan against the I/O floor. The scan: the program's main window offscreen, "SCAN"
// clicked, the run over every fixed drive with its label painted and its messages pumped for
// every entry, then "OK". The floor: a plain walk of the same drives through FindFirstFileA and
// FindNextFileA that opens every file and reads its PE headers through the run-time, as the
// check does first. The tree: tens of thousands of files, a third of them PE files that match
// no signature (half of them of a size the table knows, so their probes are read as well).
// Both run in the same process; the ratio, the files per second and the peak memory follow
// Google Benchmark's own lines.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cleanup/memory_scan.h"
#include "engine/pe_reader.h"
#include "platform/crt/win_crt.h"
#include "platform/display/automation.h"
#include "platform/display/presenter.h"
#include "platform/framework/framework.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "scan/main_window_controls.h"
#include "state/scan_state.h"
#include "tools/sigsample/sample_builder.h"
#include "ui/main_dialog_window.h"
#include "ui/scan_dialog.h"

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 150; // 30,000 files in all

// A PE file of `size` bytes whose probes hold bytes no record has.
std::vector<unsigned char> CleanImage(std::uint32_t size) {
    static const unsigned char a[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static const unsigned char b[20] = {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    auto image = sigsample::BuildProbeImage(size, {0, a}, {0x40, b});
    if (!image.ok()) {
        std::fprintf(stderr, "cannot make a PE file: %s\n", image.error().c_str());
        std::exit(1);
    }
    return *image;
}

// The tree on a host folder that becomes drive D:.
class Tree {
  public:
    Tree() {
        root_ = std::filesystem::temp_directory_path() / ("scan-bench-" + std::to_string(::getpid()));
        const std::vector<unsigned char> known = CleanImage(3072);  // a size of the table
        const std::vector<unsigned char> other = CleanImage(20480);
        const std::string text(2048, 't');
        for (int d = 0; d < kFolders; ++d) {
            const auto folder = root_ / ("folder" + std::to_string(d)) / "sub";
            std::filesystem::create_directories(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                std::ofstream out(folder / ("file" + std::to_string(f) + (f % 3 == 0 ? ".exe" : ".txt")),
                                  std::ios::binary);
                if (f % 3 != 0) {
                    out << text;
                    continue;
                }
                const auto& image = f % 6 == 0 ? known : other;
                out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
            }
        }
    }
    ~Tree() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

// The floor: every file of a folder opened, its headers read, closed; then its subfolders.
long FloorWalk(const std::string& folder) {
    long files = 0;
    win::WIN32_FIND_DATAA entry;
    win::HANDLE search = win::FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    if (search == win::INVALID_HANDLE_VALUE) return 0;
    std::vector<std::string> subfolders;
    do {
        const std::string name = entry.cFileName;
        if (entry.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) {
            if (name != "." && name != "..") subfolders.push_back(folder + "\\" + name);
            continue;
        }
        ++files;
        const int fd = win::_open((folder + "\\" + name).c_str(), win::_O_RDONLY | win::_O_BINARY);
        if (fd == -1) continue;
        if (ReadPeFileHeader(fd)) benchmark::DoNotOptimize(ReadPeSectionTable(fd));
        win::_close(fd);
    } while (win::FindNextFileA(search, &entry));
    win::FindClose(search);
    for (const std::string& sub : subfolders) files += FloorWalk(sub);
    return files;
}

void IoFloor(benchmark::State& state) {
    long files = 0;
    for (auto _ : state) files += FloorWalk("C:") + FloorWalk("D:");
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}

void ResetProgram() {
    platform::user::DestroyAllWindows();
    platform::user::ResetQueue();
    platform::user::ResetTimers();
    MainDialogWindow = nullptr;
    scanState = ScanState{};
    memoryRestartNeeded = 0;
}

// One scan as a person runs it: the window, "SCAN", the end of the run, "OK".
int RunOneScan() {
    win::CWinApp app;
    CScanDialog dialog;
    app.m_pMainWnd = &dialog;
    platform::automation::Script script;
    auto control = [&](int id) { return [&dialog, id] { return win::GetDlgItem(dialog.m_hWnd, id); }; };
    script.WaitUntil([&] { return dialog.m_hWnd && win::IsWindowVisible(dialog.m_hWnd); }, 5000, "the window")
        .Click(control(main_window::ScanButton))
        .WaitUntil([&] { return scanState.scanRunning == 0 && win::IsWindowVisible(control(main_window::OkButton)()); },
                   3600000, "the end of the scan")
        .Click(control(main_window::OkButton));
    dialog.DoModal();
    app.m_pMainWnd = nullptr;
    if (!script.Done()) {
        std::fprintf(stderr, "the scan did not run to its end\n");
        std::exit(1);
    }
    return scanState.filesScanned;
}

void WholeScan(benchmark::State& state) {
    long files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetProgram();
        state.ResumeTiming();
        files += RunOneScan();
    }
    ResetProgram();
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    platform::SetPresenter(platform::MakeOffscreenPresenter());
    // The run's one-shot timer and the loops' idle waits pass at once; the work is real.
    platform::UseVirtualClock();
    Tree tree;
    platform::BuiltMachine machine =
        platform::MachineBuilder().Drive('D', platform::DriveType::Fixed, tree.root()).Install();
    const std::string floor = "I/O floor: walk, open, read headers";
    const std::string scan = "whole scan in the window";
    benchmark::RegisterBenchmark(floor.c_str(), IoFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(scan.c_str(), WholeScan)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(scan, floor);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the process: %ld MB\n", usage.ru_maxrss / 1024);
    benchmark::Shutdown();
    return 0;
}
