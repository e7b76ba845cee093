/*
 * Builds a battle's whole object tree in code from tuning tables and options, and reports its live
 * state as JSON. BuildBattlefield registers models, bullets, particles and materials first,
 * because the pool builders look some of them up by name. Tower, board, bench, pools, cameras and
 * controllers then go under one root. The root's BattleContext is shared state: pools and
 * templates take a handle to it while its fields are still unset, and BuildController fills them
 * near the end. Prefabs are lambdas that build a fresh copy under a given parent.
 * ConnectBattlefield adds the game manager afterwards.
 */
#include "app/scenes/battlefield.h"

#include <set>

#include "battle/battle_assets.h"
#include "battle/bullet_controller.h"
#include "battle/bullet_pool.h"
#include "battle/health_controller.h"
#include "battle/pool_warmer.h"
#include "battle/turret.h"
#include "battle/turret_animation_controller.h"
#include "battle/turret_attack_controller.h"
#include "battle/zombie_animation_controller.h"
#include "battle/zombie_collision_handler.h"
#include "battle/zombie_effects_controller.h"
#include "content/layers.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/renderer.h"
#include "engine/render/virtual_camera.h"
#include "inventory/big_number_converter.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Zombies walk until the "Die" trigger; turrets stand until "Attack" and then recoil once.
engine::AnimatorControllerPtr ZombieAnimations() {
    // Made on the first call and then shared by every zombie's Animator. A change to its states or
    // transitions would reach all of them, so nothing that belongs to a single zombie may be kept
    // here.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"Walk", 0.45f, true, 1.0f}, {"Die", 2.0f, false, 1.0f}};
        c->transitions = {{"", "Die", "Die", "", true, false}, {"Die", "Walk", "", "", true, true}};
        return c;
    }();
    return controller;
}

// Shared in the same way as the zombie controller: GunModel and BladeModel both hand this one
// instance to their animators, so a blade has the same two states as a gun.
engine::AnimatorControllerPtr TurretAnimations() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{"Idle", 1.0f, true, 1.0f}, {"Attack", 0.2f, false, 1.0f}};
        c->transitions = {{"", "Attack", "Attack", "", true, false},
                          {"Attack", "Idle", "", "", true, true}};
        return c;
    }();
    return controller;
}

// Adds a new Animator on each call, so call it once per object. The pointer is taken by value and
// moved in, which leaves the caller's shared controller in place.
engine::Animator& Animate(engine::GameObject& go, engine::AnimatorControllerPtr controller) {
    auto& animator = go.AddComponent<engine::Animator>();
    animator.controller = std::move(controller);
    return animator;
}

constexpr glm::vec4 kGunColors[] = {
    {0.55f, 0.60f, 0.65f, 1}, {0.35f, 0.65f, 0.35f, 1}, {0.30f, 0.50f, 0.85f, 1},
    {0.60f, 0.35f, 0.80f, 1}, {0.90f, 0.60f, 0.20f, 1}, {0.85f, 0.25f, 0.25f, 1},
    {0.95f, 0.85f, 0.30f, 1}, {0.20f, 0.85f, 0.85f, 1},
};

// Wraps around the eight colors, for negative levels too. Level 8 gives index 0 again. Level -1
// gives -1 % 8 = -1, then -1 + 8 = 7, the last color; without the added n the index would be
// negative and read outside the array.
glm::vec4 LevelColor(int level) {
    const int n = static_cast<int>(sizeof kGunColors / sizeof kGunColors[0]);
    return kGunColors[(level % n + n) % n];
}

// The position is relative to the parent, so a child follows when its parent moves or turns. Left
// out, it puts the child on the parent's own origin.
GameObject& Child(const char* name, Transform* parent, glm::vec3 localPosition = glm::vec3(0.0f)) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(localPosition);
    return go;
}

// The size goes into the renderer and not into the transform's scale, so children of a painted
// object keep their own sizes and distances. The gun's muzzle stays 0.45 from the body's center
// although the body is painted 0.7 wide.
engine::Renderer& Paint(GameObject& go, engine::RenderShape shape, glm::vec3 size,
                        glm::vec4 color) {
    auto& r = go.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.localSize = size;
    r.color = color;
    return r;
}

