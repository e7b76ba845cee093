#include "app/presentation/actor_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "battle/bullet_controller.h"
#include "battle/floating_text.h"
#include "battle/turret.h"
#include "battle/turret_attack_controller.h"
#include "battle/turret_controller.h"
#include "battle/zombie_controller.h"
#include "battle/zombie_effects_controller.h"
#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/draw/picture_cache.h"
#include "engine/draw/sprites.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace actor_paint {

namespace {

using Content::Palette;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kInk = Color::Hex(0x2B2436);
constexpr Color kPants = Color::Hex(0x46506A);
constexpr Color kBaseMetal = Color::Hex(0x4B5263);
// Indexed by the turret level clamped to 0..7, as is kLevelNumbers below; changing the length of
// either table means changing the clamps in TurretModel too.
constexpr const char* kBladeSprites[] = {"turret_blade_0", "turret_blade_1", "turret_blade_2",
                                         "turret_blade_3", "turret_blade_4", "turret_blade_5",
                                         "turret_blade_6", "turret_blade_7"};
// Levels count from zero, so level 0 shows "1".
constexpr const char* kLevelNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// The screen height at which SlotPrice's smallest text is exactly kCaptionSize; a screen 960 high
// gets half of that.
constexpr float kReferenceHeight = 1920.0f;

// Where a world point lands and how big a world unit is there; false behind the camera.
bool Place(const WorldView& view, const glm::vec3& world, V& screen, float& pixelsPerUnit) {
    const glm::vec3 local = view.ToCamera(world);
    // A perspective view can't project points in front of the near plane, while an orthographic
    // one has no such limit. On false, screen and pixelsPerUnit keep the caller's values.
    if (!view.orthographic && local.z < view.nearClip) return false;
    const glm::vec3 p = view.CameraToScreen(local);
    screen = V(p.x, p.y);
    pixelsPerUnit = view.PixelsPerUnit(local.z);
    return true;
}

// The screen angle of a world direction, measured so that 0 means "pointing up the screen".
// Directions that point mostly into or out of the screen read as upright.
float UprightAngle(const WorldView& view, const glm::vec3& worldDirection, float fallback = 0.0f) {
    const glm::vec3 d = view.DirectionToCamera(worldDirection);
    const V flat(d.x, d.y);
    // For a unit direction, 0.25 is reached about 14 degrees away from the view axis; any closer
    // and the flattened vector is too short to give a steady angle.
    if (glm::length(flat) < 0.25f) return fallback;
    // Screen y grows upward: a direction of (0, 1) gives pi/2 - pi/2 = 0, and (1, 0) gives -pi/2.
    return std::atan2(flat.y, flat.x) - kPi * 0.5f;
}

// Where a zombie is in its climb, as a phase: the sway follows its hops, so zombies at different
// heights do not sway in step and the same battle always looks the same.
float Phase(const ZombieController& zombie) {
    const glm::vec3 p = zombie.transform().position();
    // Climbing one world unit adds 6.3 radians, about one full sway cycle. No clock is involved,
    // so a zombie that stands still holds its pose.
    return p.y * 6.3f + p.x * 2.1f;
}

}  // namespace

// The outline and shadow scale with the text but have floors, so small labels keep a visible rim:
// size 20 gives an outline of 1.8, size 10 stays at 1.5. The shadow's alpha follows the text's, so
// both fade together.
engine::TextStyle LabelStyle(float size, Color color) {
    engine::TextStyle style;
    style.size = size;
    style.color = color;
    style.weight = engine::FontWeight::Bold;
    style.outline = std::max(1.5f, size * 0.09f);
    style.outlineColor = Palette::TextOutline;
    style.shadowOffset = V(0.0f, -std::max(1.0f, size * 0.07f));
    style.shadowColor = Color::Black(0.35f * color.a);
    return style;
}

