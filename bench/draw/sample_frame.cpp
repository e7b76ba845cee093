/*
 * Fills a draw list with a made-up battle frame, computed afresh from the counts and the time with
 * no state kept between calls, so equal arguments give the same picture. Everything is placed in
 * 1080x1920 units with y growing upwards, and one outer transform scales it to the output. The
 * parts are added from back to front and share the wall's bounds, and several rely on the layer
 * that an earlier part selected, so the order of the calls matters.
 */
#include "bench/draw/sample_frame.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "content/palette.h"
#include "engine/draw/sprites.h"

namespace bench {

using Content::Palette;
using engine::Affine2;
using engine::Box;
using engine::Color;
using engine::DrawList;
using engine::Sprites;
using engine::TextStyle;
using V = glm::vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A tiny deterministic hash so the frame looks the same every run.
float Hash(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so large products are harmless here. The low 16
    // bits divided by 65535 give a value from 0 to 1, both ends included; a different salt gives
    // the same index an unrelated value.
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFF) / 65535.0f;
}

constexpr float kWallLeft = 150.0f, kWallRight = 930.0f;
constexpr float kWallBottom = 560.0f, kWallTop = 1290.0f;

void Background(DrawList& dl, float time) {
    dl.SetLayer(engine::draw_layer::Background);
    dl.RectGradient({0, 0, 1080, 1920}, Palette::SkyBottom, Palette::SkyTop);
    for (int i = 0; i < 4; ++i) {
        // Wrapping at 1300 and then subtracting 110 keeps x from -110 up to 1190. A cloud reaches
        // at most 90 to either side, so the jump back happens off screen. At time 30 the last
        // cloud has 120 + 900 + 360 = 1380, which wraps to 80 and lands at -30.
        const float x =
            std::fmod(120.0f + 300.0f * static_cast<float>(i) + time * 12.0f, 1300.0f) - 110.0f;
        const float y = 1500.0f + 90.0f * Hash(i, 7);
        dl.Ellipse({x, y}, {90, 34}, Palette::Cloud);
        dl.Circle({x - 35, y + 18}, 40, Palette::Cloud);
        dl.Circle({x + 25, y + 28}, 50, Palette::Cloud);
    }
    dl.RectGradient({0, 470, 1080, 120}, Palette::GrassDark, Palette::Grass);
    dl.Rect({0, 0, 1080, 470}, Palette::Ground);
}

// Selects the World layer, which the slots, zombies, bullets and turrets drawn afterwards also use
// without setting it themselves.
void Tower(DrawList& dl) {
    dl.SetLayer(engine::draw_layer::World);
    dl.BlobShadow({540, 560}, {470, 40}, Palette::Shadow);
    dl.Rect({kWallLeft, kWallBottom, kWallRight - kWallLeft, kWallTop - kWallBottom},
            Palette::TowerMortar);
    const float brickH = 56.0f, brickW = 124.0f;
    int row = 0;
    for (float y = kWallBottom + 4.0f; y < kWallTop - 4.0f; y += brickH, ++row) {
        // Odd rows start half a brick to the left, at 88, so the joints alternate from row to row.
        const float offset = (row % 2) ? brickW * 0.5f : 0.0f;
        for (float x = kWallLeft - offset; x < kWallRight; x += brickW) {
            // End bricks are cut to the wall less a 3 unit mortar margin: in an odd row the first
            // brick would run from 91 to 209 and is cut to 153 to 209.
            const float x0 = std::max(x + 3.0f, kWallLeft + 3.0f);
            const float x1 = std::min(x + brickW - 3.0f, kWallRight - 3.0f);
            // Drops end pieces too thin for their rounded corners. With the present sizes the
            // narrowest piece is 30 wide, from 897 to 927 in the even rows.
            if (x1 - x0 < 8.0f) continue;
            // Column and row together seed the shade, so each brick keeps its own tint, at most
            // 0.12 darker, from frame to frame.
            const float shade = Hash(static_cast<int>(x) * 31 + row, 3) * 0.12f;
            const Box b = Box::MinMax({x0, y}, {x1, std::min(y + brickH - 6.0f, kWallTop - 3.0f)});
            dl.RoundRectGradient(b, 8.0f, Palette::TowerStone.Darker(shade + 0.06f),
                                 Palette::TowerStoneLight.Darker(shade));
        }
    }
    // Roof edge and the board the turrets stand on.
    const V roof[4] = {{100, 1290}, {980, 1290}, {1030, 1350}, {50, 1350}};
    // The roof pieces overlap so that no gap shows: this slab ends at 1350, the strip covers 1340
    // to 1380 and the board starts at 1375.
    dl.ConvexPolygon(roof, Palette::RoofDark);
    dl.RoundRectGradient({60, 1340, 960, 40}, 12.0f, Palette::Roof, Palette::RoofLight);
    dl.RoundRect({110, 1375, 860, 300}, 26.0f, Palette::TowerStoneDark);
    dl.RoundRect({120, 1385, 840, 280}, 22.0f, Palette::TowerStone);
}

