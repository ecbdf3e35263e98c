// ReportLine and ShowProgressPath, received by a window of the test's own that handles the two
// messages as the main window will: it copies the text out of the scan state while the sender
// waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/user/win_user.h"
#include "state/notifications.h"
#include "state/scan_state.h"

namespace {

// Tests ReportLine and ShowProgressPath, each of which formats or copies its text into
// scanState.reportLine or scanState.displayPath. Once scanState.mainWindow is set, each also sends
// the window a message whose handler reads that buffer. For each of the two messages,
// MainWindowProc appends a Received to the global received, copying the buffer's text at that
// moment. Each later call overwrites the buffer, so a record that holds its own call's text shows
// the message was handled before that call returned. The fixture resets scanState, creates the
// window and clears received before each test, and resets scanState again afterwards.
struct Received {
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
    std::string text; // reportLine or displayPath at the moment of handling
};
// Global, because the window procedure is a free function with nothing of its own to hold the
// records; SetUp clears it.
std::vector<Received> received;

win::LRESULT MainWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam,
                                     win::LPARAM lParam) {
    if (msg == ReportNotification) {
        received.push_back({msg, wParam, lParam, scanState.reportLine.c_str()});
        return 0;
    }
    if (msg == ProgressNotification) {
        received.push_back({msg, wParam, lParam, scanState.displayPath.c_str()});
        return 0;
    }
    return win::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Notifications : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        scanState = ScanState{};
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = MainWindowProc;
        wc.lpszClassName = "NotificationsTestWindow";
        win::RegisterClassA(&wc);
        window_ = win::CreateWindowExA(0, wc.lpszClassName, AppTitle, win::WS_OVERLAPPEDWINDOW, 0,
                                       0, 600, 337, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        received.clear();
    }
    void TearDown() override {
        win::DestroyWindow(window_);
        scanState = ScanState{};
    }
    platform::BuiltMachine machine_ = platform::MachineBuilder().Install();
    win::HWND window_ = nullptr;
};

TEST_F(Notifications, NothingIsSentBeforeThereIsAMainWindow) {
    // mainWindow is still null after the reset, so the texts are stored but no message is sent.
    ReportLine("%s     %s removed", "C:\\a.exe", "W32/Crypt.Trojan");
    ShowProgressPath("C:\\WINDOWS");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(scanState.reportLine.view(), "C:\\a.exe     W32/Crypt.Trojan removed");
    EXPECT_EQ(scanState.displayPath.view(), "C:\\WINDOWS");
}

TEST_F(Notifications, EachLineReachesTheWindowBeforeTheCallReturns) {
    scanState.mainWindow = window_;
    ReportLine("Total files scanned: %d", 12);
    ShowProgressPath("C:\\WINDOWS\\system32");
    ReportLine("%s", "second");
    ASSERT_EQ(received.size(), 3u);
    // The report is expected as WM_SETREDRAW and the progress as WM_ENABLE, both with zero
    // parameters.
    EXPECT_EQ(received[0].message, win::WM_SETREDRAW);
    EXPECT_EQ(received[0].text, "Total files scanned: 12");
    EXPECT_EQ(received[1].message, win::WM_ENABLE);
    EXPECT_EQ(received[1].text, "C:\\WINDOWS\\system32");
    EXPECT_EQ(received[2].text, "second");
    for (const Received& r : received) {
        EXPECT_EQ(r.wParam, 0u);
        EXPECT_EQ(r.lParam, 0);
    }
}

TEST_F(Notifications, LongTextsAreCutToTheirBuffers) {
    scanState.mainWindow = window_;
    const std::string path(400, 'p');
    ReportLine("%s     %s Unable to remove", path.c_str(), path.c_str());
    ShowProgressPath(path.c_str());
    ASSERT_EQ(received.size(), 2u);
    // The two paths alone make 800 characters; reportLine keeps 499 of them and its terminator,
    // and displayPath keeps the first 259.
    EXPECT_EQ(received[0].text.size(), 499u);
    EXPECT_EQ(received[1].text, path.substr(0, 259));
}

TEST_F(Notifications, TextsMayComeFromTheirOwnBuffers) {
    scanState.mainWindow = window_;
    scanState.displayPath.Set("C:\\Program Files");
    ShowProgressPath(scanState.displayPath.c_str());
    scanState.reportLine.Set("line");
    ReportLine("%s again", scanState.reportLine.c_str());
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].text, "C:\\Program Files");
    EXPECT_EQ(received[1].text, "line again");
}

} // namespace
