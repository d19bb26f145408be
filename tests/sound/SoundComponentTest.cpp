/*
 * Runs SoundComponent against a working SoundSystem and its mixer channels, on the small table
 * that SoundTest registers. Make builds components from JSON, the tests start sounds through them,
 * and the results are read back from the shared Voice objects, their channels and the system's
 * lists. The recurring theme is ownership: a component remembers the voice of a sound by name, but
 * must leave it alone once the pool has lent it elsewhere. Update() plays the part of a frame, in
 * which a paused voice returns to the pool.
 */
#include "sound/SoundComponent.h"

#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SoundComponentTest : public SoundTest {
protected:
    // A component as the factory makes it: knowing its own pointer, loaded from its section.
    static std::shared_ptr<SoundComponent> Make(const char* section) {
        auto component = std::make_shared<SoundComponent>();
        // Voices name their owner by a pointer to the component, so it gets its own before
        // anything plays; the ownership tests compare owner.lock() with it.
        component->setSelf(component);
        Json::Value value;
        // The result of the parse is not looked at, so the section passed in must be valid JSON.
        Json::Reader().parse(section, value);
        component->Load(value);
        return component;
    }

    std::size_t InUse() const { return system->getVoicesInUse().size(); }
};

// One entry with a volume, one without, and one whose name the test table does not hold.
constexpr const char* kEntity = R"({"my_volume": 0.5, "sounds": [
    {"name": "loop", "volume": 0.8}, {"name": "blip"}, {"name": "unknown", "volume": 1}]})";

// An entry without a volume counts as 0 and is silent. An entry with an unknown name stays in the
// list with an expired sound and leaves a line in the log.
TEST_F(SoundComponentTest, VolumesCombineTheEntryTheEntityAndTheCall) {
    const std::shared_ptr<SoundComponent> sounds = Make(kEntity);
    EXPECT_FLOAT_EQ(sounds->my_volume, 0.5f);
    EXPECT_FLOAT_EQ(sounds->getSounds().at("blip").volume, 0.0f);
    EXPECT_TRUE(sounds->getSounds().at("unknown").sound.expired());
    EXPECT_NE(LogText().find("Trying to get \"unknown\" and does not exist"), std::string::npos);

    struct Case {
        const char* what;
        std::function<std::shared_ptr<Voice>()> start;
        float base;
        int mixer; // a sound played once is silent until the next update starts it
    };
    // The base is the volume times my_volume: 0.8 x 0.5 = 0.4 from the entry, 0.3 x 0.5 = 0.15
    // from the call, and -1 falls back to the entry. The mixer counts to 128, so 0.15 gives 19 and
    // 0.4 gives 51.
    const Case cases[] = {
        {"play", [&] { return sounds->Play("loop"); }, 0.4f, 0},
        {"play without a volume", [&] { return sounds->Play("blip"); }, 0.0f, 0},
        {"looped at 0.3", [&] { return sounds->PlayLooped("loop", false, 0.3f); }, 0.15f, 19},
        {"looped at the entry's", [&] { return sounds->PlayLooped("loop", false, -1.0f); }, 0.4f, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Started here and not while the table is built, so each start is checked before the next
        // one can touch its voice.
        const std::shared_ptr<Voice> voice = c.start();
        ASSERT_TRUE(voice);
        EXPECT_FLOAT_EQ(voice->baseVolume, c.base);
        EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), c.mixer);
    }

    // The entry keeps volume × my_volume, the live voice the volume itself.
    sounds->SetVolume("loop", 0.6f);
    EXPECT_FLOAT_EQ(sounds->getSounds().at("loop").volume, 0.3f);
    EXPECT_FLOAT_EQ(sounds->getVoice("loop")->baseVolume, 0.6f);
    // my_volume enters again at the next start: 0.6 x 0.5 left 0.3 in the entry, and 0.3 x 0.5
    // gives 0.15.
    EXPECT_FLOAT_EQ(sounds->Play("loop")->baseVolume, 0.15f);

    // Unknown names and missing sounds start nothing.
    EXPECT_FALSE(sounds->Play("unknown"));
    EXPECT_FALSE(sounds->PlayLooped("nothing", false, -1.0f));
    EXPECT_FALSE(sounds->getVoice("nothing"));
    // These two calls return nothing to check; they must simply do no harm for a name the
    // component does not hold.
    sounds->Pause("nothing");
    sounds->SetVolume("nothing", 1.0f);
}

