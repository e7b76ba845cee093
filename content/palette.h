/*
 * Holds the game's colours as compile-time constants, with lookups that turn a zombie tier or
 * turret level into a colour. Drawing code names a plain constant directly, such as Palette::Gold,
 * while the lookups share one clamp that reads private tables. There is no changing state, so
 * calls need no set-up and no order. The sprite painters derive lighter, darker and see-through
 * shades from these values, so changing one constant moves its shades with it.
 */
#pragma once
// The game's colours in one place, so world, cards and screens agree: a bright daytime sky, warm
// stone and a red roof, wooden board slots, gold, three greens of zombies and turret metals that
// get richer with the level.
#include <array>

#include "engine/draw/color.h"

namespace Content {

using engine::Color;

struct Palette {
    static constexpr Color SkyTop = Color::Hex(0x4FB8EE);
    static constexpr Color SkyBottom = Color::Hex(0xBFEBFF);
    static constexpr Color Cloud = Color::Hex(0xFFFFFF, 0.9f);
    static constexpr Color Grass = Color::Hex(0x7CCB5B);
    static constexpr Color GrassDark = Color::Hex(0x4F9E3A);
    static constexpr Color Ground = Color::Hex(0xC9A46A);

    static constexpr Color TowerStone = Color::Hex(0xBDB5A8);
    static constexpr Color TowerStoneLight = Color::Hex(0xD8D1C5);
    static constexpr Color TowerStoneDark = Color::Hex(0x8F877B);
    static constexpr Color TowerMortar = Color::Hex(0x6F675C);
    static constexpr Color Roof = Color::Hex(0xE2574C);
    static constexpr Color RoofLight = Color::Hex(0xF27D6C);
    static constexpr Color RoofDark = Color::Hex(0xA83A33);

    static constexpr Color SlotFill = Color::Hex(0xEADBC0);
    static constexpr Color SlotBorder = Color::Hex(0xB3946A);
    static constexpr Color SlotLocked = Color::Hex(0x77727E);
    static constexpr Color SlotLockedBorder = Color::Hex(0x504B58);
    static constexpr Color SlotHighlight = Color::Hex(0xFFE36B);
    static constexpr Color SlotMergeable = Color::Hex(0x7BE07B);

    static constexpr Color Gold = Color::Hex(0xFFC53D);
    static constexpr Color GoldLight = Color::Hex(0xFFE58A);
    static constexpr Color GoldDark = Color::Hex(0xD38E14);
    static constexpr Color Gem = Color::Hex(0x45D3EC);
    static constexpr Color GemDark = Color::Hex(0x1F8DB9);
    static constexpr Color Energy = Color::Hex(0x8BE04E);

    static constexpr Color Bullet = Color::Hex(0xFFE066);
    static constexpr Color BulletGlow = Color::Hex(0xFFB830, 0.45f);
    static constexpr Color MuzzleFlash = Color::Hex(0xFFF2A8);
    static constexpr Color ZombieGoo = Color::Hex(0xA6E05A);
    static constexpr Color HitFlash = Color::Hex(0xFFFFFF);
    static constexpr Color Shadow = Color::Hex(0x1E1A2E, 0.28f);

    static constexpr Color PanelFill = Color::Hex(0xFFF6E6);
    static constexpr Color PanelFillDark = Color::Hex(0xF1E1C6);
    static constexpr Color PanelBorder = Color::Hex(0x8A5A34);
    static constexpr Color PanelHeader = Color::Hex(0xFF8A3D);
    static constexpr Color Backdrop = Color::Hex(0x140F24, 0.55f);
    static constexpr Color ButtonGreen = Color::Hex(0x5BC43B);
    static constexpr Color ButtonGreenDark = Color::Hex(0x3C9324);
    static constexpr Color ButtonBlue = Color::Hex(0x3FA2F0);
    static constexpr Color ButtonBlueDark = Color::Hex(0x2473BD);
    static constexpr Color ButtonOrange = Color::Hex(0xFF9F1C);
    static constexpr Color ButtonOrangeDark = Color::Hex(0xC8700A);
    static constexpr Color ButtonRed = Color::Hex(0xF0544F);
    static constexpr Color ButtonRedDark = Color::Hex(0xB8322E);
    static constexpr Color ButtonDisabled = Color::Hex(0xA9A9A9);
    static constexpr Color ButtonDisabledDark = Color::Hex(0x7C7C7C);
    static constexpr Color TextDark = Color::Hex(0x3B2F2A);
    static constexpr Color TextLight = Color::Hex(0xFFFFFF);
    static constexpr Color TextOutline = Color::Hex(0x2B1E16);

    // The sprite registration loops run up to these two counts, while the tables below carry their
    // own lengths. Adding a tier or level means changing both: a count raised alone would register
    // another sprite that repeats the last table colour.
    static constexpr int kZombieTiers = 3;
    static constexpr int kTurretLevels = 8;

    // Zombie tiers 0..2: lighter and smaller to darker and bigger. Out-of-range tiers clamp.
    static Color ZombieSkin(int tier) { return Pick(kZombieSkins, tier); }
    // Clamps as the skins do, so a tier picks the same position in both tables: tier 5 gives skin
    // 2 and shirt 2.
    static Color ZombieShirt(int tier) { return Pick(kZombieShirts, tier); }
    // Turret body metal by level 0..7; out-of-range levels clamp.
    static Color TurretMetal(int level) { return Pick(kTurretMetals, level); }
    // Derived from the clamped body metal, so it needs no table of its own and follows any change
    // to the metals.
    static Color TurretMetalDark(int level) { return TurretMetal(level).Darker(0.35f); }

private:
    // N is deduced from the table passed in, so the clamp follows each table's own length. The
    // table must hold at least one colour, because the upper end is N - 1.
    template <size_t N>
    static Color Pick(const std::array<Color, N>& table, int index) {
        // With the eight metals, index -1 gives 0, 7 stays 7 and 12 gives 7. N is cast to int so
        // that both sides of the comparison are signed.
        const int i =
            index < 0 ? 0 : (index >= static_cast<int>(N) ? static_cast<int>(N) - 1 : index);
        // The index is already in 0..N - 1 here; a negative one cast to size_t would wrap to a
        // huge number and read outside the table.
        return table[static_cast<size_t>(i)];
    }

    // Ordered by tier, since the position in the table is the tier.
    static constexpr std::array<Color, 3> kZombieSkins = {
        Color::Hex(0xA4D46A), Color::Hex(0x77B04C), Color::Hex(0x52803C)};
    static constexpr std::array<Color, 3> kZombieShirts = {
        Color::Hex(0x6E93C8), Color::Hex(0xB4675A), Color::Hex(0x6A4E8C)};
    // Ordered by level. Inserting a metal in the middle shifts the look of every level after it.
    static constexpr std::array<Color, 8> kTurretMetals = {
        Color::Hex(0x8E9AA8), Color::Hex(0xB98A52), Color::Hex(0xCDD5DE), Color::Hex(0xF2C14E),
        Color::Hex(0x3FB8A9), Color::Hex(0x8E6BD6), Color::Hex(0xE2506A), Color::Hex(0x3E4A68)};
};

}  // namespace Content