void Slots(DrawList& dl, const TextStyle& price) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            const Box slot(140.0f + 164.0f * static_cast<float>(c),
                           1400.0f + 130.0f * static_cast<float>(r), 140, 118);
            // The last two places of the upper row. Turrets leaves its first layer out of the same
            // two, so change both together.
            const bool locked = r == 1 && c >= 3;
            dl.RoundRectShadow({slot.position + V(0, -6), slot.size}, 20, 10, Palette::Shadow);
            if (locked) {
                dl.RoundRect(slot, 20, Palette::SlotLockedBorder);
                dl.RoundRect(slot.Inset(5), 16, Palette::SlotLocked);
                Sprites::Draw(dl, "lock", Box::Centered(slot.center() + V(0, 14), {56, 56}));
                dl.Text(c == 3 ? "1.2K" : "3.5K", Box(slot.position + V(0, 4), {slot.width(), 34}),
                        price);
            } else {
                dl.RoundRect(slot, 20, Palette::SlotBorder);
                dl.RoundRectGradient(slot.Inset(5), 16, Palette::SlotFill.Darker(0.08f),
                                     Palette::SlotFill);
            }
        }
    }
}

// Places turrets on the slot grid, ten to a layer. Further layers reuse the same places, which
// lets the count exceed the number of slots.
void Turrets(DrawList& dl, int count, float time) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        const int c = i % 5, r = (i / 5) % 2;
        const int layerOffset = i / 10;
        // 210 and 1459 are the centre of the first slot (140 + 70, 1400 + 59), and the steps of
        // 164 and 130 are those of the slot grid. Turret 23 falls in column 3 of the lower row on
        // layer 2, so it is drawn at (708, 1463).
        V pos(210.0f + 164.0f * static_cast<float>(c), 1459.0f + 130.0f * static_cast<float>(r));
        pos += V(static_cast<float>(layerOffset) * 3.0f, static_cast<float>(layerOffset) * 2.0f);
        // Only indices 8 and 9 are left out, so a count of 50 draws 48 turrets.
        if (r == 1 && c >= 3 && i < 10) continue;  // locked slots
        const bool blade = (i % 3) == 2;
        // 7 and 8 share no factor, so successive turrets run through all the levels from 0 to 7
        // before one repeats.
        const int level = (i * 7) % 8;
        std::snprintf(name, sizeof name, blade ? "turret_blade_%d" : "turret_gun_%d", level);
        dl.BlobShadow(pos + V(6, -36), {52, 16}, Palette::Shadow);
        // Blades spin steadily, each from its own starting angle; guns swing 0.6 radians to either
        // side of pi, which is straight down.
        const float angle = blade ? -time * 8.7f + static_cast<float>(i)
                                  : std::sin(time + static_cast<float>(i)) * 0.6f + kPi;
        {
            DrawList::TransformScope place(dl, Affine2::Place(pos, angle));
            Sprites::Draw(dl, name, Box::Centered({0, 0}, {104, 104}));
        }
        if (!blade && (i % 4) == 0) {
            // Muzzle flash just past the barrel, which points down the wall.
            const V dir(-std::sin(angle), std::cos(angle));
            // The transform scope has closed, so the flash is placed in frame coordinates. The
            // direction is the up vector turned by the gun's angle: at pi it is (0, -1), which
            // puts the flash 60 units below the turret's centre.
            dl.CircleGradient(pos + dir * 60.0f, 20, Palette::MuzzleFlash,
                              Palette::MuzzleFlash.WithAlpha(0.0f));
            dl.Star(pos + dir * 60.0f, 18, 7, 6, Palette::MuzzleFlash, angle);
        }
    }
}

