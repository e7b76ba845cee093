/*
 * Turns the JSON text of the sprite animations into a checked SpriteAnimationSet, or into an error
 * that carries the file and a path to the offending value. LoadSpriteAnimations registers the
 * sprites, reads the file and hands its text to ParseSpriteAnimations, which walks the objects,
 * gives each animation entry to ParseAnimation and checks the required names last. Parsing stops
 * at the first fault, so a caller gets a whole set or none of it. Frame names are checked through
 * the KnownSprite callback, which keeps the parser apart from the sprite registry.
 */
#include "ui/animation/sprite_animation_set.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/draw/sprites.h"
#include "engine/platform/asset_json.h"
#include "ui/animation/animation_frames.h"
#include "ui/screens/screen_decorations.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

namespace {

using Tamrel::SpriteAnimator::SpriteAnimation;
using Tamrel::SpriteAnimator::SpriteAnimationObject;
using Tamrel::SpriteAnimator::SpriteAnimationType;

constexpr int kMaxFps = 120;

// `path` is a slash-separated position in the document, such as /objects/0/animations/1/fps; an
// empty path stands for the whole file.
Game::TuningError Error(const std::string& file, std::string path, std::string message) {
    return Game::TuningError{file, std::move(path), std::move(message)};
}

std::string Found(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? std::string("none") : engine::CutValueForMessage(*it);
}

// Once this returns true, reading the key as a string cannot throw: it exists and holds one.
bool IsName(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get<std::string>().empty();
}

// Checks run in a fixed order: shape, unknown keys, name, fps, type, frames. Unknown keys come
// before missing ones, so an entry that spells "fps" as "fsp" is reported at the typo rather than
// as lacking fps. `at` is the entry's own path and starts each error path.
Game::TuningResult<SpriteAnimation> ParseAnimation(const nlohmann::json& entry,
                                                   const std::string& file, const std::string& at,
                                                   const KnownSprite& knownSprite) {
    if (!entry.is_object()) {
        return Error(file, at,
                     R"(expected an animation {"name", "fps", "type", "frames"}, found )" +
                         engine::CutValueForMessage(entry));
    }
    if (auto key = engine::UnknownKey(entry, {"name", "fps", "type", "frames"})) {
        return Error(file, at + engine::PointerStep(*key), "unknown key");
    }
    SpriteAnimation animation;
    if (!IsName(entry, "name")) {
        return Error(file, at + "/name",
                     "expected a non-empty name, found " + Found(entry, "name"));
    }
    animation.name = entry.at("name").get<std::string>();
    const auto fps = entry.find("fps");
    // is_number_integer refuses 12.0 as well as "12". The range is tested as long long before the
    // value is narrowed to int, so 4294967297 is rejected instead of wrapping to 1; 1 and 120 both
    // pass.
    if (fps == entry.end() || !fps->is_number_integer() || fps->get<long long>() < 1 ||
        fps->get<long long>() > kMaxFps) {
        return Error(file, at + "/fps",
                     "expected whole frames per second from 1 to " + std::to_string(kMaxFps) +
                         ", found " + Found(entry, "fps"));
    }
    animation.fps = fps->get<int>();
    const auto type = entry.find("type");
    // A missing or non-string type ends in the same error branch as an unknown word. The match is
    // case-sensitive, so "looping" is refused.
    const std::string typeName =
        type != entry.end() && type->is_string() ? type->get<std::string>() : std::string();
    if (typeName == "Looping") {
        animation.type = SpriteAnimationType::Looping;
    } else if (typeName == "PlayOnce") {
        animation.type = SpriteAnimationType::PlayOnce;
    } else {
        return Error(file, at + "/type",
                     "expected Looping or PlayOnce, found " + Found(entry, "type"));
    }
    const auto frames = entry.find("frames");
    // An animation that parses has at least one frame, so a SpriteAnimator playing it has a
    // picture to show.
    if (frames == entry.end() || !frames->is_array() || frames->empty()) {
        return Error(file, at + "/frames",
                     "expected a non-empty list of sprite names, found " + Found(entry, "frames"));
    }
    for (size_t i = 0; i < frames->size(); ++i) {
        const nlohmann::json& frame = (*frames)[i];
        const std::string frameAt = at + "/frames/" + std::to_string(i);
        // The type test must come first, since get<std::string>() throws on a value that is not a
        // string. A name may stand in the list more than once, which holds that picture for
        // longer.
        if (!frame.is_string() || !knownSprite(frame.get<std::string>())) {
            return Error(file, frameAt,
                         "expected the name of a sprite the game paints, found " +
                             engine::CutValueForMessage(frame));
        }
        animation.frames.push_back(frame.get<std::string>());
    }
    return animation;
}

}  // namespace