// The level is captured by value, so the prefab stays usable after the tuning row it came from is
// gone. Each call builds new objects and wires the model to its own parts, never to those of
// another copy. Levels count from 0 but the label counts from 1, so level 0 reads "1".
engine::Prefab<Turret> GunModel(int level) {
    return [level](Transform* parent) {
        GameObject& root = Child("GunModel", parent);
        auto& model = root.AddComponent<Turret>();
        GameObject& body = Child("Body", &root.transform());
        Paint(body, engine::RenderShape::Cylinder, glm::vec3(0.7f, 0.5f, 0.7f), LevelColor(level));
        // The body's forward axis points away from its target; the barrel and the fire point
        // look the other way.
        GameObject& muzzle = Child("Muzzle", &body.transform(), glm::vec3(0.0f, 0.0f, -0.45f));
        Paint(muzzle, engine::RenderShape::Box, glm::vec3(0.16f, 0.16f, 0.5f),
              LevelColor(level) * 0.7f);
        // The barrel is 0.5 long and centered at -0.45, so it ends at -0.70; the fire point sits
        // 0.05 beyond that. The half turn about the up axis makes its forward direction run along
        // the barrel, away from the body, instead of back through it.
        GameObject& fire = Child("FirePoint", &body.transform(), glm::vec3(0.0f, 0.0f, -0.75f));
        fire.transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        GameObject& label = Child("LevelText", &root.transform(), glm::vec3(0.0f, 0.0f, -0.4f));
        auto& text = label.AddComponent<FloatingText>();
        text.screenSpace = false;
        text.text = std::to_string(level + 1);
        text.fontSize = 28.0f;
        text.color = glm::vec4(1.0f);
        model.body = &body.transform();
        model.muzzle = &muzzle.transform();
        model.firePoint = &fire.transform();
        model.levelText = &text;
        model.animator = &Animate(root, TurretAnimations());
        return &model;
    };
}

// Same contract as GunModel, but for a turret that spins instead of shooting. The body is the part
// that turns; the level label hangs on the root, so it stays upright while the blade goes round.
engine::Prefab<Turret> BladeModel(int level) {
    return [level](Transform* parent) {
        GameObject& root = Child("BladeModel", parent);
        auto& model = root.AddComponent<Turret>();
        GameObject& body = Child("Body", &root.transform());
        // Spins about its own up axis, which points out of the wall.
        body.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        // The blade grows with its level: 1.1 long at level 0 and 1.7 at level 5.
        const float length = 1.1f + 0.12f * static_cast<float>(level);
        // The quarter turn takes the body's up axis from (0, 1, 0) to (0, 0, -1). The 0.08 is
        // therefore depth off the wall, while the length and the 0.22 width lie flat along it. The
        // color is shifted by three, so a blade and a gun of the same level differ: a level 0
        // blade has the color of a level 3 gun.
        Paint(body, engine::RenderShape::Box, glm::vec3(length, 0.08f, 0.22f),
              LevelColor(level + 3));
        GameObject& hub = Child("Hub", &body.transform());
        Paint(hub, engine::RenderShape::Cylinder, glm::vec3(0.35f, 0.12f, 0.35f),
              glm::vec4(0.2f, 0.2f, 0.2f, 1));
        GameObject& label = Child("LevelText", &root.transform(), glm::vec3(0.0f, 0.0f, -0.4f));
        auto& text = label.AddComponent<FloatingText>();
        text.screenSpace = false;
        text.text = std::to_string(level + 1);
        text.fontSize = 28.0f;
        model.body = &body.transform();
        // A blade has no barrel, so its body doubles as the fire point, and the muzzle pointer is
        // not set here as it is in GunModel.
        model.firePoint = &body.transform();
        model.levelText = &text;
        model.animator = &Animate(root, TurretAnimations());
        return &model;
    };
}

// A copy starts dormant: its collider is disabled and its visible child is inactive, so it neither
// touches nor shows anything until both are switched on. The root is not deactivated, only the
// child is, which keeps the controller apart from what the player sees.
engine::Prefab<BulletController> BulletTemplate(int level) {
    return [level](Transform* parent) {
        GameObject& root = Child("Bullet", parent);
        auto& bullet = root.AddComponent<BulletController>();
        auto& body = root.AddComponent<engine::Rigidbody>();
        // Without this the shot would sink below its line of flight on the way to the target.
        body.useGravity = false;
        auto& collider = root.AddComponent<engine::SphereCollider>();
        collider.isTrigger = true;
        collider.radius = 0.12f;
        collider.SetEnabled(false);
        GameObject& shown = Child("Shot", &root.transform());
        Paint(shown, engine::RenderShape::Sphere, glm::vec3(0.18f), LevelColor(level) * 1.2f);
        shown.SetActive(false);
        // The controller is given the child, not the root, as the object to show and hide.
        // Deactivating the root instead would take the controller and the rigidbody with it.
        bullet.bullet = &shown;
        bullet.rigidbody = &body;
        bullet.collider = &collider;
        return &bullet;
    };
}

// Makes a one-shot effect: the continuous rate is zero, so all particles come from the single
// burst at time 0. Speed and size are upper bounds with the lower ones derived from them: speed 3
// gives 1.5 to 3, and size 0.12 gives 0.072 to 0.12.
engine::Prefab<engine::ParticleSystem> Burst(glm::vec4 color, int count, float speed, float size) {
    return [=](Transform* parent) {
        GameObject& root = Child("Particles", parent);
        auto& ps = root.AddComponent<engine::ParticleSystem>();
        // Copies are made ahead of use to fill pools, so they must not play as soon as they exist.
        ps.playOnAwake = false;
        ps.looping = false;
        ps.duration = 0.3f;
        ps.emissionRate = 0.0f;
        ps.bursts = {engine::ParticleBurst{0.0f, count}};
        ps.startColor = color;
        // The same color with zero alpha, so particles fade out instead of vanishing at the end of
        // their life.
        ps.endColor = glm::vec4(color.x, color.y, color.z, 0.0f);
        ps.startSpeedMin = speed * 0.5f;
        ps.startSpeedMax = speed;
        ps.startSizeMin = size * 0.6f;
        ps.startSizeMax = size;
        ps.startLifetimeMin = 0.2f;
        ps.startLifetimeMax = 0.45f;
        // Equal to the burst count, so the cap never cuts the burst short and no room is kept for
        // particles that cannot come.
        ps.maxParticles = count;
        return &ps;
    };
}

