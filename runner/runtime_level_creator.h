#pragma once
// RuntimeLevelCreator: assembles a runner level from its stage ids: every stage template copied
// end to end, each turned so its road continues the last one's direction, a finish at the last
// control point, all under a new level root. The stage table ("StagesInfo": stage id → template
// name) is read when it wakes. A stage id or template the table or the library lacks is logged
// with the level's id and left out; the level is built without it.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/spline/spline_path.h"
#include "runner/finish_controller.h"
#include "runner/level_data.h"
#include "runner/level_manager.h"
#include "runner/stage.h"

class RuntimeLevelCreator : public engine::Component {
public:
    // The text of "StagesInfo": {"stageInfos": [{"id": ..., "name": ...}, ...]}.
    std::string stagesInfo;
    engine::Prefab<LevelManager> sampleLevel;
    engine::Prefab<FinishController> finishPrefab;
    engine::Ref<LevelManager> levelController;

    void Awake() override { InitializeStages(); }
    void InitializeStages();
    LevelManager* CreateLevel(const LevelData& levelData);

    const std::map<std::string, std::string>& stageIdTable() const { return _stageIdTable; }

    // Degrees about the world's up axis from one direction to another, signed by which way the
    // turn goes; 0 when either is too short to have a direction.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to);

private:
    engine::Prefab<Stage> FindPart(const std::string& stageID) const;
    Stage* InstantiateRoad(const engine::Prefab<Stage>& part, engine::Transform* parent);
    glm::vec3 GetStartPoint() const;

    engine::Ref<engine::SplinePath> _lastSpline;
    std::map<std::string, std::string> _stageIdTable;
};
