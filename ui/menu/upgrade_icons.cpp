/*
 * Draws the upgrade icons as shapes in a unit square and registers each under a sprite name. The
 * drawing functions keep no state and paint in call order, later shapes over earlier ones, so the
 * order of calls matters. All but the arrow start with Disc, the background for the rest.
 * RegisterUpgradeIcons must run before the names can be drawn.
 */
#include <cmath>
#include <numbers>

#include "content/palette.h"
#include "engine/draw/affine.h"
#include "engine/draw/sprites.h"
#include "ui/menu/upgrade_item.h"

namespace Casual::Scripts {

namespace {

using engine::Color;
using engine::DrawList;
using V = glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Every upgrade icon stands on a coloured disc, so the ten read as one family.
void Disc(DrawList& dl, Color color) {
    // The darker circle goes first and sits lower: both tops are at 0.96, but the bottoms are at
    // 0.0 and 0.04, so the rim is widest at the bottom and vanishes at the top.
    dl.Circle({0.5f, 0.48f}, 0.48f, color.Darker(0.3f));
    dl.Circle({0.5f, 0.5f}, 0.46f, color);
    dl.Ellipse({0.36f, 0.74f}, {0.14f, 0.07f}, Color::White(0.3f), 0.5f);
}

void Damage(DrawList& dl) {
    Disc(dl, Color::Hex(0xF0544F));
    const Color brass = Content::Palette::Gold;
    dl.Capsule({0.5f, 0.24f}, {0.5f, 0.62f}, 0.13f, brass);
    const V tip[3] = {{0.37f, 0.62f}, {0.63f, 0.62f}, {0.5f, 0.84f}};
    dl.ConvexPolygon(tip, Color::Hex(0xB0BAC6));
    dl.Rect({0.37f, 0.22f, 0.26f, 0.07f}, Content::Palette::GoldDark);
}

void AttackSpeed(DrawList& dl) {
    Disc(dl, Color::Hex(0xFF9F1C));
    for (int i = 0; i < 3; ++i) {
        const float x = 0.28f + 0.22f * static_cast<float>(i);
        dl.Capsule({x, 0.3f}, {x, 0.6f}, 0.07f, Content::Palette::GoldLight);
        const V tip[3] = {{x - 0.07f, 0.6f}, {x + 0.07f, 0.6f}, {x, 0.74f}};
        dl.ConvexPolygon(tip, Color::White());
    }
}

void Range(DrawList& dl) {
    Disc(dl, Color::Hex(0x3FA2F0));
    dl.Ring({0.5f, 0.5f}, 0.34f, 0.06f, Color::White());
    dl.Ring({0.5f, 0.5f}, 0.2f, 0.06f, Color::White());
    dl.Circle({0.5f, 0.5f}, 0.07f, Color::Hex(0xF0544F));
    dl.Line({0.5f, 0.08f}, {0.5f, 0.26f}, 0.05f, Color::White());
    dl.Line({0.5f, 0.74f}, {0.5f, 0.92f}, 0.05f, Color::White());
    dl.Line({0.08f, 0.5f}, {0.26f, 0.5f}, 0.05f, Color::White());
    dl.Line({0.74f, 0.5f}, {0.92f, 0.5f}, 0.05f, Color::White());
}

void BulletSpeed(DrawList& dl) {
    Disc(dl, Color::Hex(0x8E6CF0));
    for (int i = 0; i < 3; ++i) {
        const float y = 0.36f + 0.14f * static_cast<float>(i);
        // The i % 2 term shortens just the middle streak: the ends are 0.40, 0.34 and 0.40,
        // because at y = 0.5 the capsule's round back already reaches 0.44 - 0.11 = 0.33.
        dl.Line({0.14f, y}, {0.4f - 0.06f * static_cast<float>(i % 2), y}, 0.045f,
                Color::White(0.8f));
    }
    dl.Capsule({0.44f, 0.5f}, {0.7f, 0.5f}, 0.11f, Content::Palette::Gold);
    const V tip[3] = {{0.7f, 0.39f}, {0.7f, 0.61f}, {0.88f, 0.5f}};
    dl.ConvexPolygon(tip, Color::Hex(0xB0BAC6));
}

void BladeReach(DrawList& dl) {
    Disc(dl, Color::Hex(0x2FB59A));
    dl.Ring({0.5f, 0.5f}, 0.4f, 0.04f, Color::White(0.7f));
    const Color steel = Color::Hex(0xDCE3EA);
    for (int i = 0; i < 4; ++i) {
        // The scope lasts one pass, so turns do not add up: the arms stand at 0, 90, 180 and 270
        // degrees, and the blade's points are relative to the hub.
        DrawList::TransformScope arm(
            dl, engine::Affine2::Place({0.5f, 0.5f}, static_cast<float>(i) * kPi / 2.0f));
        const V blade[4] = {{-0.05f, 0.06f}, {0.06f, 0.06f}, {0.09f, 0.3f}, {-0.02f, 0.34f}};
        dl.ConvexPolygon(blade, steel);
    }
    dl.Circle({0.5f, 0.5f}, 0.09f, Color::Hex(0x3B4652));
}

void SkillCooldown(DrawList& dl) {
    Disc(dl, Color::Hex(0x45D3EC));
    dl.Circle({0.5f, 0.5f}, 0.32f, Color::White());
    // The two angles are 1.3 pi apart, 234 degrees, so 65 percent of the dial is shaded, starting
    // at the upright hand.
    dl.Pie({0.5f, 0.5f}, 0.28f, kPi / 2.0f, kPi / 2.0f - 1.3f * kPi, Color::Hex(0x1F8DB9, 0.35f));
    dl.Line({0.5f, 0.5f}, {0.5f, 0.74f}, 0.05f, Color::Hex(0x3B2F2A));
    dl.Line({0.5f, 0.5f}, {0.66f, 0.42f}, 0.05f, Color::Hex(0x3B2F2A));
    dl.Circle({0.5f, 0.5f}, 0.04f, Color::Hex(0xF0544F));
}

void SkillPower(DrawList& dl) {
    Disc(dl, Color::Hex(0x5B4BD6));
    const Color bolt = Content::Palette::Gold;
    // ConvexPolygon needs a convex outline and a bolt is not one, so it is built from two quads
    // and a bar across the joint, in one colour so the overlaps do not show.
    const V top[4] = {{0.56f, 0.9f}, {0.28f, 0.46f}, {0.5f, 0.46f}, {0.66f, 0.9f}};
    dl.ConvexPolygon(top, bolt);
    const V bottom[4] = {{0.5f, 0.54f}, {0.72f, 0.54f}, {0.42f, 0.1f}, {0.46f, 0.48f}};
    dl.ConvexPolygon(bottom, bolt);
    dl.Rect({0.36f, 0.44f, 0.3f, 0.12f}, bolt);
}

void TurnSpeed(DrawList& dl) {
    Disc(dl, Color::Hex(0x5BC43B));
    dl.Arc({0.5f, 0.5f}, 0.32f, 0.09f, 0.35f * kPi, 1.85f * kPi, Color::White());
    const float a = 0.35f * kPi;
    // The head sits where the arc begins, at 63 degrees; 0.275 is 0.32 - 0.09 / 2, the middle of
    // the band, which puts c near (0.625, 0.745).
    const V c{0.5f + 0.275f * std::cos(a), 0.5f + 0.275f * std::sin(a)};
    const V tip[3] = {
        {c.x - 0.13f, c.y + 0.04f}, {c.x + 0.1f, c.y + 0.1f}, {c.x + 0.0f, c.y - 0.14f}};
    dl.ConvexPolygon(tip, Color::White());
}

void SharpEyes(DrawList& dl) {
    Disc(dl, Color::Hex(0xE2574C));
    dl.Ellipse({0.5f, 0.5f}, {0.36f, 0.2f}, Color::White());
    dl.Circle({0.5f, 0.5f}, 0.15f, Color::Hex(0x3FA2F0));
    dl.Circle({0.5f, 0.5f}, 0.07f, Color::Hex(0x1E1A2E));
    dl.Circle({0.46f, 0.55f}, 0.03f, Color::White());
}

void Arrow(DrawList& dl) {
    const Color green = Content::Palette::ButtonGreen;
    // The shaft ends at x = 0.58, past the head's base at 0.55, so no seam shows.
    dl.Rect({0.08f, 0.38f, 0.5f, 0.24f}, green);
    const V tip[3] = {{0.55f, 0.16f}, {0.55f, 0.84f}, {0.94f, 0.5f}};
    dl.ConvexPolygon(tip, green);
}

}  // namespace

void RegisterUpgradeIcons() {
    // The first name stands for the whole set, since all are registered together; a new icon
    // belongs in the same list.
    if (engine::Sprites::Has("upgrade_damage")) return;
    engine::Sprites::Register("upgrade_damage", Damage);
    engine::Sprites::Register("upgrade_attack_speed", AttackSpeed);
    engine::Sprites::Register("upgrade_range", Range);
    engine::Sprites::Register("upgrade_bullet_speed", BulletSpeed);
    engine::Sprites::Register("upgrade_blade_reach", BladeReach);
    engine::Sprites::Register("upgrade_cooldown", SkillCooldown);
    engine::Sprites::Register("upgrade_power", SkillPower);
    engine::Sprites::Register("upgrade_turn", TurnSpeed);
    engine::Sprites::Register("upgrade_eye", SharpEyes);
    engine::Sprites::Register("upgrade_arrow", Arrow);
}

}  // namespace Casual::Scripts
