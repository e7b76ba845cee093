/*
 * Rebuilds a list of everything visible each frame and paints it back to front into a DrawList,
 * with a separate sky behind and damage labels on top. PaintWorld sets the view, turns renderers
 * and particle systems into WorldItems, sorts them, lifts the board's turrets above the crowd and
 * hands each item to the ItemPainter registered for its kind. The painters project corners or
 * centres through the shared WorldView and draw flat 2D shapes shaded to look solid. PaintLabels
 * relies on the view, the board rectangle and the counters that PaintWorld left behind, so it has
 * to run after it in the same frame; PaintSky needs none of them.
 */
#include "app/presentation/world_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/presentation/actor_items.h"
#include "app/presentation/actor_painter.h"
#include "battle/battle_context.h"
#include "battle/board_anchor.h"
#include "battle/bullet_controller.h"
#include "battle/floating_text.h"
#include "battle/hit_text_pool.h"
#include "battle/turret.h"
#include "battle/zombie_controller.h"
#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/draw/sprites.h"
#include "engine/render/camera.h"
#include "engine/render/material_shaders.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "inventory/turret_slot.h"

namespace {

using Content::Palette;
using engine::Color;
using engine::DrawList;
using engine::Renderer;
using engine::RenderShape;
using V = glm::vec2;

// Towards the light: above, to the left and in front of the tower.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.5f));
// Shadows of things larger than this (the wall, the ground) would cover the scene.
constexpr float kMaxShadowSize = 3.0f;
// The ceiling of FogAmount, so distance alone never brings the fog strength to 1.
constexpr float kMaxFog = 0.6f;
// Screen height at which label sizes and offsets are taken as authored; a screen 960 pixels high
// halves them.
constexpr float kReferenceHeight = 1920.0f;
// Zombies over the board let the turrets under them show through.
constexpr float kOverBoardOpacity = 0.42f;
constexpr float kOverBoardLabelOpacity = 0.45f;

// How bright a surface facing `normal` is: never black, brightest facing the light.
float Light(const glm::vec3& normal) {
    // For a unit normal the dot product lies in -1..1, so the result runs from 0.52 to 1.08. An
    // upright face towards -z gets about 0.8 + 0.28 * 0.496 = 0.94, a level top about 1.01.
    // Results above 1 are expected, and Scaled caps the channels afterwards.
    return std::clamp(0.8f + 0.28f * glm::dot(normal, kLight), 0.45f, 1.08f);
}

// Channels are capped one by one, so a factor above 1 can pale a colour that already has a full
// channel. Alpha is kept. There is no lower cap, so the factor must not be negative.
Color Scaled(Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

// Grows linearly between the two distances: with start 10 and end 30, a depth of 20 gives 0.5 *
// 0.6 = 0.3. The result is one value for a whole item, taken at the item's sorting depth.
float FogAmount(float depth) {
    if (!engine::RenderSettings::fog()) return 0.0f;
    const float start = engine::RenderSettings::fogStartDistance();
    const float end = engine::RenderSettings::fogEndDistance();
    // An empty or reversed range would divide by zero or run backwards, so it becomes a hard step
    // at the end distance.
    if (end <= start) return depth >= end ? kMaxFog : 0.0f;
    return std::clamp((depth - start) / (end - start), 0.0f, 1.0f) * kMaxFog;
}

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
glm::vec3 BoxCorner(const Renderer& r, int i) {
    // Works in the renderer's local space, so callers still have to apply the transform. Corner 5
    // is binary 101: +x, -y, +z.
    const glm::vec3 h = r.localSize * 0.5f;
    return r.localCenter +
           glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
}

// The four corners of face f (0..5: -x +x -y +y -z +z) as a loop.
std::array<int, 4> FaceCorners(int face) {
    // Face 4 has axis 2 and bit 0, so b = 1 and c = 2, giving corners 0, 1, 3, 2: bottom left,
    // bottom right, top right, top left of the -z side. Neighbours in the loop differ in a single
    // bit, so the outline never crosses itself.
    const int axis = face / 2;
    const int bit = (face % 2) << axis;
    const int b = 1 << ((axis + 1) % 3);
    const int c = 1 << ((axis + 2) % 3);
    return {bit, bit | b, bit | b | c, bit | c};
}

// Uses the same face numbering as FaceCorners; the two must change together, or faces would be
// culled and lit by the wrong side. The normal is still unrotated.
glm::vec3 FaceNormalLocal(int face) {
    glm::vec3 n(0.0f);
    n[face / 2] = (face % 2) ? 1.0f : -1.0f;
    return n;
}

bool IsScreenAligned(const std::array<V, 4>& p) {
    // A rectangle whose edges run along the screen axes: each edge keeps x or y.
    for (int i = 0; i < 4; ++i) {
        const V d = p[static_cast<size_t>((i + 1) % 4)] - p[static_cast<size_t>(i)];
        // Half a pixel of slack: an edge from (10, 10) to (90, 10.4) still counts as level, so a
        // tiny tilt doesn't switch the face from rounded drawing to a plain polygon.
        if (std::abs(d.x) > 0.5f && std::abs(d.y) > 0.5f) return false;
    }
    return true;
}

engine::Box BoundsOf(const std::array<V, 4>& p) {
    V lo = p[0], hi = p[0];
    for (const V& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return engine::Box::MinMax(lo, hi);
}

// Dressed stone on a wall face: mortar underneath, rows of rounded blocks, alternate rows
// offset by half a block.
void Stones(DrawList& dl, const WorldView& view, const Renderer& r, Color base, float light) {
    // Lays stones on the -z side only; the caller has already painted the mortar that shows
    // through the gaps.
    const engine::Transform& t = r.transform();
    const glm::vec3 h = r.localSize * 0.5f;
    // Rounding to whole counts makes the blocks fill the face exactly: a wall 8 wide and 3 high
    // gets 5 columns of 1.6 and 3 rows of 1.0. The minimum of one keeps the divisions below valid
    // for small walls.
    const int rows = std::max(1, static_cast<int>(std::lround(r.localSize.y / 0.95f)));
    const int columns = std::max(1, static_cast<int>(std::lround(r.localSize.x / 1.6f)));
    const float rowH = r.localSize.y / static_cast<float>(rows);
    const float colW = r.localSize.x / static_cast<float>(columns);
    // Taken off every side of a stone, so the joint between two neighbours is two gaps wide.
    const float gap = std::min(rowH, colW) * 0.05f;
    for (int row = 0; row < rows; ++row) {
        const float y0 = -h.y + rowH * static_cast<float>(row);
        const float shift = (row % 2) ? colW * 0.5f : 0.0f;
        const float heightT = (y0 + rowH * 0.5f + h.y) / r.localSize.y;
        // Starts at -1 because odd rows are shifted right by half a block, which leaves a hole at
        // the left edge that column -1 fills with a half stone. In even rows that column is
        // clamped to zero width and skipped below.
        for (int col = -1; col < columns; ++col) {
            float x0 = -h.x + shift + colW * static_cast<float>(col);
            float x1 = x0 + colW;
            x0 = std::max(x0, -h.x);
            x1 = std::min(x1, h.x);
            // After a gap is taken from both sides, a narrower piece would leave less than one gap
            // of stone, or even a negative width.
            if (x1 - x0 < gap * 3.0f) continue;
            const std::array<glm::vec3, 4> local = {glm::vec3(x0 + gap, y0 + gap, -h.z),
                                                    glm::vec3(x1 - gap, y0 + gap, -h.z),
                                                    glm::vec3(x1 - gap, y0 + rowH - gap, -h.z),
                                                    glm::vec3(x0 + gap, y0 + rowH - gap, -h.z)};
            std::array<V, 4> p{};
            bool visible = true;
            for (size_t i = 0; i < 4; ++i) {
                const glm::vec3 cam = view.ToCamera(t.TransformPoint(r.localCenter + local[i]));
                // A perspective projection is meaningless for points in front of the near plane,
                // so one such corner drops the whole stone; nothing is clipped to the plane.
                if (!view.orthographic && cam.z < view.nearClip) visible = false;
                const glm::vec3 s = view.CameraToScreen(cam);
                p[i] = V(s.x, s.y);
            }
            if (!visible) continue;
            // Hashing the row and column gives each stone its own brightness that stays the same
            // from frame to frame, where a fresh random number would make the wall flicker.
            const uint32_t n = engine::HashUInt32(static_cast<uint32_t>(row * 131 + col + 17));
            // Maps the hash to about -0.05..0.05, small enough to vary the stones without hiding
            // the lighting.
            const float vary = (static_cast<float>(n % 1000u) / 1000.0f - 0.5f) * 0.1f;
            const float f = light * (0.92f + 0.12f * heightT + vary);
            const Color top = Scaled(base, f * 1.05f);
            const Color bottom = Scaled(base, f * 0.93f);
            if (IsScreenAligned(p)) {
                const engine::Box box = BoundsOf(p);
                dl.RoundRectGradient(box, std::min(box.width(), box.height()) * 0.22f, bottom, top);
            } else {
                // Colours follow the corner order of `local`: the first two corners are the lower
                // edge, the last two the upper.
                const Color colors[4] = {bottom, bottom, top, top};
                dl.ConvexPolygon(p, colors);
            }
        }
    }
}

// Roof tiles hanging from the bottom edge of a roof's front face.
void RoofEdge(DrawList& dl, const engine::Box& face) {
    // Everything is in pixels here. A face 400 x 50 gives r = 21, so 400 / 33.6 rounds down to 11
    // tiles, and the step widens to 36.4 to spread them over the full width.
    const float r = std::max(2.0f, face.height() * 0.42f);
    const int n = std::max(1, static_cast<int>(face.width() / (r * 1.6f)));
    const float step = face.width() / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const V c(face.position.x + step * (static_cast<float>(i) + 0.5f), face.position.y);
        // The dark circle goes first, lower and slightly larger, so the lighter one on top leaves
        // a dark rim below each tile.
        dl.Circle(c + V(0.0f, -1.0f), r * 0.62f, Palette::RoofDark);
        dl.Circle(c + V(0.0f, 0.5f), r * 0.55f, Palette::Roof);
    }
}

// `drift` is the clouds' offset in pixels per unit of each puff's speed (the clouds material's
// offset, or the game time when no scene scrolls one).
void Clouds(DrawList& dl, glm::vec2 screen, Color sky, double drift) {
    // Clouds fade with the brightness of the sky: a luminance of 0.6 gives alpha 0.54, about 0.77
    // and above gives the full 0.85, and a night sky near 0.3 or darker draws none.
    const float luminance = 0.3f * sky.r + 0.59f * sky.g + 0.11f * sky.b;
    const float alpha = std::clamp((luminance - 0.3f) * 1.8f, 0.0f, 0.85f);
    if (alpha <= 0.01f) return;
    struct Puff {
        float x, y, size, speed;
    };
    constexpr Puff kPuffs[] = {
        {0.16f, 0.9f, 0.13f, 4.0f}, {0.72f, 0.95f, 0.1f, 6.0f}, {0.55f, 0.8f, 0.08f, 3.0f}};
    for (const Puff& p : kPuffs) {
        const float w = screen.x * p.size;
        // The path is wider than the screen by two puff widths on each side, so a puff jumps back
        // to the left only while fully out of sight. On a 1000 pixel screen with w = 100, x runs
        // from -200 to 1200 for a drift of zero or more.
        const float span = screen.x + 4.0f * w;
        // Wrapped in double: a float product of a long session's time would move in jumps.
        const float x =
            static_cast<float>(std::fmod(p.x * screen.x + drift * p.speed + 2.0f * w, span)) -
            2.0f * w;
        const V c(x, p.y * screen.y);
        const Color cloud = Color::White(alpha);
        dl.Circle(c + V(-w * 0.55f, -w * 0.05f), w * 0.42f, cloud);
        dl.Circle(c + V(w * 0.55f, -w * 0.08f), w * 0.38f, cloud);
        dl.Circle(c + V(0.0f, w * 0.18f), w * 0.6f, cloud);
        dl.RoundRect(engine::Box(c + V(-w, -w * 0.45f), V(w * 2.0f, w * 0.5f)), w * 0.25f, cloud);
    }
}

bool IsCloudCarrier(const Renderer& r) {
    // The carrier is recognised by its material's shader, and a renderer without a material is
    // simply not one.
    const engine::MaterialPtr& m = r.sharedMaterial();
    return m && m->shader == engine::material_shaders::kClouds;
}

// The scene's cloud offset, or the game time when no scene scrolls one.
double CloudDrift() {
    // The first active carrier in the renderer list decides; further ones are ignored.
    for (const Renderer* r : Renderer::All()) {
        if (r->isActiveAndEnabled() && IsCloudCarrier(*r)) {
            return r->sharedMaterial()->GetTextureOffset(engine::material_shaders::kCloudTexture).x;
        }
    }
    return engine::Time::time();
}

// The scenery: a box's visible face, lit and shaded by height, with stones on the tower wall and
// tiles under the roof.
class BoxFaceItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        const WorldView& view = frame.view;
        // Counted before the near plane test, so a face dropped there is included.
        ++frame.stats.boxFaces;
        const auto& r = *std::get<const Renderer*>(item.source);
        const engine::Transform& t = r.transform();
        const glm::vec3 normal = t.rotation() * FaceNormalLocal(item.face);
        const float light = Light(normal);
        const std::array<int, 4> corners = FaceCorners(item.face);
        std::array<V, 4> p{};
        std::array<float, 4> height{};
        float lowY = 1e30f, highY = -1e30f;
        for (size_t i = 0; i < 4; ++i) {
            const glm::vec3 world = t.TransformPoint(BoxCorner(r, corners[i]));
            const glm::vec3 cam = view.ToCamera(world);
            // Leaves out the whole face when a single corner is too near, because the corners are
            // not clipped.
            if (!view.orthographic && cam.z < view.nearClip) return;
            const glm::vec3 s = view.CameraToScreen(cam);
            p[i] = V(s.x, s.y);
            // World heights rather than screen heights drive the shading, so the gradient stays
            // fixed to the object when the view changes.
            height[i] = world.y;
            lowY = std::min(lowY, world.y);
            highY = std::max(highY, world.y);
        }
        // The tower's special looks hang on these object names: renaming the object in the scene
        // turns it back into a plain box. The roof also ignores its material's colour.
        const std::string& name = r.gameObject().name();
        Color base = Color::From(r.finalColor());
        const bool roof = name == "TowerRoof";
        if (roof) base = Palette::Roof;
        // Lighter at the top, darker at the bottom.
        auto shadeAt = [&](float y) {
            // Runs from 0.9 at the lowest corner to 1.04 at the highest. A level face has no
            // height range, so it takes the middle value 0.97 instead of dividing by zero.
            const float t01 = highY > lowY ? (y - lowY) / (highY - lowY) : 0.5f;
            return Scaled(base, light * (0.9f + 0.14f * t01));
        };
        // Face 4 is the -z side in the numbering of FaceCorners; only this side gets stones,
        // highlight and tiles.
        const bool front = item.face == 4;
        if (IsScreenAligned(p)) {
            const engine::Box box = BoundsOf(p);
            // Corners are rounded by 12% of the shorter side but by 10 pixels at most: a 50 x 30
            // face gets 3.6, a 300 x 200 face gets 10.
            const float radius = std::min({box.width(), box.height()}) * 0.12f;
            const float rounded = std::min(radius, 10.0f);
            if (front && name == "TowerWall") {
                // The mortar uses 62% of the light so the stones stand out, and the early return
                // skips the gradient and highlight meant for plain blocks.
                dl.RoundRect(box, rounded, Scaled(base, light * 0.62f));
                Stones(dl, view, r, base, light);
                return;
            }
            dl.RoundRectGradient(box, rounded, shadeAt(lowY), shadeAt(highY));
            if (front) {
                // A thin highlight along the top edge gives blocks a bevel.
                const float lip = std::max(1.0f, std::min(box.height() * 0.12f, 4.0f));
                dl.RoundRect(
                    engine::Box(V(box.position.x + rounded * 0.5f, box.max().y - lip * 1.6f),
                                V(box.width() - rounded, lip)),
                    lip * 0.5f, Color::White(0.18f));
                if (roof) RoofEdge(dl, box);
            }
            return;
        }
        std::array<Color, 4> colors{};
        // A tilted face can't use the rounded rectangle, so each corner is shaded by its own
        // height and the polygon blends between them.
        for (size_t i = 0; i < 4; ++i) colors[i] = shadeAt(height[i]);
        dl.ConvexPolygon(p, colors);
    }
};

