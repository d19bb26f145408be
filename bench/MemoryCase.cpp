#include "Cases.h"
#include "Measure.h"
#include "StateDirector.h"

#include "app/Application.h"

#include <algorithm>
#include <map>

namespace bench {

namespace {

std::string MiB(long kib) {
    return Fixed(static_cast<double>(kib) / 1024.0, 2) + " MiB";
}

} // namespace

// Two states, a generated scene and the sandbox, alternate through the real state loop: change
// 1 restarts the running state, change 2 goes to the other one, and so on. The resident memory
// is read at the first frame after each counted change, with the new state loaded.
void RunMemoryCase(const RunFolder& folder, const Options& options, Table& table) {
    const auto generated =
        std::find_if(folder.generated.begin(), folder.generated.end(),
                     [&](const GeneratedState& state) { return state.objects == options.memorySceneSize; });
    const GeneratedState& scene = generated != folder.generated.end() ? *generated : folder.generated.front();
    const int lastChange =
        *std::max_element(options.memoryCheckpoints.begin(), options.memoryCheckpoints.end());

    Application application(WriteBenchSettings(folder, scene.name));
    StateDirector director;
    std::map<int, long> resident;
    int changes = 0;
    const StealMeter steal;
    director.onFrame = [&](const LogicUpdateEvent& event) {
        if (event.frame != 0)
            return;
        if (changes == 0 ||
            std::count(options.memoryCheckpoints.begin(), options.memoryCheckpoints.end(), changes))
            resident[changes] = ResidentKiB();
        if (changes == lastChange) {
            application.quit();
            return;
        }
        ++changes;
        if (changes % 2 == 1)
            application.restart();
        else
            application.setState(application.isCurrentState(scene.name) ? folder.sandboxState : scene.name);
    };
    while (application.getNextStateId() != Application::kQuit)
        application.RunState();

    const std::string stealText = StealText(steal.Percent());
    const std::string states = Count(scene.objects) + "-object scene and " + folder.sandboxState;
    table.Add(Row{"Memory", "loaded, no change yet (" + states + ")", MiB(resident[0]) + " resident", "-",
                  "-", stealText});
    const long first = resident[options.memoryCheckpoints.front()];
    for (const int checkpoint : options.memoryCheckpoints) {
        const long kib = resident[checkpoint];
        table.Add(Row{"Memory", "after " + Count(checkpoint) + (checkpoint == 1 ? " change" : " changes"),
                      MiB(kib) + " resident", "-",
                      first > 0 ? Fixed(static_cast<double>(kib) / static_cast<double>(first), 2) : "-",
                      stealText});
    }
}

} // namespace bench
