/*
 * Checks that a TextureCollection finds textures by key without keeping them alive. Entries are
 * added with a texture or loaded as names, and loaded ones stay empty until ReloadTextures looks
 * the names up in the resource storage.
 */
#include "SpriteTestSupport.h"

#include "graphics/TextureCollection.h"

namespace {

using TextureCollectionTest = SpriteTest;

// The second "glow" is still kept as an entry, so the count is two, but lookup stops at the first.
TEST_F(TextureCollectionTest, TheFirstEntryOfAKeyWinsAndANullTextureAddsNothing) {
    const auto red = AddTexture("red", {255, 0, 0, 255});
    const auto blue = AddTexture("blue", {0, 0, 255, 255});
    TextureCollection collection;
    collection.AddTexture("glow", red);
    collection.AddTexture("glow", blue);
    collection.AddTexture("other", nullptr);
    EXPECT_EQ(collection.getTexture("glow"), red);
    EXPECT_EQ(collection.getTexture("Glow"), nullptr) << "keys compare exactly";
    EXPECT_EQ(collection.getTexture("other"), nullptr);
    ASSERT_EQ(collection.getEntries().size(), 2u);
    EXPECT_EQ(collection.getEntries()[1].texture_name, "blue");
}

TEST_F(TextureCollectionTest, EntriesFindTheirTexturesAgainAfterAnUnload) {
    TextureCollection collection;
    // An element without a texture name and even a null one each make an entry, so three come out.
    collection.Load(ParseJsonText("[{\"key\": \"a\", \"texture_name\": \"red\"}, {\"key\": \"only_key\"}, null]"));
    ASSERT_EQ(collection.getEntries().size(), 3u);
    EXPECT_EQ(collection.getTexture("a"), nullptr) << "empty until a reload";

    // The returned pointer is not held, because a local owner would keep the texture alive past
    // the erase below.
    AddTexture("red", {255, 0, 0, 255});
    collection.ReloadTextures();
    EXPECT_EQ(collection.getTexture("a"), GraphicsSystem::getTexture("red"));
    EXPECT_EQ(collection.getTexture("only_key"), nullptr);

    // Unloaded as leaving a state unloads it.
    ResourceManager::getInstance().getResourceStorage<Texture>()->resources.erase("red");
    EXPECT_EQ(collection.getTexture("a"), nullptr);
    collection.ReloadTextures();
    EXPECT_EQ(collection.getTexture("a"), nullptr);

    const auto again = AddTexture("red", {255, 0, 0, 255});
    collection.ReloadTextures();
    EXPECT_EQ(collection.getTexture("a"), again);
}

} // namespace
