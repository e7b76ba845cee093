/*
 * Holds a table of road pieces and builds them on demand. Find looks a name up and returns a
 * prefab; only when that prefab is called does it create the object, give it a spline and lay
 * slabs and kerbs along the same points. The visible road and the path the runner follows
 * therefore come from one set of control points.
 */
#include "runner/stage_library.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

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

// Points on a circle that leaves the origin along +z and bends to +x for side 1, to -x for -1.
// Radius 28 over 60 degrees in 4 steps gives 5 points, 15 degrees apart, ending 14 to the side and
// about 24.2 ahead. steps must be at least 1, as it is a divisor.
std::vector<glm::vec3> Arc(float radius, float degrees, int steps, float side) {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(steps);
        out.emplace_back(side * radius * (1.0f - std::cos(a)), 0.0f, radius * std::sin(a));
    }
    return out;
}

const std::vector<StageShape>& Shapes() {
    // Built once and kept until the program ends, because the prefabs hold references to these
    // entries.
    static const std::vector<StageShape> shapes = {
        {"Straight",
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}},
         StageLibrary::kRoadHalfWidth,
         {0.42f, 0.44f, 0.48f, 1},
         false},
        {"CurveLeft",
         Arc(28.0f, 60.0f, 4, -1.0f),
         StageLibrary::kRoadHalfWidth,
         {0.40f, 0.43f, 0.50f, 1},
         false},
        {"CurveRight",
         Arc(28.0f, 60.0f, 4, 1.0f),
         StageLibrary::kRoadHalfWidth,
         {0.40f, 0.43f, 0.50f, 1},
         false},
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
         StageLibrary::kNarrowBridgeHalfWidth,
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

// A box from `a` to `b` (stage space), its top facing `up`, `extra` metres longer than the gap.
void Span(engine::Transform& stage, const char* name, const glm::vec3& a, const glm::vec3& b,
          const glm::vec3& up, glm::vec2 section, float extra, glm::vec4 color) {
    const glm::vec3 along = b - a;
    const float length = glm::length(along);
    // Without a length there is no direction to turn the box to, and the division below would be
    // by zero.
    if (length < 1e-4f) return;
    engine::GameObject& go = engine::GameObject::Create(name, &stage);
    // Centred on the midpoint, so extra sticks out by half at either end; local coordinates keep
    // the box in place on a stage that is moved.
    go.transform().SetLocalPosition((a + b) * 0.5f);
    go.transform().SetLocalRotation(glm::quatLookAtLH(along / length, up));
    Paint(go, engine::RenderShape::Box, {section.x, section.y, length + extra}, color);
}

// The road surface as short slabs along the curve, a kerb on both sides. Each slab and kerb piece
// spans the chord between its ends on its own edge, so the outside of a curve, which is longer
// than the middle, shows no gaps between pieces.
void LayRoad(engine::Transform& stage, const StageShape& shape) {
    std::vector<glm::dvec3> points(shape.points.begin(), shape.points.end());
    engine::CatmullRomSpline local;
    local.Rebuild(points);
    const double length = local.Length();
    constexpr double kSlab = 2.0;
    // Rounded up so no slab covers more than 2 m of the curve: 29.3 m makes 15 slabs of about 1.95
    // m.
    const int slabs = std::max(1, static_cast<int>(std::ceil(length / kSlab)));
    // Half a kerb's 0.3 m width beyond the edge, so its inner face meets the road's side.
    const float kerbOut = shape.halfWidth + 0.15f;
    const float kerbHeight = shape.rails ? 0.9f : 0.35f;
    engine::SplineSample from = local.Evaluate(0.0);
    for (int i = 0; i < slabs; ++i) {
        // The percent is looked up from a distance, so slabs cover equal lengths even where
        // control points are unevenly spaced.
        const engine::SplineSample to =
            local.Evaluate(local.PercentAtDistance(static_cast<double>(i + 1) * length / slabs));
        const glm::vec3 a(from.position);
        const glm::vec3 b(to.position);
        const glm::vec3 up(glm::normalize(from.up + to.up));
        const glm::vec3 rightA(from.right);
        const glm::vec3 rightB(to.right);
        // As long as the longer edge, so the slab covers the outside of a curve too.
        const float outer =
            std::max(glm::length((b + rightB * shape.halfWidth) - (a + rightA * shape.halfWidth)),
                     glm::length((b - rightB * shape.halfWidth) - (a - rightA * shape.halfWidth)));
        // The factor scales alpha as well, so the Span call sets it back to 1.
        const glm::vec4 tone = i % 2 == 0 ? shape.color : shape.color * 0.92f;
        // Half the slab's 0.3 m thickness, so that its top, not its middle, lies on the curve.
        const glm::vec3 down = up * 0.15f;
        Span(stage, "Road", a - down, b - down, up, {shape.halfWidth * 2.0f, 0.3f},
             outer - glm::length(b - a) + 0.05f, glm::vec4(glm::vec3(tone), 1.0f));
        const glm::vec4 kerbColor =
            i % 2 == 0 ? glm::vec4(0.85f, 0.85f, 0.85f, 1) : glm::vec4(0.8f, 0.2f, 0.2f, 1);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 lift = up * (kerbHeight * 0.5f);
            glm::vec3 kerbA = a + rightA * (side * kerbOut) + lift;
            glm::vec3 kerbB = b + rightB * (side * kerbOut) + lift;
            if (shape.rails) {
                // The bridge's rail is posts and gaps: the middle half of each piece.
                const glm::vec3 quarter = (kerbB - kerbA) * 0.25f;
                // A 2 m piece keeps its middle 1 m as a post, leaving a gap of about 1 m before
                // the next.
                kerbA += quarter;
                kerbB -= quarter;
            }
            Span(stage, "Kerb", kerbA, kerbB, up, {0.3f, kerbHeight}, shape.rails ? 0.0f : 0.02f,
                 kerbColor);
        }
        from = to;
    }
}

// Captures the shape by reference, so it has to be an entry of the table in Shapes, never a
// temporary. Each call of the prefab builds a new object.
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

// An exact, case-sensitive match; an unknown name gives an empty prefab, which the caller has to
// check for.
engine::Prefab<Stage> Find(const std::string& name) {
    for (const StageShape& shape : Shapes()) {
        if (name == shape.name) return Template(shape);
    }
    return {};
}

// Built on the first call from the table Find searches, so each name listed here can be found.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const StageShape& shape : Shapes()) out.emplace_back(shape.name);
        return out;
    }();
    return names;
}

}  // namespace StageLibrary