void Zombies(DrawList& dl, int count, float time) {
    char name[16];
    for (int i = 0; i < count; ++i) {
        // The test for 7 comes first, so zombie 21 is tier 2 although it also divides by 3.
        const int tier = i % 7 == 0 ? 2 : (i % 3 == 0 ? 1 : 0);
        const float size = tier == 2 ? 118.0f : (tier == 1 ? 98.0f : 86.0f);
        // The 50 unit margins keep the centres between 200 and 880, so even a large zombie stays
        // mostly on the wall.
        const float x = kWallLeft + 50.0f + Hash(i, 1) * (kWallRight - kWallLeft - 100.0f);
        // The climb wraps at 720, so y runs from 560 to just under 1280, below the wall's top at
        // 1290, and a full climb takes 18 seconds.
        const float climb = std::fmod(Hash(i, 2) * 700.0f + time * 40.0f, 720.0f);
        const float y = kWallBottom + climb;
        const float sway = std::sin(time * 6.0f + static_cast<float>(i)) * 0.08f;
        std::snprintf(name, sizeof name, "zombie_%d", tier);
        const bool flash = (i % 11) == 0;
        const bool sinking = (i % 17) == 0;
        // The two effects can nest, as for zombies 0 and 187. Each push needs its own pop under
        // the same condition, or the effect would spread to what is drawn next.
        if (sinking) dl.PushAlpha(0.55f);
        if (flash) dl.PushFlash(Palette::HitFlash, 0.75f);
        {
            DrawList::TransformScope place(dl, Affine2::Place({x, y}, sway));
            Sprites::Draw(dl, name, Box::Centered({0, 0}, {size, size}));
        }
        if (flash) dl.PopColor();
        if (sinking) dl.PopColor();
        if (flash) {
            // The goo is drawn after the pops, so it keeps its plain colour. Steps of 1.3 radians
            // spread the five drops almost evenly round an ellipse, and adding the index turns the
            // pattern for each zombie.
            for (int k = 0; k < 5; ++k) {
                const float a = static_cast<float>(k) * 1.3f + static_cast<float>(i);
                dl.Circle({x + std::cos(a) * 34.0f, y + 30.0f + std::sin(a) * 26.0f}, 7,
                          Palette::ZombieGoo);
            }
        }
    }
}

void Bullets(DrawList& dl, int count, float time) {
    for (int i = 0; i < count; ++i) {
        const float x = kWallLeft + Hash(i, 4) * (kWallRight - kWallLeft);
        // Wrapping at 800 keeps bullets between 560 and 1360, a little past the wall's top; the
        // turrets are drawn later and cover those that reach them.
        const float y = std::fmod(Hash(i, 5) * 800.0f + time * 900.0f, 800.0f) + kWallBottom;
        dl.Circle({x, y}, 9, Palette::BulletGlow);
        dl.Circle({x, y}, 5, Palette::Bullet);
    }
}

// The HUD's numbers: bold, outlined, with a drop shadow.
TextStyle NumberStyle() {
    TextStyle number;
    number.size = 44;
    number.weight = engine::FontWeight::Bold;
    number.outline = 3;
    number.outlineColor = Palette::TextOutline;
    number.shadowColor = Color::Black(0.35f);
    number.align = engine::TextAlign::Left;
    return number;
}

