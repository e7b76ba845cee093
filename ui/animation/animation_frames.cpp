/*
 * Registers the coin, banner and badge frames as named sprites, each painted by a closure that
 * holds a single precomputed number: an angle, a phase or a progress. The painters draw around the
 * middle of a unit square and derive the whole picture from that number, so no state passes
 * between frames. Each set divides its cycle by the frame count and leaves out the end value,
 * which would only repeat frame 0.
 */
#include "ui/animation/animation_frames.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "content/palette.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/sprites.h"

namespace UI {

namespace {

using Content::Palette;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;
constexpr float kPi = std::numbers::pi_v<float>;

// The coin turned by `angle` about its upright axis: the face narrows to an edge and widens again.
void CoinAt(DrawList& dl, float angle) {
    const float c = std::cos(angle);
    // The floor keeps the coin visible edge-on: in frame 4 of 0 to 7 the angle is a quarter turn,
    // the cosine is about 0 and the width becomes 0.06.
    const float width = std::max(0.06f, std::abs(c));
    const float r = 0.44f;
    // The rim shows on the side turning away.
    const float rimShift = std::sin(angle) * 0.05f;
    // Drawn before the face, which covers all but its edge. The extra 0.03 keeps some rim in view
    // at angle 0, where rimShift is 0.
    dl.Ellipse({0.5f + rimShift, 0.47f}, {r * width + 0.03f, r}, Palette::GoldDark);
    dl.Ellipse({0.5f, 0.5f}, {r * width, r}, Palette::Gold);
    // Only frame 4 is too narrow for the detail; its neighbours 3 and 5 still have a width of
    // about 0.38.
    if (width > 0.25f) {
        dl.Ellipse({0.5f, 0.5f}, {r * 0.75f * width, r * 0.75f}, Palette::GoldDark.WithAlpha(0.5f));
        dl.Ellipse({0.5f, 0.5f}, {r * 0.66f * width, r * 0.66f}, Palette::Gold);
        // Both faces carry the star, so half a turn repeats seamlessly.
        DrawList::TransformScope squash(dl, engine::Affine2::Translate({0.5f, 0.5f}) *
                                                engine::Affine2::Scale({width, 1.0f}) *
                                                engine::Affine2::Translate({-0.5f, -0.5f}));
        // The scope moves the centre to the origin, squashes x and moves back; without the two
        // moves the star would slide sideways as the coin narrows.
        dl.Star({0.5f, 0.5f}, 0.18f, 0.08f, 5, Palette::GoldDark.WithAlpha(0.75f));
    }
    dl.Ellipse({0.5f - r * 0.4f * width, 0.68f}, {0.08f * width, 0.045f}, Color::White(0.6f));
}

// A pennant on a pole, its cloth rippling with `phase`.
void FlagAt(DrawList& dl, float phase) {
    dl.Capsule({0.16f, 0.04f}, {0.16f, 0.94f}, 0.035f, Color::Hex(0x6B4A2E));
    dl.Circle({0.16f, 0.95f}, 0.05f, Palette::Gold);
    constexpr int kStrips = 6;
    const Color cloth = Palette::ButtonRed;
    // Each strip's u1 is the next one's u0, so neighbours compute the same corners and the cloth
    // shows no gaps.
    for (int i = 0; i < kStrips; ++i) {
        const float u0 = static_cast<float>(i) / kStrips;
        const float u1 = static_cast<float>(i + 1) / kStrips;
        // The factor u pins the cloth at the pole and lets the tip swing by up to 0.06. The
        // constants come to 2 pi, one full wave along the cloth, which moves towards the tip as
        // the phase grows.
        auto wave = [&](float u) { return std::sin(phase - u * 2.6f * kPi / 1.3f) * 0.06f * u; };
        // The cloth narrows towards its tip.
        auto half = [](float u) { return 0.2f * (1.0f - 0.45f * u); };
        const float x0 = 0.19f + u0 * 0.74f;
        const float x1 = 0.19f + u1 * 0.74f;
        const float y0 = 0.7f + wave(u0);
        const float y1 = 0.7f + wave(u1);
        const std::array<V, 4> strip = {V{x0, y0 - half(u0)}, V{x1, y1 - half(u1)},
                                        V{x1, y1 + half(u1)}, V{x0, y0 + half(u0)}};
        // Brings the cosine into 0 to 1 for use as a blend weight.
        const float shade = 0.5f + 0.5f * std::cos(phase - u0 * 2.0f * kPi / 1.3f);
        dl.ConvexPolygon(strip, Color::Lerp(cloth.Darker(0.25f), cloth.Lighter(0.15f), shade));
    }
    dl.Star({0.4f, 0.7f + std::sin(phase - 0.3f) * 0.015f}, 0.08f, 0.035f, 5, Palette::GoldLight);
}

// The red claim badge with a ring that grows and fades.
void BadgeAt(DrawList& dl, float t) {
    const Color red = Palette::ButtonRed;
    // The ring starts at radius 0.34 with alpha 0.8 and in the last frame, t = 5/6, is at about
    // 0.46 with alpha 0.13, so the jump back to frame 0 hardly shows.
    dl.Ring({0.5f, 0.5f}, 0.34f + 0.14f * t, 0.06f,
            red.Lighter(0.35f).WithAlpha(0.8f * (1.0f - t)));
    const float swell = 1.0f + 0.06f * std::sin(t * kPi);
    dl.Circle({0.5f, 0.5f}, 0.36f * swell, red);
    dl.Ellipse({0.4f, 0.63f}, {0.1f, 0.05f}, Color::White(0.45f), 0.5f);
}

}  // namespace

void RegisterAnimationFrames() {
    // The first coin frame stands for all three sets, so a repeated call registers nothing twice.
    if (engine::Sprites::Has("coin_spin_0")) return;
    for (int i = 0; i < kCoinSpinFrames; ++i) {
        // Eight steps of 22.5 degrees, from 0 to 157.5.
        const float angle = static_cast<float>(i) * kPi / kCoinSpinFrames;
        engine::Sprites::Register("coin_spin_" + std::to_string(i),
                                  [angle](DrawList& dl) { CoinAt(dl, angle); });
    }
    for (int i = 0; i < kFlagFrames; ++i) {
        // The wave repeats only after a full turn, so the six steps are 60 degrees each.
        const float phase = static_cast<float>(i) * 2.0f * kPi / kFlagFrames;
        engine::Sprites::Register("banner_wave_" + std::to_string(i),
                                  [phase](DrawList& dl) { FlagAt(dl, phase); });
    }
    for (int i = 0; i < kBadgePulseFrames; ++i) {
        const float t = static_cast<float>(i) / kBadgePulseFrames;
        engine::Sprites::Register("badge_pulse_" + std::to_string(i),
                                  [t](DrawList& dl) { BadgeAt(dl, t); });
    }
}

}  // namespace UI