// What every round or flat shape's painting starts from.
struct ShapeFrame {
    // Holds references only, so it must not outlive the Paint call that fills it.
    DrawList& dl;
    const WorldView& view;
    const Renderer& r;
    const engine::Transform& t;
    Color base;
    // Absolute values, so a mirrored object doesn't produce a negative radius.
    glm::vec3 scale;
};

void PaintSphere(const ShapeFrame& f) {
    DrawList& dl = f.dl;
    const WorldView& view = f.view;
    const Renderer& r = f.r;
    const Color base = f.base;
    const glm::vec3 scale = f.scale;
    const engine::Transform& t = f.t;
    const glm::vec3 cam = view.ToCamera(t.TransformPoint(r.localCenter));
    if (!view.orthographic && cam.z < view.nearClip) return;
    const glm::vec3 s = view.CameraToScreen(cam);
    // The largest scaled axis sets the radius, so a sphere stretched along one axis is still drawn
    // as a circle, large enough for its longest side.
    const float radius =
        std::max({r.localSize.x * scale.x, r.localSize.y * scale.y, r.localSize.z * scale.z}) *
        0.5f * view.PixelsPerUnit(cam.z);
    const V c(s.x, s.y);
    dl.Circle(c, radius, base.Darker(0.3f));
    // The lighter disc is shifted up and left towards the light: its offset of 0.21 radii plus its
    // own 0.8 reaches the outline there, so the dark disc beneath shows as shade at the lower
    // right.
    dl.CircleGradient(c + V(-0.15f, 0.15f) * radius, radius * 0.8f, base.Lighter(0.3f), base);
    dl.Ellipse(c + V(-0.35f, 0.4f) * radius, V(0.22f, 0.12f) * radius, Color::White(0.5f), 0.6f);
}