namespace {

// What a zombie's picture depends on, once the place, the turn and the fade are taken out.
struct ZombieLook {
    int tier = 0;
    Color shirt;
    bool flashing = false;
    float wobble = 0.0f;   // the body's sway, radians
    float armSway = 0.0f;  // the arms' swing, in drawing units
    float u = 1.0f;        // one drawing unit in pixels
    float darken = 0.0f;   // how far a dead one has gone grey
    Color fog;
    float fogAmount = 0.0f;
};

// Sway phases kept apart in pictures: an eighth of a cycle moves the head by about half a pixel.
constexpr int kPhaseSteps = 8;
// Picture sizes a 2% step apart: a picture is at most 1% off its size (under half a pixel).
constexpr float kSizeStep = 0.02f;
constexpr int kDyingSteps = 8;
constexpr int kFogSteps = 48;

int SizeStep(float pixels) {
    return static_cast<int>(std::lround(std::log(std::max(pixels, 0.01f)) / std::log1p(kSizeStep)));
}
float SizeOf(int step) { return std::exp(static_cast<float>(step) * std::log1p(kSizeStep)); }

uint32_t Rgb(Color c) {
    const engine::Rgba8 q = c.ToRgba8();
    return (uint32_t{q.r} << 16) | (uint32_t{q.g} << 8) | q.b;
}

// The zombie around (0,0), one drawing unit `look.u` pixels, upright but for its sway.
void PaintZombie(DrawList& dl, const ZombieLook& look) {
    const int tier = look.tier;
    const Color shirt = look.shirt;
    const Color skin = Palette::ZombieSkin(tier);
    const Color skinDark = skin.Darker(0.22f);
    DrawList::ColorScope fog(dl, look.fog, look.fogAmount);
    DrawList::TransformScope place(dl, engine::Affine2::Place(V(0.0f), look.wobble, V(look.u)));
    DrawList::ColorScope darken(dl, Color::Hex(0x3A3A4A), look.darken);
    DrawList::ColorScope flash(dl, Palette::HitFlash, look.flashing ? 0.8f : 0.0f);

    // Outlines first (each part a little larger in ink), then the parts: a cartoon look.
    const float o = 0.14f;
    const float armSway = look.armSway;
    const V armL0(-0.72f, 0.35f), armL1(-1.0f, 1.45f + armSway);
    const V armR0(0.72f, 0.35f), armR1(1.02f, 1.35f - armSway);
    const engine::Box torso(-0.82f, -0.78f, 1.64f, 1.42f);
    const V head(0.0f, 1.0f);
    const float headR = tier >= 2 ? 0.7f : 0.64f;
    dl.Capsule({-0.42f, -0.6f}, {-0.48f, -1.35f}, 0.26f + o, kInk);
    dl.Capsule({0.42f, -0.6f}, {0.5f, -1.25f}, 0.26f + o, kInk);
    dl.Capsule(armL0, armL1, 0.22f + o, kInk);
    dl.Capsule(armR0, armR1, 0.22f + o, kInk);
    dl.RoundRect(torso.Inset(-o), 0.45f + o, kInk);
    dl.Circle(head, headR + o, kInk);
    const V hornL[3] = {head + V(-0.55f, 0.3f), head + V(-0.2f, 0.55f), head + V(-0.62f, 1.05f)};
    const V hornR[3] = {head + V(0.2f, 0.55f), head + V(0.55f, 0.3f), head + V(0.62f, 1.05f)};
    if (tier >= 2) {
        dl.Triangle(hornL[0] + V(-o, -o * 0.5f), hornL[1] + V(o, -o * 0.5f),
                    hornL[2] + V(-o * 0.3f, o), kInk);
        dl.Triangle(hornR[0] + V(-o, -o * 0.5f), hornR[1] + V(o, -o * 0.5f),
                    hornR[2] + V(o * 0.3f, o), kInk);
    }

    dl.Capsule({-0.42f, -0.6f}, {-0.48f, -1.35f}, 0.26f, kPants);
    dl.Capsule({0.42f, -0.6f}, {0.5f, -1.25f}, 0.26f, kPants);
    dl.Capsule(armL0, armL1, 0.22f, skinDark);
    dl.Capsule(armR0, armR1, 0.22f, skinDark);
    dl.Circle(armL1, 0.3f, skin);
    dl.Circle(armR1, 0.3f, skin);
    dl.RoundRectGradient(torso, 0.45f, shirt.Darker(0.25f), shirt.Lighter(0.12f));
    dl.Rect({-0.82f, -0.5f, 1.64f, 0.18f}, Color::Hex(0x3A2E28));
    if (tier == 1) {
        // Two light stripes across the shirt.
        dl.Rect({-0.82f, -0.12f, 1.64f, 0.16f}, Color::White(0.75f));
        dl.Rect({-0.82f, 0.2f, 1.64f, 0.16f}, Color::White(0.75f));
    }
    if (tier >= 1) dl.Circle({0.38f, 0.12f}, 0.12f, shirt.Darker(0.45f));  // a torn patch
    if (tier >= 2) {
        // Shoulder plates on the big ones.
        dl.RoundRect({-1.0f, 0.2f, 0.62f, 0.45f}, 0.18f, Color::Hex(0x8E9AA8));
        dl.RoundRect({0.38f, 0.2f, 0.62f, 0.45f}, 0.18f, Color::Hex(0x8E9AA8));
        // And a riveted chest plate.
        dl.RoundRect({-0.45f, -0.38f, 0.9f, 0.62f}, 0.16f, kInk);
        dl.RoundRect({-0.39f, -0.32f, 0.78f, 0.5f}, 0.12f, Color::Hex(0xA9B4C0));
        dl.Circle({-0.25f, 0.05f}, 0.05f, kInk);
        dl.Circle({0.25f, 0.05f}, 0.05f, kInk);
    }

    if (tier >= 2) {
        const Color horn = Color::Hex(0xEDE3C8);
        dl.Triangle(hornL[0], hornL[1], hornL[2], horn);
        dl.Triangle(hornR[0], hornR[1], hornR[2], horn);
    }
    dl.Circle(head, headR, skin);
    dl.Ellipse(head + V(-0.22f, 0.3f), V(0.24f, 0.12f), skin.Lighter(0.3f), 0.3f);
    // Mismatched eyes make them goofy rather than scary.
    const V le = head + V(-0.26f, 0.08f), re = head + V(0.27f, 0.12f);
    dl.Circle(le, 0.22f, Color::White());
    dl.Circle(re, 0.15f, Color::White());
    dl.Circle(le + V(0.04f, -0.03f), 0.1f, Palette::TextDark);
    dl.Circle(re + V(-0.02f, -0.02f), 0.07f, Palette::TextDark);
    if (tier >= 1) {
        dl.Line(le + V(-0.2f, 0.3f), le + V(0.2f, 0.2f), 0.08f, skin.Darker(0.55f));
        dl.Line(re + V(-0.17f, 0.22f), re + V(0.17f, 0.28f), 0.08f, skin.Darker(0.55f));
    }
    const engine::Box mouth = engine::Box::Centered(head + V(0.0f, -0.32f), V(0.56f, 0.18f));
    dl.RoundRect(mouth, 0.07f, Color::Hex(0x5A2E2E));
    dl.Rect(engine::Box(mouth.position + V(0.1f, 0.09f), V(0.1f, 0.09f)), Color::White());
    dl.Rect(engine::Box(mouth.position + V(0.34f, 0.09f), V(0.1f, 0.09f)), Color::White());
}

}  // namespace

