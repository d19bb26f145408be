// Switches in the real game on the door fixture: the door show (bars, cursor lock, the glide to
// the door, the stay and the glide back), the countdown held while the hero stands on the switch,
// the close, a second touch, and the show's record in the checkpoint file.
#include "engine/Engine.h"
#include "foundation/Parser.h"
#include "foundation/Utils.h"
#include "foundation/events/EventDispatcher.h"
#include "game/level/CheckpointComponent.h"
#include "game/level/CheckpointEvents.h"
#include "game/level/SwitchComponent.h"
#include "game/player/ExplosionEvents.h"
#include "game/player/PlayerControlComponent.h"
#include "game/ui/LifeBarRenderableComponent.h"
#include "game/ui/MouseComponent.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PrettyCameraBehaviorCMP.h"
#include "sound/SoundComponent.h"

#include "DoorLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SwitchSample {
    int frame = 0;
    std::string state;
    std::string hero;
    bool grounded = false;
    bool following = true;
    Vector2 camera;
    bool cursorLocked = false;
    std::string door;
    float elapsed = 0.0f;
    bool showSeen = false;
    bool doorClosed = true;
};

std::shared_ptr<SwitchComponent> Switch(const std::string& name = "switch") {
    return ObjectComponent<SwitchComponent>(name);
}

std::shared_ptr<PrettyCameraBehaviorCMP> GameCamera() {
    GraphicsSystem* graphics = Engine::find<GraphicsSystem>();
    return graphics ? graphics->getCamera<PrettyCameraBehaviorCMP>("MainCamera") : nullptr;
}

SwitchSample Sample(int frame) {
    SwitchSample sample;
    sample.frame = frame;
    sample.state = StateName(*Switch());
    sample.hero = StateName(*PlayerDriver::Control());
    sample.grounded = PlayerDriver::Control()->IsGrounded();
    sample.following = GameCamera()->following;
    sample.camera = GameCamera()->getTransform().translation;
    const auto cursor = ObjectComponent<MouseComponent>("Mouse");
    sample.cursorLocked = cursor && cursor->locked;
    sample.door = StateName(*Door());
    sample.elapsed = Switch()->getOpenCountdown().elapsed;
    sample.showSeen = Switch()->skipDoorShow.value;
    sample.doorClosed = Door()->isClosed();
    return sample;
}

int FirstIn(const std::vector<SwitchSample>& samples, const std::string& state, int from = 0) {
    for (const SwitchSample& sample : samples)
        if (sample.frame >= from && sample.state == state)
            return sample.frame;
    return -1;
}

const SwitchSample& At(const std::vector<SwitchSample>& samples, int frame) {
    for (const SwitchSample& sample : samples)
        if (sample.frame == frame)
            return sample;
    return samples.back();
}

const std::string kCheckpointPath = Utils::GetSaveFolder() + CheckpointComponent::kFileName;

