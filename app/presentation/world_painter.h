#pragma once
// WorldPainter: the battlefield as the camera sees it, drawn into a DrawList each frame. Every
// enabled Renderer on an active object is projected through the camera and painted in painter's
// order (farthest first): boxes as their visible faces, spheres, capsules and cylinders as shaded
// round shapes, quads as flat polygons, lit from the top left and fogged with distance. The
// battle's actors get their own look on top of that: zombies with faces and arms, turrets with
// barrels, blades, level rings and level badges, bullets with a glow, board slots as platforms or
// locks with their price. Blob shadows follow the quality settings; particles are small circles.
// The board stays readable under a crowd: zombies over the board are drawn see-through, and the
// board's turrets (with their badges) and the locked slots' price tags come after every zombie.
// The presenter calls PaintSky, PaintWorld and PaintLabels once a frame, in that order.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "app/presentation/actor_painter.h"
#include "app/presentation/item_painter.h"
#include "app/presentation/scenery_layers.h"
#include "app/presentation/world_paint_stats.h"
#include "app/presentation/world_view.h"
#include "battle/zombie_controller.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/picture_cache.h"

namespace engine {
class Camera;
class Component;
class ParticleSystem;
class Renderer;
}  // namespace engine
class BoardAnchor;
class BulletController;
class Turret;
class TurretSlot;

enum class WorldItemKind : uint8_t {
    BoxFace = 0,
    Shape = 1,
    Zombie = 2,
    Turret = 3,
    Bullet = 4,
    Slot = 5,
    Particles = 6,
    Shadow = 7,
    // A locked slot's lock and price tag, drawn over the crowd.
    SlotPrice = 8,
    // A board slot's plate again over the crowd, part see-through: it caps how much of the crowd
    // shows over the slot, whatever its size.
    SlotPlate = 9,
};
inline constexpr size_t kWorldItemKinds = 10;

// A slot's box with the slot it belongs to: a board or bench slot, or one of the battlefield's
// own anchors.
struct SlotSource {
    const engine::Renderer* box = nullptr;
    const TurretSlot* slot = nullptr;
    const BoardAnchor* anchor = nullptr;
};

// What an item draws, typed: box faces and shapes their Renderer, the actors their own
// component, slots their SlotSource, shadows their caster.
using ItemSource =
    std::variant<std::monostate, const engine::Renderer*, const ZombieController*, const Turret*,
                 const BulletController*, const engine::ParticleSystem*, SlotSource>;

// One thing painted this frame, in the order painted.
struct WorldItem {
    WorldItemKind kind = WorldItemKind::Shape;
    // Camera depth used for ordering: larger is farther and painted earlier.
    float depth = 0.0f;
    int sortingOrder = 0;
    uint32_t sequence = 0;  // keeps ties in the order things were found
    int face = 0;           // BoxFace: which face (0..5: -x +x -y +y -z +z)
    // Zombie: below 1 when it stands over the board and is drawn see-through.
    float opacity = 1.0f;
    ItemSource source;
    // Shadow: the footprint on screen.
    glm::vec2 center{0.0f};
    glm::vec2 radii{0.0f};
    // Zombie: where it stands, read once as the world is collected.
    actor_paint::ZombiePose pose;

    // The component the item draws (a slot's box), or null.
    const engine::Component* object() const;
};

class WorldPainter {
public:
    // The painters of every kind registered: the scenery's here, the actors' from actor_items.
    WorldPainter();
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    // The painter of one kind of item, replacing the one before.
    void Register(WorldItemKind kind, std::unique_ptr<ItemPainter> painter);

    // The sky as a vertical gradient of the render settings' sky colour, with a few clouds.
    void PaintSky(engine::DrawList& dl, glm::vec2 screen) const;
    // Everything in the world, in painter's order. False, drawing nothing, without a camera.
    bool PaintWorld(engine::DrawList& dl, const engine::Camera* camera, glm::vec2 screen);
    // The battle's floating gold labels, on top of the world; uses the view of the last
    // PaintWorld.
    void PaintLabels(engine::DrawList& dl, const HitTextPool* pool);

    // What the last PaintWorld drew, in drawing order.
    std::span<const WorldItem> items() const { return _items; }
    const WorldPaintStats& stats() const { return _stats; }
    const WorldView& view() const { return _view; }
    // The board's slots on screen in the last PaintWorld (empty without slots).
    const engine::Box& boardRect() const { return _boardRect; }

    // Zombies and shadows come from cached pictures and the still scenery from cached layers (on
    // by default); off, everything is painted shape by shape every frame, as the pictures
    // themselves are painted.
    void SetUsePictures(bool on) { _usePictures = on; }
    // The scenery's layers and the pictures of items that draw the same frame after frame, here
    // and in the HUD (on by default; they need the pictures on too).
    void SetUseSceneryLayers(bool on) { _useSceneryLayers = on; }
    // Where the HUD keeps the pictures of its still items this frame: null when the pictures or
    // the layers are off or no world was painted (the pages are only prepared with the world).
    engine::PictureCache* stillPictures() {
        return _hasView && _usePictures && _useSceneryLayers ? &_stillPictures : nullptr;
    }
    // The still items' pictures' pages, apart from the actors' looks.
    const engine::PictureCache& stillPictureCache() const { return _stillPictures; }
    const engine::PictureCache& pictures() const { return _pictures; }
    const SceneryLayers& sceneryLayers() const { return _scenery; }

private:
    void Collect();
    // Finds the board on screen, marks the zombies over it and moves what must stay readable
    // (board turrets, price tags) after the crowd.
    void LiftBoard();
    void AddRenderer(const engine::Renderer& renderer);
    // A zombie, bullet, turret or board slot's part: false when the renderer is none of these.
    bool AddActorPart(const engine::Renderer& renderer);
    // A box's faces that face the camera, or a round or flat shape; and its shadow.
    void AddScenery(const engine::Renderer& renderer);
    void PushItem(const engine::Renderer& renderer, WorldItemKind kind, float depth,
                  ItemSource source, int face = 0);
    // A renderer's shadow sorts with its renderer; the painted actors' shadows sort at 0.
    void AddShadow(ItemSource source, glm::vec3 worldCenter, glm::vec3 worldSize, float depth,
                   int sortingOrder = 0);
    void DrawItem(engine::DrawList& dl, const WorldItem& item, bool pictures,
                  WorldPaintStats& stats);
    // What the scenery's look depends on besides its own items: the camera, the fog, the
    // shadows' quality.
    uint64_t SceneryKey() const;
    // Forgets the pictures when the screen, the shadow quality or the fog colour changed.
    void PreparePictures();

    WorldView _view;
    bool _hasView = false;
    std::vector<WorldItem> _items;
    std::vector<const engine::Component*> _labelsDrawn;
    std::array<std::unique_ptr<ItemPainter>, kWorldItemKinds> _painters;
    WorldPaintStats _stats;
    engine::Box _boardRect;
    uint32_t _sequence = 0;
    engine::PictureCache _pictures;
    engine::PictureCache _stillPictures{512, 1024};
    bool _usePictures = true;
    bool _useSceneryLayers = true;
    SceneryLayers _scenery;
    glm::ivec2 _picturesScreen{0};
    int _picturesQuality = -1;
    engine::Color _picturesFog;
};
