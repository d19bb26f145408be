/*
 * Times the real game from launch to its first frame and records its peak memory. RunStartupCase
 * launches it several times, one run after another, each with a fresh save folder; RunGameOnce
 * watches the log file from outside to spot the first frame, lets the window run out, reads the
 * memory and stops the child. The medians go into the table as two rows. The child inherits the
 * working directory, so the run folder must already be current.
 */
#include "Cases.h"
#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// A negative time means that no first frame was seen, and a peak of 0 that none was read; the
// caller leaves both out of its medians.
struct StartupRun {
    double firstFrameSeconds = -1.0;
    long peakKiB = 0;
    std::string problem;
};

// The bench's environment (offscreen video, dummy audio) with the child's own save folder.
std::vector<std::string> ChildEnvironment(const std::string& home) {
    std::vector<std::string> variables;
    // The inherited value is dropped, not just followed by a second one, because a lookup commonly
    // returns the first match.
    for (char** variable = environ; *variable; ++variable)
        if (std::string(*variable).rfind("XDG_DATA_HOME=", 0) != 0)
            variables.emplace_back(*variable);
    variables.push_back("XDG_DATA_HOME=" + home);
    return variables;
}

// Gives -1 for a missing file, so the test for more than 0 treats a missing log and an empty one
// alike.
long FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The game writes nothing to "Engine.log" until the log flush at the end of the first frame of
// the initial state (and the text gathered by then is more than the file stream buffers, so it
// reaches the file at once): the file turning non-empty marks that frame.
StartupRun RunGameOnce(const std::string& game, const std::string& home, double windowSeconds) {
    StartupRun run;
    const std::string log = home + "/Quellon/Engine.log";
    std::vector<std::string> variables = ChildEnvironment(home);
    // These pointers lead into the strings of `variables`, which must stay unchanged until the
    // child has been spawned.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = game;
    char* argv[] = {program.data(), nullptr};

    const double start = Now();
    pid_t child = 0;
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        run.problem = "cannot start " + game;
        return run;
    }
    bool running = true;
    // Goes on after the first frame is seen, so that the memory peak covers the whole window. The
    // log is checked about every 250 microseconds, which limits how finely the start-up time is
    // resolved.
    while (Now() - start < windowSeconds) {
        if (run.firstFrameSeconds < 0.0 && FileSize(log) > 0)
            run.firstFrameSeconds = Now() - start;
        int status = 0;
        // With WNOHANG the call returns 0 while the game runs. Once it returns the child's id the
        // process has been reaped and the id may be reused, so `running` keeps the code below from
        // signalling it.
        if (waitpid(child, &status, WNOHANG) == child) {
            running = false;
            run.problem = "the game ended within the window";
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (running) {
        // Read before the signal, while the process still exists.
        run.peakKiB = PeakResidentKiB(child);
        kill(child, SIGTERM);
        int status = 0;
        // Waits for the exit, so that no zombie remains and the next run does not overlap this
        // one.
        waitpid(child, &status, 0);
    }
    // An earlier problem, such as the game ending, is kept over the general message.
    if (run.firstFrameSeconds < 0.0 && run.problem.empty())
        run.problem = "no first frame within the window";
    else if (run.firstFrameSeconds >= 0.0 && ReadFile(log).find("Factory::LoadScene: ") == std::string::npos)
        run.problem = "the log was written before the initial state's scene load";
    return run;
}

} // namespace

void RunStartupCase(const RunFolder& folder, const Options& options, Table& table) {
    std::vector<double> firstFrames;
    std::vector<double> peaks;
    std::string problem;
    const StealMeter steal;
    for (int i = 0; i < options.startupRuns; ++i) {
        // A new home for each run, since a log left by the run before would count as a first frame
        // at once.
        const std::string home = folder.root + "/startup-home-" + std::to_string(i);
        const StartupRun run = RunGameOnce(options.gamePath, home, options.startupWindowSeconds);
        if (!run.problem.empty())
            problem = run.problem;
        if (run.firstFrameSeconds >= 0.0)
            firstFrames.push_back(run.firstFrameSeconds);
        if (run.peakKiB > 0)
            peaks.push_back(static_cast<double>(run.peakKiB));
    }
    const std::string stealText = StealText(steal.Percent());
    const std::string runs =
        options.startupRuns == 1 ? "one run" : "median of " + std::to_string(options.startupRuns) + " runs";
    const std::string window = Fixed(options.startupWindowSeconds, 0) + " s";
    if (firstFrames.empty()) {
        table.Add(Row{"Start-up", "to the first frame", "failed: " + problem, "-", "-", stealText});
    } else {
        const auto [low, high] = std::minmax_element(firstFrames.begin(), firstFrames.end());
        const std::string range =
            firstFrames.size() > 1 ? ", " + Fixed(*low * 1000.0, 1) + " to " + Fixed(*high * 1000.0, 1) : "";
        table.Add(Row{"Start-up", "to the first frame",
                      Fixed(Median(firstFrames) * 1000.0, 1) + " ms (" + runs + range + ")", "-", "-",
                      stealText});
    }
    // Peaks are in KiB, so 524288 is shown as 512.0 MiB.
    table.Add(Row{"Start-up", "peak memory over the first " + window,
                  peaks.empty() ? "failed: " + problem
                                : Fixed(Median(peaks) / 1024.0, 1) + " MiB resident (" + runs + ")",
                  "-", "-", stealText});
}

} // namespace bench
