/*
 * Checks how a small scene of plain shapes is turned into drawn items: which are chosen, in what
 * order, where they land and how shadows and fog change them. A test builds its scene through the
 * fixture, then either calls PaintWorld and reads the painter's items, stats and draw list, or
 * renders a picture and samples pixels at projected points. Stats and items describe the latest
 * PaintWorld, so they are read before the next one. Shadow and fog settings are global and are set
 * after the scene is built and before painting.
 */
#include "tests/app/presentation/world_scene.h"

#include <functional>
#include <memory>
#include <vector>

#include "app/presentation/world_painter.h"
#include "app/presentation/world_view.h"
#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"

namespace present_test {
namespace {

using engine::RenderShape;

// A painter that draws nothing and counts what it was handed, in order.
class CountingPainter final : public ItemPainter {
public:
    void BeginFrame() override { ++frames; }
    void Paint(engine::DrawList&, const WorldItem& item, ItemFrame&) override {
        // Adds nothing to the draw list, which lets the test prove that no other painter drew
        // these items.
        objects.push_back(item.object());
    }
    int frames = 0;
    std::vector<const engine::Component*> objects;
};

TEST_F(WorldScene, EachKindGoesToThePainterRegisteredForIt) {
    engine::Renderer* near = nullptr;
    engine::Renderer* far = nullptr;
    Build([&](engine::Scene& scene) {
        far = &Add(scene, "Far", RenderShape::Sphere, {0, 0, 12}, glm::vec3(1.0f), {1, 0, 0, 1});
        near = &Add(scene, "Near", RenderShape::Sphere, {0, 0, 6}, glm::vec3(1.0f), {0, 1, 0, 1});
    });
    auto counting = std::make_unique<CountingPainter>();
    // Taken before the move, because Register receives the ownership. The object itself stays
    // where it is, so the reference holds for as long as the world painter keeps it.
    CountingPainter& shapes = *counting;
    painter.Register(WorldItemKind::Shape, std::move(counting));
    engine::DrawList dl;
    painter.PaintWorld(dl, camera, screen());
    // Both shapes, farthest first, and nothing drawn for them by anyone else.
    ASSERT_EQ(shapes.objects.size(), 2u);
    EXPECT_EQ(shapes.objects[0], far);
    EXPECT_EQ(shapes.objects[1], near);
    // BeginFrame runs once for the whole PaintWorld, not once for each of the two items.
    EXPECT_EQ(shapes.frames, 1);
    EXPECT_EQ(dl.triangleCount(), 0u);
    // The replaced painter is the one that counts shapes, so the counter stays at zero although
    // two shapes were handed out.
    EXPECT_EQ(painter.stats().shapes, 0);
}

TEST_F(WorldScene, PicturesArePaintedAgainForANewScreenSize) {
    Build([&](engine::Scene& scene) {
        Add(scene, "Ball", RenderShape::Sphere, {0, 0, 8}, glm::vec3(1.0f), {1, 0, 0, 1}, true);
    });
    // Shadows have to be on, since the only picture in this scene is the ball's shadow; the ball
    // itself adds no quad.
    engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
    engine::DrawList dl;
    painter.PaintWorld(dl, camera, screen());
    ASSERT_EQ(dl.quads().size(), 1u);  // the ball's shadow
    const uint64_t painted = painter.pictures().painted();
    painter.PaintWorld(dl, camera, screen());
    EXPECT_EQ(painter.pictures().painted(), painted) << "the same look was painted again";
    // The same scene at twice the size needs a new picture. One more painting with still one
    // picture held shows that the old size was dropped, not kept beside the new one.
    painter.PaintWorld(dl, camera, screen() * 2.0f);
    EXPECT_EQ(painter.pictures().painted(), painted + 1);
    EXPECT_EQ(painter.pictures().pictureCount(), 1u) << "the old size's look was kept";
}

TEST_F(WorldScene, ViewProjectsLikeTheCamera) {
    Build([](engine::Scene&) {});
    // Moved and turned about a slanted axis, so a swapped axis, a wrong sign or a wrong order of
    // move and turn shows up in the result. The points all lie ahead of this camera.
    camera->transform().SetPosition({1.0f, -2.0f, -5.0f});
    camera->transform().SetRotation(
        glm::angleAxis(glm::radians(20.0f), glm::normalize(glm::vec3(1, 1, 0))));
    const glm::vec3 points[] = {{0, 0, 10}, {3, -1, 4}, {-6, 5, 30}, {0.5f, 0.5f, 1.0f}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        camera->orthographicSize = 6.0f;
        // Made anew for each projection, after the camera's settings are changed. The orthographic
        // size plays no part in the perspective pass.
        const WorldView view = WorldView::From(*camera, screen());
        for (const glm::vec3& p : points) {
            const glm::vec3 expected = camera->WorldToScreenPoint(p);
            const glm::vec3 got = view.Project(p);
            // Screen positions may differ by a hundredth of a pixel; the depth is held to a
            // tighter limit because it is in world units.
            EXPECT_NEAR(got.x, expected.x, 0.01f) << "ortho " << ortho;
            EXPECT_NEAR(got.y, expected.y, 0.01f) << "ortho " << ortho;
            EXPECT_NEAR(got.z, expected.z, 1e-4f) << "ortho " << ortho;
        }
    }
}

TEST_F(WorldScene, KnownBoxLandsWhereTheCameraPutsIt) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    Build([&](engine::Scene& scene) {
        Add(scene, "Box", RenderShape::Box, {0, 0, 10}, glm::vec3(2.0f), red);
    });
    // A 2-unit box 10 ahead: its front face is 9 away; with a 90° view the half height
    // covers 1/9 of half the screen height.
    const float half = 1.0f / 9.0f * kHeight * 0.5f;
    auto picture = Render();
    ASSERT_TRUE(picture->ok());
    const int cx = kWidth / 2, cy = kHeight / 2;
    // Loose limits around the box's colour, about 230, 26, 26 in bytes, so that shading does not
    // matter.
    auto isBox = [&](int x, int y) {
        const engine::Rgba8 c = picture->PixelAt(x, y);
        return c.r > 150 && c.g < 80 && c.b < 80;
    };
    EXPECT_TRUE(isBox(cx, cy));
    // The same half size serves both axes, as the box's face is square and so are the pixels. For
    // a picture 900 high it would be 50, so the samples would fall 46 and 54 pixels from the
    // centre.
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        const glm::vec2 inside = glm::vec2(cx, cy) + dir * (half - 4.0f);
        const glm::vec2 outside = glm::vec2(cx, cy) + dir * (half + 4.0f);
        EXPECT_TRUE(isBox(static_cast<int>(inside.x), static_cast<int>(inside.y)))
            << dir.x << "," << dir.y;
        EXPECT_FALSE(isBox(static_cast<int>(outside.x), static_cast<int>(outside.y)))
            << dir.x << "," << dir.y;
    }
    // Only the face towards the camera is seen from straight ahead.
    EXPECT_EQ(painter.stats().boxFaces, 1);
}

