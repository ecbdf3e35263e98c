// scrubwell's command line: each option into its variable (and over it), the report's file, and
// every bad use ending with one line, the usage and status 2.
#include "app/program_options.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These are the environment variables the options can set. The fixture saves and clears each one
// before a test and restores it afterwards, so a test neither sees nor leaves the caller's values.
const char* const kVariables[] = {"SCRUBWELL_MACHINE", "SCRUBWELL_DISPLAY", "SCRUBWELL_SCRIPT",
                                  "SCRUBWELL_SCREENSHOTS"};

// The variables as a test leaves them, restored afterwards.
class ProgramOptionsTest : public ::testing::Test {
  protected:
    // Values present before the test are saved, and then each variable is unset so every test
    // starts with none of them.
    void SetUp() override {
        for (const char* name : kVariables) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            ::unsetenv(name);
        }
    }
    // All four are unset first, which removes variables a test set that were not there before;
    // only then do the saved values come back.
    void TearDown() override {
        for (const char* name : kVariables)
            ::unsetenv(name);
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

    // Puts the program name in as argv[0] and empties both streams, so each call's output can be
    // checked on its own. The argv pointers point into `args`, which lives until the parser
    // returns.
    std::variant<app::ProgramOptions, int> Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "scrubwell");
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        out.str("");
        err.str("");
        return app::ParseProgramOptions(static_cast<int>(argv.size()), argv.data(), out, err);
    }

    // A missing variable gives "(unset)", so it compares as a distinct string instead of a null
    // pointer.
    static std::string Env(const char* name) {
        const char* value = std::getenv(name);
        return value ? value : "(unset)";
    }

    // The parser writes help and version text to `out` and errors to `err`.
    std::ostringstream out, err;

  private:
    std::map<std::string, std::string> saved_;
};

struct OptionCase {
    std::vector<std::string> args;
    const char* variable;
    const char* value;
};

// Each case runs twice, first with the variable unset and then preset to another value, so the
// option's value must win both times.
TEST_F(ProgramOptionsTest, EachOptionSetsItsVariableAndWinsOverIt) {
    const OptionCase cases[] = {
        {{"--machine", "/m"}, "SCRUBWELL_MACHINE", "/m"},
        {{"--machine=/m2"}, "SCRUBWELL_MACHINE", "/m2"},
        {{"--window"}, "SCRUBWELL_DISPLAY", "sdl"},
        {{"--desktop"}, "SCRUBWELL_DISPLAY", "desktop"},
        {{"--offscreen"}, "SCRUBWELL_DISPLAY", "offscreen"},
        {{"--script", "steps.txt"}, "SCRUBWELL_SCRIPT", "steps.txt"},
        {{"--screenshots", "shots"}, "SCRUBWELL_SCREENSHOTS", "shots"},
    };
    for (const OptionCase& c : cases) {
        for (const bool variableSet : {false, true}) {
            if (variableSet) ::setenv(c.variable, "from-the-environment", 1);
            auto parsed = Parse(c.args);
            // The test stops at the first case that fails to parse and shows the parser's message.
            ASSERT_TRUE(std::holds_alternative<app::ProgramOptions>(parsed))
                << c.args[0] << ": " << err.str();
            app::ApplyToEnvironment(std::get<app::ProgramOptions>(parsed));
            EXPECT_EQ(Env(c.variable), c.value)
                << c.args[0] << (variableSet ? " over the variable" : "");
            // A successful parse writes nothing to err.
            EXPECT_EQ(err.str(), "");
            ::unsetenv(c.variable);
        }
    }
}

// Options that do not touch these variables leave the values set before the parse as they are, and
// a variable that was unset stays unset.
TEST_F(ProgramOptionsTest, WithoutOptionsTheVariablesStayAsTheyAre) {
    ::setenv("SCRUBWELL_MACHINE", "/kept", 1);
    ::setenv("SCRUBWELL_DISPLAY", "offscreen", 1);
    auto parsed = Parse({"--script", "s.txt"});
    ASSERT_TRUE(std::holds_alternative<app::ProgramOptions>(parsed)) << err.str();
    const auto& options = std::get<app::ProgramOptions>(parsed);
    // With no --report given, the report stays empty.
    EXPECT_FALSE(options.report.has_value());
    app::ApplyToEnvironment(options);
    EXPECT_EQ(Env("SCRUBWELL_MACHINE"), "/kept");
    EXPECT_EQ(Env("SCRUBWELL_DISPLAY"), "offscreen");
    EXPECT_EQ(Env("SCRUBWELL_SCREENSHOTS"), "(unset)");
}

// --report takes the next argument as its file, and an option after it still parses.
TEST_F(ProgramOptionsTest, TheReportTakesItsFileAndNoVariable) {
    auto parsed = Parse({"--report", "run.json", "--offscreen"});
    ASSERT_TRUE(std::holds_alternative<app::ProgramOptions>(parsed)) << err.str();
    EXPECT_EQ(std::get<app::ProgramOptions>(parsed).report, "run.json");
}

// Help and version return status 0 instead of options, writing to out and nothing to err.
TEST_F(ProgramOptionsTest, HelpAndVersionEndTheProgramWithStatusZero) {
    auto help = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<int>(help));
    EXPECT_EQ(std::get<int>(help), 0);
    // The usage line is searched for with a newline on both sides, so it must stand on a line of
    // its own after some earlier text.
    EXPECT_NE(out.str().find("\nUsage: scrubwell [OPTIONS]\n"), std::string::npos) << out.str();
    for (const char* option : {"--machine DIR", "--window", "--desktop", "--offscreen", "--script FILE",
                               "--screenshots DIR", "--report FILE", "--help", "--version"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    EXPECT_EQ(err.str(), "");

    // Here out must hold only the version line, so the --machine given after --version adds
    // nothing to it.
    auto version = Parse({"--version", "--machine", "/m"});
    ASSERT_TRUE(std::holds_alternative<int>(version));
    EXPECT_EQ(std::get<int>(version), 0);
    EXPECT_EQ(out.str(), "scrubwell 1.0\n");
}

struct BadUse {
    std::vector<std::string> args;
    const char* says;
};

// Each bad command line must give status 2, nothing on out, and on err a first line that starts
// with "scrubwell: " and names the problem, followed by the usage line.
TEST_F(ProgramOptionsTest, ABadCommandLineIsOneLineAndTheUsageWithStatusTwo) {
    // Two options that exclude each other, a repeated --machine, a stray argument and a second
    // argument after --script's value are all refused.
    const BadUse cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"--machine"}, "--machine"},
        {{"--script"}, "--script"},
        {{"--report"}, "--report"},
        {{"--screenshots"}, "--screenshots"},
        {{"--window", "--offscreen"}, "--window excludes --offscreen"},
        {{"--offscreen", "--desktop"}, "--desktop excludes --offscreen"},
        {{"--machine", "/a", "--machine", "/b"}, "--machine"},
        {{"stray"}, "stray"},
        {{"--script", "a", "b"}, "b"},
    };
    for (const BadUse& c : cases) {
        auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.args[0];
        EXPECT_EQ(std::get<int>(parsed), 2) << c.args[0];
        EXPECT_EQ(out.str(), "") << c.args[0];
        std::istringstream lines(err.str());
        std::string first, second;
        std::getline(lines, first);
        std::getline(lines, second);
        // rfind from position 0 can only match at the start, so this checks the prefix.
        EXPECT_EQ(first.rfind("scrubwell: ", 0), 0u) << err.str();
        EXPECT_NE(first.find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(second, "Usage: scrubwell [OPTIONS]") << err.str();
    }
}

} // namespace
