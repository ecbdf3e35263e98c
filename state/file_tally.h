// What one scan has already said about each file: a file (one path, whatever its case) is
// counted once as infected and once as removed, and each outcome line about it is reported
// once, however often the scan comes upon it (the hosts file is checked for every infected
// file; a process's file is met by the memory pass and again by the drive walk).
#pragma once

#include "state/name_set.h"

#include <set>
#include <string>
#include <string_view>

class FileTally {
  public:
    // True the first time the path is counted as infected in this scan.
    bool FirstInfected(std::string_view path) { return infected_.insert(Key(path)).second; }
    // True the first time the path is counted as removed.
    bool FirstRemoved(std::string_view path) { return removed_.insert(Key(path)).second; }
    // True the first time this outcome (the line's format) is reported for the path.
    bool FirstOutcome(std::string_view path, std::string_view outcome) {
        return outcomes_.insert(Key(path) + '\n' + std::string(outcome)).second;
    }

  private:
    static std::string Key(std::string_view path) { return AsciiLowerKey(path); }
    std::set<std::string> infected_;
    std::set<std::string> removed_;
    std::set<std::string> outcomes_;
};
