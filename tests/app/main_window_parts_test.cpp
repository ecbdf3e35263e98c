// Parts of the main window that stand on their own: whether the maker's suite is installed,
// and the web pages its commands open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine/builder.h"
#include "ui/suite_check.h"
#include "ui/web_pages.h"

namespace {

const std::string kSuite = std::string("HKLM\\") + SuiteKey;

struct SuiteCase {
    const char* name;
    bool key;
    const char* value; // null: no value
    bool installed;
};

class SuiteCheckTest : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(SuiteCheckTest, AnswersFromTheKeyAndItsValue) {
    const SuiteCase& c = GetParam();
    platform::MachineBuilder b;
    if (c.key) b.RegKey(kSuite);
    if (c.value) b.RegValue(kSuite, SuiteValue, c.value);
    // Another value of the key is not the folder.
    if (c.key && !c.value) b.RegValue(kSuite, "Version", "2000");
    auto machine = b.Install();
    EXPECT_EQ(IsSuiteInstalled(), c.installed);
}

const std::string kDeepFolder = "C:\\" + std::string(400, 'x');

INSTANTIATE_TEST_SUITE_P(
    Machines, SuiteCheckTest,
    ::testing::Values(SuiteCase{"NoKey", false, nullptr, false}, SuiteCase{"KeyWithoutTheValue", true, nullptr, false},
                      SuiteCase{"Installed", true, "C:\\Program Files\\Tessaly\\Halvorn", true},
                      SuiteCase{"EmptyFolder", true, "", true},
                      // Longer than the 300-byte buffer: still installed, and nothing written past it.
                      SuiteCase{"DeepFolder", true, kDeepFolder.c_str(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPages, AreOpenedWithTheOpenVerb) {
    // Offscreen there is no browser: the machine records what was opened.
    auto machine = platform::MachineBuilder().Install();
    OpenWebPage(DownloadPage);
    OpenWebPage(UtilitiesPage);
    std::ifstream in(machine.folder() / "shell-requests.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string("open ") + DownloadPage + "\nopen " + UtilitiesPage + "\n");
}

} // namespace
