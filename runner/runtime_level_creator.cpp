/*
 * Builds a runner level by chaining stage prefabs end to end, each one placed and turned to
 * continue the spline before it. InitializeStages must run before CreateLevel, because stage ids
 * are resolved through the table it fills. CreateLevel then resolves each id with FindPart and
 * hands the part to InstantiateRoad, with _lastSpline carrying the end of the road from one piece
 * to the next. Bad stage data is logged and left out, and the rest of the level is still built.
 */
#include "runner/runtime_level_creator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/asset_json.h"
#include "runner/stage_library.h"

void RuntimeLevelCreator::InitializeStages() {
    // Cleared before parsing, so a failed load leaves an empty table and not the ids of an earlier
    // one.
    _stageIdTable.clear();
    const engine::AssetJsonResult parsed = engine::ParseAssetJson(stagesInfo);
    if (!parsed.value) {
        engine::Log::Error("StagesInfo: ", parsed.error, "; runner levels have no stages");
        return;
    }
    const nlohmann::json& info = *parsed.value;
    if (!info.is_object() || !info.contains("stageInfos") || !info["stageInfos"].is_array()) {
        engine::Log::Error("StagesInfo: expected an object with an array \"stageInfos\"");
        return;
    }
    const nlohmann::json& list = info["stageInfos"];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // The order matters: presence is tested before the const operator[] reads a key. A bad
        // entry costs only itself, and the loop goes on.
        if (!entry.is_object() || !entry.contains("id") || !entry.contains("name") ||
            !entry["id"].is_string() || !entry["name"].is_string()) {
            engine::Log::Error("StagesInfo: /stageInfos/", i,
                               R"(: expected an object with the strings "id" and "name")");
            continue;
        }
        const std::string id = entry["id"].get<std::string>();
        // The first entry with an id wins; later ones are logged and ignored.
        if (_stageIdTable.contains(id)) {
            engine::Log::Error("Duplicated stage id: ", id);
            continue;
        }
        _stageIdTable.emplace(id, entry["name"].get<std::string>());
    }
}

// An empty prefab can mean an unknown id or a name without a template. CreateLevel looks in the
// table again to log which it was.
engine::Prefab<Stage> RuntimeLevelCreator::FindPart(const std::string& stageID) const {
    const auto found = _stageIdTable.find(stageID);
    if (found == _stageIdTable.end()) return {};
    return StageLibrary::Find(found->second);
}

// Degrees from -180 to 180, signed by the world's y axis. From (0,0,1) to (1,0,0) the cross
// product is (0,1,0), giving +90; swapped, it gives -90.
float RuntimeLevelCreator::SignedAngle(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A zero-length vector has no direction; without this the division would yield NaN.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    const float sign = glm::dot(glm::vec3(0, 1, 0), glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return angle * sign;
}

// The first piece has no predecessor and starts at the world origin.
glm::vec3 RuntimeLevelCreator::GetStartPoint() const {
    if (const engine::SplinePath* last = _lastSpline.Get()) return last->EvaluatePosition(1.0);
    return glm::vec3(0.0f);
}

Stage* RuntimeLevelCreator::InstantiateRoad(const engine::Prefab<Stage>& part,
                                            engine::Transform* parent) {
    Stage* copy = part(nullptr);
    if (!copy) return nullptr;
    copy->transform().SetPosition(GetStartPoint());
    copy->transform().SetParent(parent, true);
    auto* path = copy->gameObject().GetComponent<engine::SplinePath>();
    // The copy has just been moved, so its spline is rebuilt before its start direction is
    // sampled.
    if (path) path->Rebuild();
    if (const engine::SplinePath* last = _lastSpline.Get(); last && path) {
        const glm::vec3 from(path->Evaluate(0.0).forward);
        const glm::vec3 to(last->Evaluate(1.0).forward);
        // The turn that brings the new piece's first direction onto the last piece's final one. If
        // the road ends along +x and the piece starts along +z, it is turned by +90 about its up
        // axis. The spline is rebuilt again afterwards because the rotation moved it.
        const float angle = SignedAngle(from, to);
        copy->transform().SetRotation(glm::angleAxis(glm::radians(angle), copy->transform().up()) *
                                      copy->transform().rotation());
        path->Rebuild();
    }
    // Set only now, since the start point and the turn above still need the previous piece.
    _lastSpline = path;
    return copy;
}

LevelManager* RuntimeLevelCreator::CreateLevel(const LevelData& levelData) {
    // Forgets the previous level's road, so this one starts at the origin again.
    _lastSpline = nullptr;
    LevelManager* root = sampleLevel ? sampleLevel(nullptr) : nullptr;
    if (!root) root = &engine::GameObject::Create("Level").AddComponent<LevelManager>();
    root->gameObject().SetName("Level " + std::to_string(levelData.levelID));
    levelController = root;
    for (const std::string& stageID : StageIdsOf(levelData)) {
        const engine::Prefab<Stage> part = FindPart(stageID);
        if (!part) {
            engine::Log::Error("Runner level ", levelData.levelID, ": stage id \"",
                               engine::CutForMessage(stageID), "\" ",
                               _stageIdTable.contains(stageID) ? "names no stage template"
                                                               : "is not in StagesInfo",
                               "; the level is built without it");
            // The next stage joins onto the last one that was built, so a skipped id leaves no
            // gap.
            continue;
        }
        InstantiateRoad(part, &root->transform());
    }
    engine::Transform& top = root->transform();
    // Looked up before the finish is created: the finish becomes a child of the same root and
    // would otherwise be the last one.
    const engine::SplinePath* lastSpline =
        top.childCount() > 0
            ? top.GetChild(top.childCount() - 1)->gameObject().GetComponent<engine::SplinePath>()
            : nullptr;
    if (finishPrefab) {
        if (FinishController* finish = finishPrefab(&top)) {
            root->finishController = finish;
            if (lastSpline) {
                finish->transform().SetPosition(glm::vec3(lastSpline->spline().points().back()));
                // The finish is turned the same way as a stage, so its forward follows the road's
                // final direction.
                const float angle = SignedAngle(finish->transform().forward(),
                                                glm::vec3(lastSpline->Evaluate(1.0).forward));
                finish->transform().SetRotation(
                    glm::angleAxis(glm::radians(angle), finish->transform().up()) *
                    finish->transform().rotation());
            }
        }
    }
    // Attached only after the pieces are joined, since they are laid out in world space from the
    // origin.
    top.SetParent(&transform(), true);
    // Rebuilt from the children in their order, which is the order the road is run in. The finish
    // is a child too, and PlaceRoadContent skips entries that hold no spline.
    root->splineList.clear();
    for (engine::Transform* child : top.children()) {
        root->splineList.emplace_back(child->gameObject().GetComponent<engine::SplinePath>());
    }
    return root;
}
