#include "Cases.h"
#include "Measure.h"
#include "StateDirector.h"

#include "app/Application.h"
#include "app/LevelStart.h"
#include "foundation/Parser.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {

struct LoadRecord {
    std::vector<double> seconds;
    std::vector<double> parseSeconds;
    CpuTimes spent; // summed over the loads, for their steal share
};

// Parsing the scene file alone, the first step of the scene load.
double ParseSeconds(const std::string& path) {
    const double start = Now();
    try {
        Parser::ParseFile(path);
    } catch (const std::exception&) {
        return 0.0;
    }
    return Now() - start;
}

std::string SceneOf(const Application& application, const std::string& state) {
    const int id = application.getStateId(state);
    const auto found = application.getStates().find(id);
    if (found == application.getStates().end())
        return "";
    return application.getDataFolder() + found->second.configuration["Init"]["Level_data_file"].asString();
}

std::string LoadText(double seconds, double parseSeconds) {
    return Fixed(seconds * 1000.0, 1) + " ms (JSON parse " + Fixed(parseSeconds * 1000.0, 1) + " ms)";
}

} // namespace

// Each state is entered through the real state loop: from the start of Application::RunState to
// the first frame's LogicUpdateEvent, which covers the "Load" section (layers, textures), the
// "Init" section (scene parse, create, register, initialise) and the level-start hook. States
// are visited in turn (generated, sandbox, levels, then again), never twice in a row.
void RunLoadCases(const RunFolder& folder, const Options& options, Table& table) {
    std::vector<std::string> bundled;
    for (const std::string& state : folder.bundledStates)
        if (IsLevelState(state) && LevelNumber(state) > 0)
            bundled.push_back(state);
    // After a generated scene a bundled screen state is entered and left out of the figures: the
    // first load after a big scene pays for some of its release, which is not that state's cost.
    std::string settle;
    for (const std::string& state : folder.bundledStates)
        if (!IsLevelState(state) && settle.empty())
            settle = state;
    std::vector<std::string> plan;
    for (const GeneratedState& state : folder.generated) {
        plan.push_back(state.name);
        if (!settle.empty())
            plan.push_back(settle);
    }
    plan.insert(plan.end(), bundled.begin(), bundled.end());
    std::vector<std::string> visits;
    for (int repeat = 0; repeat < options.loadRepeats; ++repeat)
        visits.insert(visits.end(), plan.begin(), plan.end());

    // The first state of a run loads without a loading screen; it is left out of the figures.
    Application application(WriteBenchSettings(folder, folder.sandboxState));
    StateDirector director;
    std::map<std::string, LoadRecord> records;
    std::string running; // the state whose load is being timed
    std::string entering;
    std::size_t next = 0;
    double stateStart = 0.0;
    CpuTimes cpuStart;
    director.onFrame = [&](const LogicUpdateEvent& event) {
        if (event.frame != 0)
            return;
        if (!running.empty()) {
            LoadRecord& record = records[running];
            record.seconds.push_back(Now() - stateStart);
            const CpuTimes spent = Spent(cpuStart, ReadCpuTimes());
            record.spent.total += spent.total;
            record.spent.steal += spent.steal;
        }
        if (next == visits.size()) {
            application.quit();
            return;
        }
        entering = visits[next++];
        application.setState(entering);
    };
    while (application.getNextStateId() != Application::kQuit) {
        running = entering;
        stateStart = Now();
        cpuStart = ReadCpuTimes();
        application.RunState();
        // Between the same loads, so both figures see the same machine; a settling state follows.
        if (!running.empty())
            records[running].parseSeconds.push_back(ParseSeconds(SceneOf(application, running)));
    }

    double firstSeconds = 0.0;
    int firstObjects = 0;
    for (const GeneratedState& state : folder.generated) {
        const LoadRecord& record = records[state.name];
        const double seconds = Median(record.seconds);
        std::string ratio = "-";
        if (firstObjects == 0) {
            firstSeconds = seconds;
            firstObjects = state.objects;
        } else if (firstSeconds > 0.0) {
            ratio = Fixed(seconds / firstSeconds, 1) + " for " +
                    Fixed(double(state.objects) / firstObjects, 0) + "x the objects";
        }
        table.Add(Row{"Level load", Count(state.objects) + " objects",
                      LoadText(seconds, Median(record.parseSeconds)) + ", " +
                          Fixed(seconds * 1e6 / state.objects, 2) + " us per object",
                      "-", ratio, StealText(StealShare(record.spent))});
    }
    for (const std::string& state : bundled) {
        const LoadRecord& record = records[state];
        const std::string name = state == folder.sandboxState ? state + " (sandbox)" : state;
        table.Add(Row{"Level load", name, LoadText(Median(record.seconds), Median(record.parseSeconds)), "-",
                      "-", StealText(StealShare(record.spent))});
    }
}

} // namespace bench
