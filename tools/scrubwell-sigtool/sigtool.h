// scrubwell-sigtool: the maintainer's tool for the entry-point signature table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sigtool {

// Runs one command line (without the program name). Exit status: 0 done, 1 a file could not be
// read or written or was not accepted, 2 bad arguments (usage on `err`).
int RunSigtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr int BadArguments = 2;

// Every command with its arguments, then what each does.
std::string CommandList();

// The commands, each with its arguments after the command's name. A command that finds an
// argument bad says why on `err` and returns BadArguments; the usage follows.
int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int StatsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int DumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int SampleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int MatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int PeMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int EncodedSampleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace sigtool