TEST(SwitchTest, ShowsTheDoorCountsDownHeldByTheHeroClosesAndOpensAtOnceNextTime) {
    CheckpointComponent::SaveCheckpointFile(Json::Value());
    PlayerDriver driver;
    UseDoorFixture(driver);
    driver.mostFrames = 900;
    std::vector<SwitchSample> samples;
    Json::Value recorded;
    int active = -1;
    int inactiveAgain = -1;
    driver.script = [&](int frame) {
        if (frame == 5)
            // Above the switch, touching it: the show waits until he lands.
            PlayerDriver::Place(Vector2(-800.0f, -150.0f), "Idle");
        if (frame >= 5)
            samples.push_back(Sample(frame));

        const std::string& state = samples.empty() ? std::string() : samples.back().state;
        if (frame == 8)
            recorded = CheckpointComponent::LoadCheckpointFile();
        if (active < 0 && state == "Active")
            active = frame;
        if (active > 0 && frame == active + 20)
            PlayerDriver::Place(kHeroAway);
        if (active > 0 && frame == active + 50)
            PlayerDriver::Place(Vector2(-800.0f, kDoorFloorY));
        if (active > 0 && frame == active + 80)
            PlayerDriver::Place(kHeroAway);
        if (active > 0 && inactiveAgain < 0 && frame > active + 80 && state == "Inactive") {
            inactiveAgain = frame;
            PlayerDriver::Place(Vector2(-800.0f, kDoorFloorY));
        }
        if (inactiveAgain > 0 && frame == inactiveAgain + 10)
            PlayerDriver::Quit();
    };
    driver.Run(kDoorLevel);

    // The show was recorded into the empty file, for a restart that sends no load event.
    Json::Value expected(Json::objectValue);
    expected["send_checkpoint_load_event"] = false;
    expected["swiches"]["21"]["activated"] = false;
    expected["swiches"]["21"]["exposure_done"] = true;
    EXPECT_EQ(recorded, expected) << recorded.toStyledString();

    const int show = FirstIn(samples, "MoveCamera");
    ASSERT_GT(show, 0);
    const int landed = [&] {
        for (const SwitchSample& sample : samples)
            if (sample.frame > show && sample.grounded)
                return sample.frame;
        return -1;
    }();
    ASSERT_GT(landed, show + 2) << "the hero was placed in the air";
    for (const SwitchSample& sample : samples)
        if (sample.frame > show && sample.frame < landed) {
            EXPECT_TRUE(sample.following) << sample.frame;
            EXPECT_NE(sample.hero, "Inactive") << sample.frame;
            EXPECT_TRUE(sample.cursorLocked) << sample.frame;
        }
    EXPECT_EQ(At(samples, landed + 2).hero, "Inactive");
    EXPECT_FALSE(At(samples, landed + 2).following);

    // The glide ends short of the door by 720 x 0.8 along the line from the camera.
    const int stay = FirstIn(samples, "CameraStay");
    ASSERT_GT(stay, landed);
    const Vector2 door(-500.0f, -128.0f);
    const Vector2 start = At(samples, landed).camera;
    const Vector2 target = door - (door - start).GetNormalized() * (720.0f * 0.8f);
    EXPECT_NEAR(At(samples, stay).camera.x, target.x, 0.5f);
    EXPECT_NEAR(At(samples, stay).camera.y, target.y, 0.5f);
    EXPECT_EQ(At(samples, stay + 1).door, "Opening");
    EXPECT_EQ(At(samples, stay - 2).door, "Idle");

    // The camera stays max(1.5, 0.5) s, then glides back; the hero gets the game back.
    const int back = FirstIn(samples, "MoveCamera", stay);
    EXPECT_NEAR(back - stay, 90, 2);
    ASSERT_GT(active, back);
    const SwitchSample& handedBack = At(samples, active);
    EXPECT_EQ(handedBack.hero, "Idle");
    EXPECT_TRUE(handedBack.following);
    EXPECT_FALSE(handedBack.cursorLocked);
    EXPECT_NEAR(handedBack.camera.x, start.x, 1.0f);
    EXPECT_TRUE(handedBack.showSeen);
    EXPECT_FALSE(At(samples, active - 2).showSeen);

    // Standing on it, nothing counts; off it, the countdown runs; back on it, it holds at 0.1 s.
    EXPECT_FLOAT_EQ(At(samples, active + 19).elapsed, 0.0f);
    EXPECT_GT(At(samples, active + 45).elapsed, 0.3f);
    EXPECT_FLOAT_EQ(At(samples, active + 55).elapsed, 0.1f);
    EXPECT_FLOAT_EQ(At(samples, active + 75).elapsed, 0.1f);
    // 0.5 + 1.0 s after the hero left it for good, the switch waits for the door to close.
    const int wait = FirstIn(samples, "Wait", active);
    EXPECT_NEAR(wait - (active + 80), static_cast<int>((1.5f - 0.1f) * 60.0f) + 2, 3);
    EXPECT_TRUE(At(samples, wait + 1).door == "TryClosing" || At(samples, wait + 1).door == "Closing");
    ASSERT_GT(inactiveAgain, wait);
    EXPECT_TRUE(At(samples, inactiveAgain).doorClosed);
    EXPECT_FALSE(At(samples, wait).doorClosed);

    // The show has been seen: a second touch opens the door at once, without bars or lock.
    const SwitchSample& again = At(samples, inactiveAgain + 4);
    EXPECT_EQ(again.state, "Active");
    EXPECT_EQ(again.door, "Opening");
    EXPECT_FALSE(again.cursorLocked);
    EXPECT_TRUE(again.following);
}

} // namespace