ZombiePose PoseOf(const WorldView& view, const ZombieController& zombie, glm::vec3 modelCamera,
                  float scale) {
    ZombiePose pose;
    pose.visible = view.orthographic || modelCamera.z >= view.nearClip;
    const glm::vec3 p = view.CameraToScreen(modelCamera);
    pose.screen = V(p.x, p.y);
    pose.pixelsPerUnit = view.PixelsPerUnit(modelCamera.z);
    pose.scale = scale;
    // The dead hold still while they fade: their looks do not multiply by the sway's steps.
    pose.phase = zombie.isAlive() ? Phase(zombie) : 0.0f;
    pose.turn = UprightAngle(view, zombie.transform().forward());
    return pose;
}

void Zombie(DrawList& dl, const ZombieController& zombie, const ZombiePose& pose, float dying,
            const ZombieFog& fog, engine::PictureCache* pictures) {
    if (!pose.visible) return;
    const V c = pose.screen;
    const float ppu = pose.pixelsPerUnit;

    ZombieLook look;
    look.tier = std::clamp(zombie.zombieData.level, 0, Palette::kZombieTiers - 1);
    const float scale = pose.scale;
    // One drawing unit: about half the body's width. Higher tiers are bigger as well as
    // differently dressed, so tiers differ without their colours.
    look.u = 0.3f * scale * ppu * (1.0f + 0.1f * static_cast<float>(look.tier));
    if (look.u < 0.5f) return;

    const auto* effects = zombie.GetComponent<ZombieEffectsController>();
    const engine::Renderer* body = effects ? effects->renderer.Get() : nullptr;
    look.flashing = body && effects->hitMaterial && body->sharedMaterial() == effects->hitMaterial;
    // The shirt follows the zombie's material, so a designer's colour shows; a flash material
    // is white and would wash it out, so the original is used then.
    look.shirt = Palette::ZombieShirt(look.tier);
    if (effects && effects->originalMaterial()) {
        look.shirt = Color::From(effects->originalMaterial()->color);
    } else if (body && !look.flashing) {
        look.shirt = Color::From(body->finalColor());
    }
    look.shirt.a = 1.0f;
    look.fog = fog.color;
    look.fogAmount = fog.amount;

    float phase = pose.phase;
    const float turn = pose.turn + dying * 1.4f;
    uint64_t key = 0;
    int sizeStep = 0;
    if (pictures) {
        // The look's numbers rounded to the steps pictures are kept at, and the key made of them.
        const float cycle = 2.0f * kPi;
        const float wrapped = phase - cycle * std::floor(phase / cycle);
        const int phaseStep =
            std::min(kPhaseSteps - 1, static_cast<int>(wrapped / cycle * kPhaseSteps));
        phase = (static_cast<float>(phaseStep) + 0.5f) * cycle / kPhaseSteps;
        sizeStep = SizeStep(look.u);
        look.u = SizeOf(sizeStep);
        const int dyingStep = static_cast<int>(std::lround(dying * kDyingSteps));
        dying = static_cast<float>(dyingStep) / kDyingSteps;
        const int fogStep = static_cast<int>(std::lround(fog.amount * kFogSteps));
        look.fogAmount = static_cast<float>(fogStep) / kFogSteps;
        key = (uint64_t{1} << 62) | (uint64_t(look.tier & 3) << 58) |
              (uint64_t(look.flashing) << 57) | (uint64_t(zombie.isAlive()) << 56) |
              (uint64_t(phaseStep & 15) << 52) | (uint64_t(dyingStep & 31) << 47) |
              (uint64_t(fogStep & 63) << 41) | (uint64_t(Rgb(look.shirt)) << 17) |
              uint64_t((sizeStep + 4096) & 0x1FFFF);
    }
    look.wobble = zombie.isAlive() ? std::sin(phase) * 0.07f : 0.0f;
    look.armSway = std::sin(phase + 1.3f) * 0.12f;
    look.darken = dying * 0.5f;

    if (!pictures) {
        DrawList::TransformScope place(dl, engine::Affine2::Place(c, turn));
        DrawList::ColorScope fade(dl, Color::White(1.0f - dying));
        PaintZombie(dl, look);
        return;
    }
    const engine::Picture* picture = pictures->Find(key);
    if (!picture) {
        const float u = look.u;
        const engine::Box bounds = engine::Box::MinMax(V(-1.5f * u - 2.0f, -1.95f * u - 2.0f),
                                                       V(1.5f * u + 2.0f, 2.4f * u + 2.0f));
        picture = pictures->Paint(key, bounds, [&](DrawList& into) { PaintZombie(into, look); });
    }
    if (picture) dl.DrawPicture(*picture, c, turn, 1.0f, Color::White(1.0f - dying));
}

