/*
 * Draws the profile's avatars and flags from shapes and registers each drawing as a named sprite.
 * RegisterProfileArt walks the two design tables and gives every row a painter, under the name
 * that AvatarSprite or FlagSprite builds from its index. Pictures are laid out in a unit square
 * with y growing upwards, and later shapes cover earlier ones, so the order of the draw calls is
 * part of each picture. A row's place in its table is its sprite number and also the index the
 * choice panel stores, so moving rows changes what a saved choice shows.
 */
#include "ui/profile/profile_art.h"

#include <array>
#include <span>

#include "engine/draw/color.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/sprites.h"
#include "retention/player_profile.h"

namespace UI {

namespace {

using engine::Box;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;

// A flag fills a 3:2 field in the middle of the unit square.
constexpr Box kField{0.04f, 0.19f, 0.92f, 0.62f};

// Picks the branch in PaintFlag. The letters are the colours of FlagDesign, with bands listed top
// to bottom or left to right, so ThreeAcross has a at the top.
enum class Pattern {
    ThreeAcross = 0,  // horizontal bands a, b, c
    ThreeDown = 1,    // vertical bands a, b, c
    TwoAcross = 2,    // a over b
    NordicCross = 3,  // field a, cross b with a rim c
    Disc = 4,         // field a, disc b
    Plus = 5,         // field a, centred cross b
    Diagonal = 6,     // a above the diagonal, b below, a band c along it
    Star = 7,         // field a, star b, a band c along the bottom
    Chevron = 8,      // bands b over c, a triangle a at the hoist
};

// Colours are 0xRRGGBB. The rows with TwoAcross, Disc or Plus leave c at 0 because those branches
// don't paint it.
struct FlagDesign {
    Pattern pattern;
    uint32_t a;
    uint32_t b;
    uint32_t c;
};

// Twenty-four designs of our own, each a different pattern or colouring. The first is every new
// player's and belongs to no country: the game's gold star on a plain grey field.
constexpr std::array<FlagDesign, Retention::PlayerProfile::kFlagCount> kFlags{{
    {Pattern::Star, 0x8A94A6, 0xF2C230, 0x5E6672},
    {Pattern::ThreeDown, 0x1F5FBF, 0xFFFFFF, 0xD62828},
    {Pattern::ThreeDown, 0x2E9E48, 0xFFFFFF, 0xD62828},
    {Pattern::ThreeAcross, 0xFFFFFF, 0x1F5FBF, 0xD62828},
    {Pattern::TwoAcross, 0xFFFFFF, 0xD62828, 0},
    {Pattern::NordicCross, 0xD62828, 0xFFFFFF, 0xD62828},
    {Pattern::NordicCross, 0x1F5FBF, 0xF2C230, 0xF2C230},
    {Pattern::Disc, 0xFFFFFF, 0xD62828, 0},
    {Pattern::Disc, 0x2E9E48, 0xD62828, 0},
    {Pattern::Plus, 0xD62828, 0xFFFFFF, 0},
    {Pattern::ThreeDown, 0xF28A1C, 0xFFFFFF, 0x2E9E48},
    {Pattern::ThreeAcross, 0xD62828, 0xFFFFFF, 0xD62828},
    {Pattern::Diagonal, 0x2E9E48, 0x1F5FBF, 0xF2C230},
    {Pattern::Star, 0xD62828, 0xF2C230, 0xD62828},
    {Pattern::Chevron, 0x1F5FBF, 0xFFFFFF, 0xD62828},
    {Pattern::TwoAcross, 0x3FA2F0, 0xF2C230, 0},
    {Pattern::ThreeAcross, 0x2E9E48, 0xFFFFFF, 0x1F5FBF},
    {Pattern::NordicCross, 0xFFFFFF, 0x1F5FBF, 0x1F5FBF},
    {Pattern::Star, 0x1F5FBF, 0xFFFFFF, 0xD62828},
    {Pattern::ThreeDown, 0x1E1E1E, 0xF2C230, 0xD62828},
    {Pattern::Disc, 0x1F5FBF, 0xF2C230, 0},
    {Pattern::Diagonal, 0xD62828, 0x1E1E1E, 0xFFFFFF},
    {Pattern::Chevron, 0xD62828, 0x1E1E1E, 0x2E9E48},
    {Pattern::Plus, 0x1F5FBF, 0xFFFFFF, 0},
}};

// Lays a dark plate 0.02 larger than the field on each side, which stays visible as a rim, then
// the pattern over it and the sheen last.
void PaintFlag(DrawList& dl, const FlagDesign& f) {
    const Color a = Color::Hex(f.a);
    const Color b = Color::Hex(f.b);
    const Color c = Color::Hex(f.c);
    const float x = kField.position.x;
    const float y = kField.position.y;
    const float w = kField.size.x;
    const float h = kField.size.y;
    dl.RoundRect({x - 0.02f, y - 0.02f, w + 0.04f, h + 0.04f}, 0.04f, Color::Hex(0x2B2B3A));
    switch (f.pattern) {
        case Pattern::ThreeAcross:
            dl.Rect({x, y + 2.0f * h / 3.0f, w, h / 3.0f}, a);
            dl.Rect({x, y + h / 3.0f, w, h / 3.0f}, b);
            dl.Rect({x, y, w, h / 3.0f}, c);
            break;
        case Pattern::ThreeDown:
            dl.Rect({x, y, w / 3.0f, h}, a);
            dl.Rect({x + w / 3.0f, y, w / 3.0f, h}, b);
            dl.Rect({x + 2.0f * w / 3.0f, y, w / 3.0f, h}, c);
            break;
        case Pattern::TwoAcross:
            dl.Rect({x, y + h / 2.0f, w, h / 2.0f}, a);
            dl.Rect({x, y, w, h / 2.0f}, b);
            break;
        case Pattern::NordicCross: {
            dl.Rect(kField, a);
            const float cx = x + 0.36f * w;
            const float cy = y + 0.5f * h;
            // Both rim bars go down before both cross bars; otherwise the second rim bar would cut
            // through the first arm of the cross. Widths of 0.18 and 0.11 leave a rim of 0.035 on
            // each side. A c equal to a hides the rim, and a c equal to b simply makes the cross
            // wider.
            dl.Rect({cx - 0.09f, y, 0.18f, h}, c);
            dl.Rect({x, cy - 0.09f, w, 0.18f}, c);
            dl.Rect({cx - 0.055f, y, 0.11f, h}, b);
            dl.Rect({x, cy - 0.055f, w, 0.11f}, b);
            break;
        }
        case Pattern::Disc:
            dl.Rect(kField, a);
            // Slightly left of the middle: 0.04 + 0.45 * 0.92 = 0.454.
            dl.Circle({x + 0.45f * w, y + 0.5f * h}, 0.19f, b);
            break;
        case Pattern::Plus:
            dl.Rect(kField, a);
            // The literal 0.5 is the centre of kField (0.19 + 0.62 / 2 vertically), so a change to
            // the field that shifts its centre must change these two bars as well.
            dl.Rect({0.5f - 0.06f, y + 0.12f, 0.12f, h - 0.24f}, b);
            dl.Rect({0.5f - 0.25f, 0.5f - 0.06f, 0.5f, 0.12f}, b);
            break;
        case Pattern::Diagonal: {
            const V tl{x, y + h};
            const V tr{x + w, y + h};
            const V bl{x, y};
            const V br{x + w, y};
            dl.Triangle(tl, bl, tr, a);
            dl.Triangle(bl, br, tr, b);
            // Drawn after both triangles so that the band hides the seam between them.
            dl.Line(bl, tr, 0.1f, c);
            break;
        }
        case Pattern::Star:
            dl.Rect(kField, a);
            // The darker shade keeps the band visible where a row gives c the same colour as the
            // field, as the red star flag does.
            dl.Rect({x, y, w, 0.12f}, c.Darker(0.15f));
            dl.Star({x + 0.5f * w, y + 0.56f * h}, 0.17f, 0.07f, 5, b);
            break;
        case Pattern::Chevron:
            dl.Rect({x, y + h / 2.0f, w, h / 2.0f}, b);
            dl.Rect({x, y, w, h / 2.0f}, c);
            // The tip reaches x = 0.04 + 0.42 * 0.92 = 0.426, over the seam of the two bands, so
            // the triangle has to come last.
            dl.Triangle({x, y + h}, {x, y}, {x + 0.42f * w, y + h / 2.0f}, a);
            break;
    }
    // A soft sheen so the small flags read as cloth, not as paint chips.
    dl.Rect({x, y + 0.8f * h, w, 0.2f * h}, Color::White(0.12f));
}

struct AvatarDesign {
    uint32_t background;
    uint32_t skin;
    uint32_t hair;
    int hairStyle;  // 0 short, 1 long, 2 bald with a cap, 3 spiky
    bool glasses;
};

// Sized by kPictureCount: too many rows won't compile, while missing rows are filled with zeros
// and would paint as an all-black avatar with hair style 0.
constexpr std::array<AvatarDesign, Retention::PlayerProfile::kPictureCount> kAvatars{{
    {0x3FA2F0, 0xF2C7A5, 0x5A3A22, 0, false},
    {0xF0544F, 0xC68B59, 0x1E1A1A, 1, false},
    {0x5BC43B, 0xF7D9C4, 0xE3B341, 3, false},
    {0x8E6CF0, 0x8D5A3B, 0x1E1A1A, 2, false},
    {0xFF9F1C, 0xF2C7A5, 0xB8542E, 1, true},
    {0x2FB59A, 0xE0AC7E, 0x3B2F2A, 0, true},
    {0xE2574C, 0xF7D9C4, 0x9AA3AD, 3, true},
    {0x5B4BD6, 0xB07048, 0x6A3B1E, 2, false},
}};

// Builds the portrait from back to front: disc, shoulders, long hair, head, hair or cap, then the
// face. The two background discs differ by 0.03 in radius, which leaves a darker ring round the
// edge.
void PaintAvatar(DrawList& dl, const AvatarDesign& d) {
    const Color bg = Color::Hex(d.background);
    const Color skin = Color::Hex(d.skin);
    const Color hair = Color::Hex(d.hair);
    dl.Circle({0.5f, 0.5f}, 0.48f, bg.Darker(0.3f));
    dl.Circle({0.5f, 0.5f}, 0.45f, bg);
    // Shoulders, then the head over them.
    dl.Ellipse({0.5f, 0.08f}, {0.32f, 0.2f}, bg.Darker(0.45f));
    // Long hair has to lie behind the head. It spans x 0.25 to 0.75 and the head 0.27 to 0.73, so
    // only the strands beside the face and below it show.
    if (d.hairStyle == 1) dl.RoundRect({0.25f, 0.26f, 0.5f, 0.38f}, 0.12f, hair);
    dl.Circle({0.5f, 0.5f}, 0.23f, skin);
    switch (d.hairStyle) {
        case 0:
        case 1:
            // Short and long hair share this half-disc on top of the head; they differ only in the
            // block painted behind it.
            dl.Pie({0.5f, 0.53f}, 0.25f, 0.0f, 3.14159f, hair);
            break;
        case 2:
            dl.Pie({0.5f, 0.6f}, 0.24f, 0.0f, 3.14159f, hair);
            // The brim runs from 0.26 to 0.82 while the cap ends at 0.74, so it juts out 0.08 to
            // the right.
            dl.Rect({0.26f, 0.58f, 0.56f, 0.05f}, hair.Darker(0.3f));
            break;
        default:
            // Any style other than 0, 1 or 2 lands here. Five spikes stand at x 0.3 to 0.7, each
            // 0.12 wide at a spacing of 0.1, so neighbours overlap by 0.02 and leave no gaps.
            for (int i = 0; i < 5; ++i) {
                const float sx = 0.3f + 0.1f * static_cast<float>(i);
                dl.Triangle({sx - 0.06f, 0.62f}, {sx + 0.06f, 0.62f}, {sx, 0.8f}, hair);
            }
            // Comes after the spikes to cover their bases; the middle tip at 0.8 still clears its
            // top at 0.78.
            dl.Pie({0.5f, 0.56f}, 0.22f, 0.0f, 3.14159f, hair);
            break;
    }
    const Color eye = Color::Hex(0x1E1A2E);
    dl.Circle({0.42f, 0.48f}, 0.03f, eye);
    dl.Circle({0.58f, 0.48f}, 0.03f, eye);
    if (d.glasses) {
        dl.Ring({0.42f, 0.48f}, 0.06f, 0.02f, eye);
        dl.Ring({0.58f, 0.48f}, 0.06f, 0.02f, eye);
        // Bridges the rings exactly: 0.42 + 0.06 = 0.48 and 0.58 - 0.06 = 0.52.
        dl.Line({0.48f, 0.49f}, {0.52f, 0.49f}, 0.02f, eye);
    }
    // Angles are in radians, about 200 to 338 degrees, which is the lower part of the circle and
    // so a smile.
    dl.Arc({0.5f, 0.42f}, 0.08f, 0.025f, 3.5f, 5.9f, Color::Hex(0x8A2B2B));
    dl.Circle({0.36f, 0.4f}, 0.035f, Color::Hex(0xF0544F, 0.35f));
    dl.Circle({0.64f, 0.4f}, 0.035f, Color::Hex(0xF0544F, 0.35f));
}

}  // namespace

// The index isn't checked here; only names for rows of the tables get a painter.
std::string AvatarSprite(int index) { return "avatar_" + std::to_string(index); }
std::string FlagSprite(int index) { return "flag_" + std::to_string(index); }

void RegisterProfileArt() {
    // The first flag stands for the whole set. Flags are registered after the avatars, so once it
    // exists the avatars do too.
    if (engine::Sprites::Has(FlagSprite(0))) return;
    for (size_t i = 0; i < kAvatars.size(); ++i) {
        // The painter captures its own copy of the row; a reference to this local would dangle
        // once the loop turn ends.
        const AvatarDesign design = kAvatars[i];
        engine::Sprites::Register(AvatarSprite(static_cast<int>(i)),
                                  [design](DrawList& dl) { PaintAvatar(dl, design); });
    }
    for (size_t i = 0; i < kFlags.size(); ++i) {
        const FlagDesign design = kFlags[i];
        engine::Sprites::Register(FlagSprite(static_cast<int>(i)),
                                  [design](DrawList& dl) { PaintFlag(dl, design); });
    }
}

}  // namespace UI