// Linear search. Names are unique in a parsed set, so the first match is the only one there. The
// result shares ownership and stays valid after the set is gone.
std::shared_ptr<const SpriteAnimationObject> SpriteAnimationSet::Find(std::string_view name) const {
    for (const auto& object : objects) {
        if (object->name == name) return object;
    }
    return nullptr;
}

Game::TuningResult<SpriteAnimationSet> ParseSpriteAnimations(
    std::string_view json, const std::string& file, const KnownSprite& knownSprite,
    const std::vector<std::string>& requiredObjects) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(json);
    if (!parsed.value) return Error(file, "", parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) {
        return Error(file, "", "expected an object, found " + engine::CutValueForMessage(root));
    }
    if (auto key = engine::UnknownKey(root, {"objects"})) {
        return Error(file, engine::PointerStep(*key), "unknown key");
    }
    const auto list = root.find("objects");
    if (list == root.end() || !list->is_array()) {
        return Error(file, "/objects",
                     "expected a list of animation objects, found " + Found(root, "objects"));
    }
    SpriteAnimationSet set;
    std::set<std::string, std::less<>> objectNames;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string at = "/objects/" + std::to_string(i);
        if (!entry.is_object()) {
            return Error(file, at,
                         R"(expected an object {"name", "animations"}, found )" +
                             engine::CutValueForMessage(entry));
        }
        if (auto key = engine::UnknownKey(entry, {"name", "animations"})) {
            return Error(file, at + engine::PointerStep(*key), "unknown key");
        }
        if (!IsName(entry, "name")) {
            return Error(file, at + "/name",
                         "expected a non-empty name, found " + Found(entry, "name"));
        }
        auto object = std::make_shared<SpriteAnimationObject>();
        object->name = entry.at("name").get<std::string>();
        if (!objectNames.insert(object->name).second) {
            return Error(file, at + "/name",
                         "expected a name no other object has, found " + Found(entry, "name"));
        }
        const auto animations = entry.find("animations");
        // An empty list passes here; only the required objects must have an animation, which is
        // checked further down.
        if (animations == entry.end() || !animations->is_array()) {
            return Error(file, at + "/animations",
                         "expected a list of animations, found " + Found(entry, "animations"));
        }
        // Made anew for each object: two objects may both have an animation "Idle", but one object
        // may not have it twice.
        std::set<std::string, std::less<>> animationNames;
        for (size_t j = 0; j < animations->size(); ++j) {
            const std::string animationAt = at + "/animations/" + std::to_string(j);
            auto animation = ParseAnimation((*animations)[j], file, animationAt, knownSprite);
            if (!animation) return animation.error();
            if (!animationNames.insert(animation.value().name).second) {
                return Error(file, animationAt + "/name",
                             "expected a name no other animation of this object has, found \"" +
                                 engine::CutForMessage(animation.value().name) + "\"");
            }
            object->spriteAnimations.push_back(std::move(animation.value()));
        }
        // The pointer becomes one to a const object here, so the animations are read-only for
        // whoever gets them from the set.
        set.objects.push_back(std::move(object));
    }
    // Runs after the whole list is read, since the objects may come in any order. Objects that are
    // not required are kept as well.
    for (const std::string& required : requiredObjects) {
        const auto object = set.Find(required);
        if (!object) {
            return Error(
                file, "/objects",
                "expected an object named \"" + required + "\" (the scenes use it), found none");
        }
        if (object->spriteAnimations.empty()) {
            return Error(file, "/objects",
                         "expected at least one animation in \"" + required +
                             "\" (the scenes play its first), found none");
        }
    }
    return set;
}

Game::TuningResult<SpriteAnimationSet> LoadSpriteAnimations(
    const std::filesystem::path& assetsDirectory) {
    // Both registrations come before the parse because the callback below looks frame names up
    // among the registered sprites; a name registered later would be refused.
    RegisterAnimationFrames();
    Widgets::RegisterSprites();
    const std::string file = (assetsDirectory / "sprite_animations.json").string();
    engine::AssetTextResult text =
        engine::ReadAssetText(file, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return Error(file, "", text.error);
    return ParseSpriteAnimations(
        *text.text, file, [](std::string_view name) { return engine::Sprites::Has(name); },
        DecorationAnimationObjects());
}

}  // namespace UI