// A cylinder seen from its ends' screen points: the far cap, the side, and the cap that faces
// the camera.
void PaintCylinder(const ShapeFrame& f, glm::vec3 camA, glm::vec3 camB, V a, V b, float radius) {
    DrawList& dl = f.dl;
    const WorldView& view = f.view;
    const Color base = f.base;
    // Both ends are in camera space, where a smaller z is nearer.
    const glm::vec3 axis = glm::normalize(camB - camA);
    const glm::vec3 eye =
        view.orthographic ? glm::vec3(0, 0, 1) : glm::normalize(0.5f * (camA + camB));
    // Tells how far the caps open: 1 when looking along the axis, which makes them full circles,
    // and 0 from the side, where the 0.5 pixel minimum below keeps a sliver.
    const float open = std::abs(glm::dot(axis, eye));
    const V along = b - a;
    // Looking straight down the axis, both ends fall on one point and have no direction on screen.
    // Angle 0 does no harm then, because the caps are round, and the side is skipped below.
    const float angle = glm::length(along) > 1e-3f ? std::atan2(along.y, along.x) : 0.0f;
    const bool bNear = camB.z < camA.z;
    const V nearEnd = bNear ? b : a, farEnd = bNear ? a : b;
    // The first radius lies along the cylinder's axis once the ellipse is turned by `angle`, so
    // that is the one foreshortening shrinks.
    const V radii(std::max(radius * open, 0.5f), radius);
    dl.Ellipse(farEnd, radii, base.Darker(0.35f), angle);
    if (glm::length(along) > 1e-3f) {
        // Half the cylinder's width, at right angles to its axis on screen; adding and subtracting
        // it at both ends gives the side's four corners.
        const V side = V(-along.y, along.x) / glm::length(along) * radius;
        const V quad[4] = {a + side, a - side, b - side, b + side};
        const Color lit = Scaled(base, 1.05f), dark = Scaled(base, 0.7f);
        const Color colors[4] = {lit, dark, dark, lit};
        dl.ConvexPolygon(quad, colors);
    }
    dl.Ellipse(nearEnd, radii, Scaled(base, Light(glm::vec3(0, 0, -1)) * 1.05f), angle);
    dl.Ellipse(nearEnd + V(-0.2f, 0.2f) * radius, radii * 0.55f, base.Lighter(0.25f), angle);
}