// Gold labels over killed zombies read like every other price: "$1.25K".
std::string KillLabel(float value) { return BigNumberConverter::ConvertBigNumber(value, 2, "$"); }

// The context is captured as a handle, not as a copy of its contents. That matters because this
// runs before BuildController fills the context: zombies built from the template still see the
// pools and economy set later. The flash material is one shared instance for all zombies of all
// tiers.
engine::Prefab<ZombieController> ZombieTemplate(int level, const engine::MaterialPtr& flash,
                                                engine::Ref<BattleContext> context) {
    return [level, flash, context](Transform* parent) {
        GameObject& root = Child("Zombie", parent);
        // TurretTemplate builds its attack mask from this same layer constant. Change one without
        // the other and zombies drop out of the mask that turrets use for enemies.
        root.SetLayer(battlefield::kZombieLayer);
        auto& zombie = root.AddComponent<ZombieController>();
        auto& health = root.AddComponent<HealthController>();
        auto& animation = root.AddComponent<ZombieAnimationController>();
        auto& effects = root.AddComponent<ZombieEffectsController>();
        auto& roof = root.AddComponent<ZombieCollisionHandler>();
        auto& collider = root.AddComponent<engine::SphereCollider>();
        collider.isTrigger = true;
        collider.radius = 0.35f;
        // Looks live on a child and logic on the root: the renderer and the animator go on the
        // model, while the collider and the controllers stay above it. The root keeps the position
        // that BattleState reports.
        GameObject& model = Child("Model", &root.transform());
        auto& renderer = Paint(model, engine::RenderShape::Capsule, glm::vec3(0.55f, 1.1f, 0.55f),
                               glm::vec4(1.0f));
        zombie.zombie = &model.transform();
        zombie.healthController = &health;
        zombie.animationController = &animation;
        zombie.collider = &collider;
        // Only the level is known at this point, and it matches the index of the pool that holds
        // the copy; the other fields of the zombie data are not filled here.
        zombie.zombieData.level = level;
        zombie.battleContext = context;
        effects.battleContext = context;
        animation.animator = &Animate(model, ZombieAnimations());
        effects.zombieController = &zombie;
        effects.renderer = &renderer;
        effects.hitMaterial = flash;
        roof.zombieController = &zombie;
        return &zombie;
    };
}

// Builds the logic of a turret without any visible model; GunModel and BladeModel are separate
// prefabs, registered under the names in the tuning rows. Because of this, one template serves
// both types and all levels. Controller, attack and animation parts are linked in both directions,
// so none has to search for the others.
engine::Prefab<TurretController> TurretTemplate(engine::Ref<BattleContext> context) {
    return [context](Transform* parent) {
        GameObject& root = Child("Turret", parent);
        auto& controller = root.AddComponent<TurretController>();
        auto& attack = root.AddComponent<TurretAttackController>();
        auto& animation = root.AddComponent<TurretAnimationController>();
        auto& capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.radius = 0.45f;
        capsule.height = 0.9f;
        capsule.direction = engine::CapsuleDirection::Z;
        attack.enemyLayer = engine::LayerMask::Of(battlefield::kZombieLayer);
        attack.turretController = &controller;
        animation.turretController = &controller;
        controller.attackController = &attack;
        controller.animationController = &animation;
        controller.collider = &capsule;
        controller.battleContext = context;
        attack.battleContext = context;
        return &controller;
    };
}

// The pool's own transform becomes the parent of its copies, and BattleState depends on this when
// it walks the children of poolParent to find them. The copy template, poolObject, is not set
// here; callers that have one assign it after this returns.
template <typename Pool>
Pool& MakePool(const char* name, Transform* parent, int size, PoolWarmer& warmer) {
    GameObject& go = Child(name, parent);
    auto& pool = go.AddComponent<Pool>();
    pool.poolSize = size;
    pool.poolParent = &go.transform();
    pool.warmer = &warmer;
    return pool;
}

// Collects pointers into the tables, not copies, so the results are valid only while the tuning
// lives and its tables are not resized. Empty table pointers are skipped. Rows are appended, so
// vectors that already hold something keep it.
void CollectRows(const Game::Tuning& tuning, std::vector<const TurretData*>& rows,
                 std::vector<const ZombieData*>& zombies) {
    for (const auto& [file, table] : tuning.turretTables) {
        if (!table) continue;
        for (const TurretData& row : table->gunTurrets) rows.push_back(&row);
        for (const TurretData& row : table->bladeTurrets) rows.push_back(&row);
    }
    for (const auto& [file, table] : tuning.zombieTables) {
        if (!table) continue;
        for (const ZombieData& row : table->zombies) zombies.push_back(&row);
    }
}

