// What it costs to show one path in a label, against what the scan does for every file
// anyway: the walker changes the current-file label once per directory entry and the label
// repaints, so that must stay small beside reading the file. Baseline: one 4 KB file opened,
// read and closed through the run-time on a machine. Both run in the same process, offscreen;
// Google Benchmark prints the times, the ratios follow them.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/crt/win_crt.h"
#include "platform/display/automation.h"
#include "platform/display/presenter.h"
#include "platform/machine/builder.h"
#include "platform/user/win_user.h"
#include "ui/color_static.h"
#include "ui/title_font.h"

namespace {

constexpr const char* kFile = "C:\\DATA\\SAMPLE.BIN";

// Two paths of the length the walker shows (60 characters), so that every call changes the
// text.
const char* const kPaths[2] = {"C:\\WINDOWS\\SYSTEM32\\DRIVERS\\ETC\\SERVICES.DAT ...\\MSVCRT.DLL",
                               "C:\\Program Files\\Common Files\\System\\ado\\msadox.dll ...x"};

// A window the size of the main window with a label as wide as the current-file label.
struct Stage {
    win::HWND top = nullptr;
    win::HWND label = nullptr;
    Stage() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            win::WNDCLASSA wc{};
            wc.lpfnWndProc = win::DefWindowProcA;
            wc.lpszClassName = "BenchStage";
            wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1));
            win::RegisterClassA(&wc);
        }
        top = win::CreateWindowExA(0, "BenchStage", "stage", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 600, 462, nullptr,
                                   nullptr, nullptr, nullptr);
        label = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE | win::SS_LEFT, 27, 151, 396, 18,
                                     top, nullptr, nullptr, nullptr);
        win::SendMessageA(label, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(win::GetStockObject(win::DEFAULT_GUI_FONT)), 0);
        platform::automation::PumpPending();
    }
    ~Stage() { win::DestroyWindow(top); }
};

void ReadOneFile(benchmark::State& state) {
    char buffer[4096];
    for (auto _ : state) {
        const int fd = win::_open(kFile, win::_O_RDONLY | win::_O_BINARY);
        benchmark::DoNotOptimize(win::_read(fd, buffer, sizeof buffer));
        win::_close(fd);
    }
}

void ShowPath(benchmark::State& state, win::HWND label) {
    int i = 0;
    for (auto _ : state) {
        win::SetWindowTextA(label, kPaths[i ^= 1]);
        platform::automation::PumpPending(); // the label repaints
    }
}

void PlainLabel(benchmark::State& state) {
    Stage stage;
    ShowPath(state, stage.label);
}

void TitleLabel(benchmark::State& state) {
    Stage stage;
    CColorStatic title;
    title.SubclassWindow(stage.label);
    CreateTitleFont(stage.top);
    ShowPath(state, stage.label);
    DeleteTitleFont();
}

// The scan's way: the text set, then one look at the queue before the next file. The label
// repaints at most once a frame interval; frames and screenshots still show its last text.
void LabelAsTheScanPumps(benchmark::State& state) {
    Stage stage;
    int i = 0;
    win::MSG m;
    for (auto _ : state) {
        win::SetWindowTextA(stage.label, kPaths[i ^= 1]);
        if (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&m);
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::SetPresenter(platform::MakeOffscreenPresenter());
    platform::BuiltMachine machine = platform::MachineBuilder().File(kFile, std::string(4096, 'x')).Install();
    const std::string floor = "read one 4 KB file";
    const std::string plain = "label: set text and paint";
    const std::string title = "title label: set text and paint";
    benchmark::RegisterBenchmark(floor.c_str(), ReadOneFile);
    benchmark::RegisterBenchmark(plain.c_str(), PlainLabel);
    benchmark::RegisterBenchmark(title.c_str(), TitleLabel);
    const std::string paced = "label: set text, one peek as the scan does";
    benchmark::RegisterBenchmark(paced.c_str(), LabelAsTheScanPumps);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& name : {plain, title, paced}) reporter.PrintRatio(name, floor);
    benchmark::Shutdown();
    return 0;
}