// The base plate with the level's colour band and one pip per level along the bottom of the
// ring: levels differ in count, not only colour.
void TurretPlate(DrawList& dl, V c, float r, int level, Color band) {
    dl.Circle(c + V(0.0f, -0.08f * r), r * 1.02f, kInk.WithAlpha(0.9f));
    dl.CircleGradient(c, r, kBaseMetal.Lighter(0.15f), kBaseMetal.Darker(0.2f));
    dl.Ring(c, r, r * 0.2f, band);
    dl.Arc(c, r * 0.96f, r * 0.06f, kPi * 0.55f, kPi * 0.95f, Color::White(0.45f));
    const int pips = std::clamp(level, 0, Palette::kTurretLevels - 1) + 1;
    for (int i = 0; i < pips; ++i) {
        const float a =
            -kPi * 0.5f + (static_cast<float>(i) - static_cast<float>(pips - 1) * 0.5f) * 0.3f;
        const V at = c + V(std::cos(a), std::sin(a)) * r;
        dl.Circle(at, r * 0.13f, kInk);
        dl.Circle(at, r * 0.09f, Color::White());
    }
}

// A gun's barrels (more with its level), its body, and the flash of a shot just fired.
void GunTop(DrawList& dl, const WorldView& view, const Turret& turret,
            const TurretController* controller, V c, float r, int level, Color metal) {
    const engine::Transform* fire = turret.firePoint.Get();
    const float angle = fire ? UprightAngle(view, fire->forward()) : 0.0f;
    DrawList::TransformScope place(dl, engine::Affine2::Place(c, angle, V(r)));
    const int barrels = level < 2 ? 1 : (level < 5 ? 2 : 3);
    const float spacing = 0.3f;
    const Color barrel = Color::Hex(0x3F4654);
    for (int i = 0; i < barrels; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * spacing;
        dl.RoundRect({x - 0.14f, 0.0f, 0.28f, 1.38f}, 0.08f, kInk);
        dl.RoundRect({x - 0.1f, 0.05f, 0.2f, 1.3f}, 0.06f, barrel);
        dl.RoundRect({x - 0.14f, 1.12f, 0.28f, 0.28f}, 0.07f, barrel.Darker(0.35f));
        dl.Rect({x - 0.05f, 0.2f, 0.04f, 0.85f}, Color::White(0.22f));
    }
    const engine::Box body = engine::Box::Centered({0.0f, -0.05f}, {1.2f, 1.1f});
    dl.RoundRect(body.Inset(-0.07f), 0.4f, kInk);
    dl.RoundRectGradient(body, 0.36f, metal.Darker(0.3f), metal.Lighter(0.15f));
    dl.Circle({0.0f, -0.05f}, 0.26f, metal.Darker(0.4f));
    dl.Circle({-0.04f, -0.01f}, 0.16f, metal.Lighter(0.4f));

    // The flash lives for the first moments of the muzzle effect the gun plays per shot.
    const TurretAttackController* attack =
        controller ? controller->attackController.Get() : nullptr;
    const engine::ParticleSystem* muzzle = attack ? attack->muzzleParticle() : nullptr;
    if (muzzle && muzzle->IsAlive() && muzzle->time() < 0.08f) {
        const V tip(0.0f, 1.55f);
        dl.Circle(tip, 0.55f, Palette::BulletGlow);
        dl.Star(tip, 0.5f, 0.22f, 7, Palette::MuzzleFlash, muzzle->time() * 20.0f);
        dl.Circle(tip, 0.18f, Color::White());
    }
}