// Takes the longest gun table, not the sum, because bullet pools go by level and are shared
// between tables. Tables with 5 and 8 gun rows give 8 pools, and no tables at all give 0.
size_t GunRowCount(const Game::Tuning& tuning) {
    size_t rows = 0;
    for (const auto& [file, table] : tuning.turretTables) {
        if (table && table->gunTurrets.size() > rows) rows = table->gunTurrets.size();
    }
    return rows;
}

// Falls back to green when the name holds neither word. Both tests run, so a name with "blue" and
// "red" ends up red. The search is case-sensitive: "Blue" stays green.
engine::MaterialPtr ZombieMaterial(const std::string& name) {
    glm::vec4 color(0.45f, 0.7f, 0.3f, 1.0f);
    if (name.find("blue") != std::string::npos) color = glm::vec4(0.3f, 0.45f, 0.85f, 1.0f);
    if (name.find("red") != std::string::npos) color = glm::vec4(0.85f, 0.3f, 0.25f, 1.0f);
    return std::make_shared<engine::Material>(name, color);
}

}  // namespace

// Has to run before any pool is built, since the builders fetch the hit particles and the flash
// material by name. The prefabs registered here copy the values they need from the rows, so they
// do not depend on the tuning afterwards.
void RegisterBattleAssets(const Game::Tuning& tuning) {
    std::vector<const TurretData*> rows;
    std::vector<const ZombieData*> zombies;
    CollectRows(tuning, rows, zombies);
    for (const TurretData* row : rows) {
        // The type field of the row decides, not the list the row was found in.
        const bool gun = row->type == TurretType::Gun;
        BattleAssets::RegisterModel(row->prefab,
                                    gun ? GunModel(row->level) : BladeModel(row->level));
        // Blades fire nothing, so their rows end here, and their bullet and particle names are not
        // looked at.
        if (!gun) continue;
        BattleAssets::RegisterBullet(row->bulletPrefab, BulletTemplate(row->level));
        BattleAssets::RegisterParticle(row->muzzleParticle,
                                       Burst(glm::vec4(1.0f, 0.9f, 0.5f, 1.0f), 6, 3.0f, 0.12f));
        BattleAssets::RegisterParticle(row->explosionParticle,
                                       Burst(LevelColor(row->level), 10, 2.5f, 0.14f));
    }
    for (const ZombieData* row : zombies) {
        // Many rows can name the same material. The first one creates it and later ones keep it,
        // so a material that was registered earlier under that name is not replaced.
        if (!BattleAssets::Material(row->material)) {
            BattleAssets::RegisterMaterial(row->material, ZombieMaterial(row->material));
        }
    }
    // These two names do not come from the tables. BuildParticlePools and BuildZombiePools ask for
    // exactly these strings, so a rename has to be made in both places.
    BattleAssets::RegisterParticle("zombie_hit",
                                   Burst(glm::vec4(0.55f, 0.85f, 0.35f, 1.0f), 8, 2.0f, 0.12f));
    BattleAssets::RegisterMaterial("zombie_hit_flash", std::make_shared<engine::Material>(
                                                           "zombie_hit_flash", glm::vec4(1.0f)));
}

