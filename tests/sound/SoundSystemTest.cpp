/*
 * Checks the sound system's master volume, window focus, voice pool and table loading against the
 * state of real mixer channels. A voice moves from the free list to the voices in use when a sound
 * starts; a one-shot also waits in a start list, its channel paused, until the next Update. Update
 * or StopVoice brings voices back, so the tests step frames by hand and then inspect the lists.
 * Most use the SoundTest fixture, while the last builds its own system because the fixture insists
 * on a working audio device.
 */
#include "sound/SoundSystem.h"

#include "SoundTestSupport.h"
#include "foundation/events/WindowFocusEvent.h"
#include "foundation/events/EventDispatcher.h"
#include "sound/SoundComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The tests look at the volume right after this returns, so they count on SendEvent having reached
// the sound system by then.
void SendFocus(bool focused) {
    WindowFocusEvent event(focused);
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

// Compares pointers, so it finds this very voice and not one that merely plays the same sound.
bool Contains(const std::vector<std::shared_ptr<Voice>>& list, const std::shared_ptr<Voice>& voice) {
    return std::find(list.begin(), list.end(), voice) != list.end();
}

TEST_F(SoundTest, MasterVolumeIsClampedAndKeptForTheFocus) {
    struct Case {
        float requested;
        float expected;
    };
    const Case cases[] = {{0.8f, 0.8f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // Each case gets a new system, so no volume kept from the case before can hide a wrong
        // one.
        SoundSystem sound(WriteTestSoundTable());
        sound.SetMasterVolume(c.requested);
        EXPECT_EQ(sound.getMasterVolume(), c.expected);
        EXPECT_EQ(sound.getSavedMasterVolume(), c.expected);
    }
}

TEST_F(SoundTest, TheMasterVolumeEntersTwiceAndVoiceVolumesAreClamped) {
    const std::shared_ptr<Voice> voice = system->PlaySoundLooped(system->getSound("loop"), false, nullptr);
    ASSERT_TRUE(voice);
    struct Case {
        float master;
        float asked;
        float base;
        float effective;
        int mixer;
    };
    // The effective volume is base times master, and the channel gets that times master again, out
    // of 128. For master 0.5 and asked 0.5 this makes 0.25, then 0.25 x 0.5 x 128 = 16. Requests
    // of 1.7 and -0.2 are clamped to 1 and 0 before they enter.
    const Case cases[] = {
        {0.5f, 1.0f, 1.0f, 0.5f, 32}, {1.0f, 1.0f, 1.0f, 1.0f, 128}, {1.0f, 1.7f, 1.0f, 1.0f, 128},
        {1.0f, -0.2f, 0.0f, 0.0f, 0}, {0.5f, 0.5f, 0.5f, 0.25f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.master << " asked " << c.asked);
        system->SetMasterVolume(c.master);
        voice->SetVolume(c.asked);
        EXPECT_FLOAT_EQ(voice->baseVolume, c.base);
        EXPECT_FLOAT_EQ(voice->effectiveVolume, c.effective);
        EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), c.mixer);
    }
    // A new master volume reaches the voices already playing.
    system->SetMasterVolume(1.0f);
    // This puts the channel at 128, so the 32 below (0.5 x 0.5 x 128) can only come from the
    // change of the master volume.
    voice->SetVolume(1.0f);
    system->SetMasterVolume(0.5f);
    EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), 32);
}

TEST_F(SoundTest, LosingTheFocusSilencesUntilItComesBack) {
    system->SetMasterVolume(0.6f);
    const std::shared_ptr<Voice> voice = system->PlaySoundLooped(system->getSound("loop"), false, nullptr);
    voice->SetVolume(1.0f);
    const int audible = platform::ChannelMixerVolume(voice->channel);
    EXPECT_EQ(audible, 46); // 0.6 x 0.6 of 128
    SendFocus(false);
    EXPECT_EQ(system->getMasterVolume(), 0.0f);
    EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), 0);
    SendFocus(true);
    // Compared exactly: the volume that returns is the one put aside, not one worked out again.
    EXPECT_EQ(system->getMasterVolume(), 0.6f);
    EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), audible);
    // Two losses in a row: only the first keeps the volume, so the focus still brings it back.
    SendFocus(false);
    SendFocus(false);
    SendFocus(true);
    EXPECT_EQ(system->getMasterVolume(), 0.6f);
    EXPECT_EQ(platform::ChannelMixerVolume(voice->channel), audible);
}