// A blade's sprite at its spin, longer with its level, over a faint disc where it sweeps (which
// reads as spinning in a still picture too).
void BladeTop(DrawList& dl, const WorldView& view, const Turret& turret, V c, float ppu, float grow,
              int level, Color metal) {
    const engine::Transform* spinner = turret.body.Get();
    const float angle = spinner ? UprightAngle(view, spinner->right()) : 0.0f;
    const float length = (1.1f + 0.12f * static_cast<float>(level)) * grow;
    const float reach = length * 0.5f * ppu;
    dl.Circle(c, reach, metal.WithAlpha(0.16f));
    dl.Ring(c, reach, reach * 0.08f, metal.Lighter(0.4f).WithAlpha(0.35f));
    DrawList::TransformScope place(dl, engine::Affine2::Place(c, angle));
    const float side = reach * 2.1f;
    engine::Sprites::Draw(dl, kBladeSprites[static_cast<size_t>(std::clamp(level, 0, 7))],
                          engine::Box::Centered(V(0.0f), V(side)));
}

// The level badge: the level label's text in a round tag.
void LevelBadge(DrawList& dl, const Turret& turret, V c, float r, int level, Color band) {
    const FloatingText* label = turret.levelText.Get();
    const std::string_view text =
        label && !label->text.empty()
            ? std::string_view(label->text)
            : std::string_view(kLevelNumbers[static_cast<size_t>(std::clamp(level, 0, 7))]);
    const V tag = c + V(0.8f, -0.75f) * r;
    const float tr = std::max(8.0f, r * 0.46f);
    dl.Circle(tag + V(0.0f, -1.5f), tr + 2.0f, kInk.WithAlpha(0.5f));
    dl.Circle(tag, tr + 2.0f, Color::White());
    dl.Circle(tag, tr, band.Darker(0.15f));
    dl.Text(text, tag + V(0.0f, tr * 0.04f), LabelStyle(tr * 1.45f, Color::White()));
}