namespace {

// The tower's wall and roof, where zombies enter, and the roof line that ends a battle.
void BuildTower(Transform* top, Battlefield& field) {
    // The wall is 1 thick and centered at z 0.6, so its front face lies at 0.1. Board slots stand
    // at z 0 and are 0.1 thick, reaching back only to 0.05, so they show in front of the wall and
    // do not cut into it.
    GameObject& wall = Child("TowerWall", top, glm::vec3(0.0f, -2.0f, 0.6f));
    Paint(wall, engine::RenderShape::Box, glm::vec3(8.0f, 19.0f, 1.0f),
          glm::vec4(0.55f, 0.5f, 0.45f, 1.0f));
    field.wall = &wall.transform();
    GameObject& roofTop =
        Child("TowerRoof", top, glm::vec3(0.0f, battlefield::kRoofY + 0.6f, 0.0f));
    Paint(roofTop, engine::RenderShape::Box, glm::vec3(8.6f, 0.4f, 2.0f),
          glm::vec4(0.4f, 0.3f, 0.25f, 1.0f));

    GameObject& spawn = Child("SpawnPoint", top, glm::vec3(0.0f, battlefield::kSpawnY, 0.0f));
    field.spawnPoint = &spawn.transform();

    // A trigger only, with nothing painted. It is 0.5 high around the roof line, so it reaches
    // 0.25 above it, while the painted roof slab begins 0.4 above. A climbing zombie therefore
    // meets the detector before it meets the slab. At 12 wide it also overlaps the 8 wide wall on
    // both sides.
    GameObject& detector =
        Child("TowerRoofDetector", top, glm::vec3(0.0f, battlefield::kRoofY, 0.0f));
    detector.SetLayer(Content::Layers::TowerRoofDetector);
    auto& detectorBox = detector.AddComponent<engine::BoxCollider>();
    detectorBox.isTrigger = true;
    detectorBox.size = glm::vec3(12.0f, 0.5f, 3.0f);
    field.roofDetector = &detector.transform();
}

// Slots are numbered row by row from the top left. With 5 columns, slot 7 is in row 1, column 2.
// The number is both the anchor's id and its index in field.boardAnchors, which is what
// PlaceTurret takes, so the order of creation matters.
void BuildBoard(Transform* top, const BattlefieldOptions& options, Battlefield& field) {
    GameObject& board = Child("Board", top);
    // Kept at 1 or more because it is used as a divisor below.
    const int columns = options.boardColumns > 0 ? options.boardColumns : 1;
    for (int i = 0; i < options.boardColumns * options.boardRows; ++i) {
        const int col = i % columns;
        const int row = i / columns;
        // Centers the row on x 0. Four columns sit at -1.5, -0.5, 0.5 and 1.5 times the spacing;
        // five columns put the middle one exactly at 0.
        const float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) *
                        battlefield::kBoardSpacing;
        const float y =
            battlefield::kBoardTopY - static_cast<float>(row) * battlefield::kBoardSpacing;
        GameObject& slot = Child("TurretSlot", &board.transform(), glm::vec3(x, y, 0.0f));
        slot.SetName("TurretSlot_" + std::to_string(i));
        slot.SetLayer(Content::Layers::TurretSlot);
        auto& anchor = slot.AddComponent<BoardAnchor>();
        anchor.id = i;
        anchor.isBoard = true;
        // Opens the lowest numbers first: a value of 3 unlocks slots 0, 1 and 2. The flag also
        // picks the lighter paint, and PlaceTurret refuses slots without it.
        anchor.startUnlocked = i < options.startUnlocked;
        Paint(slot, engine::RenderShape::Box, glm::vec3(1.2f, 1.2f, 0.1f),
              anchor.startUnlocked ? glm::vec4(0.3f, 0.3f, 0.35f, 1)
                                   : glm::vec4(0.15f, 0.15f, 0.18f, 1));
        field.boardAnchors.emplace_back(&anchor);
    }
}

// Bench ids start at 0 again, so an id alone does not identify a slot; isBoard tells the two kinds
// apart. All bench slots start unlocked. The row is centered, so five slots run from x -2.4 to
// 2.4. A count of zero leaves an empty bench object.
void BuildBench(Transform* top, const BattlefieldOptions& options, Battlefield& field) {
    GameObject& bench = Child("Bench", top);
    for (int i = 0; i < options.benchSlots; ++i) {
        const float x =
            (static_cast<float>(i) - static_cast<float>(options.benchSlots - 1) * 0.5f) * 1.2f;
        GameObject& slot =
            Child("InventorySlot", &bench.transform(), glm::vec3(x, battlefield::kBenchY, 0.0f));
        slot.SetName("InventorySlot_" + std::to_string(i));
        slot.SetLayer(Content::Layers::InventorySlot);
        auto& anchor = slot.AddComponent<BoardAnchor>();
        anchor.id = i;
        anchor.isBoard = false;
        anchor.startUnlocked = true;
        field.benchAnchors.emplace_back(&anchor);
    }
}

// Carries the pools from BuildPools to BuildController. The pointers do not own anything; the
// components belong to their game objects.
struct BattlePools {
    ZombiePoolsController* zombies = nullptr;
    BulletPoolsController* bullets = nullptr;
    ParticlePoolsController* particles = nullptr;
    HitTextPool* labels = nullptr;
};

// One pool per zombie tier, and the position in the list is the tier's level, so the pools must be
// added in this order. The options have to hold a size for each tier, as the array is indexed
// without a check.
ZombiePoolsController& BuildZombiePools(Transform& pools, const BattlefieldOptions& options,
                                        PoolWarmer& warmer, BattleContext& context) {
    // Looked up once and then captured by all the templates, so zombies share one flash material.
    // It must have been registered before this call.
    engine::MaterialPtr flash = BattleAssets::Material("zombie_hit_flash");
    auto& zombiePools = Child("ZombiePools", &pools).AddComponent<ZombiePoolsController>();
    for (int level = 0; level < Game::kZombieTierCount; ++level) {
        auto& pool =
            MakePool<ZombiePool>("ZombiePool", &zombiePools.transform(),
                                 options.zombiePoolSizes[static_cast<size_t>(level)], warmer);
        pool.gameObject().SetName("ZombiePool_" + std::to_string(level));
        pool.poolObject = ZombieTemplate(level, flash, &context);
        zombiePools.pools.emplace_back(&pool);
    }
    return zombiePools;
}

// One pool per gun level, again with the list position as the level. Unlike the zombie pools these
// get no copy template here: which bullet a level uses depends on the turret row. If no gun rows
// exist, the list stays empty.
BulletPoolsController& BuildBulletPools(Transform& pools, const Game::Tuning& tuning,
                                        const BattlefieldOptions& options, PoolWarmer& warmer,
                                        BattleContext& context) {
    auto& bulletPools = Child("BulletPools", &pools).AddComponent<BulletPoolsController>();
    bulletPools.battleContext = &context;
    for (size_t level = 0; level < GunRowCount(tuning); ++level) {
        auto& pool = MakePool<BulletPool>("BulletPool", &bulletPools.transform(),
                                          options.bulletPoolSize, warmer);
        pool.gameObject().SetName("BulletPool_" + std::to_string(level));
        bulletPools.pools.emplace_back(&pool);
    }
    return bulletPools;
}

