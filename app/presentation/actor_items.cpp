/*
 * Paints the battle's world items, with one painter for each kind. A painter takes its object from
 * the item's source, counts it in the frame's stats and hands the drawing to actor_paint;
 * particles and shadows are drawn right here. The zombie painter remembers the dead between
 * frames, so its Paint calls must lie between BeginFrame and EndFrame. Zombies and shadows share
 * the frame's picture cache when there is one, and the top bits of their keys keep them apart.
 */
#include "app/presentation/actor_items.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/presentation/actor_painter.h"
#include "app/presentation/world_painter.h"
#include "battle/board_anchor.h"
#include "battle/turret.h"
#include "battle/zombie_controller.h"
#include "content/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/draw/picture_cache.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "inventory/turret_slot.h"

namespace {

using Content::Palette;
using engine::Color;
using engine::DrawList;
using V = glm::vec2;

// The slots' plates over the crowd: however many zombies stand on a slot, at most 1 - this of
// them shows through (one zombie, 42% drawn, shows at 17%; a crowd at under 40%).
constexpr float kSlotPlateOpacity = 0.6f;

// BeginFrame marks every remembered body unseen, Paint marks those it meets, and EndFrame forgets
// the rest. A body left out for one whole frame therefore loses its start time and would begin its
// fade again.
class ZombieItems final : public ItemPainter {
public:
    ZombieItems() { _dying.reserve(128); }
    bool carriesFog() const override { return true; }
    void BeginFrame() override {
        for (Dying& d : _dying) d.seen = false;
    }
    void EndFrame() override {
        std::erase_if(_dying, [](const Dying& d) { return !d.seen; });
    }
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        // std::get throws when the source holds another type, so an item's kind and source must
        // agree; the pointer itself must not be null.
        const ZombieController& zombie = *std::get<const ZombieController*>(item.source);
        ++frame.stats.zombies;
        if (item.opacity < 1.0f) ++frame.stats.zombiesOverBoard;
        DrawList::ColorScope seeThrough(dl, Color::White(item.opacity));
        // DeathProgress runs even when Zombie then returns early for a hidden or tiny body, so the
        // fade's clock keeps going out of view.
        actor_paint::Zombie(dl, zombie, item.pose, DeathProgress(zombie),
                            {frame.fogColor, frame.fog}, frame.pictures);
    }

private:
    // One death is known by the zombie together with its life number, so the same controller dying
    // in a later life starts a fresh fade.
    struct Dying {
        engine::Ref<const ZombieController> zombie;
        uint32_t life = 0;
        double since = 0.0;
        bool seen = false;
    };

    // How far a dead zombie is through its fade: 0 alive, 1 gone.
    float DeathProgress(const ZombieController& zombie) {
        // An entry from an earlier death is not marked seen here, so EndFrame drops it once the
        // zombie is alive again.
        if (zombie.isAlive()) return 0.0f;
        const double now = engine::Time::time();
        for (Dying& d : _dying) {
            if (d.zombie.Get() == &zombie && d.life == zombie.life()) {
                d.seen = true;
                // The subtraction is done in double, before narrowing, to keep small steps exact
                // late in a long run. A body first met 0.4 ago gives 0.25; from 1.6 on it stays at
                // 1, fully transparent.
                return std::clamp(static_cast<float>(now - d.since) / 1.6f, 0.0f, 1.0f);
            }
        }
        // The fade starts at the first paint after death. The entry must begin as seen, or
        // EndFrame would erase it at once and the fade would never advance.
        _dying.push_back({&zombie, zombie.life(), now, true});
        return 0.0f;
    }

    std::vector<Dying> _dying;
};

class TurretItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        // Counted before drawing, so the figure includes turrets that TurretModel skips as behind
        // the camera or too small.
        ++frame.stats.turrets;
        actor_paint::TurretModel(dl, frame.view, *std::get<const Turret*>(item.source));
    }
};

class BulletItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        ++frame.stats.bullets;
        actor_paint::Bullet(dl, frame.view, *std::get<const BulletController*>(item.source));
    }
};