TEST_F(WorldScene, NearerThingsArePaintedLast) {
    const engine::Renderer* near = nullptr;
    const engine::Renderer* middle = nullptr;
    const engine::Renderer* far = nullptr;
    // Made near first, so drawing order cannot come from creation order.
    Build([&](engine::Scene& scene) {
        near =
            &Add(scene, "Near", RenderShape::Sphere, {0.5f, 0, 5}, glm::vec3(1.0f), {0, 1, 0, 1});
        middle = &Add(scene, "Middle", RenderShape::Capsule, {0, 0.5f, 10},
                      glm::vec3(1.0f, 2.0f, 1.0f), {0, 0, 1, 1});
        far = &Add(scene, "Far", RenderShape::Box, {0, 0, 20}, glm::vec3(6.0f), {1, 0, 0, 1});
    });
    engine::DrawList dl;
    ASSERT_TRUE(painter.PaintWorld(dl, camera, screen()));
    // A renderer can yield several items, as a box does with its faces, so the last item of the
    // farther one is compared with the first item of the nearer one.
    int lastFar = -1, firstMiddle = 1 << 20, lastMiddle = -1, firstNear = 1 << 20;
    const auto items = painter.items();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const engine::Component* s = items[static_cast<size_t>(i)].object();
        if (s == far) lastFar = i;
        if (s == middle) firstMiddle = std::min(firstMiddle, i), lastMiddle = i;
        if (s == near) firstNear = std::min(firstNear, i);
    }
    ASSERT_GE(lastFar, 0);
    EXPECT_LT(lastFar, firstMiddle);
    EXPECT_LT(lastMiddle, firstNear);
    // Holds for neighbouring items of the whole list; equal depths are allowed.
    for (size_t i = 1; i < items.size(); ++i) EXPECT_GE(items[i - 1].depth, items[i].depth);
    // Where they overlap on screen the nearest one shows.
    auto picture = Render();
    // The green ball's centre is at 0.5 / 5 = 0.1 off the axis, while the red box's front face
    // reaches 3 / 17, about 0.18. Red therefore lies behind this point and would show if the order
    // were reversed.
    const glm::vec3 p = WorldView::From(*camera, screen()).Project({0.5f, 0, 5});
    const engine::Rgba8 c = picture->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);
}

TEST_F(WorldScene, NothingIsPaintedWithoutACamera) {
    Build([&](engine::Scene& scene) {
        Add(scene, "Box", RenderShape::Box, {0, 0, 10}, glm::vec3(2.0f), {1, 1, 1, 1});
    });
    engine::DrawList dl;
    // A null camera is an accepted input: the call reports false and leaves both the draw list and
    // the item list empty.
    EXPECT_FALSE(painter.PaintWorld(dl, nullptr, screen()));
    EXPECT_TRUE(dl.IsEmpty());
    EXPECT_TRUE(painter.items().empty());
}

