#include "runner/stage_library.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/spline/catmull_rom_spline.h"
#include "engine/spline/spline_path.h"

namespace {

struct StageShape {
    const char* name;
    std::vector<glm::vec3> points;
    float halfWidth;
    glm::vec4 color;
    bool rails;
};

std::vector<glm::vec3> Arc(float radius, float degrees, int steps, float side) {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(steps);
        out.emplace_back(side * radius * (1.0f - std::cos(a)), 0.0f, radius * std::sin(a));
    }
    return out;
}

const std::vector<StageShape>& Shapes() {
    static const std::vector<StageShape> shapes = {
        {"Straight",
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}},
         StageLibrary::kRoadHalfWidth,
         {0.42f, 0.44f, 0.48f, 1},
         false},
        {"CurveLeft", Arc(28.0f, 60.0f, 4, -1.0f), StageLibrary::kRoadHalfWidth,
         {0.40f, 0.43f, 0.50f, 1}, false},
        {"CurveRight", Arc(28.0f, 60.0f, 4, 1.0f), StageLibrary::kRoadHalfWidth,
         {0.40f, 0.43f, 0.50f, 1}, false},
        {"SBend",
         {{0, 0, 0}, {0, 0, 8}, {4, 0, 16}, {4, 0, 22}, {0, 0, 30}, {0, 0, 36}},
         StageLibrary::kRoadHalfWidth,
         {0.45f, 0.42f, 0.46f, 1},
         false},
        {"Ramp",
         {{0, 0, 0}, {0, 0, 6}, {0, 1.5f, 14}, {0, 3.0f, 22}, {0, 3.0f, 30}},
         StageLibrary::kRoadHalfWidth,
         {0.50f, 0.44f, 0.38f, 1},
         false},
        {"NarrowBridge",
         {{0, 0, 0}, {0, 0, 12}, {0, 0, 24}},
         2.6f,
         {0.55f, 0.38f, 0.24f, 1},
         true},
    };
    return shapes;
}

void Paint(engine::GameObject& go, engine::RenderShape shape, glm::vec3 size, glm::vec4 color) {
    auto& r = go.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.localSize = size;
    r.color = color;
}

// The road surface as short slabs along the curve, a darker kerb on both sides.
void LayRoad(engine::Transform& stage, const StageShape& shape) {
    std::vector<glm::dvec3> points(shape.points.begin(), shape.points.end());
    engine::CatmullRomSpline local;
    local.Rebuild(points);
    const double length = local.Length();
    constexpr double kSlab = 2.0;
    const int slabs = std::max(1, static_cast<int>(std::ceil(length / kSlab)));
    for (int i = 0; i < slabs; ++i) {
        const double middle = (static_cast<double>(i) + 0.5) * length / slabs;
        const engine::SplineSample s = local.Evaluate(local.PercentAtDistance(middle));
        engine::GameObject& slab = engine::GameObject::Create("Road", &stage);
        slab.transform().SetLocalPosition(glm::vec3(s.position) - glm::vec3(s.up) * 0.15f);
        slab.transform().SetLocalRotation(s.rotation);
        const glm::vec4 tone = i % 2 == 0 ? shape.color : shape.color * 0.92f;
        Paint(slab, engine::RenderShape::Box,
              glm::vec3(shape.halfWidth * 2.0f, 0.3f, static_cast<float>(length / slabs) + 0.05f),
              glm::vec4(glm::vec3(tone), 1.0f));
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject& kerb = engine::GameObject::Create("Kerb", &slab.transform());
            const float height = shape.rails ? 0.9f : 0.35f;
            kerb.transform().SetLocalPosition({side * (shape.halfWidth + 0.15f), height * 0.5f, 0});
            Paint(kerb, engine::RenderShape::Box,
                  {0.3f, height, static_cast<float>(length / slabs) * (shape.rails ? 0.5f : 1.0f)},
                  i % 2 == 0 ? glm::vec4(0.85f, 0.85f, 0.85f, 1) : glm::vec4(0.8f, 0.2f, 0.2f, 1));
        }
    }
}

engine::Prefab<Stage> Template(const StageShape& shape) {
    return [&shape](engine::Transform* parent) {
        engine::GameObject& root = engine::GameObject::Create(shape.name, parent);
        auto& stage = root.AddComponent<Stage>();
        stage.ID = shape.name;
        auto& path = root.AddComponent<engine::SplinePath>();
        path.points = shape.points;
        path.Rebuild();
        LayRoad(root.transform(), shape);
        return &stage;
    };
}

}  // namespace

namespace StageLibrary {

engine::Prefab<Stage> Find(const std::string& name) {
    for (const StageShape& shape : Shapes()) {
        if (name == shape.name) return Template(shape);
    }
    return {};
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const StageShape& shape : Shapes()) out.emplace_back(shape.name);
        return out;
    }();
    return names;
}

}  // namespace StageLibrary