// An anchor decides alone when there is one. Otherwise the slot is open while its mesh is the
// object that carries the box; a missing slot or box reads as locked.
bool Unlocked(const SlotSource& s) {
    if (s.anchor) return s.anchor->startUnlocked;
    return s.slot && s.box && s.slot->mesh.Get() == &s.box->gameObject();
}

// A board slot's platform or locked plate; an anchor's locked slot gets its lock too.
class SlotItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        const SlotSource& s = std::get<SlotSource>(item.source);
        ++frame.stats.slots;
        const bool unlocked = Unlocked(s);
        actor_paint::Slot(dl, frame.view, *s.box, unlocked);
        // A null price makes SlotPrice draw the bare lock. Slots without an anchor are left out
        // here because SlotPriceItems draws theirs.
        if (s.anchor && !unlocked) actor_paint::SlotPrice(dl, frame.view, *s.box, nullptr, false);
    }
};

class SlotPlateItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        const SlotSource& s = std::get<SlotSource>(item.source);
        ++frame.stats.slotPlates;
        // The same Unlocked test as in SlotItems keeps the plate over the crowd in step with the
        // platform below it.
        actor_paint::SlotPlate(dl, frame.view, *s.box, Unlocked(s), kSlotPlateOpacity);
    }
};

class SlotPriceItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        const SlotSource& s = std::get<SlotSource>(item.source);
        // Without a slot there is no price to ask for. Unlocked is not tested here, so an item of
        // this kind must stand for a locked slot.
        if (!s.slot) return;
        const bool affordable = s.slot->HasEnoughMoneyToUnlock();
        // True only when a tag with price text was drawn; a lone lock is not counted.
        if (actor_paint::SlotPrice(dl, frame.view, *s.box, s.slot->costText.Get(), affordable)) {
            ++frame.stats.priceTags;
            if (affordable) ++frame.stats.affordableTags;
        }
    }
};

class ParticleItems final : public ItemPainter {
public:
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        const engine::ParticleSystem& ps = *std::get<const engine::ParticleSystem*>(item.source);
        const WorldView& view = frame.view;
        const bool local = ps.simulationSpace == engine::ParticleSimulationSpace::Local;
        for (const engine::Particle& p : ps.particles()) {
            // Local particles move with their emitter; the others are already in world space and
            // would be shifted twice by the transform.
            const glm::vec3 world = local ? ps.transform().TransformPoint(p.position) : p.position;
            const glm::vec3 cam = view.ToCamera(world);
            if (!view.orthographic && cam.z < view.nearClip) continue;
            const glm::vec3 s = view.CameraToScreen(cam);
            // The size is a diameter: 0.2 at 100 pixels per unit gives a radius of 10. The floor
            // of one pixel keeps distant particles visible.
            const float radius = std::max(1.0f, p.size * 0.5f * view.PixelsPerUnit(cam.z));
            const Color c = Color::From(p.color);
            dl.Circle(V(s.x, s.y), radius, c);
            if (radius > 3.0f)
                dl.Circle(V(s.x, s.y) + V(-0.3f, 0.3f) * radius, radius * 0.4f, c.Lighter(0.5f));
            ++frame.stats.particles;
        }
    }
};

// A blob shadow around (0,0): hard, one ellipse; soft, a wide faint blob, a middle one and a
// darker core. Returns the ellipses drawn.
int PaintShadow(DrawList& dl, glm::vec2 radii, bool hard) {
    const Color shadow = Palette::Shadow;
    if (hard) {
        dl.Ellipse(V(0.0f), radii, shadow);
        return 1;
    }
    // The factor 1.35 sets the outer reach of a soft shadow; the picture bounds in ShadowItems use
    // the same factor and must change with it.
    dl.BlobShadow(V(0.0f), radii * 1.35f, shadow.WithAlpha(shadow.a * 0.7f));
    dl.Ellipse(V(0.0f), radii * 1.0f, shadow.WithAlpha(shadow.a * 0.45f));
    dl.Ellipse(V(0.0f), radii * 0.7f, shadow.WithAlpha(shadow.a * 0.45f));
    return 3;
}

