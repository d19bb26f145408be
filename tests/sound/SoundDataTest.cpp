// The game's own sound data: the table holds every sound the game names, every file loads, and
// every sound entry of the data plays something audible.
#include "SoundTestSupport.h"
#include "foundation/Parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// The names are case-sensitive and each appears once. A sound added to or removed from the table
// changes this list and also the count of 42 expected in the log below.
const char* const kNamedSounds[] = {
    "walk",          "walk_city",
    "jump",          "jump_city",
    "Landing",       "Landing_city",
    "BowCharge",     "ShootArrow",
    "dash",          "possess",
    "PlayerDie",     "arrow_break",
    "hit_dirt",      "hit_metal",
    "manaExplosion", "ExplosiveArrow",
    "Highlight",     "Click",
    "BG1",           "BG2",
    "BG3",           "Menu",
    "levitate",      "Pick",
    "enemy_death",   "hit_enemy",
    "Charge_shoot",  "Shoot",
    "shield_charge", "Take_checkpoint",
    "door_open",     "door_city_open",
    "door_slam",     "uncharge_dropper",
    "BullseyeHit",   "bad_choice",
    "Glass_Break",   "ShipEngine",
    "electroshock",  "earthquake",
    "Insect_Fly",    "pipe_flow",
};

// Each table entry is an array with the name first. The set folds repeated names into one, so a
// duplicate in the table does not show in its size.
std::set<std::string> TableNames() {
    std::set<std::string> names;
    const Json::Value table = Parser::ParseFile(SoundSystem::kSoundTable);
    for (const Json::Value& entry : table["Sounds"])
        names.insert(entry[0].asString());
    return names;
}

// Every "SoundComponent" section anywhere in the value, children included.
void CollectSoundSections(const Json::Value& value, std::vector<Json::Value>& sections) {
    // Strings, numbers and null end the recursion.
    if (!value.isObject() && !value.isArray())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Only object members have a name to compare; array elements are just descended into.
        if (value.isObject() && it.name() == "SoundComponent")
            sections.push_back(*it);
        // A section that matched is searched as well, so one nested inside it is also found.
        CollectSoundSections(*it, sections);
    }
}

TEST(SoundDataTest, TheTableHoldsEverySoundTheGameNames) {
    const std::set<std::string> names = TableNames();
    for (const char* name : kNamedSounds)
        EXPECT_EQ(names.count(name), 1u) << name;
    // With every listed name present, equal sizes mean equal sets: a table name missing from the
    // list fails here.
    EXPECT_EQ(names.size(), std::size(kNamedSounds));
}

TEST(SoundDataTest, EverySoundOfTheTableLoads) {
    // The constructor does the loading and the log is its witness, so lines from earlier tests
    // must be gone first.
    ClearLog();
    SoundSystem system;
    const std::string log = LogText();
    EXPECT_NE(log.find("SoundSystem: Loading Sounds: \"data\\load\\sounds.json\"\n"), std::string::npos);
    EXPECT_NE(log.find("Sounds loaded: 42\n"), std::string::npos);
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;
}

// The search starts from the relative folder "data", so the test has to run from the directory
// that contains it.
TEST(SoundDataTest, EverySoundEntryOfTheDataNamesAKnownSoundWithAVolume) {
    const std::set<std::string> names = TableNames();
    std::size_t entries = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator("data")) {
        if (file.path().extension() != ".json")
            continue;
        std::vector<Json::Value> sections;
        CollectSoundSections(Parser::ParseFile(file.path().string()), sections);
        for (const Json::Value& section : sections) {
            for (const Json::Value& entry : section["sounds"]) {
                SCOPED_TRACE(file.path().string() + ": " + entry["name"].asString());
                EXPECT_EQ(names.count(entry["name"].asString()), 1u);
                // SoundComponent takes a missing volume as 0, so such an entry would load without
                // complaint and never be heard.
                EXPECT_TRUE(entry.isMember("volume"));
                ++entries;
            }
        }
    }
    // Without this the test would pass on data in which no sound entry was found at all.
    EXPECT_GT(entries, 0u);
}

} // namespace