// Only the zombie hit pool is made here. For explosions the controller receives just a size and
// the warmer, and its list of explosion pools is left untouched.
ParticlePoolsController& BuildParticlePools(Transform& pools, const BattlefieldOptions& options,
                                            PoolWarmer& warmer, BattleContext& context) {
    auto& particles = Child("ParticlePools", &pools).AddComponent<ParticlePoolsController>();
    particles.battleContext = &context;
    particles.explosionPoolSize = options.impactPoolSize;
    particles.warmer = &warmer;
    auto& hits = MakePool<ParticlePool>("ZombieHitPool", &particles.transform(),
                                        options.zombieHitPoolSize, warmer);
    hits.poolObject = BattleAssets::Particle("zombie_hit");
    particles.zombieHitPool = &hits;
    return particles;
}

// A single pool without a controller around it, since all labels look alike. The formatter turns a
// number into a price such as "$1.25K", and the template captures nothing, so it does not depend
// on this function's arguments.
HitTextPool& BuildHitTextPool(Transform& pools, const BattlefieldOptions& options,
                              PoolWarmer& warmer, BattleContext& context) {
    auto& labels = MakePool<HitTextPool>("HitTextPool", &pools, options.hitTextPoolSize, warmer);
    labels.battleContext = &context;
    labels.numberFormatter = &KillLabel;
    labels.poolObject = [](Transform* parent) {
        GameObject& go = Child("HitText", parent);
        auto& text = go.AddComponent<FloatingText>();
        text.fontSize = 44.0f;
        return &text;
    };
    return labels;
}

// Pools, far below the play area (pre-filled copies spend their first frame awake). The zombie
// pools' parent is unrotated and unscaled: zombie moves mix local positions with world axes.
// The pre-fills are made a slice a frame from the scene's first frame on, so no frame makes
// them all.
BattlePools BuildPools(Transform* top, const Game::Tuning& tuning,
                       const BattlefieldOptions& options, BattleContext& context) {
    GameObject& pools = Child("Pools", top, glm::vec3(0.0f, -100.0f, 0.0f));
    // Comes before the pools because each of them stores a pointer to it.
    auto& warmer = pools.AddComponent<PoolWarmer>();
    // Zero or less means no preference, and the warmer's own default stays.
    if (options.warmCopiesPerFrame > 0) warmer.copiesPerFrame = options.warmCopiesPerFrame;
    BattlePools out;
    out.zombies = &BuildZombiePools(pools.transform(), options, warmer, context);
    out.bullets = &BuildBulletPools(pools.transform(), tuning, options, warmer, context);
    out.particles = &BuildParticlePools(pools.transform(), options, warmer, context);
    out.labels = &BuildHitTextPool(pools.transform(), options, warmer, context);
    return out;
}

// Camera rig: the start camera shows the whole tower, the game camera the fight.
CameraController& BuildCameraRig(Transform* top) {
    // Camera, brain and both virtual cameras are siblings under one rig. The cameras look along
    // positive z from negative z, so the front of the tower is the side with the smaller z.
    GameObject& rig = Child("CameraRig", top);
    GameObject& cameraObject =
        Child("MainCamera", &rig.transform(), glm::vec3(0.0f, -1.0f, -22.0f));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 60.0f;
    auto& brain = cameraObject.AddComponent<engine::CameraBrain>();
    GameObject& startCam = Child("StartCamera", &rig.transform(), glm::vec3(0.0f, 2.0f, -26.0f));
    auto& startVirtual = startCam.AddComponent<engine::VirtualCamera>();
    // One more than the game camera's 9, so the start camera ranks first when the scene opens.
    startVirtual.priority = 10;
    // Far enough back that the climb from the spawn line shows above the bench panel.
    GameObject& gameCam = Child("GameCamera", &rig.transform(), glm::vec3(0.0f, -3.6f, -26.5f));
    auto& gameVirtual = gameCam.AddComponent<engine::VirtualCamera>();
    gameVirtual.priority = 9;
    auto& noise = gameCam.AddComponent<engine::CameraNoise>();
    // The noise component is there from the start but silent; the camera controller gets a pointer
    // to it, so a shake only has to raise the gain.
    noise.amplitudeGain = 0.0f;
    auto& cameras = Child("CameraController", &rig.transform()).AddComponent<CameraController>();
    cameras.startCamera = &startVirtual;
    cameras.gameCamera = &gameVirtual;
    cameras.brain = &brain;
    cameras.gameCameraNoise = &noise;
    return cameras;
}

