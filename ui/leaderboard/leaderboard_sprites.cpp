/*
 * Paints the medals and league badges from plain shapes in a unit square and registers each
 * painter under a sprite name. Later shapes cover earlier ones, so the order of the draw calls is
 * part of each picture. Both painters take their colours and a number that sets the decoration,
 * which lets one function serve a whole family of sprites.
 */
#include "ui/leaderboard/leaderboard_sprites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string>

#include "content/palette.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/sprites.h"

namespace UI {

namespace {

using engine::Color;
using engine::DrawList;
using V = glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// A round medal on a ribbon with the rank's number of stars on its face.
void Medal(DrawList& dl, Color metal, int stars) {
    // The ribbon goes first so that the disc hides its lower ends, which stop at y 0.55, inside
    // the disc.
    const Color ribbon = Color::Hex(0x3A7BD5);
    const V left[4] = {{0.22f, 1.0f}, {0.42f, 1.0f}, {0.56f, 0.55f}, {0.36f, 0.55f}};
    const V right[4] = {{0.58f, 1.0f}, {0.78f, 1.0f}, {0.64f, 0.55f}, {0.44f, 0.55f}};
    dl.ConvexPolygon(left, ribbon.Darker(0.2f));
    dl.ConvexPolygon(right, ribbon);
    // The dark disc is larger and sits 0.02 lower than the face, so its rim shows thicker below
    // (0.05) than above (0.01).
    dl.Circle({0.5f, 0.38f}, 0.34f, metal.Darker(0.35f));
    dl.Circle({0.5f, 0.40f}, 0.31f, metal);
    dl.Circle({0.5f, 0.40f}, 0.23f, metal.Lighter(0.25f));
    for (int i = 0; i < stars; ++i) {
        // Centres the row of stars on 0.5: three stars stand at 0.37, 0.50 and 0.63, two at 0.435
        // and 0.565.
        const float x =
            0.5f + (static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f) * 0.13f;
        dl.Star({x, 0.40f}, 0.075f, 0.032f, 5, metal.Darker(0.4f));
    }
    dl.Ellipse({0.40f, 0.52f}, {0.08f, 0.04f}, Color::White(0.45f), 0.6f);
}

// A shield in the league's colours with a number of chevrons for its tier and a crown on top of
// the highest ones. Drawn top-down: y runs from the crown (0) to the shield's point (1).
void Badge(DrawList& dl, Color metal, Color gem, int tier) {
    // The canvas has y pointing up, so each top-down point is mirrored: 0.16 becomes 0.84.
    auto flip = [](V v) { return V{v.x, 1.0f - v.y}; };
    auto poly = [&](std::initializer_list<V> points, Color color) {
        // Room for eight points and no check, so a longer outline would write past the array; the
        // largest here has six. The outline must also be convex.
        V out[8];
        size_t count = 0;
        for (V p : points) out[count++] = flip(p);
        dl.ConvexPolygon(std::span<const V>(out, count), color);
    };
    poly({{0.12f, 0.16f},
          {0.88f, 0.16f},
          {0.88f, 0.55f},
          {0.72f, 0.82f},
          {0.5f, 0.95f},
          {0.28f, 0.82f}},
         metal.Darker(0.35f));
    poly({{0.2f, 0.23f},
          {0.8f, 0.23f},
          {0.8f, 0.53f},
          {0.66f, 0.76f},
          {0.5f, 0.86f},
          {0.34f, 0.76f}},
         metal);
    dl.Circle(flip({0.5f, 0.45f}), 0.16f, gem.Darker(0.3f));
    dl.Circle(flip({0.5f, 0.45f}), 0.13f, gem);
    dl.Ellipse(flip({0.45f, 0.40f}), {0.05f, 0.03f}, Color::White(0.55f), 0.5f);
    // Capped at three, at y 0.64, 0.71 and 0.78. A fourth would reach 0.91, beyond the inner
    // plate's point at 0.86.
    for (int i = 0; i < std::min(tier, 3); ++i) {
        const float y = 0.64f + 0.07f * static_cast<float>(i);
        poly({{0.36f, y}, {0.64f, y}, {0.5f, y + 0.06f}}, metal.Lighter(0.35f));
    }
    if (tier >= 4) {
        const Color crown = Content::Palette::GoldLight;
        // The band rests on the shield's top edge at 0.16; the spikes start at 0.08, just inside
        // the band, so no gap shows between them.
        poly({{0.32f, 0.16f}, {0.68f, 0.16f}, {0.68f, 0.07f}, {0.32f, 0.07f}}, crown);
        for (int i = 0; i < 3; ++i) {
            const float x = 0.34f + 0.16f * static_cast<float>(i);
            poly({{x - 0.045f, 0.08f}, {x + 0.045f, 0.08f}, {x, 0.0f}}, crown);
        }
    }
    if (tier >= 5) {
        // Eight stars, one every 45 degrees. Radius 0.44 plus the star's 0.04 stays inside the
        // unit square, and the ring is symmetric, so it needs no flip.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4.0f;
            dl.Star({0.5f + 0.44f * std::cos(a), 0.5f + 0.44f * std::sin(a)}, 0.04f, 0.016f, 4,
                    Content::Palette::GoldLight);
        }
    }
}

}  // namespace

void RegisterLeaderboardSprites() {
    engine::Sprites::Register("medal_1",
                              [](DrawList& dl) { Medal(dl, Content::Palette::Gold, 1); });
    engine::Sprites::Register("medal_2", [](DrawList& dl) { Medal(dl, Color::Hex(0xC4CCD6), 2); });
    engine::Sprites::Register("medal_3", [](DrawList& dl) { Medal(dl, Color::Hex(0xCD7F32), 3); });
    struct Look {
        const char* name;
        uint32_t metal;
        uint32_t gem;
    };
    // The order sets the tier, counted from 0: bronze has no chevrons, silver one, gold two,
    // platinum three; diamond adds the crown and champion the ring of stars. Inserting a league
    // shifts the decoration of those after it.
    constexpr Look kLooks[] = {
        {"league_bronze", 0xCD7F32, 0x8B4513},  {"league_silver", 0xC4CCD6, 0x5B7FA6},
        {"league_gold", 0xF2B233, 0xE0442E},    {"league_platinum", 0x8FD3D0, 0x2E8B88},
        {"league_diamond", 0x7FB8FF, 0x3DE0FF}, {"league_champion", 0x9B59D0, 0xFFD23F},
    };
    int tier = 0;
    for (const Look& look : kLooks) {
        const Color metal = Color::Hex(look.metal);
        const Color gem = Color::Hex(look.gem);
        const int t = tier++;
        // Colours and tier are captured by value, because the painter outlives this loop and its
        // counter.
        engine::Sprites::Register(look.name,
                                  [metal, gem, t](DrawList& dl) { Badge(dl, metal, gem, t); });
    }
}

}  // namespace UI
