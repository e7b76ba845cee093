/*
 * Turns a table of looks into level scenes, one scene per row. Registering only stores a builder
 * for each row; when a level loads, its builder sets the sky, fog and ambient light through static
 * render settings, recolours the main scene's wall if there is one, and hangs its own pieces under
 * a root named after the level. The name list and the registration walk the same table, so a new
 * row reaches both and their names can't drift apart.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/battlefield.h"
#include "engine/core/game_object.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace {

// The name does three jobs: it is the key the scene is registered under, the name of its root
// object and the prefix of its sky material. The trim colours the decorations and both wall edges,
// and, scaled by 0.8, the ground.
struct LevelLook {
    const char* name;
    glm::vec4 wall;
    glm::vec4 trim;
    glm::vec4 sky;
    glm::vec4 fog;
    float fogStart;
    float fogEnd;
    glm::vec4 ambient;
    engine::RenderShape decoration;
    glm::vec3 decorationSize;
    int decorationCount;
};

const LevelLook kLooks[] = {
    {"Level_Sandstone",
     {0.78f, 0.66f, 0.46f, 1},
     {0.62f, 0.48f, 0.30f, 1},
     {0.95f, 0.62f, 0.38f, 1},
     {0.90f, 0.72f, 0.55f, 1},
     20.0f,
     90.0f,
     {0.32f, 0.27f, 0.22f, 1},
     engine::RenderShape::Box,
     {0.8f, 0.8f, 1.2f},
     5},
    {"Level_Nightstone",
     {0.42f, 0.45f, 0.52f, 1},
     {0.28f, 0.30f, 0.38f, 1},
     {0.08f, 0.10f, 0.22f, 1},
     {0.18f, 0.22f, 0.40f, 1},
     15.0f,
     70.0f,
     {0.14f, 0.16f, 0.26f, 1},
     engine::RenderShape::Cylinder,
     {1.4f, 3.0f, 1.4f},
     2},
    {"Level_Brimstone",
     {0.45f, 0.18f, 0.16f, 1},
     {0.25f, 0.10f, 0.08f, 1},
     {0.30f, 0.12f, 0.10f, 1},
     {0.35f, 0.55f, 0.20f, 1},
     10.0f,
     60.0f,
     {0.26f, 0.14f, 0.10f, 1},
     engine::RenderShape::Capsule,
     {0.5f, 1.6f, 0.5f},
     7},
};

void Paint(engine::GameObject& go, engine::RenderShape shape, glm::vec3 size, glm::vec4 color) {
    auto& r = go.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.localSize = size;
    r.color = color;
}

void BuildLevel(engine::Scene& scene, const LevelLook& look) {
    engine::RenderSettings::SetSkybox(
        std::make_shared<engine::Material>(std::string(look.name) + "_sky", look.sky));
    engine::RenderSettings::SetSkyColor(look.sky);
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(look.fog);
    engine::RenderSettings::SetFogDistances(look.fogStart, look.fogEnd);
    engine::RenderSettings::SetAmbientLight(look.ambient);

    // The tower wall of the main scene takes this level's stone.
    if (engine::GameObject* wall = scene.world().Find("TowerWall")) {
        if (auto* r = wall->GetComponent<engine::Renderer>()) r->color = look.wall;
    }
    engine::GameObject& root = scene.CreateGameObject(look.name);
    const float span = 8.0f;
    for (int i = 0; i < look.decorationCount; ++i) {
        // Spreads the pieces evenly from one end of the span to the other: five pieces stand at x
        // = -4, -2, 0, 2 and 4, two at -4 and 4. A single piece would divide zero by zero, so it
        // takes the middle instead.
        const float t = look.decorationCount > 1
                            ? static_cast<float>(i) / static_cast<float>(look.decorationCount - 1)
                            : 0.5f;
        engine::GameObject& piece = engine::GameObject::Create("Decoration", &root.transform());
        piece.transform().SetLocalPosition(
            glm::vec3(-span * 0.5f + span * t, battlefield::kRoofY + 1.2f, 0.3f));
        Paint(piece, look.decoration, look.decorationSize, look.trim);
    }
    engine::GameObject& ground = engine::GameObject::Create("Ground", &root.transform());
    ground.transform().SetLocalPosition(glm::vec3(0.0f, battlefield::kSpawnY - 1.5f, 0.0f));
    Paint(ground, engine::RenderShape::Box, glm::vec3(30.0f, 1.0f, 12.0f), look.trim * 0.8f);
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& edge = engine::GameObject::Create("WallEdge", &root.transform());
        edge.transform().SetLocalPosition(glm::vec3(side * 4.3f, -2.0f, 0.4f));
        Paint(edge, engine::RenderShape::Box, glm::vec3(0.6f, 19.0f, 1.4f), look.trim);
    }
}

}  // namespace

const std::vector<std::string>& LevelSceneNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const LevelLook& look : kLooks) out.emplace_back(look.name);
        return out;
    }();
    return names;
}

void RegisterLevelScenes(engine::World& world) {
    for (const LevelLook& look : kLooks) {
        // The builder runs long after this loop is over. Capturing by reference still holds
        // because the row lives in the static table; a look built locally would have to be
        // captured by value.
        world.RegisterScene(look.name, [&look](engine::Scene& scene) { BuildLevel(scene, look); });
    }
}
