#pragma once
// The battle's actors as the world painter draws them, in screen space from their transforms:
// zombies, turrets, bullets and board slots. Each look is built from the actor's own state (tier,
// level, aim, spin, hit flash, firing), so what the player sees follows what the battle does.
#include "app/presentation/world_view.h"
#include "engine/draw/draw_list.h"

namespace engine {
class Renderer;
}
class BulletController;
class FloatingText;
class Turret;
class ZombieController;

namespace actor_paint {

// `dying` runs 0..1 through a dead zombie's fade.
void Zombie(engine::DrawList& dl, const WorldView& view, const ZombieController& zombie,
            float dying);
// The turret model's root component; its level text, when it has one, is drawn as the badge.
void TurretModel(engine::DrawList& dl, const WorldView& view, const Turret& turret);
void Bullet(engine::DrawList& dl, const WorldView& view, const BulletController& bullet);
// A board slot's platform (unlocked) or lock with the price (locked) over the slot's box.
void Slot(engine::DrawList& dl, const WorldView& view, const engine::Renderer& box, bool unlocked,
          const FloatingText* price);

// The world-space label style: bold, outlined, with a drop shadow.
engine::TextStyle LabelStyle(float size, engine::Color color);

}  // namespace actor_paint
