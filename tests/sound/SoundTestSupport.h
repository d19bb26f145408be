#pragma once
// A sound system on a small table of test sounds, registered with the engine so that sound
// components find it, and taken down again after the test.
#include "engine/Engine.h"
#include "foundation/events/LogicUpdateEvent.h"
#include "objects/Factory.h"
#include "objects/ResourceManager.h"
#include "sound/Sound.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"
#include "support/LogCapture.h"
#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The table's sounds: "blip" ends within milliseconds, "loop" lasts long enough to stay
// playing through a test, "broken" names a file that is not there.
inline std::string WriteTestSoundTable() {
    const std::string path = std::string(std::getenv("HOME")) + "/test-sounds.json";
    Json::Value sounds(Json::arrayValue);
    const auto add = [&](const std::string& name, const std::string& file) {
        Json::Value entry(Json::arrayValue);
        entry.append(name);
        entry.append(file);
        sounds.append(entry);
    };
    add("blip", WriteTestWav("blip", 0.005));
    add("loop", WriteTestWav("loop", 0.5));
    add("broken", "tests\\no_such_sound.wav");
    Json::Value table;
    table["Sounds"] = sounds;
    std::ofstream(path) << table.toStyledString();
    return path;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        ClearLog();
        system = Engine::RegisterSystem<SoundSystem>(WriteTestSoundTable());
        ASSERT_TRUE(system->HasRuntime());
    }
    void TearDown() override {
        Factory::FlushDestroyed();
        Factory::ClearDestroyed();
        Engine::Clear();
    }

    void Update() { system->Update(LogicUpdateEvent(1.0f / 60.0f, 0)); }

    SoundSystem* system = nullptr;
};
