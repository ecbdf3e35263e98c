// The benchmarks measure against a baseline run in the same process and print the ratios:
// a ratio stays comparable from one machine (or one busy moment) to the next, a time does not.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            realTime_[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTime_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "NAME  R x BASELINE (processor time: C x)"; nothing when either did not run. On a busy
    // machine the processor time is the steadier of the two.
    void PrintRatio(const std::string& name, const std::string& baseline) const {
        const auto r = realTime_.find(name), rb = realTime_.find(baseline);
        const auto c = cpuTime_.find(name), cb = cpuTime_.find(baseline);
        if (r == realTime_.end() || rb == realTime_.end() || rb->second <= 0 || cb->second <= 0) return;
        std::printf("%-40s %6.2f x %s (processor time: %.2f x)\n", name.c_str(), r->second / rb->second,
                    baseline.c_str(), c->second / cb->second);
    }

  private:
    std::map<std::string, double> realTime_, cpuTime_;
};
