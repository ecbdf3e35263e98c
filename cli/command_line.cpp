/*
 * Shared command-line behaviour on CLI11. Describe installs a formatter that adds the usage words,
 * the help and version flags and the footer. Parse runs the parser and turns help, version and
 * parse errors into an exit status written to the given streams. UsageError prints the reason and
 * the usage line taken from the help text. Describe has to run before Parse so that the flags
 * exist when parsing.
 */
#include "cli/command_line.h"

#include <memory>
#include <utility>

namespace cli {
namespace {

// The help's usage line.
std::string UsageOf(const CLI::App& app) {
    // The usage line is cut from the full help text with its newline: "Usage: x
    // [OPTIONS]\n\nOptions:..." gives "Usage: x [OPTIONS]\n"; without "Usage:" it is empty and
    // only the reason and the hint print.
    const std::string help = app.help();
    const std::size_t start = help.find("Usage:");
    if (start == std::string::npos) return {};
    const std::size_t end = help.find('\n', start);
    return help.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The usage line with the words a program's commands take.
class Formatter : public CLI::Formatter {
  public:
    explicit Formatter(std::string words) : words_(std::move(words)) {}
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = CLI::Formatter::make_usage(app, std::move(name));
        // The words go before the trailing newline, so "Usage: x [OPTIONS]\n" with "COMMAND
        // [ARGUMENTS]" becomes "Usage: x [OPTIONS] COMMAND [ARGUMENTS]\n"; a usage line without a
        // final newline stays as it is.
        if (!words_.empty() && !usage.empty() && usage.back() == '\n')
            usage.insert(usage.size() - 1, " " + words_);
        return usage;
    }

  private:
    std::string words_;
};

} // namespace

const char* Version() {
    return SCRUBWELL_VERSION;
}

void Describe(CLI::App& app, const std::string& usageWords, const std::string& footer) {
    app.formatter(std::make_shared<Formatter>(usageWords));
    app.set_version_flag("--version", app.get_name() + " " + Version(),
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    if (!footer.empty()) app.footer(footer);
}

int UsageError(const CLI::App& app, const std::string& reason, std::ostream& err) {
    err << app.get_name() << ": " << reason << "\n"
        << UsageOf(app) << "Try '" << app.get_name() << " --help' for more information.\n";
    err.flush();
    return UsageStatus;
}

std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                         std::ostream& err) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        out.flush();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help();
        out.flush();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        out.flush();
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e.what(), err);
    }
    // A prefix-command app hands unparsed words on in remaining(), so an unknown option can end up
    // there instead of raising a ParseError; a first leftover that starts with '-' is refused,
    // while a lone "-" passes as an argument.
    if (app.get_prefix_command() && !app.remaining().empty()) {
        const std::string first = app.remaining().front();
        if (first.size() > 1 && first[0] == '-')
            return UsageError(app, "no such option: " + first, err);
    }
    return std::nullopt;
}

} // namespace cli
