#pragma once
// MergeBurst: a ring of sparks flying out where two turrets merge, on the bench or on the board,
// so a merge reads at a glance. Drawn on a layer over the battle screen (over the bench cards
// too); it takes no pointer events and moves in real time, so a merge while paused still shows.
#include <vector>

#include <glm/glm.hpp>

#include "battle/battle_context.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class MergeBurst : public engine::Component {
public:
    static constexpr float kSeconds = 0.5f;
    // How far the sparks fly, in the reference canvas's units.
    static constexpr float kReach = 170.0f;

    engine::Ref<BattleContext> battleContext;
    engine::Ref<engine::RectTransform> layer;
    std::vector<engine::Ref<engine::Image>> sparks;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    bool IsBursting() const { return _age < kSeconds; }
    int bursts() const { return _bursts; }

private:
    void OnTurretsMerged(TurretType type, int level, glm::vec2 at);
    void Place();

    bool _subscribed = false;
    int _bursts = 0;
    float _age = kSeconds;
    glm::vec2 _centre{0.0f};
};

MergeBurst& BuildMergeBurst(engine::Transform& battleScreen, BattleContext* context);