namespace {

void Blast(const Vector2& at) {
    ManaExplosionEvent blast(100.0f, at);
    kesh::EventDispatcher::getInstance().SendEvent(blast);
}

const Vector2 kSwitch(-800.0f, kDoorFloorY);

} // namespace

// A show recorded before any checkpoint plays again after a restart; once a checkpoint was taken
// after it, it does not. A blast during the show changes nothing; a hero taken off the switch
// during the show lets the countdown run; a blast near an idle switch activates it.
TEST(SwitchTest, ARestartShowsTheDoorAgainUntilACheckpointRemembersTheShow) {
    CheckpointComponent::SaveCheckpointFile(Json::Value());
    PlayerDriver driver;
    UseDoorFixture(driver);
    driver.mostFrames = 700;
    std::vector<SwitchSample> second;
    std::string firstShow, secondShow, afterBlast, thirdRun;
    bool thirdLocked = true;
    int stayed = -1;
    int active = -1;
    driver.script = [&](int frame) {
        if (driver.restarts == 0) {
            if (frame == 2)
                PlayerDriver::Place(kSwitch);
            if (frame == 6) {
                firstShow = StateName(*Switch());
                PlayerDriver::Control()->Die();
            }
            return;
        }
        if (driver.restarts == 1) {
            if (frame == 2)
                PlayerDriver::Place(kSwitch);
            if (frame < 2)
                return;
            second.push_back(Sample(frame));
            const std::string& state = second.back().state;
            if (frame == 6)
                secondShow = state;
            if (stayed < 0 && state == "CameraStay") {
                stayed = frame;
                Blast(Vector2(-800.0f, -224.0f));
                PlayerDriver::Place(kHeroAway, "Inactive");
            }
            if (stayed > 0 && frame == stayed + 2)
                afterBlast = state;
            if (active < 0 && state == "Active")
                active = frame;
            if (active > 0 && frame == active + 30)
                PlayerDriver::Place(Vector2(-1000.0f, kDoorFloorY));
            if (active > 0 && frame == active + 35)
                PlayerDriver::Control()->Die();
            return;
        }
        if (frame == 3)
            Blast(Vector2(-800.0f, -250.0f));
        if (frame == 6) {
            thirdRun = StateName(*Switch());
            const auto cursor = ObjectComponent<MouseComponent>("Mouse");
            thirdLocked = cursor && cursor->locked;
            PlayerDriver::Quit();
        }
    };
    driver.Run(kDoorLevel);
    EXPECT_EQ(firstShow, "MoveCamera");
    ASSERT_EQ(driver.restarts, 2);
    // No checkpoint yet: the show plays again.
    EXPECT_EQ(secondShow, "MoveCamera");
    EXPECT_TRUE(At(second, 20).cursorLocked);
    ASSERT_GT(stayed, 0);
    EXPECT_EQ(afterBlast, "CameraStay");
    ASSERT_GT(active, stayed);
    const SwitchSample& handedBack = At(second, active);
    EXPECT_EQ(handedBack.hero, "Idle");
    EXPECT_TRUE(handedBack.following);
    EXPECT_FALSE(handedBack.cursorLocked);
    // He left the switch during the show: the countdown runs.
    EXPECT_GT(At(second, active + 20).elapsed, 0.25f);
    // After the checkpoint the show is remembered: the blast opens the door at once.
    EXPECT_EQ(thirdRun, "Active");
    EXPECT_FALSE(thirdLocked);
}