void PaintCapsuleOrCylinder(const ShapeFrame& f) {
    DrawList& dl = f.dl;
    const WorldView& view = f.view;
    const Renderer& r = f.r;
    const Color base = f.base;
    const glm::vec3 scale = f.scale;
    const engine::Transform& t = f.t;
    const float halfLength = r.localSize.y * 0.5f;
    const float worldRadius = std::max(r.localSize.x * scale.x, r.localSize.z * scale.z) * 0.5f;
    // For a cylinder the ends are the cap centres at full half length. A capsule's round ends
    // stick out by one radius, so its points move inwards by the radius converted to local units.
    // With size (0.5, 2, 0.5) and scale 2 the radius is 0.5, so inner is 1 - 0.25 = 0.75, or 1.5
    // in the world, and 1.5 + 0.5 gives back the half length of 2. A capsule too short for this
    // collapses to a circle.
    float inner = halfLength;
    if (r.shape == RenderShape::Capsule)
        inner = std::max(0.0f, halfLength - worldRadius / std::max(scale.y, 1e-4f));
    const glm::vec3 camA =
        view.ToCamera(t.TransformPoint(r.localCenter + glm::vec3(0.0f, -inner, 0.0f)));
    const glm::vec3 camB =
        view.ToCamera(t.TransformPoint(r.localCenter + glm::vec3(0.0f, inner, 0.0f)));
    if (!view.orthographic && std::min(camA.z, camB.z) < view.nearClip) return;
    const glm::vec3 sa = view.CameraToScreen(camA), sb = view.CameraToScreen(camB);
    const V a(sa.x, sa.y), b(sb.x, sb.y);
    // One radius, measured at the middle depth, serves both ends, so the shape doesn't taper with
    // perspective.
    const float radius = worldRadius * view.PixelsPerUnit(0.5f * (camA.z + camB.z));
    const V light2(-0.2f, 0.2f);
    if (r.shape == RenderShape::Capsule) {
        // Three capsules from dark to light, each narrower and moved further to the upper left,
        // imitate a round surface lit from there.
        dl.Capsule(a, b, radius, base.Darker(0.3f));
        dl.Capsule(a + light2 * radius, b + light2 * radius, radius * 0.75f, base);
        dl.Capsule(a + light2 * radius * 2.2f, b + light2 * radius * 2.2f, radius * 0.22f,
                   base.Lighter(0.35f));
        return;
    }
    PaintCylinder(f, camA, camB, a, b, radius);
}

