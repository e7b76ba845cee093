/*
 * Checks the data that renderers expose rather than any drawing: world bounds derived from
 * transforms, materials that are shared or copied, and the sky settings. Bounds are worked out
 * from the object's place in the hierarchy, for one renderer or for a whole branch. Materials are
 * held by shared pointer, so a change to a shared one shows in every renderer using it until a
 * renderer takes its own copy.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    // The position is local to the parent, so chained calls add up as long as the parents are
    // neither turned nor scaled.
    GameObject& Child(const char* name, Transform& parent, glm::vec3 local) {
        GameObject& go = GameObject::Create(name, &parent);
        go.transform().SetLocalPosition(local);
        return go;
    }
    World world;
    GameObject& root = GameObject::Create("turret");
};

TEST_F(RendererTest, BoundsFollowTheTransform) {
    auto& r = root.AddComponent<Renderer>();
    r.localSize = {2, 1, 1};
    root.transform().SetPosition({5, 0, 0});
    root.transform().SetLocalScale({1, 3, 1});
    root.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const Bounds b = r.bounds();
    EXPECT_NEAR(glm::distance(b.center, glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    // Size (2, 1, 1) scaled by (1, 3, 1) is (2, 3, 1); the quarter turn about z then swaps x and
    // y.
    EXPECT_NEAR(glm::distance(b.size(), glm::vec3(3, 2, 1)), 0.0f, 1e-4f);
}

TEST_F(RendererTest, HierarchyBoundsEncloseEveryRendererBelow) {
    root.transform().SetPosition({0, 0, 0});
    GameObject& body = Child("body", root.transform(), {0, 1, 0});
    body.AddComponent<Renderer>();  // unit box around (0, 1, 0)
    GameObject& blade = Child("blade", body.transform(), {2, 0, 0});
    blade.AddComponent<Renderer>().localSize = {1, 0.2f, 0.2f};  // around (2, 1, 0)
    GameObject& hidden = Child("hidden", body.transform(), {-9, 0, 0});
    hidden.AddComponent<Renderer>();
    hidden.SetActive(false);  // inactive objects are left out

    // In x the body covers -0.5 to 0.5 and the blade 1.5 to 2.5, together -0.5 to 2.5. If the
    // hidden child counted, the minimum would be -9.5.
    const Bounds b = GetRendererBounds(body);
    EXPECT_NEAR(glm::distance(b.min(), glm::vec3(-0.5f, 0.5f, -0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.max(), glm::vec3(2.5f, 1.5f, 0.5f)), 0.0f, 1e-5f);

    // The children-only form leaves the objects' own renderers out.
    const Bounds c = GetRendererBoundsOfChildren({&body});
    // Only the blade is left: the body is the object passed in, and the hidden child is inactive.
    EXPECT_NEAR(glm::distance(c.center, glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(c.size(), glm::vec3(1, 0.2f, 0.2f)), 0.0f, 1e-5f);
}

TEST_F(RendererTest, NoRenderersMeansEmptyBounds) {
    // An object without a renderer must not pull the bounds to its position at (4, 4, 4).
    Child("empty", root.transform(), {4, 4, 4});
    const Bounds b = GetRendererBounds(root);
    EXPECT_EQ(b.center, glm::vec3(0.0f));
    EXPECT_EQ(b.size(), glm::vec3(0.0f));
    EXPECT_EQ(GetRendererBoundsOfChildren({}).size(), glm::vec3(0.0f));
}

TEST_F(RendererTest, SharedMaterialsChangeTogetherAndOwnCopiesApart) {
    auto stone = std::make_shared<Material>("Stone", glm::vec4(0.5f, 0.5f, 0.5f, 1));
    auto& a = root.AddComponent<Renderer>();
    auto& b = Child("b", root.transform(), {}).AddComponent<Renderer>();
    a.SetSharedMaterial(stone);
    b.SetSharedMaterial(stone);
    // Changed through the material itself, yet seen through b, as both renderers point to the same
    // object.
    stone->SetTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(b.sharedMaterial()->GetTextureOffset("_MainTex"), glm::vec2(0.25f, 0));

    // Asking for material() gives this renderer a copy of its own, so the red stays off the stone
    // and off b.
    a.material().SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(stone->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(a.sharedMaterial()->name, "Stone (Instance)");
    b.color = {1, 1, 1, 0.5f};
    // The renderer's own colour multiplies the material's: 0.5 * 1 for red, green and blue, and 1
    // * 0.5 for alpha.
    EXPECT_EQ(b.finalColor(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));

    // Swapping materials (a hit flash) replaces the look wholesale.
    auto flash = std::make_shared<Material>("Flash", glm::vec4(1));
    // Replaces the private copy too, so nothing of the red remains.
    a.SetSharedMaterial(flash);
    EXPECT_EQ(a.finalColor(), glm::vec4(1));
}

TEST(MaterialTest, NamedParametersReadBackOrDefault) {
    Material m("Shine");
    m.SetFloat("_ShineWidth", 0.1f);
    m.SetFloat("_ShineWidth", 0.3f);
    m.SetColor("_ShineColor", {1, 1, 0, 1});
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineWidth"), 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(m.GetColor("_ShineColor"), glm::vec4(1, 1, 0, 1));
    EXPECT_TRUE(m.HasProperty("_ShineColor"));
    // Present although this test never set it, unlike "_ShineLocation", which is neither built in
    // nor set.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_ShineLocation"));
}

TEST(RenderSettingsTest, SkyComesFromTheSkyMaterial) {
    World world;  // whose look this is
    RenderSettings::SetSkyColor({0, 0, 1, 1});
    EXPECT_EQ(RenderSettings::skyColor(), glm::vec4(0, 0, 1, 1));
    RenderSettings::SetSkybox(std::make_shared<Material>("Dusk", glm::vec4(1, 0.5f, 0, 1)));
    // The new sky material decides the colour, and the blue set before is gone.
    EXPECT_EQ(RenderSettings::skyColor(), glm::vec4(1, 0.5f, 0, 1));
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

}  // namespace
}  // namespace engine
