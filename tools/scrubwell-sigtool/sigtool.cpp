/*
 * Dispatches scrubwell-sigtool commands from a table. The table bounds each command's argument
 * count, and RunSigtool checks those bounds before calling, so commands can index `args` up to
 * minArgs without checking. A BadArguments result is turned into the usage on `err` with status 2,
 * and any other status passes through. CommandList renders the same table followed by fixed
 * descriptions.
 */
#include "tools/scrubwell-sigtool/sigtool.h"

#include <cstddef>
#include <limits>

namespace sigtool {
namespace {

struct Command {
    const char* name;
    const char* arguments;
    // Inclusive bounds on the number of arguments after the command's name.
    std::size_t minArgs, maxArgs;
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

// Used as maxArgs to mean no upper limit.
constexpr std::size_t Many = std::numeric_limits<std::size_t>::max();

const Command commands[] = {
    {"list", "", 0, 0, ListCommand},
    {"stats", "", 0, 0, StatsCommand},
    {"dump", "", 0, 0, DumpCommand},
    {"sample", "INDEX FILE", 2, 2, SampleCommand},
    {"match", "FILE...", 1, Many, MatchCommand},
    {"pe-map", "FILE RVA...", 2, Many, PeMapCommand},
    {"encoded-sample", "FILE", 1, 1, EncodedSampleCommand},
};

int Usage(std::ostream& err) {
    err << "usage:\n" << CommandList();
    return 2;
}

} // namespace

std::string CommandList() {
    std::string list;
    for (const Command& c : commands)
        list += std::string("  scrubwell-sigtool ") + c.name + (*c.arguments ? " " : "") + c.arguments + "\n";
    return list + "\n"
                  "  list     the table as TSV\n"
                  "  stats    what the table says about itself\n"
                  "  dump     the compiled table's bytes\n"
                  "  sample   a PE file that matches record INDEX and no earlier record\n"
                  "  match    the record each file matches\n"
                  "  pe-map   the PE headers the reader takes and where each RVA (hex) maps\n"
                  "  encoded-sample  a hosts file carrying the uuencoded copy the encoded-file\n"
                  "           record matches\n";
}

int RunSigtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err);
    for (const Command& c : commands) {
        if (args[0] != c.name) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (rest.size() < c.minArgs || rest.size() > c.maxArgs) return Usage(err);
        const int status = c.run(rest, out, err);
        // Usage itself returns 2, so the status is the same either way; only the usage text is
        // added.
        return status == BadArguments ? Usage(err) : status;
    }
    err << "scrubwell-sigtool: unknown command \"" << args[0] << "\"\n";
    return Usage(err);
}

} // namespace sigtool
