#include "sound/SoundSystem.h"

#include "foundation/events/EventDispatcher.h"
#include "foundation/events/WindowFocusEvent.h"

#include <gtest/gtest.h>

namespace {

void SendFocus(bool focused) {
    WindowFocusEvent event(focused);
    kesh::EventDispatcher::getInstance().SendEvent(event);
}

TEST(SoundSystemTest, MasterVolumeIsClampedAndKeptForTheFocus) {
    struct Case {
        float requested;
        float expected;
    };
    const Case cases[] = {{0.8f, 0.8f}, {1.7f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        SoundSystem sound;
        sound.SetMasterVolume(c.requested);
        EXPECT_EQ(sound.getMasterVolume(), c.expected);
        EXPECT_EQ(sound.getSavedMasterVolume(), c.expected);
    }
}

TEST(SoundSystemTest, LosingTheFocusSilencesUntilItComesBack) {
    SoundSystem sound;
    sound.SetMasterVolume(0.6f);
    SendFocus(false);
    EXPECT_EQ(sound.getMasterVolume(), 0.0f);
    SendFocus(true);
    EXPECT_EQ(sound.getMasterVolume(), 0.6f);
    // Two losses in a row keep the silence: the second one saves 0.
    SendFocus(false);
    SendFocus(false);
    SendFocus(true);
    EXPECT_EQ(sound.getMasterVolume(), 0.0f);
}

} // namespace