// The battle controller with its economy, handed every part it runs; the context gets the same
// parts, for the templates and pools that read them.
GameplayController& BuildController(Transform* top, const BattlePools& pools,
                                    CameraController& cameras, SceneLevelController& levels,
                                    BattleContext& context) {
    // The controller takes plain parts that were built earlier, so pools, cameras and levels must
    // all exist by now. Its wallet is not among them; BuildBattlefield sets that after this
    // returns.
    auto& controller = Child("GameplayController", top).AddComponent<GameplayController>();
    controller.levelType = GameplayController::LevelType::Scene;
    controller.cameraController = &cameras;
    controller.sceneLevelController = &levels;
    controller.zombiePoolsController = pools.zombies;
    controller.bulletPoolsController = pools.bullets;
    controller.particlePoolsController = pools.particles;
    controller.hitTextPool = pools.labels;
    // The economy shares the controller's game object, so the two live and die together.
    auto& economy = controller.gameObject().AddComponent<GameEconomyManager>();
    controller.economy = &economy;
    controller.battleContext = &context;
    // From here on the context is usable. Templates and pools already hold a handle to it but only
    // stored it, which is why the late filling works. A new shared part has to be set here as well
    // as on the controller, or the copies will not see it.
    context.zombiePoolsController = pools.zombies;
    context.bulletPoolsController = pools.bullets;
    context.particlePoolsController = pools.particles;
    context.hitTextPool = pools.labels;
    context.brain = cameras.brain;
    context.economy = &economy;
    // The template captures a handle to the very context that stores it, so turrets made from it
    // reach the same pools and economy as everything else.
    context.turretPrefab = TurretTemplate(&context);
    return controller;
}

}  // namespace

// The order of the calls is part of the contract: assets before pools, the tower before the
// spawner, and pools and cameras before the controller. The returned struct only points at objects
// that live in the scene. The game manager is not linked yet.
Battlefield BuildBattlefield(engine::Scene& scene, const Game::Tuning& tuning,
                             const BattlefieldOptions& options) {
    RegisterBattleAssets(tuning);
    Battlefield field;
    GameObject& root = scene.CreateGameObject("Battlefield");
    Transform* top = &root.transform();
    // Created before all other parts, since pools, spawner and stats each need its address while
    // they are being built.
    auto& context = root.AddComponent<BattleContext>();
    field.context = &context;

    BuildTower(top, field);
    BuildBoard(top, options, field);
    BuildBench(top, options, field);
    const BattlePools pools = BuildPools(top, tuning, options, context);
    CameraController& cameras = BuildCameraRig(top);
    field.cameraController = &cameras;

    auto& levels = Child("SceneLevelController", top).AddComponent<SceneLevelController>();
    levels.levels = LevelSceneNames();
    field.sceneLevelController = &levels;

    auto& spawner = Child("ZombieSpawner", top).AddComponent<ZombieSpawner>();
    // Set by BuildTower, so the spawner must come after it or it would copy an empty handle.
    spawner.spawnPoint = field.spawnPoint;
    spawner.battleContext = &context;
    field.spawner = &spawner;

    field.stats = &Child("BattleStats", top).AddComponent<BattleStats>();
    field.stats->battleContext = &context;

    GameplayController& controller = BuildController(top, pools, cameras, levels, context);
    field.economy = controller.economy;
    // A battlefield built on its own (benchmarks, tools) keeps its balances in a wallet of its own.
    Wallet* wallet = options.wallet.Get();
    // The fallback wallet is a root object of the scene and not a child of the battlefield. A
    // wallet given in the options is used as it is, and its balances carry over.
    if (!wallet) wallet = &scene.CreateGameObject("Wallet").AddComponent<Wallet>();
    controller.wallet = wallet;
    field.wallet = wallet;
    field.gameplayController = &controller;
    return field;
}

// Links both ways: the manager learns its controller, and the economy and the context learn their
// manager. The last two are skipped when the field has no such part, so a partly filled
// Battlefield is accepted.
void ConnectBattlefield(Game::GameManager& gameManager, const Battlefield& field) {
    gameManager.gameplayController = field.gameplayController;
    if (GameEconomyManager* economy = field.economy.Get()) economy->gameManager = &gameManager;
    if (BattleContext* context = field.context.Get()) context->gameManager = &gameManager;
}

// Returns null when the index is out of range, the slot did not start unlocked or already holds a
// turret, or the controller makes no turret. In each of these cases the slot stays as it was, so a
// caller can simply try another index.
TurretController* PlaceTurret(const Battlefield& field, TurretType type, int level,
                              int anchorIndex) {
    if (anchorIndex < 0 || anchorIndex >= static_cast<int>(field.boardAnchors.size()))
        return nullptr;
    BoardAnchor* anchor = field.boardAnchors[static_cast<size_t>(anchorIndex)].Get();
    GameplayController* controller = field.gameplayController.Get();
    if (!anchor || !controller || !anchor->startUnlocked || anchor->turret()) return nullptr;
    TurretController* turret = controller->CreateTurret(type, level, &anchor->transform());
    if (!turret) return nullptr;
    // The turret was created with the anchor's transform, and a zero local position puts it in the
    // middle of that slot.
    turret->transform().SetLocalPosition(glm::vec3(0.0f));
    // The link is recorded on both sides. The anchor's side makes the next PlaceTurret on this
    // slot return null, and the turret's side tells it where it stands.
    anchor->Hold(turret);
    turret->PlaceOnSlot(anchor);
    return turret;
}

