// quellon_bench: the engine's frame beside raw OpenGL, its start-up, level loads and memory, in
// one run on one machine. Usage: quellon_bench [--smoke] [--results FILE] [--game PATH]
// [--only start-up|memory|drawing|levels|load]
#include "Cases.h"
#include "Measure.h"

#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <sys/utsname.h>

namespace {

namespace fs = std::filesystem;

struct Arguments {
    bool smoke = false;
    std::string results;
    std::string game = QUELLON_GAME_PATH;
    std::string only;
    bool valid = true;
};

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--smoke")
            arguments.smoke = true;
        else if (argument == "--results" && i + 1 < argc)
            arguments.results = fs::absolute(argv[++i]).string();
        else if (argument == "--only" && i + 1 < argc)
            arguments.only = argv[++i];
        else if (argument == "--game" && i + 1 < argc)
            arguments.game = fs::absolute(argv[++i]).string();
        else
            arguments.valid = false;
    }
    const std::string& only = arguments.only;
    if (!only.empty() && only != "start-up" && only != "memory" && only != "drawing" && only != "levels" &&
        only != "load")
        arguments.valid = false;
    return arguments;
}

// The repository whose data is measured: the working directory when it holds the game's data,
// otherwise the one this program was built from.
std::string RepositoryRoot() {
    if (fs::exists("data/load/Application.json"))
        return fs::current_path().string();
    return QUELLON_SOURCE_DIR;
}

std::string Kernel() {
    utsname name{};
    if (uname(&name) != 0)
        return "unknown";
    return std::string(name.sysname) + " " + name.release;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

// A case that throws leaves one row saying so; the others still run. With `only` set, just the
// case of that key runs.
bool RunCase(const std::string& key, const std::string& only, const std::string& group, bench::Table& table,
             const std::function<void()>& run) {
    if (!only.empty() && only != key)
        return true;
    try {
        run();
        return true;
    } catch (const std::exception& error) {
        table.Add(bench::Row{group, "", std::string("failed: ") + error.what(), "-", "-", "-"});
        return false;
    }
}

void WriteResults(const std::string& path, const bench::Table& table, const std::string& renderer,
                  const std::string& loadAverage, double runSteal) {
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    file << "# Benchmark results\n\n"
         << "One run of `scripts/bench --results`, " << UtcNow() << ". What each case means: "
         << "[README.md](README.md).\n\n"
         << "- CPU: " << bench::CpuDescription() << "\n"
         << "- GL: " << renderer << "\n"
         << "- Kernel: " << Kernel() << "\n"
         << "- Load average (1, 5, 15 minutes) when the run began: " << loadAverage << "\n"
         << "- Build: Release; SDL offscreen video driver, dummy audio; V-sync and the frame limiter off\n"
         << "- CPU steal by the host over the whole run: " << bench::StealText(runSteal)
         << " (per case in the last column)\n\n"
         << table.Markdown();
}

} // namespace

int main(int argc, char** argv) {
    const Arguments arguments = ReadArguments(argc, argv);
    if (!arguments.valid) {
        std::cerr << "usage: quellon_bench [--smoke] [--results FILE] [--game PATH] "
                     "[--only start-up|memory|drawing|levels|load]\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    bench::Options options = arguments.smoke ? bench::Options::Smoke() : bench::Options();
    options.gamePath = arguments.game;
    const fs::path start = fs::current_path();
    bench::Table table;
    std::string renderer = "unknown";
    bool ok = true;
    const bench::StealMeter runSteal;
    const std::string loadAverage = bench::LoadAverage();
    try {
        const bench::RunFolder folder = bench::MakeRunFolder(RepositoryRoot(), options.sceneSizes);
        // The benchmark's own engine keeps its save folder in the run folder too.
        setenv("XDG_DATA_HOME", (folder.root + "/home").c_str(), 1);
        const std::string& only = arguments.only;
        // The memory case comes first among those in this process: the heap a larger case leaves
        // behind would hide a slow growth below its high-water mark.
        ok &= RunCase("start-up", only, "Start-up", table,
                      [&] { bench::RunStartupCase(folder, options, table); });
        ok &= RunCase("memory", only, "Memory", table, [&] { bench::RunMemoryCase(folder, options, table); });
        ok &= RunCase("drawing", only, "Frame", table,
                      [&] { renderer = bench::RunDrawingCases(folder, options, table); });
        ok &= RunCase("levels", only, "Level frame", table,
                      [&] { bench::RunLevelFrameCases(folder, options, table); });
        ok &=
            RunCase("load", only, "Level load", table, [&] { bench::RunLoadCases(folder, options, table); });
        fs::current_path(start);
        bench::RemoveRunFolder(folder);
    } catch (const std::exception& error) {
        std::cerr << "quellon_bench: " << error.what() << "\n";
        return 1;
    }
    std::cout << table.Text();
    std::cout << "CPU: " << bench::CpuDescription() << "\nGL: " << renderer
              << "\nLoad average at the start: " << loadAverage
              << "\nCPU steal over the run: " << bench::StealText(runSteal.Percent()) << "\n";
    if (!arguments.results.empty())
        WriteResults(arguments.results, table, renderer, loadAverage, runSteal.Percent());
    return ok ? 0 : 1;
}
