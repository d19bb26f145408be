// The shipped sandbox's map sign, run by the real game on the bundled data: unlit until
// the hero walks in onto it, lit from then on.
#include "graphics/RenderableComponent.h"
#include "graphics/Texture.h"
#include "objects/Entity.h"
#include "objects/Factory.h"

#include "AppDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Shown() {
    const std::shared_ptr<Entity> sign = Factory::FindObject("map_sign");
    const auto sprite = sign ? sign->GetComponent<RenderableComponent>() : nullptr;
    const auto texture = sprite ? sprite->getTexture() : nullptr;
    return texture ? texture->GetName() : "(none)";
}

TEST(SandboxMapSignTest, LightsOnceTheHeroWalksOntoIt) {
    std::vector<std::string> shown;
    EXPECT_TRUE(RunSandboxFrames([&](const LogicUpdateEvent& event) {
        if (shown.empty() || shown.back() != Shown())
            shown.push_back(Shown());
        return event.frame < 240;
    }));
    EXPECT_EQ(shown, (std::vector<std::string>{"map_level4_off", "map_level4_on"}));
}

} // namespace