void TurretModel(DrawList& dl, const WorldView& view, const Turret& turret) {
    const engine::Transform& root = turret.transform();
    const engine::Transform* owner = root.parent();
    const TurretController* controller =
        owner ? owner->gameObject().GetComponent<TurretController>() : nullptr;
    const TurretType type = controller ? controller->turretData.type
                                       : (turret.muzzle ? TurretType::Gun : TurretType::Blade);
    const int level = controller ? controller->turretData.level : 0;

    V c;
    float ppu = 0.0f;
    if (!Place(view, root.position(), c, ppu)) return;
    const float grow = std::abs(root.lossyScale().x);
    const float r = 0.6f * ppu;  // the base plate keeps its size while a blade grows
    if (r < 1.0f) return;

    const Color metal = Palette::TurretMetal(level);
    TurretPlate(dl, c, r, level, metal);
    if (type == TurretType::Gun) {
        GunTop(dl, view, turret, controller, c, r, level, metal);
    } else {
        BladeTop(dl, view, turret, c, ppu, grow, level, metal);
    }
    LevelBadge(dl, turret, c, r, level, metal);
}

// The position comes from the shot object when there is one, but the direction always comes from
// the controller's transform.
void Bullet(DrawList& dl, const WorldView& view, const BulletController& bullet) {
    const engine::GameObject* shot = bullet.bullet.Get();
    const engine::Renderer* renderer = shot ? shot->GetComponent<engine::Renderer>() : nullptr;
    V c;
    float ppu = 0.0f;
    if (!Place(view, shot ? shot->transform().position() : bullet.transform().position(), c, ppu))
        return;
    // The level's colour glows around a bright core, so shots read against any stone.
    Color color = renderer ? Color::From(renderer->finalColor()) : Palette::Bullet;
    color.a = 1.0f;
    // At least 3 pixels, so a distant shot does not vanish; the trail and glows grow from this
    // radius.
    const float r = std::max(3.0f, 0.13f * ppu);
    const glm::vec3 d = view.DirectionToCamera(bullet.transform().forward());
    V dir(d.x, d.y);
    const float len = glm::length(dir);
    // A shot flying straight along the view axis has no screen direction, so the trail falls back
    // to hanging below it instead of dividing by almost zero.
    dir = len > 1e-4f ? dir / len : V(0.0f, 1.0f);
    dl.Capsule(c - dir * r * 5.0f, c, r * 0.8f, color.WithAlpha(0.45f));
    // From here the discs go from largest to smallest, so each leaves a ring of the one beneath it
    // visible.
    dl.Circle(c, r * 2.2f, Palette::BulletGlow);
    dl.Circle(c, r * 1.5f, color.WithAlpha(0.6f));
    dl.Circle(c, r * 1.15f, kInk.WithAlpha(0.7f));
    dl.Circle(c, r, Palette::Bullet);
    dl.Circle(c + V(-0.3f, 0.3f) * r, r * 0.45f, Color::White(0.95f));
}