TEST_F(SoundComponentTest, EachStartBorrowsAVoiceThatStaysItsOwnersOnly) {
    const std::shared_ptr<SoundComponent> first = Make(kEntity);
    const std::shared_ptr<SoundComponent> second = Make(kEntity);
    const std::shared_ptr<Voice> mine = first->Play("loop");
    const std::shared_ptr<Voice> theirs = second->Play("loop");
    EXPECT_NE(mine, theirs);
    // Twice in one frame: the same voice, on a new channel.
    const platform::ChannelHandle channel = mine->channel;
    EXPECT_EQ(first->Play("loop"), mine);
    EXPECT_NE(mine->channel, channel);
    EXPECT_EQ(mine->owner.lock(), first);
    // The repeated start took no third voice.
    EXPECT_EQ(InUse(), 2u);

    // Paused, the voice goes back to the pool: still remembered, owned by nobody.
    Update();
    first->Pause("loop");
    Update();
    EXPECT_EQ(first->getVoice("loop"), mine);
    EXPECT_TRUE(mine->owner.expired());
    // Taken by another component, it is theirs; the next start takes a voice of its own.
    EXPECT_EQ(second->PlayLooped("blip", false, 1.0f), mine);
    const std::shared_ptr<Voice> fresh = first->Play("loop");
    EXPECT_NE(fresh, mine);
    EXPECT_EQ(mine->owner.lock(), second);
    EXPECT_EQ(fresh->owner.lock(), first);
}

TEST_F(SoundComponentTest, ALoopAskedForAgainRestartsOnAFreshVoice) {
    const std::shared_ptr<SoundComponent> sounds = Make(kEntity);
    const std::shared_ptr<Voice> first = sounds->PlayLooped("loop", true, -1.0f);
    EXPECT_TRUE(platform::IsChannelPaused(first->channel));
    const platform::ChannelHandle old = first->channel;
    const std::shared_ptr<Voice> second = sounds->PlayLooped("loop", false, -1.0f);
    EXPECT_FALSE(platform::IsChannelPlaying(old));
    EXPECT_TRUE(platform::IsChannelPlaying(second->channel));
    EXPECT_EQ(InUse(), 1u);
    // The update must neither take the restarted loop back nor bring the first start into the list
    // again.
    Update();
    EXPECT_EQ(InUse(), 1u);
}

// A paused track's voice goes back to the pool, which may lend it again to another of the
// component's sounds: pausing the old name afterwards leaves that sound playing.
TEST_F(SoundComponentTest, AVoiceLentAgainAnswersOnlyToTheSoundItNowPlays) {
    const std::shared_ptr<SoundComponent> sounds = Make(kEntity);
    const std::shared_ptr<Voice> first = sounds->PlayLooped("loop", false, -1.0f);
    sounds->Pause("loop");
    Update();
    const std::shared_ptr<Voice> next = sounds->PlayLooped("blip", false, -1.0f);
    ASSERT_EQ(next, first) << "the pool lends the freed voice again";
    // The voice now plays "blip", so the name "loop" must no longer lead to it, or the Pause below
    // would silence the wrong sound.
    EXPECT_EQ(sounds->getVoice("loop"), nullptr);
    sounds->Pause("loop");
    EXPECT_FALSE(next->paused);
    EXPECT_TRUE(platform::IsChannelPlaying(next->channel));
}

TEST_F(SoundComponentTest, TerminateStopsOnlyTheVoicesItOwns) {
    const std::shared_ptr<SoundComponent> leaving = Make(kEntity);
    const std::shared_ptr<SoundComponent> staying = Make(kEntity);
    const std::shared_ptr<Voice> lent = leaving->PlayLooped("loop", false, -1.0f);
    leaving->Pause("loop");
    Update();
    const std::shared_ptr<Voice> taken = staying->PlayLooped("loop", false, -1.0f);
    ASSERT_EQ(taken, lent);
    const std::shared_ptr<Voice> owned = leaving->PlayLooped("blip", false, 1.0f);
    const platform::ChannelHandle ownedChannel = owned->channel;

    // The voice first used for "loop" belongs to the other component by now, so the owner decides
    // what is stopped, not the memory of having played it.
    leaving->Terminate();
    EXPECT_FALSE(platform::IsChannelPlaying(ownedChannel));
    EXPECT_TRUE(owned->owner.expired());
    EXPECT_FALSE(owned->looping);
    EXPECT_TRUE(platform::IsChannelPlaying(taken->channel));
    // The owned voice has left the list at once, with no update in between.
    EXPECT_EQ(system->getVoicesInUse(), std::vector<std::shared_ptr<Voice>>{taken});
}

TEST_F(SoundComponentTest, ACopyRemembersTheVoicesButOwnsNone) {
    const std::shared_ptr<SoundComponent> original = Make(kEntity);
    const std::shared_ptr<Voice> voice = original->PlayLooped("loop", false, -1.0f);
    // The voice's owner is still the original, so the copy may look the voice up but must not stop
    // it or start its own sound on it.
    const auto copy = std::static_pointer_cast<SoundComponent>(original->Clone());
    EXPECT_FLOAT_EQ(copy->my_volume, 0.5f);
    EXPECT_EQ(copy->getVoice("loop"), voice);
    copy->Terminate();
    EXPECT_TRUE(platform::IsChannelPlaying(voice->channel));
    EXPECT_NE(copy->Play("loop"), voice);
}

} // namespace
