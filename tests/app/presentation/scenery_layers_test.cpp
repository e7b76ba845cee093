#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "app/presentation/scenery_layers.h"
#include "tests/app/presentation/world_scene.h"

namespace present_test {
namespace {

using engine::RenderShape;

// The largest difference of a colour channel between two pictures of one size.
int LargestDifference(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (i % 4 == 3) continue;
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

// Layers and pictures land on the very pixels the shapes would; they differ only by the
// rounding of premultiplied texels to bytes.
constexpr int kRounding = 3;

// The same scene painted by two world painters, one with the scenery's layers and one without.
class SceneryLayersTest : public WorldScene {
protected:
    SceneryLayersTest() { plain.SetUseSceneryLayers(false); }

    // Paints both and returns how far apart their pictures are.
    int Frame() {
        engine::DrawList a, b;
        painter.PaintWorld(a, camera, screen());
        plain.PaintWorld(b, camera, screen());
        layered.BeginFrame(kBackground);
        layered.Render(a);
        unlayered.BeginFrame(kBackground);
        unlayered.Render(b);
        const WorldPaintStats& s = painter.stats();
        const WorldPaintStats& t = plain.stats();
        EXPECT_EQ(s.boxFaces, t.boxFaces);
        EXPECT_EQ(s.shapes, t.shapes);
        EXPECT_EQ(s.shadows, t.shadows);
        return LargestDifference(layered.Pixels(), unlayered.Pixels());
    }

    const SceneryLayers::Figures& figures() const { return painter.sceneryLayers().figures(); }

    WorldPainter plain;
    engine::OffscreenRenderer layered{kWidth, kHeight};
    engine::OffscreenRenderer unlayered{kWidth, kHeight};
};

// A wall far off, a pillar before it and a low block in front; a ball moves across at a depth of
// its case, so it must sort between the scenery items exactly as shape by shape.
TEST_F(SceneryLayersTest, AMovingBallSortsAmongTheStillSceneryAsShapeByShape) {
    struct Case {
        const char* name;
        float depth;
        bool needsCut;  // it sits between scenery it overlaps
    };
    const Case cases[] = {
        {"between the wall and the pillar", 15.0f, true},
        {"before the pillar", 8.0f, true},
        {"behind the wall", 26.0f, false},
    };
    engine::Renderer* ball = nullptr;
    Build([&](engine::Scene& scene) {
        Add(scene, "Wall", RenderShape::Box, {0, 0, 20}, {14, 14, 1}, {0.8f, 0.3f, 0.2f, 1});
        Add(scene, "Pillar", RenderShape::Box, {0, 0, 10}, {2, 9, 1}, {0.2f, 0.3f, 0.9f, 1});
        Add(scene, "Step", RenderShape::Box, {0, -1.5f, 7}, {6, 2, 1}, {0.3f, 0.8f, 0.3f, 1});
        ball = &Add(scene, "Ball", RenderShape::Sphere, {-4, 0, 15}, glm::vec3(2.5f),
                    {0.9f, 0.9f, 0.2f, 1});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int largest = 0, mostLayers = 0, scenery = 0;
        for (int frame = 0; frame < 70; ++frame) {
            const float x = -4.0f + 8.0f * static_cast<float>(frame) / 70.0f;
            ball->transform().SetPosition({x, 0.0f, c.depth});
            largest = std::max(largest, Frame());
            mostLayers = std::max(mostLayers, figures().layers);
            scenery = std::max(scenery, figures().scenery);
        }
        EXPECT_LE(largest, kRounding);
        EXPECT_GE(scenery, 3) << "the still scenery was never drawn from layers";
        if (c.needsCut) {
            EXPECT_GE(mostLayers, 2) << "the ball never sat between two layers";
        }
    }
}

TEST_F(SceneryLayersTest, StillSceneryIsPaintedOnceAndAgainAfterTheCameraMoves) {
    Build([&](engine::Scene& scene) {
        Add(scene, "Wall", RenderShape::Box, {0, 0, 20}, {14, 14, 1}, {0.8f, 0.3f, 0.2f, 1});
        Add(scene, "Pillar", RenderShape::Box, {0, 0, 10}, {2, 9, 1}, {0.2f, 0.3f, 0.9f, 1});
    });
    int painted = 0;
    for (int frame = 0; frame <= static_cast<int>(RepeatedDrawing::kSettleFrames); ++frame) {
        EXPECT_LE(Frame(), kRounding);
        painted += figures().painted;
    }
    EXPECT_EQ(painted, 1) << "nothing between them: one layer";
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_LE(Frame(), kRounding);
        EXPECT_EQ(figures().painted, 0);
        EXPECT_EQ(figures().layers, 1);
    }
    // A moving camera moves every item on screen: all of it is drawn live, nothing painted.
    for (int frame = 0; frame < 5; ++frame) {
        camera->transform().Translate({0.05f, 0.02f, 0.0f});
        EXPECT_LE(Frame(), kRounding);
        EXPECT_EQ(figures().scenery, 0);
        EXPECT_EQ(figures().painted, 0);
    }
    painted = 0;
    for (int frame = 0; frame <= static_cast<int>(RepeatedDrawing::kSettleFrames); ++frame) {
        EXPECT_LE(Frame(), kRounding);
        painted += figures().painted;
    }
    EXPECT_EQ(painted, 1) << "the new view's layer";
    EXPECT_EQ(figures().scenery, 2) << "the wall's and the pillar's front faces";
}

// Four planes across the whole view with a ball between each two: four layers of a whole screen
// each, twice the budget. The ones past it are drawn as shapes, and the picture stays the same.
TEST_F(SceneryLayersTest, LayersPastTheBudgetAreDrawnAsShapes) {
    std::vector<engine::Renderer*> balls;
    Build([&](engine::Scene& scene) {
        for (int i = 0; i < 4; ++i) {
            const float z = 10.0f + 10.0f * static_cast<float>(i);
            const float f = 0.2f * static_cast<float>(i);
            Add(scene, "Plane", RenderShape::Box, {0, 0, z}, {8.0f * z, 8.0f * z, 1},
                {0.3f + f, 0.5f, 0.8f - f, 0.5f});
        }
        for (int i = 0; i < 3; ++i) {
            const float z = 15.0f + 10.0f * static_cast<float>(i);
            balls.push_back(&Add(scene, "Ball", RenderShape::Sphere, {0, 0, z}, glm::vec3(3.0f),
                                 {0.9f, 0.9f, 0.2f, 1}));
        }
    });
    int largest = 0;
    for (int frame = 0; frame < 45; ++frame) {
        for (size_t i = 0; i < balls.size(); ++i) {
            const float z = 15.0f + 10.0f * static_cast<float>(i);
            balls[i]->transform().SetPosition({0.02f * static_cast<float>(frame), 0.0f, z});
        }
        largest = std::max(largest, Frame());
        EXPECT_LE(painter.sceneryLayers().bytes(), painter.sceneryLayers().budget());
    }
    EXPECT_LE(largest, kRounding);
    EXPECT_EQ(painter.sceneryLayers().budget(), size_t{2} * 4 * kWidth * kHeight);
    EXPECT_EQ(figures().layers, 4);
    EXPECT_LE(painter.sceneryLayers().layerCount(), 2u);
    EXPECT_GE(painter.sceneryLayers().layerCount(), 1u);
}

// A renderer at an undefined place (a broken transform) must not stop the frame or the layers.
TEST_F(SceneryLayersTest, ARendererAtAnUndefinedPlaceIsDrawnAsItAlwaysWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Build([&](engine::Scene& scene) {
        Add(scene, "Wall", RenderShape::Box, {0, 0, 20}, {14, 14, 1}, {0.8f, 0.3f, 0.2f, 1});
        Add(scene, "Lost", RenderShape::Box, {nan, 0, 12}, {2, 2, 1}, {0.2f, 0.3f, 0.9f, 1});
        Add(scene, "Far", RenderShape::Sphere, {0, 0, 1e30f}, glm::vec3(1.0f), {1, 1, 1, 1});
    });
    int largest = 0;
    for (int frame = 0; frame <= static_cast<int>(RepeatedDrawing::kSettleFrames) + 5; ++frame)
        largest = std::max(largest, Frame());
    EXPECT_LE(largest, kRounding);
    EXPECT_GE(figures().scenery, 1);
    EXPECT_LE(painter.sceneryLayers().bytes(), painter.sceneryLayers().budget());
}

// The real battle held still: the scenery from layers, the board's slots, the turrets and the
// HUD's buttons from pictures of what they drew, and the frame as it is without them.
TEST_F(BattleScreen, AStillBattleDrawnFromLayersAndPicturesLooksTheSame) {
    BuildBattle();
    Step(240);
    engine::OffscreenRenderer cached(kWidth, kHeight);
    engine::OffscreenRenderer plain(kWidth, kHeight);
    for (int frame = 0; frame <= static_cast<int>(RepeatedDrawing::kSettleFrames); ++frame)
        presenter.Render(cached);
    const SceneryLayers::Figures figures = presenter.world().sceneryLayers().figures();
    const int hudPictures = presenter.ui().repeated();
    presenter.world().SetUseSceneryLayers(false);
    presenter.Render(plain);
    presenter.world().SetUseSceneryLayers(true);
    EXPECT_LE(LargestDifference(cached.Pixels(), plain.Pixels()), kRounding);
    EXPECT_GE(figures.scenery, 5);
    EXPECT_GE(figures.repeated, 4) << "the board's slots drew the same every frame";
    EXPECT_GE(hudPictures, 3) << "the purchase buttons drew the same every frame";
    EXPECT_EQ(presenter.ui().repeated(), 0) << "off, nothing comes from pictures";
}

}  // namespace
}  // namespace present_test