void PaintQuad(const ShapeFrame& f) {
    DrawList& dl = f.dl;
    const WorldView& view = f.view;
    const Renderer& r = f.r;
    const Color base = f.base;
    const engine::Transform& t = f.t;
    std::array<V, 4> p{};
    const glm::vec3 h = r.localSize * 0.5f;
    const glm::vec3 local[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec3 cam = view.ToCamera(t.TransformPoint(r.localCenter + local[i]));
        if (!view.orthographic && cam.z < view.nearClip) return;
        const glm::vec3 s = view.CameraToScreen(cam);
        p[i] = V(s.x, s.y);
    }
    // The part of the shader name after the prefix is the sprite's name. A sprite fills the
    // upright bounds of the projected corners, so a rotated quad doesn't rotate its picture, and
    // no lighting is applied.
    if (const engine::MaterialPtr& m = r.sharedMaterial();
        m && std::string_view(m->shader).starts_with(engine::material_shaders::kSpritePrefix)) {
        const std::string_view sprite =
            std::string_view(m->shader).substr(engine::material_shaders::kSpritePrefix.size());
        engine::Sprites::Draw(dl, sprite, BoundsOf(p), Color::From(r.finalColor()));
        return;
    }
    const glm::vec3 normal = t.rotation() * glm::vec3(0, 0, -1);
    // The normal is flipped to have no +z part, so a quad is lit the same whichever way round it
    // was placed.
    dl.ConvexPolygon(p, Scaled(base, Light(normal.z > 0.0f ? -normal : normal)));
}

// The scenery's round and flat shapes: spheres, capsules, cylinders and quads (sprites too).
class ShapeItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        ++frame.stats.shapes;
        const auto& r = *std::get<const Renderer*>(item.source);
        const engine::Transform& t = r.transform();
        const ShapeFrame f{
            dl, frame.view, r, t, Color::From(r.finalColor()), glm::abs(t.lossyScale())};
        switch (r.shape) {
            case RenderShape::Sphere:
                return PaintSphere(f);
            case RenderShape::Capsule:
            case RenderShape::Cylinder:
                return PaintCapsuleOrCylinder(f);
            case RenderShape::Quad:
                return PaintQuad(f);
            case RenderShape::Box:
                // AddScenery sends boxes out as BoxFace items, so none arrive here; the case only
                // completes the switch.
                return;
        }
    }
};

}  // namespace

// The scenery layers call back into DrawItem through the captured `this`, so the painter has to
// stay at one address for its whole life.
WorldPainter::WorldPainter()
    : _scenery([this](DrawList& dl, const WorldItem& item, bool pictures, WorldPaintStats& stats) {
          DrawItem(dl, item, pictures, stats);
      }) {
    // Only avoids early regrowth; the list may still grow beyond this, so references into it don't
    // survive a push.
    _items.reserve(1024);
    Register(WorldItemKind::BoxFace, std::make_unique<BoxFaceItems>());
    Register(WorldItemKind::Shape, std::make_unique<ShapeItems>());
    RegisterActorPainters(*this);
}

WorldPainter::~WorldPainter() = default;

// Paints from the render settings and the cloud offset alone, so it works without a camera.
void WorldPainter::PaintSky(DrawList& dl, glm::vec2 screen) const {
    DrawList::LayerScope layer(dl, engine::draw_layer::Background);
    Color sky = Color::From(engine::RenderSettings::skyColor());
    sky.a = 1.0f;
    Color horizon = sky.Lighter(0.45f);
    if (engine::RenderSettings::fog()) {
        horizon = Color::Lerp(horizon, Color::From(engine::RenderSettings::fogColor()), 0.4f);
        // The blend also mixes in the fog colour's alpha, so the horizon is made opaque again.
        horizon.a = 1.0f;
    }
    dl.RectGradient(engine::Box(V(0.0f), screen), horizon, sky.Darker(0.08f));
    Clouds(dl, screen, sky, CloudDrift());
}

// Returns false without a camera. The items and counters are cleared by then and _hasView is
// false, so PaintLabels draws nothing instead of using the previous frame's view.
bool WorldPainter::PaintWorld(DrawList& dl, const engine::Camera* camera, glm::vec2 screen) {
    _items.clear();
    _stats = {};
    _sequence = 0;
    _hasView = camera != nullptr;
    if (!camera) return false;
    _view = WorldView::From(*camera, screen);
    // The order matters: the pictures are sized from _view.screen, Collect needs the view for
    // depths, and LiftBoard expects the sorted list.
    PreparePictures();
    Collect();

    LiftBoard();

    for (const auto& painter : _painters) {
        // Kinds without a registered painter leave an empty entry in the table, hence the test
        // here and after drawing.
        if (painter) painter->BeginFrame();
    }
    DrawList::LayerScope layer(dl, engine::draw_layer::World);
    if (_usePictures && _useSceneryLayers) {
        // The layers get the whole sorted list together with a key of the view and settings;
        // without them every item is drawn directly in list order.
        _scenery.Paint(dl, _items, glm::ivec2(_view.screen), SceneryKey(), &_stillPictures, _stats);
    } else {
        for (const WorldItem& item : _items) DrawItem(dl, item, _usePictures, _stats);
    }
    for (const auto& painter : _painters) {
        if (painter) painter->EndFrame();
    }
    return true;
}

