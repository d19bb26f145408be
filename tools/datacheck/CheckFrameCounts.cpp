// Sheets whose frame count the code relies on: two-state signs and trees show frame 1 when lit,
// the drone's wreck shows its count minus two, the aim picks one of seven cells, the explanations
// swap sheets of one grid by their frame count, and tile ids index a 16 x 8 tileset.
#include "DataCheck.h"

namespace datacheck {
namespace {

struct FrameCount {
    const char* animation;
    unsigned least;
    unsigned most;     // 0: no upper bound
    unsigned rows = 0; // 0: any grid
    unsigned cols = 0;
    const char* why;
};

const FrameCount kFrameCounts[] = {
    {"arrow_menu_highlight", 2, 2, 1, 2, "frame 1 is every ring icon's highlighted cell"},
    {"lookout_sign", 2, 2, 0, 0, "frame 0 idle, frame 1 highlighted"},
    {"ability_tree", 2, 2, 0, 0, "frame 0 asleep, frame 1 awake"},
    {"city_ability_tree", 2, 2, 0, 0, "frame 0 asleep, frame 1 awake"},
    {"Drone_Die", 2, 0, 0, 0, "the wreck shows the frame count minus two"},
    {"lamp", 2, 0, 0, 0, "the flicker shows frames 0 and 1"},
    {"explain_2", 2, 2, 1, 2, "two-frame explanations swap their sheets on this grid"},
    {"explain_4", 4, 4, 1, 4, "four-frame explanations swap their sheets on this grid"},
    {"Player_top", 7, 0, 0, 0, "the aim picks one of seven cells"},
    {"Player_bot", 7, 0, 0, 0, "the aim picks one of seven cells"},
    {"tileset", 1, 0, 8, 16, "tile ids index a sheet of 16 x 8 cells"},
};

} // namespace

void CheckFrameCounts(DataSet& data) {
    for (const std::string& table : data.textureTables) {
        const Json::Value* value = Exists(table) ? data.Read(table) : nullptr;
        if (!value)
            continue;
        const Json::Value& animations = (*value)["Animations"]["Animation"];
        for (Json::ArrayIndex i = 0; animations.isArray() && i < animations.size(); ++i) {
            const Json::Value& animation = animations[i];
            for (const FrameCount& rule : kFrameCounts) {
                if (animation["name"].asString() != rule.animation)
                    continue;
                const std::string key = Index("Animations.Animation", i);
                const unsigned frames = animation["frames"].asUInt();
                if (frames < rule.least || (rule.most && frames > rule.most))
                    data.Fail(table, Member(key, "frames"),
                              std::to_string(frames) + " frames; \"" + rule.animation + "\" needs " +
                                  (rule.least == rule.most ? "exactly " : "at least ") +
                                  std::to_string(rule.least) + ": " + rule.why);
                if (rule.rows &&
                    (animation["rows"].asUInt() != rule.rows || animation["cols"].asUInt() != rule.cols))
                    data.Fail(table, key,
                              "\"" + std::string(rule.animation) + "\" needs " + std::to_string(rule.rows) +
                                  " row(s) of " + std::to_string(rule.cols) + " cells: " + rule.why);
            }
        }
    }
}

} // namespace datacheck