// Returns false, with rect untouched, if any corner lies in front of a perspective view's near
// plane. A rectangle without area also gives false, but rect has been written by then.
bool SlotRect(const WorldView& view, const engine::Renderer& box, engine::Box& rect) {
    // The screen rectangle around the box's front face.
    const engine::Transform& t = box.transform();
    const glm::vec3 half = box.localSize * 0.5f;
    // Inverted start values, so the first corner sets both bounds.
    V lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side: i = 2 is the left edge at +y. The z
        // stays at -half.z, the front face.
        const glm::vec3 local = box.localCenter + glm::vec3((i & 1) ? half.x : -half.x,
                                                            (i & 2) ? half.y : -half.y, -half.z);
        const glm::vec3 cam = view.ToCamera(t.TransformPoint(local));
        if (!view.orthographic && cam.z < view.nearClip) return false;
        const glm::vec3 p = view.CameraToScreen(cam);
        lo = glm::min(lo, V(p.x, p.y));
        hi = glm::max(hi, V(p.x, p.y));
    }
    // The bounds are axis-aligned, so a box seen at an angle gets the upright rectangle that
    // encloses its face.
    rect = engine::Box::MinMax(lo, hi);
    return !rect.IsEmpty();
}

namespace {

void SlotFace(DrawList& dl, const engine::Box& rect, bool unlocked) {
    const float w = std::min(rect.width(), rect.height());
    const float radius = w * 0.2f;
    const float edge = std::max(1.5f, w * 0.05f);
    if (unlocked) {
        dl.RoundRect(rect, radius, Palette::SlotBorder);
        dl.RoundRectGradient(rect.Inset(edge), radius - edge * 0.5f, Palette::SlotFill.Darker(0.1f),
                             Palette::SlotFill.Lighter(0.15f));
        dl.RoundRectOutline(rect.Inset(w * 0.17f), radius * 0.6f, edge * 0.8f,
                            Palette::SlotBorder.WithAlpha(0.45f));
        return;
    }
    dl.RoundRect(rect, radius, Palette::SlotLockedBorder);
    dl.RoundRectGradient(rect.Inset(edge), radius - edge * 0.5f, Palette::SlotLocked.Darker(0.15f),
                         Palette::SlotLocked.Lighter(0.1f));
}

}  // namespace

void Slot(DrawList& dl, const WorldView& view, const engine::Renderer& box, bool unlocked) {
    engine::Box rect;
    if (!SlotRect(view, box, rect)) return;
    const float w = std::min(rect.width(), rect.height());
    const float radius = w * 0.2f;
    const float edge = std::max(1.5f, w * 0.05f);
    dl.RoundRectShadow(engine::Box(rect.position + V(0.0f, -edge), rect.size), radius, edge * 2.5f,
                       Palette::Shadow);
    SlotFace(dl, rect, unlocked);
}

