#pragma once
// Sets a level up once when its object starts: the standing objects, the background layers, the
// ambient particle fields and the arrows the player starts the level with; then removes its object.
#include "foundation/Color.h"
#include "foundation/MinMax.h"
#include "foundation/Persistence.h"
#include "foundation/Vector2.h"
#include "objects/Component.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

class LevelInitializerComponent : public Component {
public:
    struct BackgroundData : public IPersistable {
        // An offset is a number or a range [from, to] drawn once per record.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override { return Json::Value(); }

        std::string texture;
        std::string layer;
        Vector2 size;
        int z = 0;
        float xoffset = 0.0f;
        float yoffset = 0.0f;
    };

    struct AmbientParticlesData : public IPersistable {
        // Every key optional; a missing one keeps the field.
        void Load(const Json::Value& value) override;
        Json::Value Save() const override;

        int z_order = 0;
        unsigned particle_num = 0;
        Vector2 move_percentage;
        Min_Max<float> scale;
        Min_Max<Vector2> speed;
        Min_Max<Color> color{Color(), Color()};
        std::vector<std::string> textures;
    };

    LevelInitializerComponent();
    LevelInitializerComponent(const LevelInitializerComponent& other) = default;

    std::shared_ptr<IClonable> Clone() const override;
    void Load(const Json::Value& value) override;
    Json::Value Save() const override { return Json::Value(); }
    // Builds the level and destroys the own object.
    void Initialize() override;

    // The parallax spread of the current state for a map of the given width.
    static float ParallaxFactor(float mapWidth);

    std::vector<std::string> archetype_names;
    std::vector<BackgroundData> background_data;
    std::vector<AmbientParticlesData> ambient_particles;
    Json::Value player_data;

private:
    void CreateStandingObjects() const;
    void CreateBackgrounds() const;
    void CreateBackground(const BackgroundData& data, float mapWidth, float factor) const;
    void CreateAmbientParticles() const;
    void LockPlayerItems() const;
};