// Shadow pictures a 1% step apart in each radius.
int RadiusStep(float pixels) {
    // The step is a logarithm to base 1.01, rounded: 100 pixels gives 463, which stands for about
    // 100.2. The floor keeps the logarithm finite at zero and the step no lower than -463.
    return static_cast<int>(std::lround(std::log(std::max(pixels, 0.01f)) / std::log(1.01f)));
}

class ShadowItems final : public ItemPainter {
public:
    bool carriesFog() const override { return true; }
    void Paint(DrawList& dl, const WorldItem& item, ItemFrame& frame) override {
        ++frame.stats.shadows;
        const bool hard = engine::QualitySettings::shadows() == engine::ShadowQuality::HardOnly;
        if (!frame.pictures) {
            DrawList::ColorScope fogScope(dl, frame.fogColor, frame.fog);
            DrawList::TransformScope at(dl, engine::Affine2::Translate(item.center));
            frame.stats.shadowEllipses += PaintShadow(dl, item.radii, hard);
            return;
        }
        const int rx = RadiusStep(item.radii.x), ry = RadiusStep(item.radii.y);
        const int fogStep = static_cast<int>(std::lround(frame.fog * 48.0f));
        // Tag 2 in the top two bits separates shadows from zombie pictures, which use 1. Below it
        // lie the hard flag, six bits of fog step (0 to 48 for fog from 0 to 1) and 24 bits for
        // each radius step; adding 4096 keeps negative steps positive.
        const uint64_t key =
            (uint64_t{2} << 62) | (uint64_t(hard) << 61) | (uint64_t(fogStep & 63) << 48) |
            (uint64_t((rx + 4096) & 0xFFFFFF) << 24) | uint64_t((ry + 4096) & 0xFFFFFF);
        engine::PictureCache& pictures = *frame.pictures;
        const engine::Picture* picture = pictures.Find(key);
        if (!picture) {
            // The radii are rebuilt from the steps, not taken from the item, so the picture is the
            // same whichever shadow asks for it first.
            const V radii(std::exp(static_cast<float>(rx) * std::log(1.01f)),
                          std::exp(static_cast<float>(ry) * std::log(1.01f)));
            // Two spare pixels around the widest blob: radii of 20 by 10 reach 29 by 15.5.
            const V reach = radii * 1.35f + V(2.0f);
            const Color fogColor = frame.fogColor;
            picture = pictures.Paint(key, engine::Box::MinMax(-reach, reach), [&](DrawList& into) {
                DrawList::ColorScope fogScope(into, fogColor, static_cast<float>(fogStep) / 48.0f);
                PaintShadow(into, radii, hard);
            });
        }
        if (picture) dl.DrawPicture(*picture, item.center);
        // A cached picture counts as the ellipses it holds, so these numbers must match what
        // PaintShadow returns.
        frame.stats.shadowEllipses += hard ? 1 : 3;
    }
};

}  // namespace

// The world painter takes ownership of each painter. One ZombieItems serves all zombies, which
// lets its list of the dead last from frame to frame.
void RegisterActorPainters(WorldPainter& painter) {
    painter.Register(WorldItemKind::Zombie, std::make_unique<ZombieItems>());
    painter.Register(WorldItemKind::Turret, std::make_unique<TurretItems>());
    painter.Register(WorldItemKind::Bullet, std::make_unique<BulletItems>());
    painter.Register(WorldItemKind::Slot, std::make_unique<SlotItems>());
    painter.Register(WorldItemKind::SlotPlate, std::make_unique<SlotPlateItems>());
    painter.Register(WorldItemKind::SlotPrice, std::make_unique<SlotPriceItems>());
    painter.Register(WorldItemKind::Particles, std::make_unique<ParticleItems>());
    painter.Register(WorldItemKind::Shadow, std::make_unique<ShadowItems>());
}