void SlotPlate(DrawList& dl, const WorldView& view, const engine::Renderer& box, bool unlocked,
               float opacity) {
    engine::Box rect;
    if (!SlotRect(view, box, rect)) return;
    {
        DrawList::ColorScope seeThrough(dl, Color::White(opacity));
        SlotFace(dl, rect, unlocked);
    }
    // The rim at full strength: the slot's outline reads through any crowd.
    const float w = std::min(rect.width(), rect.height());
    const float edge = std::max(1.5f, w * 0.05f);
    dl.RoundRectOutline(rect, w * 0.2f, edge,
                        unlocked ? Palette::SlotBorder : Palette::SlotLockedBorder);
}

// Returns true only when a price tag was drawn. False covers both a slot that can't be placed and
// one that shows just the lock.
bool SlotPrice(DrawList& dl, const WorldView& view, const engine::Renderer& box,
               const FloatingText* price, bool affordable) {
    engine::Box rect;
    if (!SlotRect(view, box, rect)) return false;
    const float w = std::min(rect.width(), rect.height());
    const bool hasPrice = price && !price->text.empty();
    const V center = rect.center();
    if (!hasPrice) {
        // Without a price the lock is larger and centred, as no room is needed for a tag.
        engine::Sprites::Draw(dl, "lock", engine::Box::Centered(center, V(w * 0.55f)));
        return false;
    }
    // Moves the lock up by a fifth of the slot's height to leave the lower part for the tag.
    const engine::Box lock =
        engine::Box::Centered(center + V(0.0f, rect.height() * 0.2f), V(w * 0.46f));
    engine::Sprites::Draw(dl, "lock", lock);
    // The shape repeats what the colour says: a coin on the lock when the gold covers the price.
    if (affordable)
        engine::Sprites::Draw(dl, "coin",
                              engine::Box::Centered(lock.max() - V(w * 0.04f), V(w * 0.3f)));
    // A price must read at a caption's size on any screen, whatever the slot's size.
    const float size = std::max(w * 0.34f, view.screen.y * kCaptionSize / kReferenceHeight);
    const engine::TextStyle style = PriceStyle(size, Color::From(price->color));
    // Measured with the size and weight the text is drawn in, so the tag fits its text.
    const float textWidth = dl.textMeasurer().MeasureText(price->text, size, style.weight).x;
    // The tag may be at most 2% wider than the slot. In a slot 100 wide with size 34, a text of 60
    // gives a tag of 77, while a text of 90 would need 107 and is held to 102.
    const V tagSize(std::min(textWidth + size * 0.5f, rect.width() * 1.02f), size * 1.3f);
    const engine::Box tag =
        engine::Box::Centered(V(center.x, rect.position.y + tagSize.y * 0.5f + w * 0.03f), tagSize);
    const float r = tag.height() * 0.45f;
    // Draws the rim as a slightly larger shape under the tag. Its colour follows affordable, while
    // the text's colour comes from the price label itself.
    dl.RoundRect(tag.Inset(-std::max(1.0f, r * 0.14f)), r * 1.1f,
                 affordable ? Palette::Gold : Color::White(0.8f));
    dl.RoundRect(tag, r, kInk.WithAlpha(0.94f));
    // Passing a box instead of a point gives shrinkToFit a width to work with when the tag was
    // capped.
    dl.Text(price->text, tag.Inset(size * 0.1f), style);
    return true;
}

// Starts from LabelStyle and replaces its outline with a thicker one: size 50 gets 6 instead of
// 4.5.
engine::TextStyle PriceStyle(float size, Color color) {
    engine::TextStyle style = LabelStyle(size, color);
    style.shrinkToFit = true;
    // A dark rim keeps red as readable as white on the tag and on stone.
    style.outline = std::max(1.5f, size * 0.12f);
    return style;
}

}  // namespace actor_paint