void Wallet(DrawList& dl, const TextStyle& number) {
    const Box wallet(330, 1790, 420, 96);
    dl.RoundRectShadow({wallet.position + V(0, -8), wallet.size}, 48, 16, Palette::Shadow);
    // A radius of 48 is half the height, which makes the ends full half circles.
    dl.RoundRect(wallet, 48, Color::Hex(0x2E2440, 0.8f));
    // The coin's centre is (382, 1838), the point where FlyingGold ends its paths; move both
    // together.
    Sprites::Draw(dl, "coin", Box::Centered(wallet.position + V(52, 48), {84, 84}));
    dl.Text("12.5K", Box(wallet.position + V(110, 0), {290, 96}), number);
}

// The bench panel with its cards.
void BenchPanel(DrawList& dl, const TextStyle& number) {
    dl.RoundRectShadow({-20, 0, 1120, 470}, 40, 24, Palette::Shadow);
    // The panel runs 20 units past each side and 40 below the screen, so its straight side and
    // bottom borders stay out of view and the top edge at 460 shows.
    dl.RoundRectGradient({-20, -40, 1120, 500}, 40, Palette::PanelFillDark, Palette::PanelFill);
    dl.RoundRectOutline({-20, -40, 1120, 500}, 40, 6, Palette::PanelBorder);
    for (int i = 0; i < 5; ++i) {
        const Box card(60.0f + 196.0f * static_cast<float>(i), 250, 172, 172);
        dl.RoundRectShadow({card.position + V(0, -6), card.size}, 24, 10, Palette::Shadow);
        dl.RoundRect(card, 24, Palette::SlotBorder);
        dl.RoundRectGradient(card.Inset(6), 20, Palette::SlotFill.Darker(0.1f), Palette::SlotFill);
        if (i < 3) {
            const std::string_view name =
                i == 1 ? "turret_blade_2" : (i == 0 ? "turret_gun_0" : "turret_gun_3");
            Sprites::Draw(dl, name, card.Inset(22));
            TextStyle lvl = number;
            lvl.size = 30;
            lvl.align = engine::TextAlign::Right;
            lvl.valign = engine::TextVAlign::Top;
            dl.Text(i == 1 ? "3" : (i == 0 ? "1" : "4"), card.Inset(14), lvl);
        }
    }
}

// The shop buttons, each with its shine sweep.
void ShopButtons(DrawList& dl, const TextStyle& number, float time) {
    const struct {
        const char* title;
        const char* price;
        Color fill;
        Color dark;
    } buttons[3] = {{"TURRET", "150", Palette::ButtonGreen, Palette::ButtonGreenDark},
                    {"INCOME", "320", Palette::ButtonBlue, Palette::ButtonBlueDark},
                    {"SPAWN", "1.1K", Palette::ButtonDisabled, Palette::ButtonDisabledDark}};
    for (int i = 0; i < 3; ++i) {
        const Box b(60.0f + 330.0f * static_cast<float>(i), 50, 300, 160);
        dl.RoundRectShadow({b.position + V(0, -8), b.size}, 30, 14, Palette::Shadow);
        dl.RoundRect(b, 30, buttons[i].dark);
        // The bright face starts 10 units higher than the dark shape beneath it, which leaves a
        // dark lip along the bottom.
        dl.RoundRectGradient({b.position + V(0, 10), b.size - V(0, 10)}, 30, buttons[i].fill,
                             buttons[i].fill.Lighter(0.18f));
        {
            // The shine sweep: a slanted band clipped to the button.
            DrawList::ClipScope clip(dl, b);
            // The phase goes from 0 to 1 every 1.25 seconds, with each button 0.3 ahead of the one
            // before. It moves the band from 100 left of the button to 100 past its right edge;
            // the band is 100 wide overall, so it is wholly outside at both ends and the restart
            // is not seen.
            const float s = std::fmod(time * 0.8f + static_cast<float>(i) * 0.3f, 1.0f);
            const float x = b.position.x - 100.0f + s * (b.width() + 200.0f);
            const V band[4] = {{x, b.position.y},
                               {x + 40, b.position.y},
                               {x + 100, b.max().y},
                               {x + 60, b.max().y}};
            dl.ConvexPolygon(band, Color::White(0.3f));
        }
        TextStyle title = number;
        title.size = 34;
        title.align = engine::TextAlign::Center;
        dl.Text(buttons[i].title, Box(b.position + V(0, 90), {b.width(), 60}), title);
        Sprites::Draw(dl, "coin", Box::Centered(b.position + V(90, 55), {52, 52}));
        // The style copy is reused for the price, so these changes must come after the title is
        // drawn.
        title.size = 42;
        title.align = engine::TextAlign::Left;
        dl.Text(buttons[i].price, Box(b.position + V(125, 25), {160, 60}), title);
    }
}