TEST_F(SoundTest, AOneShotSoundsFromTheNextUpdateAndReturnsAfterItsEnd) {
    // "blip" lasts only 5 ms, so the test can wait for its real end.
    const std::shared_ptr<Sound> blip = system->getSound("blip");
    const std::shared_ptr<Voice> first = system->PlaySound(blip, nullptr);
    const std::shared_ptr<Voice> second = system->PlaySound(blip, nullptr);
    ASSERT_TRUE(first && second);
    first->owner = std::make_shared<SoundComponent>();
    EXPECT_TRUE(platform::IsChannelPaused(first->channel));
    // In SDL_mixer 0 means no repeats after the first pass, and -1 repeats without end.
    EXPECT_EQ(platform::ChannelLoops(first->channel), 0);
    EXPECT_FALSE(first->looping);
    EXPECT_EQ(system->getVoicesToStart().size(), 2u);
    Update();
    EXPECT_TRUE(system->getVoicesToStart().empty());
    EXPECT_EQ(system->getVoicesInUse().size(), 2u);
    // Both end in the same frame and both return to the pool in its update.
    ASSERT_TRUE(WaitFor([&] {
        return !platform::IsChannelPlaying(first->channel) && !platform::IsChannelPlaying(second->channel);
    }));
    // Taking the first voice out of the list must not make the walk over it skip the second.
    Update();
    EXPECT_TRUE(system->getVoicesInUse().empty());
    EXPECT_EQ(system->getFreeVoices().size(), 100u);
    // Voices come back in the order they were started, so the later one ends up at the back.
    EXPECT_EQ(system->getFreeVoices().back(), second);
    EXPECT_TRUE(first->owner.expired());
}

// Three loops that differ only in how they are paused: one plays, one was started paused, and one
// is paused after its start. Only the last goes back to the pool.
TEST_F(SoundTest, LoopsStayPausedVoicesReturnWithTheirChannelStopped) {
    const std::shared_ptr<Sound> loop = system->getSound("loop");
    const std::shared_ptr<Voice> looped = system->PlaySoundLooped(loop, false, nullptr);
    const std::shared_ptr<Voice> waiting = system->PlaySoundLooped(loop, true, nullptr);
    const std::shared_ptr<Voice> paused = system->PlaySoundLooped(loop, false, nullptr);
    EXPECT_TRUE(looped->looping);
    EXPECT_EQ(platform::ChannelLoops(looped->channel), -1);
    EXPECT_TRUE(system->getVoicesToStart().empty());
    // Flag and channel are set together, as for a voice its holder has paused. The channel of
    // "waiting" is paused too, yet that voice is kept, so a paused channel alone does not send a
    // voice back.
    paused->paused = true;
    platform::PauseChannel(paused->channel);
    // Copied now, because the voice moves on to another channel when it is used again.
    const platform::ChannelHandle pausedChannel = paused->channel;
    Update();
    Update();
    // A loop plays on; one started paused stays in use, still paused, until its holder resumes it.
    EXPECT_TRUE(Contains(system->getVoicesInUse(), looped));
    EXPECT_TRUE(Contains(system->getVoicesInUse(), waiting));
    EXPECT_TRUE(platform::IsChannelPaused(waiting->channel));
    EXPECT_TRUE(Contains(system->getFreeVoices(), paused));
    EXPECT_FALSE(platform::IsChannelPlaying(pausedChannel));

    // The voice taken back while paused is the next one lent out: looping on it keeps it in use.
    const std::shared_ptr<Voice> reused = system->PlaySoundLooped(loop, false, nullptr);
    EXPECT_EQ(reused, paused);
    // The flag has to be cleared when the voice is lent out; left set, the next update would take
    // the new loop straight back.
    EXPECT_FALSE(reused->paused);
    Update();
    EXPECT_TRUE(Contains(system->getVoicesInUse(), reused));
}

// The pool holds 100 voices and does not grow. Once they are all lent out, a start returns null
// and no playing sound is cut off to make room.
TEST_F(SoundTest, TheHundredFirstSoundGetsNoVoice) {
    const std::shared_ptr<Sound> loop = system->getSound("loop");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(system->PlaySoundLooped(loop, false, nullptr)) << i;
    EXPECT_FALSE(system->PlaySoundLooped(loop, false, nullptr));
    EXPECT_FALSE(system->PlaySound(loop, nullptr));
    EXPECT_FALSE(system->PlaySound(nullptr, nullptr));
    // The voice is free as soon as StopVoice returns, without an update, and the next start can
    // have it.
    system->StopVoice(system->getVoicesInUse().front());
    EXPECT_EQ(system->getFreeVoices().size(), 1u);
    EXPECT_TRUE(system->PlaySound(loop, nullptr));
}

