// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up figures of magcirc next to those of a Qt window of the same size
// showing one label (the yardstick: any program that shows text loads the
// font database for it), and, for reference, the bare window: the time
// from starting the process to its main window shown, and the peak resident
// memory. The programs run unchanged; the probe library, preloaded into
// each, notes the moment its first window is exposed and closes it. Runs of
// the three alternate, so a load on the machine weighs on all alike.
//
//   build/bench/startup/magcirc_startup_bench [--runs N] [--verbose]
//
// The platform is QT_QPA_PLATFORM as set, offscreen when unset; under a
// virtual X display:  xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/startup/magcirc_startup_bench
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ShownMs = 0;         // process start to the first window exposed
    double PeakAtShownMiB = 0;  // VmHWM when it was shown
    double MaxRssMiB = 0;       // ru_maxrss of the whole process, exit included
    double CpuMs = 0;           // user + system time of the whole process
};

struct Program {
    const char* Name;
    std::string Path;
    const char* Argument;  // or nullptr
    std::vector<Run> Runs;
};

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool RunOnce(const Program& target, const std::string& probe, bool verbose, Run& run)
{
    const std::string& path = target.Path;
    char reportPath[] = "/tmp/magcirc-startup-XXXXXX";
    const int descriptor = mkstemp(reportPath);
    if (descriptor < 0)
        return false;
    close(descriptor);

    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("MAGCIRC_STARTUP_", 0) != 0)
            variables.push_back(text);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        variables.push_back("QT_QPA_PLATFORM=offscreen");
    const char* preload = std::getenv("LD_PRELOAD");
    variables.push_back("LD_PRELOAD=" + probe + (preload ? std::string(":") + preload : std::string()));
    variables.push_back(std::string("MAGCIRC_STARTUP_REPORT=") + reportPath);
    const long long start = MonotonicNs();
    variables.push_back("MAGCIRC_STARTUP_T0_NS=" + std::to_string(start));
    std::vector<char*> environment;
    for (std::string& text : variables)
        environment.push_back(text.data());
    environment.push_back(nullptr);

    std::string program = path;
    std::string argument = target.Argument ? target.Argument : "";
    char* arguments[] = {program.data(), target.Argument ? argument.data() : nullptr, nullptr};
    // Qt's start-up chatter (a missing XDG_RUNTIME_DIR and the like) would
    // bury the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!verbose)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        unlink(reportPath);
        return false;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    long long shownNs = -1;
    long long peakKb = -1;
    std::ifstream(reportPath) >> shownNs >> peakKb;
    unlink(reportPath);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || shownNs < 0) {
        std::fprintf(stderr, "%s: no window was shown (exit status %d)\n", path.c_str(), status);
        return false;
    }
    run.ShownMs = static_cast<double>(shownNs) / 1e6;
    run.PeakAtShownMiB = static_cast<double>(peakKb) / 1024.0;
    run.MaxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.CpuMs =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <class Field>
double MedianOf(const Program& program, Field field)
{
    std::vector<double> values;
    for (const Run& run : program.Runs)
        values.push_back(run.*field);
    return Median(values);
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 21;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--verbose]\n", argv[0]);
            return 2;
        }
    }
    Program bare{"bare Qt window", MAGCIRC_BARE_WINDOW, nullptr, {}};
    Program label{"one-label window", MAGCIRC_BARE_WINDOW, "--label", {}};
    Program magcirc{"magcirc", MAGCIRC_PROGRAM, nullptr, {}};
    const std::string probe = MAGCIRC_STARTUP_PROBE;
    const std::vector<Program*> programs{&bare, &label, &magcirc};

    // One unmeasured start of each brings the libraries and fonts into the
    // page cache, as on any machine where Qt programs have run before.
    for (Program* program : programs) {
        Run ignored;
        if (!RunOnce(*program, probe, verbose, ignored))
            return 1;
    }
    for (int i = 0; i < runs; ++i)
        for (Program* program : programs) {
            Run run;
            if (!RunOnce(*program, probe, verbose, run))
                return 1;
            program->Runs.push_back(run);
        }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The headline: magcirc against the window with one label, the least a
    // program that shows any text pays (fonts and all), from this same run.
    const double timeRatio = MedianOf(magcirc, &Run::ShownMs) / MedianOf(label, &Run::ShownMs);
    const double memoryRatio = MedianOf(magcirc, &Run::PeakAtShownMiB) / MedianOf(label, &Run::PeakAtShownMiB);
    std::printf("magcirc / one-label window: start-up %.2f x (goal <= 1.50), peak memory %.2f x (goal <= 1.15)\n\n",
                timeRatio, memoryRatio);
    std::printf("Start-up, %d runs each, medians; QT_QPA_PLATFORM=%s\n", runs, platform ? platform : "offscreen");
    std::printf("%-16s %12s %17s %14s %10s\n", "program", "shown, ms", "VmHWM shown, MiB", "max RSS, MiB", "CPU, ms");
    for (const Program* program : programs)
        std::printf("%-16s %12.1f %17.1f %14.1f %10.1f\n", program->Name, MedianOf(*program, &Run::ShownMs),
                    MedianOf(*program, &Run::PeakAtShownMiB), MedianOf(*program, &Run::MaxRssMiB),
                    MedianOf(*program, &Run::CpuMs));
    const auto printRatios = [&magcirc](const char* name, const Program& reference) {
        std::printf("%-16s %12.2f %17.2f %14.2f %10.2f\n", name,
                    MedianOf(magcirc, &Run::ShownMs) / MedianOf(reference, &Run::ShownMs),
                    MedianOf(magcirc, &Run::PeakAtShownMiB) / MedianOf(reference, &Run::PeakAtShownMiB),
                    MedianOf(magcirc, &Run::MaxRssMiB) / MedianOf(reference, &Run::MaxRssMiB),
                    MedianOf(magcirc, &Run::CpuMs) / MedianOf(reference, &Run::CpuMs));
    };
    printRatios("magcirc / label", label);
    printRatios("magcirc / bare", bare);
    return 0;
}
