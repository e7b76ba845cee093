// The animation asset: the shipped file loads with every object the scenes play, and a file that
// is not a sound animation asset is refused with its path and what was expected.
#include "ui/animation/sprite_animation_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/screens/screen_decorations.h"

namespace {

// Passed to the parser as its check on frame names: only "a" and "b" count as painted sprites, so
// the frame "c" in the UnpaintedFrame case must be refused.
bool Known(std::string_view name) { return name == "a" || name == "b"; }

TEST(SpriteAnimationSet, TheShippedAssetHasEveryObjectTheScenesPlay) {
    // getenv returns null when MD_SOURCE_DIR is not set. The path then starts at the working
    // directory, so the test has to be run from the folder that holds assets.
    const char* root = std::getenv("MD_SOURCE_DIR");
    auto set = UI::LoadSpriteAnimations(std::filesystem::path(root ? root : ".") / "assets");
    ASSERT_TRUE(set) << set.error().ToString();
    for (const std::string& name : UI::DecorationAnimationObjects()) {
        SCOPED_TRACE(name);
        const auto object = set.value().Find(name);
        // These two checks are ASSERTs because the lines after them dereference the object and
        // call front() on its list; each must end the test before a null or an empty list is
        // touched.
        ASSERT_NE(object, nullptr);
        ASSERT_FALSE(object->spriteAnimations.empty());
        EXPECT_FALSE(object->spriteAnimations.front().frames.empty());
    }
}

TEST(SpriteAnimationSet, AGoodFileKeepsItsOrderAndModes) {
    // The frames are given as "b", "a" so that a parser which sorted them would fail. The object
    // "empty" has no animations and is still accepted, because only names in the last argument,
    // here "o", must have at least one.
    const auto set = UI::ParseSpriteAnimations(
        R"({"objects": [{"name": "o", "animations": [
              {"name": "x", "fps": 12, "type": "PlayOnce", "frames": ["b", "a"]},
              {"name": "y", "fps": 1, "type": "Looping", "frames": ["a"]}]},
            {"name": "empty", "animations": []}]})",
        "anims.json", Known, {"o"});
    ASSERT_TRUE(set) << set.error().ToString();
    const auto o = set.value().Find("o");
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->spriteAnimations.size(), 2u);
    EXPECT_EQ(o->spriteAnimations[0].name, "x");
    EXPECT_EQ(o->spriteAnimations[0].fps, 12);
    EXPECT_EQ(o->spriteAnimations[0].type, Tamrel::SpriteAnimator::SpriteAnimationType::PlayOnce);
    EXPECT_EQ(o->spriteAnimations[0].frames, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(o->spriteAnimations[1].type, Tamrel::SpriteAnimator::SpriteAnimationType::Looping);
    EXPECT_EQ(set.value().Find("nothing"), nullptr);
}

TEST(SpriteAnimationSet, ABadFileIsRefusedWithItsPathAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string json;
        // An empty string means the exact wording is left open, and only the file name and a
        // non-empty message are checked.
        std::string error;  // TuningError::ToString()
    };
    // Wraps the text as the animation list of one object "o", which is why the expected paths
    // start with /objects/0/animations. The text may hold two animations with a comma between
    // them, as in TwoAnimationsOneName, where the second is reported at animations/1.
    auto one = [](const std::string& animation) {
        return R"({"objects": [{"name": "o", "animations": [)" + animation + "]}]}";
    };
    // Some rows break two rules and so fix which one is reported first. UnknownTopKey also lacks
    // the required "o", yet the unknown key wins; MisspeltKey has no "frames" either, yet "frame"
    // is named; TwoObjectsOneName has an empty "o", yet the repeated name is reported.
    const Case cases[] = {
        {"NotJson", "{", ""},
        {"NoList", "{}", "anims.json: /objects: expected a list of animation objects, found none"},
        {"UnknownTopKey", R"({"objects": [], "speed": 2})", "anims.json: /speed: unknown key"},
        {"ObjectWithoutName", R"({"objects": [{"animations": []}]})",
         "anims.json: /objects/0/name: expected a non-empty name, found none"},
        {"TwoObjectsOneName",
         R"({"objects": [{"name": "o", "animations": []}, {"name": "o", "animations": []}]})",
         "anims.json: /objects/1/name: expected a name no other object has, found \"o\""},
        {"ZeroFps", one(R"({"name": "x", "fps": 0, "type": "Looping", "frames": ["a"]})"),
         "anims.json: /objects/0/animations/0/fps: expected whole frames per second from 1 to "
         "120, found 0"},
        {"FractionalFps", one(R"({"name": "x", "fps": 2.5, "type": "Looping", "frames": ["a"]})"),
         "anims.json: /objects/0/animations/0/fps: expected whole frames per second from 1 to "
         "120, found 2.5"},
        {"UnknownMode", one(R"({"name": "x", "fps": 5, "type": "Bounce", "frames": ["a"]})"),
         "anims.json: /objects/0/animations/0/type: expected Looping or PlayOnce, found "
         "\"Bounce\""},
        {"NoFrames", one(R"({"name": "x", "fps": 5, "type": "Looping", "frames": []})"),
         "anims.json: /objects/0/animations/0/frames: expected a non-empty list of sprite names, "
         "found []"},
        {"UnpaintedFrame",
         one(R"({"name": "x", "fps": 5, "type": "Looping", "frames": ["a", "c"]})"),
         "anims.json: /objects/0/animations/0/frames/1: expected the name of a sprite the game "
         "paints, found \"c\""},
        {"TwoAnimationsOneName", one(R"({"name": "x", "fps": 5, "type": "Looping", "frames": ["a"]},
                {"name": "x", "fps": 5, "type": "Looping", "frames": ["b"]})"),
         "anims.json: /objects/0/animations/1/name: expected a name no other animation of this "
         "object has, found \"x\""},
        {"MisspeltKey", one(R"({"name": "x", "fps": 5, "type": "Looping", "frame": ["a"]})"),
         "anims.json: /objects/0/animations/0/frame: unknown key"},
        {"RequiredObjectMissing", R"({"objects": []})",
         "anims.json: /objects: expected an object named \"o\" (the scenes use it), found none"},
        {"RequiredObjectEmpty", R"({"objects": [{"name": "o", "animations": []}]})",
         "anims.json: /objects: expected at least one animation in \"o\" (the scenes play its "
         "first), found none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = UI::ParseSpriteAnimations(c.json, "anims.json", Known, {"o"});
        // error() may be read only when parsing failed, so a file that is wrongly accepted ends
        // the test here, and the rows after it are not tried.
        ASSERT_FALSE(set);
        if (c.error.empty()) {
            EXPECT_EQ(set.error().file, "anims.json");
            EXPECT_FALSE(set.error().message.empty());
        } else {
            EXPECT_EQ(set.error().ToString(), c.error);
        }
    }
}

}  // namespace