TEST_F(SoundTest, PlayingTwiceOnAWaitingVoiceKeepsOneChannel) {
    const std::shared_ptr<Sound> loop = system->getSound("loop");
    const std::shared_ptr<Voice> voice = system->PlaySound(loop, nullptr);
    const platform::ChannelHandle first = voice->channel;
    // Passing a voice in asks for the sound on that voice instead of a new one from the pool.
    EXPECT_EQ(system->PlaySound(loop, voice), voice);
    // The first start never sounded; its channel does not linger paused outside the pool.
    EXPECT_NE(voice->channel, first);
    EXPECT_FALSE(platform::IsChannelPlaying(first));
    // Only the replacement channel is left to be started here.
    Update();
    EXPECT_TRUE(platform::IsChannelPlaying(voice->channel));
    EXPECT_FALSE(platform::IsChannelPaused(voice->channel));
}

// The fixture's table has three entries and loads two sounds, since the file of "broken" does not
// exist. That failure costs a warning and the one sound; the entries around it stay usable.
TEST_F(SoundTest, LoadsTheTableEntryByEntry) {
    std::string log = LogText();
    EXPECT_NE(log.find("SoundSystem: playing through the \"dummy\" audio driver.\n"), std::string::npos);
    EXPECT_NE(log.find("Sounds loaded: 2\n\n"), std::string::npos);
    // The second element is the file, the first the name.
    EXPECT_EQ(system->getSound("loop")->GetPath(), WriteTestWav("loop", 0.5));
    EXPECT_EQ(system->getSound("loop")->GetName(), "loop");
    EXPECT_NE(log.find("WARNING!! Failed to load the sound: broken\n"
                       "SoundSystem::LoadSound: \"tests\\no_such_sound.wav\": the file cannot be opened\n"),
              std::string::npos);
    EXPECT_FALSE(system->getSound("broken"));

    ClearLog();
    // A table that cannot be opened gives -1, which sets it apart from a count of sounds. The
    // sounds already loaded stay, as the count of 3 further down shows.
    EXPECT_EQ(system->LoadAllSounds("tests\\no_such_table.json"), -1);
    EXPECT_NE(LogText().find("WARNING SoundSystem::LoadAllSounds: ERROR Parser::ParseFile: Unable to open "
                             "the file \"tests\\no_such_table.json\"\n"),
              std::string::npos);

    // A bad entry loses only itself.
    const std::string table = std::string(std::getenv("HOME")) + "/bad-entries.json";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is loaded. "walk" is a bare string where an array is expected, so indexing it throws; the
    // entry after it must still be read.
    std::ofstream(table) << R"({"Sounds": ["walk", ["again", ")" << WriteTestWav("again", 0.01) << R"("]]})";
    ClearLog();
    // The count covers all the sounds held: "blip" and "loop" from the fixture plus "again".
    EXPECT_EQ(system->LoadAllSounds(table), 3);
    log = LogText();
    EXPECT_NE(log.find("WARNING SoundSystem::LoadAllSounds: in Json::Value::operator[](ArrayIndex)const"),
              std::string::npos);
    EXPECT_TRUE(system->getSound("again"));
}

TEST(SoundWithoutRuntimeTest, RegistersTheComponentAndPlaysNothing) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = previous ? previous : "";
    // SDL finds no driver of this name, so opening the audio device fails on every machine.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    ClearLog();
    {
        // The system lives only in this inner block, so it is gone before the driver variable is
        // put back.
        SoundSystem sound(WriteTestSoundTable());
        EXPECT_FALSE(sound.HasRuntime());
        // The component type is registered even without a device, so objects with sounds can still
        // be created.
        EXPECT_TRUE(Factory::FindCreator("SoundComponent"));
        EXPECT_NE(LogText().find("SoundSystem: no audio device ("), std::string::npos);
        EXPECT_NE(LogText().find("); the game runs without sound.\n"), std::string::npos);
        EXPECT_EQ(LogText().find("Loading Sounds"), std::string::npos);
        // No voices are made without a device, and both ways of playing must answer null even for
        // a valid sound.
        EXPECT_TRUE(sound.getFreeVoices().empty());
        EXPECT_FALSE(sound.GetFreeVoice());
        EXPECT_FALSE(sound.PlaySound(std::make_shared<Sound>(1, "x", "x"), nullptr));
        EXPECT_FALSE(sound.PlaySoundLooped(std::make_shared<Sound>(1, "x", "x"), false, nullptr));
        sound.Update(LogicUpdateEvent(0.1f, 0));
    }
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
}

} // namespace
