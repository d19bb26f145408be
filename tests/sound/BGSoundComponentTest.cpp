// The background music on the real application, headless, over the data folder under
// fixtures/music: every track one short loop, the tracks' entries at volume 0.6 under
// "my_volume" 0.5, so each track plays at base volume 0.3. The game starts in "Level7", whose
// scene holds the music object; in every other state the test plays the part of the level and
// creates the "BGSound" archetype at the state's first frame.
#include "sound/BGSoundComponent.h"

#include "app/Application.h"
#include "support/FakeClock.h"
#include "engine/Engine.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "game/level/CheckpointComponent.h"
#include "objects/Entity.h"
#include "objects/Factory.h"
#include "sound/SoundComponent.h"
#include "sound/SoundSystem.h"
#include "sound/Voice.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Runs the script at every frame: `script(state, frame)`, the frame counted from 0 in each state.
class Director : public kesh::ListenerHandler {
public:
    Director() {
        name = "Director";
        Subscribe<Director, const LogicUpdateEvent>(this, &Director::OnFrame);
    }

    std::function<void(const std::string&, int)> script;
    FakeClock* clock = nullptr;

private:
    void OnFrame(const LogicUpdateEvent& event) {
        // Every frame lasts the longest a frame may: 1/30 s.
        clock->AdvanceMilliseconds(100.0);
        Application& application = Application::getInstance();
        const std::string state = application.getCurrentStateName();
        if (event.frame == 0 && state != "Level7")
            newcomer = Factory::CreateArchetype("BGSound", true);
        script(state, event.frame);
        if (event.frame > 400)
            application.quit();
    }

public:
    std::shared_ptr<Entity> newcomer;
};

// The application reads "data\\load\\..." from the fixture folder while the test runs.
class FixtureFolder {
public:
    FixtureFolder() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(QUELLON_SOURCE_DIR) /
                                      "tests/sound/fixtures/music");
    }
    ~FixtureFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

class BGSoundTest : public testing::Test {
protected:
    BGSoundTest() {
        Utils::RemoveFile(kCheckpoint);
        director.clock = &clock;
    }
    ~BGSoundTest() override { Utils::RemoveFile(kCheckpoint); }

    void Run() {
        for (int states = 0; application.getNextStateId() != Application::kQuit && states < 30; ++states)
            application.RunState();
    }

    static std::shared_ptr<Entity> MusicObject() { return Factory::FindObject("Editor_BGSound"); }
    static std::shared_ptr<BGSoundComponent> Music() {
        const std::shared_ptr<Entity> object = MusicObject();
        return object ? object->GetComponent<BGSoundComponent>() : nullptr;
    }
    static std::shared_ptr<SoundComponent> Tracks() { return MusicObject()->GetComponent<SoundComponent>(); }
    static std::shared_ptr<Voice> TrackVoice(const std::string& track) { return Tracks()->getVoice(track); }
    static bool InUse(const std::shared_ptr<Voice>& voice) {
        const auto& list = Engine::get<SoundSystem>()->getVoicesInUse();
        return std::find(list.begin(), list.end(), voice) != list.end();
    }

    const std::string kCheckpoint = Utils::GetSaveFolder() + CheckpointComponent::kFileName;
    FixtureFolder folder;
    FakeClock clock;
    Director director;
    Application application{"data\\load\\Application.json"};
};

TEST_F(BGSoundTest, EachStateGetsItsTrackFromTheOneLivingObject) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Level7", "Menu"}, {"Level1", "BG1"}, {"Level18", "BG1"}, {"Level2", "BG1"},   {"Level3", "BG2"},
        {"Level4", "BG2"},  {"Level5", "BG3"}, {"Level6", "BG3"},  {"Level16", "Menu"},
    };
    std::size_t visit = 0;
    std::vector<std::string> heard;
    std::weak_ptr<Entity> first;
    director.script = [&](const std::string& state, int frame) {
        if (frame == 0) {
            if (state == "Level7") {
                // The scene's object is the first: it found nobody but itself.
                first = MusicObject();
                EXPECT_EQ(Music()->getPreviousSoundName(), "Dummy");
                EXPECT_FALSE(Music()->IsFading());
            } else {
                EXPECT_FALSE(director.newcomer->isAlive()) << state;
            }
            return;
        }
        SCOPED_TRACE(state);
        EXPECT_EQ(MusicObject(), first.lock());
        EXPECT_EQ(Factory::FindObjects("Editor_BGSound").size(), 1u);
        heard.push_back(Music()->getCurrentSoundName());
        const std::shared_ptr<Voice> voice = TrackVoice(Music()->getCurrentSoundName());
        ASSERT_TRUE(voice);
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_FALSE(platform::IsChannelPaused(voice->channel));
        if (++visit < table.size())
            application.setState(table[visit].first);
        else
            application.quit();
    };
    Run();
    std::vector<std::string> expected;
    for (const auto& [state, track] : table)
        expected.push_back(track);
    EXPECT_EQ(heard, expected);
}