// The stay-open switch, touched after the state's first 60 frames, takes a checkpoint that holds
// it as activated with its show seen; after a death its trapdoor opens again with its sound, the
// switch waits without a show, and the door's "Switch to disable" stays off.
TEST(SwitchTest, AStayOpenSwitchKeepsItsTrapdoorOpenAcrossADeath) {
    Utils::RemoveFile(kCheckpointPath);
    PlayerDriver driver;
    UseDoorFixture(driver);
    driver.mostFrames = 600;
    Json::Value written;
    std::string waited;
    bool disabledBefore = false;
    std::string doorAfter, switchAfter, heroAfter;
    bool soundAfter = false;
    bool disabledAfter = false;
    driver.script = [&](int frame) {
        const auto final = Switch("switch_final");
        if (driver.restarts == 0) {
            if (frame == 2)
                PlayerDriver::Place(kHeroAway);
            if (frame == 70)
                PlayerDriver::Place(Vector2(0.0f, kDoorFloorY));
            if (frame == 74)
                written = CheckpointComponent::LoadCheckpointFile();
            if (frame > 74 && waited.empty() && StateName(*final) == "Wait") {
                waited = "Wait";
                disabledBefore = !ObjectComponent<SwitchComponent>("switch_city")->isActive();
                PlayerDriver::Control()->Die();
            }
            return;
        }
        if (frame == 4) {
            doorAfter = StateName(*Door("trampilla"));
            switchAfter = StateName(*final);
            heroAfter = StateName(*PlayerDriver::Control());
            soundAfter =
                Factory::FindObject("trampilla")->GetComponent<SoundComponent>()->getVoice("door_open") !=
                nullptr;
            disabledAfter = !ObjectComponent<SwitchComponent>("switch_city")->isActive();
            PlayerDriver::Quit();
        }
    };
    driver.Run(kDoorLevel);
    ASSERT_TRUE(written.isObject()) << written;
    EXPECT_TRUE(written["send_checkpoint_load_event"].asBool());
    EXPECT_EQ(written["swiches"]["31"]["activated"], true);
    EXPECT_EQ(written["swiches"]["31"]["exposure_done"], true);
    EXPECT_EQ(waited, "Wait");
    EXPECT_TRUE(disabledBefore);
    ASSERT_EQ(driver.restarts, 1);
    EXPECT_EQ(doorAfter, "Opening");
    EXPECT_TRUE(soundAfter);
    EXPECT_EQ(switchAfter, "Wait");
    EXPECT_NE(heroAfter, "Inactive");
    EXPECT_TRUE(disabledAfter);
}

// The city switch has no show: its door opens at once; its gear spins up and its bar shows the
// countdown while it runs.
TEST(SwitchTest, ACitySwitchTurnsItsGearAndShowsItsCountdownOnABar) {
    PlayerDriver driver;
    UseDoorFixture(driver);
    driver.mostFrames = 300;
    struct CitySample {
        int frame;
        std::string state;
        float gearSpeed;
        float gearAngle;
        bool barVisible;
        float barPercentage;
        float share;
    };
    std::vector<CitySample> samples;
    std::string door;
    bool citySound = false;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(Vector2(700.0f, kDoorFloorY));
        if (frame == 8)
            PlayerDriver::Place(kHeroAway);
        if (frame < 3)
            return;
        const auto city = Switch("switch_city");
        const auto bar = PartOf<LifeBarRenderableComponent>("switch_city", "switch_bar");
        const CoolDown& countdown = city->getOpenCountdown();
        samples.push_back(
            {frame, StateName(*city), city->getGearSpeed(),
             PartOf<TransformComponent>("switch_city", "switch_gear")->transform.get().orientation,
             bar->visible.value, bar->getPercentage(), countdown.elapsed / countdown.duration});
        if (frame == 6) {
            door = StateName(*Door("city_door"));
            citySound = Factory::FindObject("city_door")
                            ->GetComponent<SoundComponent>()
                            ->getVoice("door_city_open") != nullptr;
        }
        if (frame > 20 && samples.back().state == "Inactive")
            PlayerDriver::Quit();
    };
    driver.Run(kDoorLevel);
    EXPECT_EQ(door, "Opening");
    EXPECT_TRUE(citySound);
    ASSERT_GT(samples.size(), 100u);
    bool sawBar = false;
    for (size_t i = 1; i < samples.size(); ++i) {
        const CitySample& sample = samples[i];
        if (sample.state == "Active") {
            EXPECT_GT(sample.gearAngle, samples[i - 1].gearAngle) << sample.frame;
            EXPECT_EQ(sample.barVisible, sample.barPercentage > 0.0f && sample.barPercentage < 1.0f)
                << sample.frame;
            sawBar = sawBar || sample.barVisible;
        }
        if (sample.state == "Wait" || sample.state == "Inactive") {
            EXPECT_FALSE(sample.barVisible) << sample.frame;
        }
    }
    EXPECT_TRUE(sawBar);
    // Spun up to 180 degrees a second within a second of turning on.
    EXPECT_NEAR(samples[70].gearSpeed, 180.0f, 1.0f);
    EXPECT_EQ(samples.back().state, "Inactive");
}

