// The common main of the bench programs: eleven repetitions in random interleaved order
// unless the command line says otherwise, the medians as Google Benchmark prints them,
// then one table of ratios (peer time / our time, above 1 means ours is faster) with the
// goal of each row. Also says whether the process is pinned to one core and how loaded
// the machine is, since the figures mean little otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace bench {

// ours / peer are benchmark names as printed without the "_median" suffix; goal is the
// smallest ratio peer / ours that counts as met (1.0: at least as fast; 0.5: within 2x).
struct Ratio {
    const char* label;
    const char* ours;
    const char* peer;
    double goal;
};

// Shows and keeps only the medians (or the single runs without repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (run.error_occurred ||
                (run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "median")) {
                shown.push_back(run);
                if (!run.error_occurred)
                    medians_[run.run_name.str()] = run.GetAdjustedRealTime() / timeUnitScale(run.time_unit);
            }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Seconds per iteration, or a negative value when the benchmark did not run.
    double median(const std::string& name) const
    {
        auto it = medians_.find(name);
        return it == medians_.end() ? -1.0 : it->second;
    }

private:
    static double timeUnitScale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e9;
        case benchmark::kMicrosecond:
            return 1e6;
        case benchmark::kMillisecond:
            return 1e3;
        default:
            return 1.0;
        }
    }
    std::map<std::string, double> medians_;
};

inline bool hasFlag(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

inline void printConditions()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int cores = CPU_COUNT(&set);
        std::printf("pinned: %s (%d core%s allowed)\n", cores == 1 ? "yes" : "NO, run under taskset -c 2", cores,
                    cores == 1 ? "" : "s");
    }
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, f))
            std::printf("load average (shared machine): %s", line);
        std::fclose(f);
    }
#endif
#if defined(__OPTIMIZE__) && !defined(__NO_INLINE__)
    std::printf("built with optimisation (%s)\n", BENCH_OPT_LEVEL);
#endif
}

inline std::string duration(double seconds)
{
    char text[32];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
    return text;
}

inline int run(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    // Defaults first, so that flags given on the command line override them.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=11",
                interleave = "--benchmark_enable_random_interleaving=true",
                aggregates = "--benchmark_report_aggregates_only=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        args.insert(args.begin() + 1, &repetitions[0]);
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        args.insert(args.begin() + 1, &interleave[0]);
    if (!hasFlag(argc, argv, "--benchmark_report_aggregates_only"))
        args.insert(args.begin() + 1, &aggregates[0]);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    printConditions();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-44s %12s %12s %8s %6s  %s\n", "ratio (peer / ours, >1: ours faster)", "ours", "peer", "ratio",
                "goal", "met");
    for (const Ratio& r : ratios) {
        const double ours = reporter.median(r.ours), peer = reporter.median(r.peer);
        if (ours <= 0 || peer <= 0) {
            std::printf("%-44s %12s\n", r.label, "(not run)");
            continue;
        }
        const double ratio = peer / ours;
        std::printf("%-44s %12s %12s %8.2f %6.2f  %s\n", r.label, duration(ours).c_str(), duration(peer).c_str(),
                    ratio, r.goal, ratio >= r.goal ? "yes" : "NO");
    }
    return 0;
}

}  // namespace bench

#define BENCH_MAIN(...) \
    int main(int argc, char** argv) { return bench::run(argc, argv, {__VA_ARGS__}); }