TEST_F(WorldScene, HiddenAndDisabledRenderersAreNotPainted) {
    engine::Renderer* off = nullptr;
    engine::Renderer* hidden = nullptr;
    Build([&](engine::Scene& scene) {
        off = &Add(scene, "Off", RenderShape::Sphere, {0, 0, 8}, glm::vec3(1.0f), {1, 1, 1, 1});
        hidden =
            &Add(scene, "Hidden", RenderShape::Sphere, {1, 0, 8}, glm::vec3(1.0f), {1, 1, 1, 1});
        Add(scene, "Shown", RenderShape::Sphere, {-1, 0, 8}, glm::vec3(1.0f), {1, 1, 1, 1});
    });
    // Two separate ways to vanish: here only the renderer component is switched off, while the
    // next line deactivates the whole object it sits on.
    off->SetEnabled(false);
    hidden->gameObject().SetActive(false);
    engine::DrawList dl;
    painter.PaintWorld(dl, camera, screen());
    EXPECT_EQ(painter.stats().shapes, 1);
}

TEST_F(WorldScene, ShadowsFollowTheQualitySetting) {
    Build([&](engine::Scene& scene) {
        Add(scene, "Wall", RenderShape::Box, {0, 0, 12}, glm::vec3(10.0f, 10.0f, 1.0f),
            {0.8f, 0.8f, 0.8f, 1}, true);
        Add(scene, "BallA", RenderShape::Sphere, {-1, 0, 10}, glm::vec3(1.0f), {1, 0, 0, 1}, true);
        Add(scene, "BallB", RenderShape::Capsule, {1, 0, 10}, glm::vec3(0.6f, 1.2f, 0.6f),
            {0, 1, 0, 1}, true);
        Add(scene, "NoShadow", RenderShape::Sphere, {0, 2, 10}, glm::vec3(1.0f), {0, 0, 1, 1},
            false);
    });
    struct Case {
        engine::ShadowQuality quality;
        int shadows;
        // Ellipses over all shadows together: two casting objects with three soft ellipses each
        // make 6, with one hard ellipse each 2.
        int ellipses;
    };
    // The wall is too big to cast a blob; soft shadows stack three ellipses.
    const Case cases[] = {{engine::ShadowQuality::Disable, 0, 0},
                          {engine::ShadowQuality::HardOnly, 2, 2},
                          {engine::ShadowQuality::All, 2, 6}};
    // Painted shape by shape the ellipses add triangles; from pictures each shadow is one quad.
    size_t previousTriangles = 0;
    for (const Case& c : cases) {
        engine::QualitySettings::SetShadows(c.quality);
        engine::DrawList dl;
        // Pictures are switched off for the triangle count, because a pictured shadow would be a
        // quad and add no ellipse triangles; they come back on for the second painting.
        painter.SetUsePictures(false);
        painter.PaintWorld(dl, camera, screen());
        EXPECT_EQ(painter.stats().shadows, c.shadows) << static_cast<int>(c.quality);
        EXPECT_EQ(painter.stats().shadowEllipses, c.ellipses) << static_cast<int>(c.quality);
        EXPECT_GT(dl.triangleCount(), previousTriangles) << static_cast<int>(c.quality);
        previousTriangles = dl.triangleCount();
        engine::DrawList pictured;
        painter.SetUsePictures(true);
        painter.PaintWorld(pictured, camera, screen());
        EXPECT_EQ(pictured.quads().size(), static_cast<size_t>(c.shadows));
    }
    // Beyond the shadow distance there are none either.
    engine::QualitySettings::SetShadows(engine::ShadowQuality::All);
    // The casting balls are 10 away from the camera, twice this distance, so quality All still
    // gives no shadow.
    engine::QualitySettings::SetShadowDistance(5.0f);
    engine::DrawList dl;
    painter.PaintWorld(dl, camera, screen());
    EXPECT_EQ(painter.stats().shadows, 0);
}

TEST_F(WorldScene, FogPullsFarColoursTowardsTheFogColour) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    Build([&](engine::Scene& scene) {
        Add(scene, "Near", RenderShape::Box, {-1.5f, 0, 10}, glm::vec3(2.0f), red);
        Add(scene, "Far", RenderShape::Box, {12, 0, 60}, glm::vec3(20.0f), red);
    });
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor({0.1f, 0.2f, 0.9f, 1.0f});
    // The fog runs from 5 to 60. The near box's front face at 9 is 4/55 of the way, about 7
    // percent; the far one's at 50 is 45/55, about 82 percent.
    engine::RenderSettings::SetFogDistances(5.0f, 60.0f);
    auto picture = Render();
    const WorldView view = WorldView::From(*camera, screen());
    // Points on the two front faces: a box of side 2 centred at 10 starts at 9, one of side 20
    // centred at 60 starts at 50.
    const glm::vec3 a = view.Project({-1.5f, 0, 9}), b = view.Project({8, 0, 50});
    const engine::Rgba8 nearColor = picture->PixelAt(static_cast<int>(a.x), static_cast<int>(a.y));
    const engine::Rgba8 farColor = picture->PixelAt(static_cast<int>(b.x), static_cast<int>(b.y));
    // Both boxes have the same red, so less red and more blue on the far one can only come from
    // its distance. The test compares the two and does not fix exact colours.
    EXPECT_GT(nearColor.r, farColor.r);
    EXPECT_LT(nearColor.b, farColor.b);
}

}  // namespace
}  // namespace present_test
