// The sprite animator: which frame shows when, the play operations and their refusals (with the
// exact lines they log), the completion callback, pause and the automatic start on enable.
#include "ui/animation/sprite_animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"

namespace {

using Tamrel::SpriteAnimator::SpriteAnimation;
using Tamrel::SpriteAnimator::SpriteAnimationObject;
using Tamrel::SpriteAnimator::SpriteAnimationType;
using Tamrel::SpriteAnimator::SpriteAnimator;

// Frame names carry the animation and the index, so a picture tells which animation it came from
// and where it stands: Make("walk", 10, 4, ...) gives walk_0 to walk_3.
SpriteAnimation Make(const std::string& name, int fps, int frames, SpriteAnimationType type) {
    SpriteAnimation a;
    a.name = name;
    a.fps = fps;
    a.type = type;
    for (int i = 0; i < frames; ++i) a.frames.push_back(name + "_" + std::to_string(i));
    return a;
}

// The order matters: "walk" comes first and is therefore the default animation that an enable
// starts. "run" has three frames while the others have four, so index 3 is valid for "walk" and
// "jump" but out of range for "run".
std::shared_ptr<const SpriteAnimationObject> Walker() {
    auto object = std::make_shared<SpriteAnimationObject>();
    object->name = "walker";
    object->spriteAnimations = {Make("walk", 10, 4, SpriteAnimationType::Looping),
                                Make("jump", 8, 4, SpriteAnimationType::PlayOnce),
                                Make("run", 10, 3, SpriteAnimationType::Looping)};
    return object;
}

// Runs an engine with an empty scene and collects every error line logged meanwhile, so a test can
// compare the exact lines or require that there were none.
class SpriteAnimatorTest : public ::testing::Test {
protected:
    SpriteAnimatorTest() {
        // Installed before the engine is built, so errors from its start are caught as well. Lines
        // of other levels are dropped and do not reach the previous sink while the fixture lives.
        _previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [](engine::Scene&) {});
        runtime->world().LoadScene("Test");
    }
    ~SpriteAnimatorTest() override {
        // The engine must go first, by hand. Members are destroyed in reverse order, so left alone
        // it would outlive errors, and a line logged while it shuts down would be written to a
        // dead vector. The old sink is put back last, because the lambda holds this fixture.
        runtime.reset();
        engine::Log::SetSink(std::move(_previousSink));
    }

    // An image with an animator on it, enabled (so the default animation runs).
    SpriteAnimator& MakeAnimator(std::shared_ptr<const SpriteAnimationObject> object,
                                 bool playAutomatically = true) {
        // The animator's fields are filled before EndConstruction, so the enable that follows
        // finds the asset, the image and playAutomatically already set.
        runtime->world().BeginConstruction();
        engine::Canvas& canvas = engine::CreateCanvas("Canvas");
        image = &engine::CreateImage("Picture", canvas.transform(), {10.0f, 10.0f});
        // No frame made by Make has this name, so finding it later shows that the animator never
        // wrote to the image.
        image->spriteName = "none";
        auto& animator = image->gameObject().AddComponent<SpriteAnimator>();
        animator.spriteAnimationObject = std::move(object);
        animator.spriteRenderer = image;
        animator.playAutomatically = playAutomatically;
        runtime->world().EndConstruction();
        return animator;
    }

    std::unique_ptr<engine::Engine> runtime;
    // Not owned here: it points into the scene and follows the latest MakeAnimator call, so a test
    // that makes several animators sees only the last image.
    engine::Image* image = nullptr;
    std::vector<std::string> errors;

private:
    engine::Log::Sink _previousSink;
};

