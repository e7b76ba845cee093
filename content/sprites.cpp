/*
 * Draws the game's icons, zombies and turrets from plain shapes and registers each painter under a
 * name. A painter works in a unit square with y pointing up, and later shapes cover earlier ones,
 * so the order of calls inside it is part of the picture. RegisterSprites pairs names with
 * painters; zombies and turrets get one entry per tier or level, with the number both in the name
 * and captured by the painter. The painters keep no state between calls, so each picture depends
 * only on its number and the palette.
 */
#include "content/sprites.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/palette.h"
#include "engine/draw/sprites.h"

namespace Content {

namespace {

using engine::Affine2;
using engine::Box;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;
constexpr float kPi = std::numbers::pi_v<float>;

void Coin(DrawList& dl) {
    // The dark disc sits 0.06 lower than the gold one. Its bottom edge is at 0.01 against 0.08,
    // which leaves a rim along the lower side that gives the coin thickness.
    dl.Circle({0.5f, 0.46f}, 0.45f, Palette::GoldDark);
    dl.Circle({0.5f, 0.52f}, 0.44f, Palette::Gold);
    dl.Ring({0.5f, 0.52f}, 0.33f, 0.05f, Palette::GoldDark.WithAlpha(0.55f));
    dl.Star({0.5f, 0.51f}, 0.18f, 0.08f, 5, Palette::GoldDark.WithAlpha(0.7f));
    dl.Ellipse({0.35f, 0.71f}, {0.1f, 0.05f}, Color::White(0.6f), 0.7f);
}

void Gem(DrawList& dl) {
    const V crown[4] = {{0.08f, 0.62f}, {0.92f, 0.62f}, {0.74f, 0.84f}, {0.26f, 0.84f}};
    dl.ConvexPolygon(crown, Palette::Gem.Lighter(0.2f));
    dl.Triangle({0.08f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.08f}, Palette::Gem);
    // The right half is darker than the left, so the light seems to come from the left; the white
    // sliver and glint on that side support it.
    dl.Triangle({0.5f, 0.62f}, {0.92f, 0.62f}, {0.5f, 0.08f}, Palette::GemDark);
    dl.Triangle({0.26f, 0.84f}, {0.5f, 0.62f}, {0.74f, 0.84f}, Palette::Gem.Lighter(0.45f));
    dl.Triangle({0.3f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.2f}, Color::White(0.25f));
    dl.Ellipse({0.3f, 0.74f}, {0.06f, 0.03f}, Color::White(0.8f), 0.5f);
}

void Energy(DrawList& dl) {
    // A lightning bolt is not convex, so it is split into two convex pieces. They share the edge
    // from (0.48, 0.44) to (0.54, 0.56) and must keep it in common, or a gap shows.
    const V upper[4] = {{0.64f, 0.96f}, {0.2f, 0.44f}, {0.48f, 0.44f}, {0.54f, 0.56f}};
    const V lower[4] = {{0.48f, 0.44f}, {0.36f, 0.04f}, {0.8f, 0.56f}, {0.54f, 0.56f}};
    {
        // The shift lasts only as long as this scope. The closing brace ends it, so the bright
        // bolt lands in its own place and leaves the dark one showing as a shadow.
        DrawList::TransformScope offset(dl, Affine2::Translate({0.02f, -0.03f}));
        dl.ConvexPolygon(upper, Palette::Energy.Darker(0.45f));
        dl.ConvexPolygon(lower, Palette::Energy.Darker(0.45f));
    }
    dl.ConvexPolygon(upper, Palette::Energy);
    dl.ConvexPolygon(lower, Palette::Energy);
}

void Lock(DrawList& dl) {
    const Color steel = Color::Hex(0xC3CCD6);
    dl.Arc({0.5f, 0.58f}, 0.25f, 0.085f, 0.0f, kPi, steel);
    // The legs span x 0.25 to 0.335 and 0.665 to 0.75, in line with the ends of the arc above.
    // Their lower ends reach under the body, which is drawn later and hides them.
    dl.Rect({0.25f, 0.45f, 0.085f, 0.14f}, steel);
    dl.Rect({0.665f, 0.45f, 0.085f, 0.14f}, steel);
    dl.RoundRect({0.14f, 0.06f, 0.72f, 0.48f}, 0.09f, Palette::GoldDark);
    dl.RoundRect({0.14f, 0.1f, 0.72f, 0.44f}, 0.09f, Palette::Gold);
    dl.Circle({0.5f, 0.34f}, 0.07f, Palette::TextDark);
    dl.Triangle({0.5f, 0.34f}, {0.44f, 0.17f}, {0.56f, 0.17f}, Palette::TextDark);
}

void Heart(DrawList& dl) {
    const Color red = Color::Hex(0xF0544F);
    dl.Circle({0.31f, 0.63f}, 0.22f, red);
    dl.Circle({0.69f, 0.63f}, 0.22f, red);
    // Fills the space between the two lobes and forms the point; all three shapes share one
    // colour, so no seams show.
    const V tip[4] = {{0.1f, 0.58f}, {0.5f, 0.1f}, {0.9f, 0.58f}, {0.5f, 0.7f}};
    dl.ConvexPolygon(tip, red);
    dl.Ellipse({0.27f, 0.7f}, {0.07f, 0.045f}, Color::White(0.6f), 0.6f);
}

void Hand(DrawList& dl) {
    const Color skin = Color::Hex(0xFFD9B5);
    const Color line = Color::Hex(0xC98F6B);
    // Draws the whole hand in one colour, with each part widened by grow. Running it first in the
    // line colour and then at normal size leaves an outline round the joined shape, with no lines
    // where fingers meet the palm.
    auto shape = [&](Color c, float grow) {
        dl.Capsule({0.42f, 0.45f}, {0.42f, 0.88f}, 0.085f + grow, c);
        dl.Capsule({0.55f, 0.44f}, {0.55f, 0.55f}, 0.08f + grow, c);
        dl.Capsule({0.66f, 0.42f}, {0.66f, 0.52f}, 0.075f + grow, c);
        dl.Capsule({0.33f, 0.3f}, {0.2f, 0.44f}, 0.075f + grow, c);
        // A negative inset enlarges the box, and the corner radius grows by the same amount, so
        // the outline keeps an even width round the corners.
        dl.RoundRect(Box(0.3f, 0.1f, 0.45f, 0.4f).Inset(-grow), 0.13f + grow, c);
    };
    shape(line, 0.025f);
    shape(skin, 0.0f);
    // The cuff comes last so that it covers the bottom of the palm and its outline.
    dl.RoundRect({0.28f, 0.02f, 0.49f, 0.12f}, 0.03f, Palette::ButtonBlue);
}

void Gear(DrawList& dl) {
    const Color metal = Color::Hex(0x9DA8B5);
    for (int i = 0; i < 8; ++i) {
        // Each tooth is placed at a multiple of 45 degrees about the centre. The scope ends with
        // each pass, so the turns do not add up.
        DrawList::TransformScope tooth(
            dl, Affine2::Place({0.5f, 0.5f}, static_cast<float>(i) * kPi / 4.0f));
        // The tooth starts 0.26 from the centre, inside the disc of radius 0.34 drawn afterwards,
        // so its root is hidden and it appears to grow from the rim.
        dl.RoundRect({-0.08f, 0.26f, 0.16f, 0.21f}, 0.03f, metal);
    }
    dl.Circle({0.5f, 0.5f}, 0.34f, metal);
    dl.Ring({0.5f, 0.5f}, 0.34f, 0.05f, metal.Darker(0.2f));
    dl.Circle({0.5f, 0.5f}, 0.13f, metal.Darker(0.45f));
}

void StarSprite(DrawList& dl) {
    // Three stars of shrinking size, each centred a little higher than the last, so the dark one
    // shows most along the bottom.
    dl.Star({0.5f, 0.47f}, 0.5f, 0.22f, 5, Palette::GoldDark);
    dl.Star({0.5f, 0.5f}, 0.46f, 0.2f, 5, Palette::Gold);
    dl.Star({0.5f, 0.52f}, 0.22f, 0.1f, 5, Palette::GoldLight);
}

void Check(DrawList& dl) {
    const V pts[3] = {{0.16f, 0.5f}, {0.4f, 0.25f}, {0.86f, 0.76f}};
    dl.Polyline(pts, 0.16f, Palette::ButtonGreen);
}

void Cross(DrawList& dl) {
    dl.Capsule({0.22f, 0.22f}, {0.78f, 0.78f}, 0.08f, Palette::ButtonRed);
    dl.Capsule({0.22f, 0.78f}, {0.78f, 0.22f}, 0.08f, Palette::ButtonRed);
}

// The close mark of pop-ups: white on a dark rim, so it reads on the red close button.
void Close(DrawList& dl) {
    const Color rim = Color::Hex(0x2B2436).WithAlpha(0.85f);
    dl.Capsule({0.24f, 0.22f}, {0.76f, 0.74f}, 0.13f, rim);
    dl.Capsule({0.24f, 0.74f}, {0.76f, 0.22f}, 0.13f, rim);
    // The white strokes sit 0.04 higher than the rim strokes, so the rim is thin above them and
    // thick below, like a small drop shadow.
    dl.Capsule({0.24f, 0.26f}, {0.76f, 0.78f}, 0.085f, Color::White());
    dl.Capsule({0.24f, 0.78f}, {0.76f, 0.26f}, 0.085f, Color::White());
}

void Play(DrawList& dl) {
    dl.Triangle({0.28f, 0.16f}, {0.84f, 0.5f}, {0.28f, 0.84f}, Color::White());
}

void Gift(DrawList& dl) {
    const Color red = Color::Hex(0xE84A5F);
    dl.Ellipse({0.38f, 0.76f}, {0.14f, 0.08f}, Palette::GoldDark, 0.5f);
    dl.Ellipse({0.62f, 0.76f}, {0.14f, 0.08f}, Palette::GoldDark, -0.5f);
    dl.RoundRect({0.14f, 0.06f, 0.72f, 0.5f}, 0.05f, red.Darker(0.15f));
    dl.RoundRect({0.1f, 0.52f, 0.8f, 0.17f}, 0.04f, red);
    // The ribbon ends at y 0.69, exactly the top of the lid (0.52 + 0.17), so change the two
    // together.
    dl.Rect({0.44f, 0.06f, 0.12f, 0.63f}, Palette::Gold);
    dl.Circle({0.5f, 0.72f}, 0.07f, Palette::Gold);
}

void Trophy(DrawList& dl) {
    // The handles mirror each other: 90 to 288 degrees on the left, -108 to 90 on the right. The
    // bowl is drawn over their inner ends.
    dl.Arc({0.24f, 0.7f}, 0.16f, 0.055f, kPi * 0.5f, kPi * 1.6f, Palette::GoldDark);
    dl.Arc({0.76f, 0.7f}, 0.16f, 0.055f, -kPi * 0.6f, kPi * 0.5f, Palette::GoldDark);
    const V bowl[6] = {{0.22f, 0.9f},  {0.3f, 0.56f}, {0.42f, 0.44f},
                       {0.58f, 0.44f}, {0.7f, 0.56f}, {0.78f, 0.9f}};
    dl.ConvexPolygon(bowl, Palette::Gold);
    dl.Rect({0.45f, 0.22f, 0.1f, 0.24f}, Palette::GoldDark);
    dl.RoundRect({0.27f, 0.06f, 0.46f, 0.16f}, 0.04f, Palette::GoldDark);
    dl.Star({0.5f, 0.68f}, 0.12f, 0.055f, 5, Palette::GoldLight);
}

// Shared by the sound-on and sound-off icons, so the speaker does not shift when one replaces the
// other.
void SpeakerBody(DrawList& dl) {
    const Color c = Color::White();
    dl.RoundRect({0.1f, 0.36f, 0.2f, 0.28f}, 0.03f, c);
    const V cone[4] = {{0.28f, 0.36f}, {0.54f, 0.14f}, {0.54f, 0.86f}, {0.28f, 0.64f}};
    dl.ConvexPolygon(cone, c);
}

void Speaker(DrawList& dl) {
    SpeakerBody(dl);
    // Both waves are centred on the mouth of the cone and span about 46 degrees either side of
    // straight right.
    dl.Arc({0.54f, 0.5f}, 0.22f, 0.06f, -0.8f, 0.8f, Color::White());
    dl.Arc({0.54f, 0.5f}, 0.38f, 0.06f, -0.8f, 0.8f, Color::White());
}

void SpeakerOff(DrawList& dl) {
    SpeakerBody(dl);
    dl.Capsule({0.66f, 0.36f}, {0.9f, 0.64f}, 0.045f, Palette::ButtonRed);
    dl.Capsule({0.66f, 0.64f}, {0.9f, 0.36f}, 0.045f, Palette::ButtonRed);
}

void Music(DrawList& dl) {
    const Color c = Color::White();
    dl.Ellipse({0.28f, 0.22f}, {0.13f, 0.1f}, c, 0.35f);
    dl.Ellipse({0.7f, 0.3f}, {0.13f, 0.1f}, c, 0.35f);
    // The stems end flush with the right side of the note heads: 0.35 + 0.06 equals 0.28 + 0.13.
    // The beam then spans from the left edge of one stem to the right edge of the other.
    dl.Rect({0.35f, 0.24f, 0.06f, 0.58f}, c);
    dl.Rect({0.77f, 0.32f, 0.06f, 0.58f}, c);
    const V beam[4] = {{0.35f, 0.72f}, {0.83f, 0.8f}, {0.83f, 0.92f}, {0.35f, 0.84f}};
    dl.ConvexPolygon(beam, c);
}

void Vibration(DrawList& dl) {
    const Color c = Color::White();
    dl.RoundRect({0.32f, 0.1f, 0.36f, 0.8f}, 0.08f, c);
    dl.RoundRect({0.37f, 0.2f, 0.26f, 0.6f}, 0.04f, c.Darker(0.5f));
    const V left[4] = {{0.2f, 0.3f}, {0.12f, 0.42f}, {0.2f, 0.58f}, {0.12f, 0.7f}};
    // The left zigzag mirrored, each x being 1 minus its partner.
    const V right[4] = {{0.8f, 0.3f}, {0.88f, 0.42f}, {0.8f, 0.58f}, {0.88f, 0.7f}};
    dl.Polyline(left, 0.05f, c);
    dl.Polyline(right, 0.05f, c);
}

void ArrowUp(DrawList& dl) {
    dl.Triangle({0.5f, 0.94f}, {0.1f, 0.5f}, {0.9f, 0.5f}, Palette::ButtonGreen);
    dl.Rect({0.33f, 0.08f, 0.34f, 0.44f}, Palette::ButtonGreen);
    dl.Triangle({0.5f, 0.86f}, {0.24f, 0.56f}, {0.4f, 0.56f}, Color::White(0.35f));
}

// Offsets and sizes are multiples of r around c, so one face serves both the large head icon and
// the small head on a body. Tier thresholds choose the features, and tiers above 2 look like tier
// 2.
void ZombieFace(DrawList& dl, int tier, glm::vec2 c, float r) {
    const Color skin = Palette::ZombieSkin(tier);
    if (tier >= 2) {
        // Horns: the top tier reads by its outline as well as its colour.
        const Color horn = Color::Hex(0xEDE3C8);
        dl.Triangle(c + V(-0.85f, 0.4f) * r, c + V(-0.35f, 0.75f) * r, c + V(-0.95f, 1.08f) * r,
                    horn);
        dl.Triangle(c + V(0.35f, 0.75f) * r, c + V(0.85f, 0.4f) * r, c + V(0.95f, 1.08f) * r, horn);
    }
    // The top tier has a squarer head. The horns are already drawn, so it covers their bases.
    if (tier >= 2) {
        dl.RoundRect(Box::Centered(c, {r * 2.1f, r * 1.9f}), r * 0.55f, skin);
    } else {
        dl.Circle(c, r, skin);
    }
    dl.Ellipse(c + V(-0.2f, 0.45f) * r, V(0.35f, 0.16f) * r, skin.Lighter(0.25f), 0.3f);
    // Mismatched eyes make them goofy rather than scary.
    const float big = r * (tier == 0 ? 0.34f : 0.3f);
    const float small = r * 0.22f;
    const V le = c + V(-0.38f, 0.12f) * r, re = c + V(0.38f, 0.16f) * r;
    dl.Circle(le, big, Color::White());
    dl.Circle(re, small, Color::White());
    dl.Circle(le + V(0.06f, -0.04f) * r, big * 0.45f, Palette::TextDark);
    dl.Circle(re + V(-0.04f, -0.03f) * r, small * 0.5f, Palette::TextDark);
    // Slanted brows from tier 1 up; tier 0 has none and also a larger left eye, which keeps it the
    // mildest face.
    if (tier >= 1) {
        dl.Line(le + V(-0.3f, 0.42f) * r, le + V(0.3f, 0.3f) * r, r * 0.12f, skin.Darker(0.5f));
        dl.Line(re + V(-0.26f, 0.36f) * r, re + V(0.26f, 0.44f) * r, r * 0.12f, skin.Darker(0.5f));
    }
    const Box mouth = Box::Centered(c + V(0.0f, -0.45f) * r, V(0.9f, 0.28f) * r);
    dl.RoundRect(mouth, r * 0.12f, Color::Hex(0x5A2E2E));
    // Teeth are placed from the mouth's lower left corner. They fill the upper half, 0.14 to 0.28
    // of r, so they hang from the top lip, and both keep 0.18 of r from their side.
    dl.Rect(Box(mouth.position + V(0.18f, 0.14f) * r, V(0.16f, 0.14f) * r), Color::White());
    dl.Rect(Box(mouth.position + V(0.56f, 0.14f) * r, V(0.16f, 0.14f) * r), Color::White());
    if (tier >= 2) {
        const V s0 = c + V(0.35f, 0.75f) * r, s1 = c + V(0.75f, 0.45f) * r;
        dl.Line(s0, s1, r * 0.07f, skin.Darker(0.55f));
        // Three stitches, at one, two and three quarters of the way along the scar.
        for (int i = 1; i < 4; ++i) {
            const V m = s0 + (s1 - s0) * (static_cast<float>(i) / 4.0f);
            dl.Line(m + V(-0.08f, -0.1f) * r, m + V(0.08f, 0.1f) * r, r * 0.05f,
                    skin.Darker(0.55f));
        }
    }
}

void ZombieHead(DrawList& dl, int tier) { ZombieFace(dl, tier, {0.5f, 0.5f}, 0.42f); }

void ZombieBody(DrawList& dl, int tier) {
    const Color skin = Palette::ZombieSkin(tier);
    const Color shirt = Palette::ZombieShirt(tier);
    const Color pants = Color::Hex(0x4A4F63);
    // Extra half-width for the top tier: limbs move outwards by it and the shirt gains it on both
    // sides, going from 0.42 to 0.52 wide.
    const float wide = tier >= 2 ? 0.05f : 0.0f;
    dl.Capsule({0.41f - wide, 0.08f}, {0.41f - wide, 0.3f}, 0.065f, pants);
    dl.Capsule({0.59f + wide, 0.1f}, {0.59f + wide, 0.3f}, 0.065f, pants);
    // Arms reach up the wall.
    dl.Capsule({0.33f - wide, 0.5f}, {0.17f - wide, 0.84f}, 0.06f, skin.Darker(0.1f));
    dl.Capsule({0.67f + wide, 0.5f}, {0.83f + wide, 0.8f}, 0.06f, skin.Darker(0.1f));
    dl.RoundRectGradient({0.29f - wide, 0.24f, 0.42f + 2.0f * wide, 0.34f}, 0.1f,
                         shirt.Darker(0.2f), shirt);
    dl.Rect({0.29f - wide, 0.3f, 0.42f + 2.0f * wide, 0.05f}, Color::Hex(0x3A2E28));
    if (tier == 1) {
        dl.Circle({0.6f, 0.45f}, 0.035f, shirt.Darker(0.4f));
        // The stripes use the plain shirt width without wide, which is right only because wide is
        // 0 at tier 1.
        dl.Rect({0.29f, 0.4f, 0.42f, 0.035f}, Color::White(0.75f));
        dl.Rect({0.29f, 0.48f, 0.42f, 0.035f}, Color::White(0.75f));
    }
    if (tier >= 2)
        dl.RoundRect({0.38f - wide * 0.5f, 0.3f, 0.24f + wide, 0.2f}, 0.04f, Color::Hex(0xA9B4C0));
    // The face goes on last, over shoulders and collar. The top tier's squarer head is 2.1 r wide,
    // so a radius of 0.17 gives 0.357, close to the 0.36 of the round heads.
    ZombieFace(dl, tier, {0.5f, 0.7f}, tier >= 2 ? 0.17f : 0.18f);
}

void GunTurret(DrawList& dl, int level) {
    const Color metal = Palette::TurretMetal(level);
    const Color dark = Palette::TurretMetalDark(level);
    const Color barrel = Color::Hex(0x4A5260);
    dl.Circle({0.5f, 0.5f}, 0.44f, Color::Hex(0x5E6672));
    dl.Ring({0.5f, 0.5f}, 0.44f, 0.04f, Color::Hex(0x7A838F));
    // Levels 0 and 1 have one barrel, 2 to 4 have two, and 5 and up have three.
    const int barrels = level < 2 ? 1 : (level < 5 ? 2 : 3);
    const float spacing = 0.13f;
    for (int i = 0; i < barrels; ++i) {
        // Centres the row on 0.5: two barrels sit at 0.435 and 0.565, three at 0.37, 0.5 and 0.63.
        // The gun points up at rest, and the body drawn later hides the barrels' lower ends.
        const float x =
            0.5f + (static_cast<float>(i) - static_cast<float>(barrels - 1) * 0.5f) * spacing;
        dl.RoundRect({x - 0.05f, 0.5f, 0.1f, 0.46f}, 0.03f, barrel);
        dl.RoundRect({x - 0.06f, 0.86f, 0.12f, 0.1f}, 0.03f, barrel.Darker(0.3f));
        dl.Rect({x - 0.02f, 0.56f, 0.025f, 0.3f}, Color::White(0.2f));
    }
    const Box body = Box::Centered({0.5f, 0.46f}, {0.52f, 0.5f});
    dl.RoundRectGradient(body, 0.15f, dark, metal);
    dl.RoundRectOutline(body, 0.15f, 0.03f, dark.Darker(0.3f));
    dl.Circle({0.5f, 0.44f}, 0.1f, dark);
    dl.Circle({0.5f, 0.46f}, 0.07f, metal.Lighter(0.35f));
    // Gold studs tell higher levels apart at a glance.
    const int studs = std::min(level, 4);
    // Level 0 has no studs and levels 4 and up all have four, so above that only the metal and the
    // barrels tell levels apart.
    for (int i = 0; i < studs; ++i) {
        const float x =
            0.5f + (static_cast<float>(i) - static_cast<float>(studs - 1) * 0.5f) * 0.1f;
        dl.Circle({x, 0.28f}, 0.028f, Palette::Gold);
    }
}

void BladeTurret(DrawList& dl, int level) {
    const Color metal = Palette::TurretMetal(level);
    const Color edge = metal.Lighter(0.55f);
    dl.Circle({0.5f, 0.5f}, 0.2f, Color::Hex(0x5E6672));
    // Integer division adds a blade at every odd level: 2 at level 0, 3 at 1 and 2, 4 at 3 and 4,
    // up to 6 at level 7.
    const int blades = 2 + (level + 1) / 2;
    for (int i = 0; i < blades; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(blades);
        // Moves the origin to the hub and turns it, so the blade points below are relative to the
        // centre and one outline serves all the blades.
        DrawList::TransformScope place(dl, Affine2::Place({0.5f, 0.5f}, a));
        // A swept blade: wide at the hub, hooked at the tip.
        const V blade[5] = {
            {-0.06f, 0.08f}, {0.07f, 0.08f}, {0.1f, 0.3f}, {0.02f, 0.47f}, {-0.08f, 0.4f}};
        dl.ConvexPolygon(blade, metal);
        dl.Line({0.07f, 0.1f}, {0.09f, 0.3f}, 0.025f, edge);
        dl.Line({0.09f, 0.3f}, {0.02f, 0.45f}, 0.025f, edge);
    }
    // Covers the blade roots, which start 0.08 from the centre, well inside this cap's radius of
    // 0.13.
    dl.Circle({0.5f, 0.5f}, 0.13f, Palette::TurretMetalDark(level));
    dl.Circle({0.5f, 0.5f}, 0.07f, metal.Lighter(0.3f));
    dl.Circle({0.47f, 0.53f}, 0.025f, Color::White(0.7f));
}

// A painter the game replaced after start-up keeps its place when the scene is built again.
void Add(std::string name, engine::SpritePainter painter) {
    // The name is tested before it is moved from, and that order matters. A name already present
    // is left alone, unlike the sound recipes, which replace theirs.
    if (!engine::Sprites::Has(name)) engine::Sprites::Register(std::move(name), std::move(painter));
}

}  // namespace

// Can run again each time a scene is built, since Add skips names that are taken. That also means
// a second call does not restore a painter that was replaced.
void RegisterSprites() {
    Add("coin", Coin);
    Add("gem", Gem);
    Add("energy", Energy);
    Add("lock", Lock);
    Add("heart", Heart);
    Add("hand", Hand);
    Add("gear", Gear);
    Add("star", StarSprite);
    Add("check", Check);
    Add("cross", Cross);
    Add("close", Close);
    Add("play", Play);
    Add("gift", Gift);
    Add("trophy", Trophy);
    Add("speaker", Speaker);
    Add("speaker_off", SpeakerOff);
    Add("music", Music);
    Add("vibration", Vibration);
    Add("arrow_up", ArrowUp);
    for (int tier = 0; tier < Palette::kZombieTiers; ++tier) {
        // tier is captured by value because the painter runs after the loop variable is gone. The
        // names run from zombie_head_0 to zombie_head_2, and code that looks them up must build
        // them the same way.
        Add("zombie_head_" + std::to_string(tier), [tier](DrawList& dl) { ZombieHead(dl, tier); });
        Add("zombie_" + std::to_string(tier), [tier](DrawList& dl) { ZombieBody(dl, tier); });
    }
    // Both turret kinds are registered for every level, giving names from turret_gun_0 to
    // turret_gun_7 and the same for the blades.
    for (int level = 0; level < Palette::kTurretLevels; ++level) {
        Add("turret_gun_" + std::to_string(level), [level](DrawList& dl) { GunTurret(dl, level); });
        Add("turret_blade_" + std::to_string(level),
            [level](DrawList& dl) { BladeTurret(dl, level); });
    }
}

}  // namespace Content