void WorldPainter::PreparePictures() {
    // Pictures are painted for one screen size, one shadow quality and one fog colour; a change
    // of any of them paints them again. Two pages sized to the screen: 1024 x 960 texels each
    // (7.9 MB) up to 1100 pixels, 2048 x 1440 (23.6 MB) above. The pictures of still items (the
    // board's slots, idle turrets, the HUD) have pages of their own, so they never push the
    // zombies' looks out: two of 512 x 1024 (4 MB), or 2048 x 1024 (16 MB) above 1100 pixels;
    // a battle's still items fit one (2 and 8 MB).
    const glm::ivec2 screen(_view.screen);
    const int quality = static_cast<int>(engine::QualitySettings::shadows());
    const Color fog = Color::From(engine::RenderSettings::fogColor());
    // The check comes before BeginFrame, so a frame never starts with pictures made for another
    // size, shadow quality or fog colour.
    if (screen != _picturesScreen || quality != _picturesQuality || !(fog == _picturesFog)) {
        _pictures.Clear();
        _stillPictures.Clear();
        _picturesScreen = screen;
        _picturesQuality = quality;
        _picturesFog = fog;
    }
    // The longer side decides: a 1080 x 1920 screen takes the large pages, and exactly 1100 still
    // takes the small ones.
    if (std::max(screen.x, screen.y) > 1100) {
        _pictures.SetPageSize(2048, 1440);
        _stillPictures.SetPageSize(2048, 1024);
    } else {
        _pictures.SetPageSize(1024, 960);
        _stillPictures.SetPageSize(512, 1024);
    }
    _pictures.BeginFrame();
    _stillPictures.BeginFrame();
}