TEST_F(SpriteAnimatorTest, FramesWrapWhenLoopingAndHoldTheLastWhenPlayedOnce) {
    struct Case {
        const char* animation;
        float dt;  // exact in binary, so the frame sums are exact
        // The frame shown after each step.
        std::vector<int> frames;
    };
    // The walk and jump steps are half a frame each: 0.05 s at 10 fps and 0.0625 s at 8 fps. After
    // step 2 the position is 1.0 and frame 1 shows; after step 8 it is 4.0, where "walk" wraps to
    // 0 and "jump" stays on 3.
    const Case cases[] = {
        // 10 fps, 4 frames: each frame 0.1 s, then round again.
        {"walk", 0.05f, {0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2}},
        // 8 fps, 4 frames, once: frame 3 from 0.375 s on, and it stays.
        {"jump", 0.0625f, {0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        // 3 frames: the wrap follows the frame count, not a fixed 4.
        {"run", 0.1f, {1, 2, 0, 1, 2, 0}},
    };
    // Nothing plays by itself and Tick is not called, so only the explicit UpdateAnimation calls
    // move the time.
    SpriteAnimator& animator = MakeAnimator(Walker(), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        // The same animator serves all rows, so Play has to put the time back to the start frame;
        // otherwise "jump" would carry on from where "walk" stopped.
        ASSERT_NE(animator.Play(c.animation, 0), nullptr);
        EXPECT_EQ(animator.GetCurrentFrame(), 0);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // The time is added before the frame is chosen, which is why the first 0.1 s step of
            // "run" already shows frame 1. The result points to the sprite name of that frame.
            const std::string* picture = animator.UpdateAnimation(c.dt);
            ASSERT_NE(picture, nullptr);
            seen.push_back(animator.GetCurrentFrame());
            EXPECT_EQ(*picture, std::string(c.animation) + "_" + std::to_string(seen.back()));
        }
        EXPECT_EQ(seen, c.frames);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteAnimatorTest, TheImageShowsTheFramesAsGameTimePassesAndHoldsThemWhilePaused) {
    SpriteAnimator& animator = MakeAnimator(Walker());
    runtime->Tick(0.05f);  // enabled: the default animation from frame 0
    EXPECT_EQ(image->spriteName, "walk_0");
    runtime->Tick(0.05f);
    EXPECT_EQ(image->spriteName, "walk_1");
    animator.Pause();
    // Ten ticks are 0.5 s, or five frames. Had the time run on from 0.1 s, the image would now
    // show walk_2, so an unchanged walk_1 proves that it stood still.
    for (int i = 0; i < 10; ++i) runtime->Tick(0.05f);
    EXPECT_EQ(image->spriteName, "walk_1");
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    animator.Resume();
    // Two ticks bring the time from 0.1 s to 0.2 s, which is frame 2. If the paused half second
    // were counted after all, the image would show walk_3.
    runtime->Tick(0.05f);
    runtime->Tick(0.05f);
    EXPECT_EQ(image->spriteName, "walk_2");

    // A new enable starts the default animation again from its first frame.
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    // Read without a Tick in between, so the restart has to happen within SetActive itself; the
    // time stood at about 0.2 s before.
    EXPECT_EQ(animator.animationTime(), 0.0f);
    EXPECT_EQ(animator.currentAnimation()->name, "walk");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteAnimatorTest, RefusalsLogTheirLineAndLeaveThePlayingAnimationAlone) {
    struct Case {
        const char* name;
        std::function<bool(SpriteAnimator&)> act;  // true when the call reported success
        std::string line;
    };
    const Case cases[] = {
        {"PlayNone", [](SpriteAnimator& a) { return a.Play(nullptr, 0) != nullptr; },
         "An null or invalid SpriteAnimation object was passed."},
        {"PlayIfNotPlayingNone",
         [](SpriteAnimator& a) { return a.PlayIfNotPlaying(nullptr, 0) != nullptr; },
         "An null or invalid SpriteAnimation object was passed."},
        {"PlayUnknownName", [](SpriteAnimator& a) { return a.Play("swim", 0) != nullptr; },
         "Animation with name 'swim' not found"},
        {"PlayIfNotPlayingUnknownName",
         [](SpriteAnimator& a) { return a.PlayIfNotPlaying("swim", 0) != nullptr; },
         "Animation with name 'swim' not found"},
        // Names are exact: a different case is another name.
        {"PlayWrongCase", [](SpriteAnimator& a) { return a.Play("Jump", 0) != nullptr; },
         "Animation with name 'Jump' not found"},
        {"LookUpUnknownName",
         [](SpriteAnimator& a) { return a.GetAnimationByName("swim") != nullptr; },
         "Can't find animation named swim"},
        {"SeekPastTheEnd",
         [](SpriteAnimator& a) {
             // SetCurrentFrame reports nothing back, so the lambda returns false itself, and the
             // refusal shows only in the logged line and the unchanged time. Index 4 is the first
             // one past the end, as "walk" has frames 0 to 3.
             a.SetCurrentFrame(4);
             return false;
         },
         "Invalid frame index 4 for animation 'walk' with 4 frames"},
        {"SeekBeforeTheStart",
         [](SpriteAnimator& a) {
             a.SetCurrentFrame(-1);
             return false;
         },
         "Invalid frame index -1 for animation 'walk' with 4 frames"},
    };
    SpriteAnimator& animator = MakeAnimator(Walker());
    runtime->Tick(0.05f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts afresh at frame 2 plus half a frame, 0.2 + 0.05 = 0.25 s. Being in the
        // middle of a frame, the time would give away a refused call that restarted the animation
        // or moved it to a frame boundary.
        animator.Play("walk", 2);
        animator.UpdateAnimation(0.05f);
        const float time = animator.animationTime();
        errors.clear();
        EXPECT_FALSE(c.act(animator));
        // Comparing the whole vector demands exactly one line. A failed play by name must log its
        // own text without also logging the "Can't find animation named" line of
        // GetAnimationByName.
        EXPECT_EQ(errors, std::vector<std::string>{c.line});
        ASSERT_NE(animator.currentAnimation(), nullptr);
        EXPECT_EQ(animator.currentAnimation()->name, "walk");
        EXPECT_FLOAT_EQ(animator.animationTime(), time);
    }

    // A play with a start frame out of range still plays, from frame 0, and says why.
    errors.clear();
    // A bad start frame is not a refusal: the call returns the animator as a success does, so a
    // caller learns of the wrong index from the log alone.
    EXPECT_EQ(animator.Play("run", 3), &animator);
    EXPECT_EQ(errors,
              std::vector<std::string>{"Invalid frame index 3 for animation 'run' with 3 frames"});
    EXPECT_EQ(animator.currentAnimation()->name, "run");
    EXPECT_EQ(animator.animationTime(), 0.0f);
    EXPECT_EQ(animator.Play("jump", 2), &animator);
    EXPECT_EQ(animator.GetCurrentFrame(), 2);
}

TEST_F(SpriteAnimatorTest, AnEnableWithNothingToPlaySaysSoAndShowsNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<const SpriteAnimationObject> object;
    };
    const Case cases[] = {
        {"NoAsset", nullptr},
        {"EmptyList", std::make_shared<SpriteAnimationObject>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        SpriteAnimator& animator = MakeAnimator(c.object);
        runtime->Tick(0.05f);
        // The animator of the first row is still in the scene while the second row runs, so a
        // single line also shows that the message comes with the enable and is not repeated on
        // later ticks.
        EXPECT_EQ(errors, std::vector<std::string>{
                              "PlayAutomatically is set to TRUE but no default animations were "
                              "found."});
        EXPECT_EQ(animator.currentAnimation(), nullptr);
        // With no current animation there is no picture to name, so the result is null however
        // much time passes, and callers have to check it.
        EXPECT_EQ(animator.UpdateAnimation(1.0f), nullptr);
        EXPECT_EQ(image->spriteName, "none");
    }
}

TEST_F(SpriteAnimatorTest, PlayIfNotPlayingKeepsTheRunningAnimationGoing) {
    SpriteAnimator& animator = MakeAnimator(Walker());
    runtime->Tick(0.05f);
    // Puts the time at 0.2 s, and the next line moves it to 0.25 s, so that a restart from frame 0
    // could not go unnoticed.
    animator.SetCurrentFrame(2);
    animator.UpdateAnimation(0.05f);
    const float time = animator.animationTime();
    bool called = false;
    animator.OnComplete([&] { called = true; });

    const SpriteAnimation* walk = animator.GetAnimationByName("walk");
    // The two overloads answer differently when the animation is already running: the one taking a
    // pointer returns null, the one taking a name returns the animator. Null from the first is
    // thus no sign of an error, and chaining OnComplete onto it would dereference null.
    EXPECT_EQ(animator.PlayIfNotPlaying(walk, 0), nullptr);
    EXPECT_EQ(animator.PlayIfNotPlaying("walk", 0), &animator);
    EXPECT_FLOAT_EQ(animator.animationTime(), time);
    EXPECT_TRUE(animator.HasCompletionCallback());

    // Another animation is started; a paused animator is resumed by it.
    animator.Pause();
    // Starting another animation drops the callback registered for "walk", so it cannot fire for
    // the end of "jump".
    EXPECT_EQ(animator.PlayIfNotPlaying("jump", 1), &animator);
    EXPECT_EQ(animator.currentAnimation()->name, "jump");
    EXPECT_EQ(animator.GetCurrentFrame(), 1);
    EXPECT_FALSE(animator.paused());
    EXPECT_FALSE(animator.HasCompletionCallback());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteAnimatorTest, CompletionFiresOnceWhenTheLastFrameHasShownAndOnlyTheLatestCallback) {
    SpriteAnimator& animator = MakeAnimator(Walker(), false);
    int first = 0;
    int second = 0;
    // 8 fps, 4 frames: steps of 1/64 s add an eighth of a frame, 32 steps make the 4 frames.
    animator.Play("jump", 0)->OnComplete([&] { ++first; })->OnComplete([&] { ++second; });
    // Steps of 1/64 s add up without rounding error. After 31 of them the position is 31 / 8 =
    // 3.875 frames, still inside frame 3; the 32nd makes it exactly 4.0 and completes the
    // animation.
    for (int step = 1; step <= 31; ++step) animator.UpdateAnimation(1.0f / 64.0f);
    EXPECT_EQ(animator.GetCurrentFrame(), 3);
    EXPECT_EQ(second, 0) << "the last frame has not yet shown for its whole time";
    animator.UpdateAnimation(1.0f / 64.0f);
    EXPECT_EQ(second, 1);
    // One more second is twice the length of "jump", enough to show that staying on the last frame
    // does not complete it again.
    for (int step = 0; step < 64; ++step) animator.UpdateAnimation(1.0f / 64.0f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(animator.GetCurrentFrame(), 3);

    // A looping animation completes at its first wrap, once.
    int loops = 0;
    animator.Play("run", 0)->OnComplete([&] { ++loops; });
    // Two steps reach frame 2, the last of "run", without a wrap. The third step wraps and fires
    // the callback, and the later wraps in the ten steps below must stay silent.
    for (int step = 0; step < 2; ++step) animator.UpdateAnimation(0.1f);
    EXPECT_EQ(loops, 0);
    for (int step = 0; step < 10; ++step) animator.UpdateAnimation(0.1f);
    EXPECT_EQ(loops, 1);

    // A play operation and a change of animation clear it; the change keeps the pause.
    int cleared = 0;
    animator.OnComplete([&] { ++cleared; });
    animator.Play("jump", 0);
    // Registered again because Play has just cleared the one above; this second callback is there
    // for ChangeAnimation to clear.
    animator.OnComplete([&] { ++cleared; });
    animator.Pause();
    animator.ChangeAnimation(animator.GetAnimationByName("run"));
    EXPECT_TRUE(animator.paused());
    EXPECT_EQ(animator.animationTime(), 0.0f);
    for (int step = 0; step < 20; ++step) animator.UpdateAnimation(0.1f);
    EXPECT_EQ(cleared, 0);

    // The callback may start the next animation: it is not cleared behind its back.
    int chained = 0;
    // Starting at frame 3 puts the time at 3 / 8 = 0.375 s, so the single step of 0.125 s below
    // reaches the end at 0.5 s. The finished callback has to be removed before it is called:
    // clearing it afterwards would wipe out the one it registers for "run".
    animator.Play("jump", 3)->OnComplete(
        [&] { animator.Play("run", 0)->OnComplete([&] { ++chained; }); });
    animator.UpdateAnimation(0.125f);
    EXPECT_EQ(animator.currentAnimation()->name, "run");
    EXPECT_TRUE(animator.HasCompletionCallback());
    for (int step = 0; step < 3; ++step) animator.UpdateAnimation(0.1f);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