// Floating gold labels and coins flying to the wallet.
void FlyingGold(DrawList& dl, const TextStyle& number, int labels, float time) {
    // This layer stays selected on return, so Ui calls this function last; panels drawn after it
    // would land in the overlay.
    dl.SetLayer(engine::draw_layer::UiOverlay);
    char text[16];
    for (int i = 0; i < labels; ++i) {
        const float x = kWallLeft + 60.0f + Hash(i, 8) * (kWallRight - kWallLeft - 120.0f);
        const float y = kWallBottom + 60.0f + Hash(i, 9) * 600.0f;
        // Amounts run from 5 to 44: label 3 gives 5 + 39, shown as "+44".
        std::snprintf(text, sizeof text, "+%d", 5 + (i * 13) % 40);
        TextStyle gold = number;
        gold.size = 40;
        gold.color = Palette::GoldLight;
        gold.align = engine::TextAlign::Center;
        dl.Text(text, {x, y}, gold);
    }
    for (int i = 0; i < 8; ++i) {
        // Eight coins 0.16 seconds apart span 1.28 of the 1.3 second flight, so they form a nearly
        // even stream.
        const float t = std::fmod(time + static_cast<float>(i) * 0.16f, 1.3f) / 1.3f;
        const V from(540, 900), to(382, 1838);
        const V mid = (from + to) * 0.5f + V(260, 0);
        // A quadratic curve whose control point lies 260 to the right of the straight path's
        // middle, at (721, 1369). Halfway along, a coin is at (591, 1369), 130 to the right of the
        // straight line, and its size has shrunk from 56 to 46.
        const V p = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * mid + t * t * to;
        Sprites::Draw(dl, "coin", Box::Centered(p, V(56.0f - 20.0f * t)));
    }
}

void Ui(DrawList& dl, int labels, float time) {
    dl.SetLayer(engine::draw_layer::Ui);
    const TextStyle number = NumberStyle();
    Wallet(dl, number);
    BenchPanel(dl, number);
    ShopButtons(dl, number, time);
    FlyingGold(dl, number, labels, time);
}

}  // namespace

void BuildSampleFrame(DrawList& dl, glm::vec2 outputSize, const FrameCounts& counts, float time) {
    dl.Clear();
    // The scope must stay open until the last part is drawn. Each axis scales on its own: 540x960
    // halves both, while 1080x2400 keeps the widths and stretches the heights by 1.25.
    DrawList::TransformScope fit(dl, Affine2::Scale(outputSize / V(1080.0f, 1920.0f)));
    Background(dl, time);
    Tower(dl);
    TextStyle price;
    price.size = 30;
    price.weight = engine::FontWeight::Bold;
    price.color = Palette::GoldLight;
    price.outline = 2;
    price.outlineColor = Palette::TextOutline;
    Slots(dl, price);
    Zombies(dl, counts.zombies, time);
    Bullets(dl, counts.bullets, time);
    Turrets(dl, counts.turrets, time);
    Ui(dl, counts.labels, time);
}

}  // namespace bench