// Damaged records (a hand-edited or broken checkpoint file) read as missing: nothing throws and
// the switch keeps its own values; recording a show mends the file's "swiches" around the rest.
TEST(SwitchTest, DamagedRecordsCountAsMissing) {
    Json::Value damagedFile(Json::objectValue);
    damagedFile["level"] = "Level-22";
    damagedFile["send_checkpoint_load_event"] = true;
    damagedFile["swiches"] = Json::Value(Json::arrayValue);
    damagedFile["swiches"].append(21);
    CheckpointComponent::SaveCheckpointFile(damagedFile);
    std::vector<Json::Value> payloads;
    for (const char* text :
         {R"({"swiches": [1, 2]})", R"({"swiches": {"21": "text"}})",
          R"({"swiches": {"21": {"activated": "yes", "exposure_done": 3}}})", R"([])", R"("swiches")"}) {
        Json::Value value;
        ASSERT_TRUE(Json::Reader().parse(text, value)) << text;
        payloads.push_back(value);
    }
    PlayerDriver driver;
    UseDoorFixture(driver);
    std::vector<std::string> states;
    std::vector<bool> seen;
    Json::Value mended;
    std::string touched;
    driver.script = [&](int frame) {
        if (frame == 2)
            PlayerDriver::Place(kHeroAway);
        if (frame == 5)
            for (const Json::Value& payload : payloads) {
                CheckpointLoadEvent event(&payload);
                kesh::EventDispatcher::getInstance().SendEvent(event);
                seen.push_back(Switch()->skipDoorShow.value || Switch("switch_final")->isActivated());
            }
        if (frame == 7)
            states = {StateName(*Switch()), StateName(*Switch("switch_final"))};
        if (frame == 8)
            PlayerDriver::Place(kSwitch);
        if (frame == 11) {
            touched = StateName(*Switch());
            mended = CheckpointComponent::LoadCheckpointFile();
            PlayerDriver::Quit();
        }
    };
    driver.Run(kDoorLevel);
    EXPECT_EQ(seen, std::vector<bool>(payloads.size(), false));
    EXPECT_EQ(states, (std::vector<std::string>{"Inactive", "Inactive"}));
    EXPECT_EQ(touched, "MoveCamera");
    EXPECT_EQ(mended["level"], "Level-22");
    EXPECT_EQ(mended["send_checkpoint_load_event"], true);
    EXPECT_EQ(mended["swiches"]["21"]["exposure_done"], true);
    EXPECT_EQ(mended["swiches"]["21"]["activated"], false);
    // The fixture's switch without a door says so once.
    size_t warnings = 0;
    for (size_t at = driver.log.find("WARNING SwitchComponent"); at != std::string::npos;
         at = driver.log.find("WARNING SwitchComponent", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << driver.log;
}