TEST_F(BGSoundTest, ANewTrackStartsAtOnceWhileTheOldOneFadesOut) {
    std::shared_ptr<Voice> old;
    std::map<int, float> fading;
    director.script = [&](const std::string& state, int frame) {
        if (state == "Level7") {
            application.setState("Level3");
        } else if (state == "Level3" && frame == 1) {
            old = TrackVoice("BG2");
            EXPECT_FLOAT_EQ(old->baseVolume, 0.3f);
            application.setState("Level5");
        } else if (state == "Level5") {
            const std::shared_ptr<Voice> next = TrackVoice("BG3");
            if (frame == 0) {
                EXPECT_TRUE(Music()->IsFading());
                EXPECT_EQ(Music()->getPreviousSoundName(), "BG2");
                EXPECT_TRUE(next->IsPlaying());
                EXPECT_NE(next, old);
            }
            fading[frame] = old->effectiveVolume;
            if (frame == 10 || frame == 30) {
                EXPECT_EQ(platform::ChannelMixerVolume(old->channel),
                          std::lround(old->effectiveVolume * 128));
            }
            if (frame == 60) {
                EXPECT_FALSE(Music()->IsFading());
                EXPECT_FALSE(InUse(old));
                EXPECT_TRUE(old->owner.expired());
                EXPECT_FALSE(platform::IsChannelPlaying(old->channel));
                EXPECT_TRUE(InUse(next));
                EXPECT_EQ(platform::ChannelMixerVolume(next->channel), 38);
                application.quit();
            }
        }
    };
    Run();
    // From 0.3 to 0 in 45 frames of 1/30 s, seen by the script before each frame's step.
    EXPECT_FLOAT_EQ(fading[0], 0.3f);
    EXPECT_NEAR(fading[22], 0.3f * 23 / 45, 0.0001f);
    EXPECT_NEAR(fading[45], 0.0f, 0.0001f);
    EXPECT_EQ(fading[47], 0.0f);
}

TEST_F(BGSoundTest, TheSameTrackPlaysOnAndARestartStartsItAgain) {
    platform::ChannelHandle playing;
    int level3Runs = 0;
    director.script = [&](const std::string& state, int frame) {
        if (state == "Level7") {
            application.setState("Level3");
            return;
        }
        if (frame == 0) {
            level3Runs += state == "Level3";
            return;
        }
        const platform::ChannelHandle now = TrackVoice("BG2")->channel;
        EXPECT_TRUE(platform::IsChannelPlaying(now));
        if (state == "Level3" && level3Runs == 1) {
            playing = now;
            application.setState("Level4");
        } else if (state == "Level4") {
            // The track goes on, not started again and not faded.
            EXPECT_EQ(now, playing);
            EXPECT_EQ(Music()->getPreviousSoundName(), "Menu");
            application.setState("Level3");
        } else if (state == "Level3" && level3Runs == 2) {
            EXPECT_EQ(now, playing);
            application.restart();
        } else {
            // The restart starts the current track again from its beginning, on a new channel.
            EXPECT_EQ(Music()->getCurrentSoundName(), "BG2");
            EXPECT_NE(now, playing);
            EXPECT_FALSE(platform::IsChannelPlaying(playing));
            application.quit();
        }
    };
    Run();
    EXPECT_EQ(level3Runs, 3);
}

TEST_F(BGSoundTest, Level2TakesTheSecondTrackAfterACheckpointOnceTheFirstHasStopped) {
    int runs = 0;
    std::vector<std::string> heard;
    director.script = [&](const std::string& state, int frame) {
        if (state == "Level7") {
            application.setState("Level1");
        } else if (state == "Level1") {
            Json::Value checkpoint;
            checkpoint["level"] = "Level2";
            Parser::SaveToFile(kCheckpoint, checkpoint, true);
            application.setState("Level2");
        } else if (state == "Level2" && frame == 1) {
            heard.push_back(Music()->getCurrentSoundName());
            switch (++runs) {
            case 1: // the first track still plays: the checkpoint alone changes nothing
                Music()->PlayTrack("BG2");
                break;
            case 2: // the first track has faded out: a checkpoint keeps the second
                Utils::RemoveFile(kCheckpoint);
                break;
            default:
                application.quit();
                return;
            }
        } else if (state == "Level2" && frame == 60) {
            application.restart();
        }
    };
    Run();
    EXPECT_EQ(heard, (std::vector<std::string>{"BG1", "BG2", "BG1"}));
}

TEST_F(BGSoundTest, MendsOfTheTrackChange) {
    director.script = [&](const std::string& state, int frame) {
        if (state == "Level7" && frame == 0) {
            // A track without a voice plays nothing and leaves nothing to fade.
            Music()->PlayTrack("Nothing");
            EXPECT_TRUE(Music()->IsFading());
            EXPECT_FALSE(TrackVoice("Nothing"));
            Music()->PlayTrack("Menu");
            EXPECT_FALSE(Music()->IsFading());
            EXPECT_EQ(Music()->getPreviousSoundName(), "Nothing");
            EXPECT_EQ(Music()->getCurrentSoundName(), "Menu");
            // Starting a track leaves its entry's volume as it was.
            Music()->PlayTrack("Menu");
            EXPECT_FLOAT_EQ(Tracks()->getSounds().at("Menu").volume, 0.6f);
            EXPECT_FLOAT_EQ(TrackVoice("Menu")->baseVolume, 0.3f);
            application.setState("Level3");
        } else if (state == "Level3" && frame == 10) {
            // A change during a fade: the track being faded stops at once.
            ASSERT_TRUE(Music()->IsFading());
            const std::shared_ptr<Voice> faded = TrackVoice("Menu");
            Music()->PlayTrack("BG3");
            EXPECT_TRUE(faded->paused);
            EXPECT_EQ(Music()->getPreviousSoundName(), "BG2");
            EXPECT_TRUE(Music()->IsFading());
        } else if (state == "Level3" && frame == 11) {
            EXPECT_FALSE(InUse(TrackVoice("Menu")));
            EXPECT_TRUE(InUse(TrackVoice("BG2")));
            EXPECT_TRUE(InUse(TrackVoice("BG3")));
            application.quit();
        }
    };
    Run();
}

} // namespace
