#pragma once
// The battle's actors as the world painter draws them, in screen space from their transforms:
// zombies, turrets, bullets and board slots. Each look is built from the actor's own state (tier,
// level, aim, spin, hit flash, firing), so what the player sees follows what the battle does.
#include "app/presentation/world_view.h"
#include "engine/draw/draw_list.h"

namespace engine {
class PictureCache;
class Renderer;
}  // namespace engine
class BulletController;
class FloatingText;
class Turret;
class ZombieController;

namespace actor_paint {

// The fog over a zombie: its colour and how far the zombie has gone into it.
struct ZombieFog {
    engine::Color color = engine::Color::White();
    float amount = 0.0f;
};

// Where a zombie stands this frame, read from its transforms once when the world is collected:
// each read walks the whole parent chain, and a crowd has over a thousand of them.
struct ZombiePose {
    glm::vec2 screen{0.0f};      // its model's place on screen
    float pixelsPerUnit = 0.0f;  // a world unit there, in pixels
    bool visible = false;        // false behind the camera
    float scale = 1.0f;          // the zombie's own size
    float phase = 0.0f;          // where it is in its climb, for the sway
    float turn = 0.0f;           // the screen angle it faces, before any fade
};
// `modelCamera` is the zombie model's position in camera space, `scale` its root's world scale.
ZombiePose PoseOf(const WorldView& view, const ZombieController& zombie, glm::vec3 modelCamera,
                  float scale);

// `dying` runs 0..1 through a dead zombie's fade. With `pictures`, the zombie is one quad of a
// picture painted once per look (tier, shirt, hit flash, sway phase, size, fade and fog, each
// rounded to the steps pictures are kept at); without, it is painted shape by shape.
void Zombie(engine::DrawList& dl, const ZombieController& zombie, const ZombiePose& pose,
            float dying, const ZombieFog& fog, engine::PictureCache* pictures);
// The turret model's root component; its level text, when it has one, is drawn as the badge.
void TurretModel(engine::DrawList& dl, const WorldView& view, const Turret& turret);
void Bullet(engine::DrawList& dl, const WorldView& view, const BulletController& bullet);
// A board slot's platform (unlocked) or locked plate over the slot's box.
void Slot(engine::DrawList& dl, const WorldView& view, const engine::Renderer& box, bool unlocked);
// The slot's plate alone (no shadow) at `opacity`, with its rim whole: drawn again over a crowd.
void SlotPlate(engine::DrawList& dl, const WorldView& view, const engine::Renderer& box,
               bool unlocked, float opacity);
// A locked slot's lock and, with a price, its tag on a dark pill (drawn over the crowd); a coin
// on the lock when the gold covers the price. False without a price.
bool SlotPrice(engine::DrawList& dl, const WorldView& view, const engine::Renderer& box,
               const FloatingText* price, bool affordable);
// The screen rectangle of a slot box's front face; false when it is behind the camera.
bool SlotRect(const WorldView& view, const engine::Renderer& box, engine::Box& rect);
engine::TextStyle PriceStyle(float size, engine::Color color);

// The smallest text size a player should have to read, in units of the 1080x1920 layout.
inline constexpr float kCaptionSize = 30.0f;

// The world-space label style: bold, outlined, with a drop shadow.
engine::TextStyle LabelStyle(float size, engine::Color color);

}  // namespace actor_paint