void WorldPainter::Collect() {
    for (const Renderer* r : Renderer::All()) {
        // The clouds' carrier is no shape: the sky reads its offset.
        if (r->isActiveAndEnabled() && !IsCloudCarrier(*r)) AddRenderer(*r);
    }
    for (const engine::ParticleSystem* ps : engine::ParticleSystem::All()) {
        // An empty system would add an item that draws nothing.
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        WorldItem item;
        item.kind = WorldItemKind::Particles;
        // Sorted by the system's own position, not by its particles, and half a unit nearer so
        // that effects appear over the thing they come from.
        item.depth = _view.ToCamera(ps->transform().position()).z - 0.5f;
        item.source = ps;
        item.sequence = _sequence++;
        _items.push_back(item);
    }
    // Sorting order wins over depth, then far goes before near. The sequence settles ties, so
    // equal items keep their creation order even though std::sort isn't stable, and they don't
    // swap from frame to frame.
    std::sort(_items.begin(), _items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

// Draws turrets, price tags and slot plates after everything else so that a crowd can't hide the
// board. It changes the list Collect has sorted and leaves it ready to draw.
void WorldPainter::LiftBoard() {
    // Starts inside out, so the first slot sets both corners. If no slot has a rectangle, lo stays
    // above hi, the board becomes an empty box and nothing is lifted.
    V lo(1e30f), hi(-1e30f);
    for (const WorldItem& item : _items) {
        if (item.kind != WorldItemKind::Slot) continue;
        engine::Box rect;
        if (!actor_paint::SlotRect(_view, *std::get<SlotSource>(item.source).box, rect)) continue;
        lo = glm::min(lo, rect.min());
        hi = glm::max(hi, rect.max());
    }
    _boardRect = lo.x <= hi.x ? engine::Box::MinMax(lo, hi) : engine::Box();
    if (_boardRect.IsEmpty()) return;
    bool crowded = false;
    for (WorldItem& item : _items) {
        if (item.kind != WorldItemKind::Zombie) continue;
        // Uses the screen footprint AddActorPart stored; a zombie at 200, 300 with radii 35 x 50
        // covers 70 x 100 pixels. The slightest overlap makes the whole zombie see-through.
        const engine::Box body = engine::Box::Centered(item.center, item.radii * 2.0f);
        if (!body.Intersect(_boardRect).IsEmpty()) {
            item.opacity = kOverBoardOpacity;
            crowded = true;
        }
    }
    // Under a crowd the slots come again after it, part see-through, so the free ones and the
    // platforms under the turrets read at any crowd size.
    const size_t count = _items.size();
    for (size_t i = 0; crowded && i < count; ++i) {
        if (_items[i].kind != WorldItemKind::Slot) continue;
        // A copy, because push_back may move the storage. It keeps the slot's depth and sequence,
        // which places the plate before the same slot's price tag when the depths are equal.
        WorldItem plate = _items[i];
        plate.kind = WorldItemKind::SlotPlate;
        _items.push_back(plate);
    }
    // A turret's shadow is not in this set, so it stays below the crowd.
    auto lifted = [](const WorldItem& item) {
        return item.kind == WorldItemKind::Turret || item.kind == WorldItemKind::SlotPrice ||
               item.kind == WorldItemKind::SlotPlate;
    };
    // Stable, and the lifted ones in depth order among themselves: each slot's plate, then the
    // turret on it, then the tag.
    const auto tail = std::stable_partition(_items.begin(), _items.end(),
                                            [&](const WorldItem& item) { return !lifted(item); });
    // The plates were appended unsorted, so the tail needs the ordering of Collect again; a change
    // to one comparison belongs in the other too.
    std::stable_sort(tail, _items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

// Hands out the sequence number that keeps ties in order. Callers that need further fields set
// them on _items.back() before anything else is pushed.
void WorldPainter::PushItem(const Renderer& r, WorldItemKind kind, float depth, ItemSource source,
                            int face) {
    WorldItem item;
    item.kind = kind;
    item.depth = depth;
    item.sortingOrder = r.sortingOrder;
    item.source = source;
    item.face = face;
    item.sequence = _sequence++;
    _items.push_back(item);
}

// Tries the most specific meaning first: part of an actor, then a board anchor, and only then
// plain scenery. Scenery is the fallback, so an actor's part that isn't recognised shows up as
// bare shapes.
void WorldPainter::AddRenderer(const Renderer& r) {
    if (AddActorPart(r)) return;
    const engine::Transform& t = r.transform();
    if (const auto* anchor = r.gameObject().GetComponent<BoardAnchor>()) {
        PushItem(r, WorldItemKind::Slot, _view.ToCamera(t.position()).z,
                 SlotSource{&r, nullptr, anchor});
        return;
    }
    AddScenery(r);
}

// True means the renderer is dealt with, not that an item was added: an actor is drawn as one
// figure, so its other parts are swallowed here. Objects without a parent are never actor parts.
bool WorldPainter::AddActorPart(const Renderer& r) {
    const engine::GameObject& go = r.gameObject();
    const engine::Transform& t = go.transform();
    engine::Transform* parent = t.parent();
    if (!parent) return false;
    const engine::GameObject& up = parent->gameObject();
    if (const auto* zombie = up.GetComponent<ZombieController>()) {
        // Only this one child stands for the zombie; its siblings return true below without an
        // item.
        if (zombie->zombie.Get() == &t) {
            const glm::vec3 world = t.position();
            const glm::vec3 cam = _view.ToCamera(world);
            const float depth = cam.z;
            const float s = std::abs(parent->lossyScale().x);
            PushItem(r, WorldItemKind::Zombie, depth, zombie);
            // This reference is valid only until the next push, so the item is completed before
            // AddShadow appends to the list.
            WorldItem& item = _items.back();
            item.pose = actor_paint::PoseOf(_view, *zombie, cam, s);
            // Its footprint on screen, for the test against the board.
            item.center = item.pose.screen;
            item.radii = V(0.35f, 0.5f) * s * item.pose.pixelsPerUnit;
            if (zombie->isAlive())
                AddShadow(zombie, world, glm::vec3(0.7f, 0.95f, 0.5f) * s, depth);
        }
        return true;
    }
    if (const auto* bullet = up.GetComponent<BulletController>()) {
        // Slightly nearer than its real depth, so a bullet is drawn over something at the same
        // distance.
        PushItem(r, WorldItemKind::Bullet, _view.ToCamera(t.position()).z - 0.05f, bullet);
        return true;
    }
    // A turret model: one item for the whole model, found through its turning part.
    const engine::Transform* hop = &t;
    // Looks at the renderer's own object, its parent and its grandparent, so parts nested deeper
    // in a model are not found.
    for (int i = 0; i < 3 && hop; ++i, hop = hop->parent()) {
        const auto* model = hop->gameObject().GetComponent<Turret>();
        if (!model) continue;
        if (model->body.Get() == &t) {
            const glm::vec3 at = model->transform().position();
            // Drawn 0.4 nearer than its base. AddShadow then puts the shadow 0.3 behind that: a
            // turret at depth 10 sorts at 9.6 and its shadow at 9.9, still in front of a slot at
            // 10.
            const float depth = _view.ToCamera(at).z - 0.4f;
            PushItem(r, WorldItemKind::Turret, depth, model);
            AddShadow(model, at, glm::vec3(1.15f), depth);
        }
        return true;
    }
    if (const auto* slot = up.GetComponent<TurretSlot>()) {
        if (slot->mesh.Get() == &go || slot->costComponent.Get() == &go) {
            const float depth = _view.ToCamera(t.position()).z;
            // The cost object's renderer yields two items, the slot and its price tag, while the
            // mesh yields only the slot. Other children of a slot fall through to the caller.
            PushItem(r, WorldItemKind::Slot, depth, SlotSource{&r, slot, nullptr});
            if (slot->mesh.Get() != &go)
                PushItem(r, WorldItemKind::SlotPrice, depth, SlotSource{&r, slot, nullptr});
            return true;
        }
    }
    return false;
}

// A box becomes one item per visible face, so faces of different boxes can be ordered among each
// other; other shapes are sorted whole by their centre.
void WorldPainter::AddScenery(const Renderer& r) {
    const engine::Transform& t = r.transform();
    const engine::Bounds bounds = r.bounds();
    if (r.shape == RenderShape::Box) {
        const glm::quat rotation = t.rotation();
        for (int face = 0; face < 6; ++face) {
            const glm::vec3 normal = rotation * FaceNormalLocal(face);
            const glm::vec3 center =
                t.TransformPoint(r.localCenter + FaceNormalLocal(face) * r.localSize * 0.5f);
            // In perspective the viewing ray differs for each face, so it is taken from the camera
            // to the face centre. Orthographic rays are all parallel, so the camera's forward axis
            // turned into world space serves them all.
            const glm::vec3 toFace = _view.orthographic
                                         ? glm::inverse(_view.inverseRotation) * glm::vec3(0, 0, 1)
                                         : center - _view.position;
            // Keeps faces whose normal points against the ray. With the camera at z = -10 and a
            // box of size 2 at the origin, the -z face gives 9 * -1 = -9 and stays, while the +z
            // face gives 11 and is skipped. Edge-on faces give 0 and are skipped too.
            if (glm::dot(normal, toFace) >= 0.0f) continue;
            // Ordered by the face's farthest corner: a floor that runs under a wall then goes
            // before the wall instead of over it.
            float far = -1e30f;
            for (int c : FaceCorners(face))
                far = std::max(far, _view.ToCamera(t.TransformPoint(BoxCorner(r, c))).z);
            PushItem(r, WorldItemKind::BoxFace, far, &r, face);
        }
    } else {
        PushItem(r, WorldItemKind::Shape, _view.ToCamera(bounds.center).z, &r);
    }
    // One shadow per renderer, outside the face loop, so a box doesn't cast one for each visible
    // side.
    if (r.castShadows) {
        AddShadow(&r, bounds.center, bounds.size(), _view.ToCamera(bounds.center).z,
                  r.sortingOrder);
    }
}

// Adds nothing when shadows are off or when the caster is too large, too far away or in front of
// the near plane. The depth passed in is the caster's sorting depth, which may differ from that of
// its centre.
void WorldPainter::AddShadow(ItemSource source, glm::vec3 worldCenter, glm::vec3 worldSize,
                             float depth, int sortingOrder) {
    const engine::ShadowQuality quality = engine::QualitySettings::shadows();
    if (quality == engine::ShadowQuality::Disable) return;
    if (std::max({worldSize.x, worldSize.y, worldSize.z}) > kMaxShadowSize) return;
    if (depth > engine::QualitySettings::shadowDistance()) return;
    const glm::vec3 cam = _view.ToCamera(worldCenter);
    if (!_view.orthographic && cam.z < _view.nearClip) return;
    const glm::vec3 p = _view.CameraToScreen(cam);
    const float ppu = _view.PixelsPerUnit(cam.z);
    WorldItem item;
    item.kind = WorldItemKind::Shadow;
    // Just behind its caster, so it lies on whatever the caster stands in front of.
    item.depth = depth + 0.3f;
    item.source = source;
    item.sequence = _sequence++;
    // An ellipse a little smaller than the caster and flattened: a 1 x 1 caster at 100 pixels per
    // unit gets radii of 47.5 x 40.
    item.radii = V(worldSize.x, worldSize.y) * 0.5f * ppu * V(0.95f, 0.8f);
    // The light comes from the top left: the shadow falls to the bottom right.
    item.center = V(p.x, p.y) + V(0.14f, -0.22f) * ppu + item.radii * V(0.12f, -0.18f);
    item.sortingOrder = sortingOrder;
    _items.push_back(item);
}

// Folds the camera and the fog and shadow settings into one number that the scenery layers
// receive. A new setting that changes how scenery looks has to be added here as well; the items
// themselves are not part of the key.
uint64_t WorldPainter::SceneryKey() const {
    uint64_t h = 1469598103934665603ull;
    // Hashes raw bytes, so values are added one at a time: a whole struct could bring in padding
    // bytes, which may differ between equal values.
    auto add = [&h](const auto& v) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(v); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    add(_view.position);
    add(_view.inverseRotation);
    add(_view.screen);
    add(_view.tanHalfFov);
    add(_view.nearClip);
    add(_view.orthographic);
    add(_view.orthographicSize);
    add(engine::RenderSettings::fog());
    add(engine::RenderSettings::fogStartDistance());
    add(engine::RenderSettings::fogEndDistance());
    add(engine::RenderSettings::fogColor());
    add(engine::QualitySettings::shadows());
    add(engine::QualitySettings::shadowDistance());
    return h;
}

// The common end of both drawing paths, direct and through the scenery layers, so the counters go
// to the stats passed in rather than straight to _stats.
void WorldPainter::DrawItem(DrawList& dl, const WorldItem& item, bool pictures,
                            WorldPaintStats& stats) {
    ItemPainter* painter = _painters[static_cast<size_t>(item.kind)].get();
    // A kind nobody registered is skipped without an error.
    if (!painter) return;
    // A null picture store tells the painter that pictures are off for this item.
    ItemFrame frame{_view, stats, pictures ? &_pictures : nullptr, FogAmount(item.depth),
                    Color::From(engine::RenderSettings::fogColor()).WithAlpha(1.0f)};
    // Such painters get the fog through the frame and handle it themselves; tinting them here as
    // well would apply it twice.
    if (painter->carriesFog()) {
        painter->Paint(dl, item, frame);
        return;
    }
    // The tint lasts until the scope ends and covers everything the painter draws for this item.
    DrawList::ColorScope fogScope(dl, frame.fogColor, frame.fog);
    painter->Paint(dl, item, frame);
}

// Reduces the different source types to a plain component pointer: null for an empty source, the
// renderer for a slot, and the component itself otherwise.
const engine::Component* WorldItem::object() const {
    struct Object {
        const engine::Component* operator()(std::monostate) const { return nullptr; }
        const engine::Component* operator()(const SlotSource& s) const { return s.box; }
        const engine::Component* operator()(const engine::Component* c) const { return c; }
    };
    return std::visit(Object{}, source);
}

// Takes ownership and keeps one painter per kind; registering a kind again destroys the earlier
// painter.
void WorldPainter::Register(WorldItemKind kind, std::unique_ptr<ItemPainter> painter) {
    _painters[static_cast<size_t>(kind)] = std::move(painter);
}

// Draws nothing until PaintWorld has had a camera, and adds to the counters that the next
// PaintWorld resets.
void WorldPainter::PaintLabels(DrawList& dl, const HitTextPool* pool) {
    if (!_hasView) return;
    if (!pool) return;
    // The pool's own rectangle is preferred, with the pool's parent object as fallback; the labels
    // are the direct children of whichever is found.
    const engine::Transform* area = pool->rect ? pool->rect.Get() : pool->poolParent.Get();
    if (!area) return;
    DrawList::LayerScope layer(dl, engine::draw_layer::WorldOverlay);
    const float reference = _view.screen.y / kReferenceHeight;
    for (const engine::Transform* child : area->children()) {
        const auto* label = child->gameObject().GetComponent<FloatingText>();
        if (!label || !label->isActiveAndEnabled() || label->text.empty()) continue;
        // A screen-space label's own position is not a place in the world, so its stored anchor is
        // projected instead.
        const glm::vec3 anchor = label->screenSpace ? label->worldAnchor : child->position();
        const glm::vec3 cam = _view.ToCamera(anchor);
        if (!_view.orthographic && cam.z < _view.nearClip) continue;
        const glm::vec3 s = _view.CameraToScreen(cam);
        const V at = V(s.x, s.y) + label->offset * reference;
        // Scales with screen height: font size 40 at scale 1 gives 48 pixels on a 1920 high screen
        // and 24 on a 960 high one.
        const float size = label->fontSize * std::abs(child->localScale().y) * reference * 1.2f;
        // Also drops labels whose scale has shrunk to zero.
        if (size < 2.0f) continue;
        // Over the board a heap of gold labels would hide the turrets and slots they rise from.
        const bool overBoard = !_boardRect.IsEmpty() && _boardRect.Contains(at);
        DrawList::ColorScope seeThrough(dl,
                                        Color::White(overBoard ? kOverBoardLabelOpacity : 1.0f));
        dl.Text(label->text, at, actor_paint::LabelStyle(size, Color::From(label->color)));
        ++_stats.labels;
    }
}