namespace {

// Appends one object to `out`, which must be an array or null, as push_back on any other JSON
// value throws. Each inner pair has a string first, which is why the list becomes an object and
// not an array of arrays.
void PoolState(const PoolBase& pool, nlohmann::json& out) {
    out.push_back({{"name", pool.gameObject().name()},
                   {"population", pool.Population()},
                   {"idle", pool.IdleCount()},
                   {"out", pool.OutCount()},
                   {"peakOut", pool.PeakOut()}});
}

}  // namespace

// Reads without changing the battle. Each part is checked before use, and a missing one leaves its
// array empty or its number at zero, so the result has the same keys for any field. Pools are
// listed in a fixed order: zombies, bullets, explosions, hits, labels.
nlohmann::json BattleState(const Battlefield& field) {
    nlohmann::json state;
    nlohmann::json zombies = nlohmann::json::array();
    nlohmann::json pools = nlohmann::json::array();
    int bulletsInFlight = 0;
    GameplayController* controller = field.gameplayController.Get();
    if (controller && controller->zombiePoolsController) {
        for (const auto& ref : controller->zombiePoolsController->pools) {
            const ZombiePool* pool = ref.Get();
            if (!pool) continue;
            PoolState(*pool, pools);
            // Copies stay children of their pool object while they are in use, so this walk meets
            // idle and active ones alike.
            for (const Transform* child : pool->poolParent->children()) {
                const auto* zombie = child->gameObject().GetComponent<ZombieController>();
                const auto* member = child->gameObject().GetComponent<PoolMember>();
                // Leaves out copies that are resting in the pool. A zombie that is out but no
                // longer alive is still listed, with "alive" set to false.
                if (!zombie || !member || member->inPool()) continue;
                // World position, not local: the pools hang 100 below the battlefield, so with the
                // field at the origin a zombie at height 2 has a local y of 102.
                const glm::vec3 p = child->position();
                zombies.push_back({{"level", zombie->zombieData.level},
                                   {"x", p.x},
                                   {"y", p.y},
                                   {"alive", zombie->isAlive()}});
            }
        }
    }
    if (controller && controller->bulletPoolsController) {
        for (const auto& ref : controller->bulletPoolsController->pools) {
            const BulletPool* pool = ref.Get();
            if (!pool) continue;
            PoolState(*pool, pools);
            for (const Transform* child : pool->poolParent->children()) {
                const auto* bullet = child->gameObject().GetComponent<BulletController>();
                // Counts only bullets that have been shot; the rest of the children are waiting
                // copies.
                if (bullet && bullet->isShot()) ++bulletsInFlight;
            }
        }
    }
    if (controller && controller->particlePoolsController) {
        for (const auto& ref : controller->particlePoolsController->bulletExplosionPools) {
            if (ref) PoolState(*ref, pools);
        }
        if (controller->particlePoolsController->zombieHitPool) {
            PoolState(*controller->particlePoolsController->zombieHitPool, pools);
        }
    }
    if (controller && controller->hitTextPool) PoolState(*controller->hitTextPool, pools);

    // Every turret standing on a board slot: the inventory's slots and the anchors that
    // PlaceTurret fills directly.
    nlohmann::json turrets = nlohmann::json::array();
    std::vector<TurretController*> all;
    // Searches all loaded scenes of the current world and not only this field's tree. Without a
    // current world the list of turrets is empty.
    if (engine::World* world = engine::World::Current()) {
        for (engine::Scene* scene : world->LoadedScenes()) {
            for (engine::GameObject* root : scene->GetRootGameObjects()) {
                root->GetComponentsInChildren<TurretController>(all);
            }
        }
    }
    for (const TurretController* turret : all) {
        std::string slot;
        if (const engine::Component* placed = turret->placedSlot()) {
            slot = placed->name();
        } else {
            // For a turret that names no slot itself, the anchors are asked instead. One held by
            // the anchor with id 3 is reported as "anchor3". If nothing matches, the name stays
            // empty and the turret is left out below.
            for (const auto& ref : field.boardAnchors) {
                if (ref && ref->turret() == turret) slot = "anchor" + std::to_string(ref->id);
            }
        }
        if (slot.empty()) continue;  // on the bench or in the player's hand
        turrets.push_back({{"slot", slot},
                           {"type", ToString(turret->turretData.type)},
                           {"level", turret->turretData.level}});
    }
    state["zombies"] = std::move(zombies);
    // Counted from the stored array, because the local one has just been moved from and no longer
    // holds the zombies.
    state["zombiesOut"] = state["zombies"].size();
    state["turrets"] = std::move(turrets);
    state["bulletsInFlight"] = bulletsInFlight;
    state["kills"] = field.stats ? field.stats->kills() : 0;
    state["goldEarned"] = field.stats ? field.stats->goldEarned() : 0.0;
    state["pools"] = std::move(pools);
    return state;
}
