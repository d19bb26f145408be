#include "Cases.h"
#include "Measure.h"
#include "StateDirector.h"

#include "app/Application.h"
#include "app/LevelStart.h"
#include "graphics/GL.h"

#include <map>
#include <string>
#include <vector>

namespace bench {

// Each bundled level but the sandbox is entered through the real state loop and left standing:
// after its first frames (the level start, the camera settling) the frames that follow are timed,
// each fenced with glFinish, so a frame is timed with the drawing it caused. No reference: the
// figure is the whole frame of a real level, what a route pays for every one of its frames.
void RunLevelFrameCases(const RunFolder& folder, const Options& options, Table& table) {
    std::vector<std::string> levels;
    for (const std::string& state : folder.bundledStates)
        if (IsLevelState(state) && LevelNumber(state) > 0 && state != folder.sandboxState)
            levels.push_back(state);
    if (levels.empty())
        return;

    Application application(WriteBenchSettings(folder, folder.sandboxState));
    StateDirector director;
    std::map<std::string, std::vector<double>> frames;
    std::map<std::string, CpuTimes> spent;
    std::size_t next = 0;
    std::string running;
    double last = 0.0;
    CpuTimes cpuStart;
    const int settle = options.levelFrameSettle;
    const int timed = options.levelFrames;
    director.onFrame = [&](const LogicUpdateEvent& event) {
        // The frame before this one is done drawing once the GL is.
        gl.Finish();
        const double now = Now();
        if (!running.empty() && event.frame > settle && event.frame <= settle + timed)
            frames[running].push_back(now - last);
        if (!running.empty() && event.frame == settle)
            cpuStart = ReadCpuTimes();
        last = now;
        if (running.empty() || event.frame == settle + timed) {
            if (!running.empty()) {
                const CpuTimes used = Spent(cpuStart, ReadCpuTimes());
                spent[running].total += used.total;
                spent[running].steal += used.steal;
            }
            if (next == levels.size()) {
                application.quit();
                return;
            }
            application.setState(levels[next]);
            running = levels[next++];
        }
    };
    while (application.getNextStateId() != Application::kQuit)
        application.RunState();

    for (const std::string& state : levels) {
        const double seconds = Median(frames[state]);
        const std::string fps = seconds > 0.0 ? Fixed(1.0 / seconds, 1) + " fps" : "-";
        table.Add(Row{"Level frame", state + ", standing at its start",
                      fps + " (" + Fixed(seconds * 1000.0, 2) + " ms)", "-", "-",
                      StealText(StealShare(spent[state]))});
    }
}

} // namespace bench
