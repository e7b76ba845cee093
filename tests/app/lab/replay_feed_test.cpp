/*
 * Feeds input to the shared Input state frame by frame while a recorder writes a replay file, then
 * loads that file and checks that a player brings back the same frames. One test compares what
 * Input reports after each BeginFrame, the other compares snapshots of a whole battle scene.
 * Recording and playback keep one order: BeforeTick, then the step that begins the frame, then
 * AfterTick. Playback has to start from the same state as the recording did, so each test resets
 * or rebuilds that state first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/replay/replay_player.h"
#include "app/replay/replay_recorder.h"
#include "app/scenes/battlefield.h"
#include "engine/core/time.h"
#include "engine/platform/clock.h"
#include "lab_support.h"
#include "persistence/game_state_dump.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TextEdit;
using lab_test::Scratch;

// What one frame saw of the input, after the frame began, written out for a readable diff.
std::string Seen() {
    std::ostringstream out;
    for (const engine::Touch& t : Input::touches()) {
        out << "touch " << static_cast<int>(t.phase) << " " << t.position.x << "," << t.position.y
            << "; ";
    }
    // Only keys that went down in this frame are written, by their number in the enum.
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
        if (Input::GetKeyDown(static_cast<Key>(k))) out << "key " << k << "; ";
    }
    for (const TextEdit& e : Input::textEdits()) {
        out << "edit " << static_cast<int>(e.kind) << " [" << e.utf8 << "]; ";
    }
    if (Input::focusLost()) out << "focus lost; ";
    return out.str();
}

Replay Header() {
    Replay header;
    header.build = "test";
    header.clock = "2026-06-01T10:00:00";
    return header;
}

TEST(ReplayFeed, TextEditsAndALostFocusPlayBackFrameByFrame) {
    // Spaces at both ends, quotes, a backslash, a tab, a line break, a two-byte UTF-8 letter, a
    // byte that is never valid UTF-8 and a control character: the text has to come back byte for
    // byte.
    const std::string awkward = "  \"q\" \\ tab\tnew\nline \xC3\xAB \xFF\x01 ";
    // What the devices feed before each frame, as a window or a script would.
    const std::vector<std::function<void()>> frames = {
        [] {
            Input::FeedPointer(true, {10.0f, 20.0f});
        },
        [] {
            Input::FeedKeyDown(Key::P);
            Input::FeedTextEdit({TextEdit::Kind::Insert, "Zo\xC3\xAB"});
        },
        [] {
            // A release and two edits share this frame; Seen writes edits in the order Input lists
            // them, so a swapped order fails the comparison.
            Input::FeedPointer(false, {12.0f, 20.0f});
            Input::FeedTextEdit({TextEdit::Kind::Backspace, ""});
            Input::FeedTextEdit({TextEdit::Kind::Submit, ""});
        },
        [] {},
        [] {
            Input::FeedPointer(true, {30.0f, 40.0f});
            Input::FeedFocusLost();
        },
        [&] {
            Input::FeedFocusLost();
            Input::FeedCancel();
            Input::FeedTextEdit({TextEdit::Kind::Replace, awkward});
            // A replacement by empty text is still an edit, and must not be dropped as if nothing
            // had happened.
            Input::FeedTextEdit({TextEdit::Kind::Replace, ""});
        },
        [] {
            Input::FeedTextEdit({TextEdit::Kind::Insert, " "});
        },
        [] {},
    };
    Scratch dir;
    const std::string path = (dir / "feed.replay").string();
    std::vector<std::string> recorded;
    engine::World world;  // whose input is recorded and played back
    {
        std::string error;
        auto recorder = ReplayRecorder::Open(path, Header(), error);
        ASSERT_TRUE(recorder) << error;
        for (size_t i = 0; i < frames.size(); ++i) {
            // The feed goes before BeforeTick, and BeforeTick before BeginFrame, so the recorder
            // runs while the input is still waiting for its frame.
            frames[i]();
            recorder->BeforeTick(static_cast<long>(i), 1.0f / 60.0f);
            Input::BeginFrame();
            recorded.push_back(Seen());
            recorder->AfterTick();
        }
        // Finish takes the count, 8, not the last index, 7. The last frame has no input, so a
        // length taken from the last event would be short.
        recorder->Finish(static_cast<long>(frames.size()), 0);
    }
    // Without this, a focus loss missing from both sides would still compare equal.
    ASSERT_NE(recorded[5].find("focus lost"), std::string::npos) << "the fixture loses focus";

    ReplayParseResult parsed = LoadReplay(path);
    ASSERT_TRUE(parsed.replay) << parsed.error;
    // Input outlives the recorder's block, so whatever the last recorded frame left is cleared
    // before playback.
    Input::Reset();
    ReplayPlayer player(std::move(*parsed.replay), path, [](const std::string&) { return false; });
    ASSERT_EQ(player.frames(), static_cast<long>(frames.size()));
    for (long i = 0; i < player.frames(); ++i) {
        // A window showing the replay feeds too; none of it may reach the frame.
        Input::FeedTextEdit({TextEdit::Kind::Insert, "typed while watching"});
        Input::FeedFocusLost();
        Input::FeedKeyDown(Key::Escape);
        player.BeforeTick(i);
        Input::BeginFrame();
        EXPECT_EQ(Seen(), recorded[static_cast<size_t>(i)]) << "frame " << i;
        player.AfterTick();
    }
    Input::Reset();
}

// The scene's state that a lost focus changes: the battle, the economy, the pause and the time.
nlohmann::json BattleSnapshot(test_support::SceneHarness& h) {
    MainScene& scene = h.scene();
    nlohmann::json state = DumpGameState(scene.gameManager.Get(), scene.battlefield.economy.Get());
    state["battle"] = BattleState(scene.battlefield);
    // A scene without a battle clock counts as not paused.
    state["paused"] = scene.battleClock.Get() && scene.battleClock->IsPaused();
    state["panels"] = h.ShownPanels();
    // Time is compared too, so both runs must have taken the same steps since their start.
    state["time"] = engine::Time::time();
    return state;
}

// Recording and playback both come through here, so they reach the battle by the same steps.
void IntoBattle(test_support::SceneHarness& h) {
    h.Build();
    h.BootToMenu();
    h.StartBattle();
    h.SettleCamera();
    h.Run(4.0f);
}

TEST(ReplayFeed, ABattleThatLostTheFocusReplaysPausedAndResumed) {
    // Frames 40 to 149 are paused; the button is pressed at 150 and released at 151.
    constexpr long kFrames = 300;
    constexpr long kFocusLost = 40;
    constexpr long kResume = 150;
    Scratch dir;
    const std::string path = (dir / "focus.replay").string();
    nlohmann::json recordedWhilePaused;
    nlohmann::json recordedEnd;
    {
        test_support::SceneHarness h;
        IntoBattle(h);
        const std::optional<glm::vec2> resume = [&] {
            // The resume button shows only while paused; its place is fixed, so find it once.
            Input::FeedFocusLost();
            h.Step();
            auto point = h.PointOf("resumeButton");
            Input::FeedKeyDown(Key::P);
            h.Step();
            return point;
        }();
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(resume) << "the pause window shows resumeButton";
        ASSERT_FALSE(BattleSnapshot(h)["paused"].get<bool>());
        std::string error;
        auto recorder = ReplayRecorder::Open(path, Header(), error);
        ASSERT_TRUE(recorder) << error;
        for (long i = 0; i < kFrames; ++i) {
            if (i == kFocusLost) Input::FeedFocusLost();
            if (i == kResume) Input::FeedPointer(true, *resume);
            if (i == kResume + 1) Input::FeedPointer(false, *resume);
            recorder->BeforeTick(i, test_support::SceneHarness::kDt);
            h.Step();
            recorder->AfterTick();
            // Frame 149 is the last one before the press, so the battle is still paused here.
            if (i == kResume - 1) recordedWhilePaused = BattleSnapshot(h);
        }
        recorder->Finish(kFrames, 0);
        recordedEnd = BattleSnapshot(h);
    }
    // These two checks prove that the recording really paused and resumed; otherwise two runs that
    // never paused would match.
    ASSERT_TRUE(recordedWhilePaused["paused"].get<bool>()) << "the lost focus paused the battle";
    ASSERT_FALSE(recordedEnd["paused"].get<bool>()) << "resumeButton went on with it";

    ReplayParseResult parsed = LoadReplay(path);
    ASSERT_TRUE(parsed.replay) << parsed.error;
    test_support::SceneHarness h;
    IntoBattle(h);
    // Repeats the two steps that found the button. They were made before the recorder opened, so
    // the replay lacks them, and without them the scene would start two steps behind.
    Input::FeedFocusLost();
    h.Step();
    Input::FeedKeyDown(Key::P);
    h.Step();
    ReplayPlayer player(std::move(*parsed.replay), path, [](const std::string&) { return false; });
    ASSERT_EQ(player.frames(), kFrames);
    for (long i = 0; i < kFrames; ++i) {
        player.BeforeTick(i);
        h.Step();
        player.AfterTick();
        if (i == kResume - 1) {
            EXPECT_EQ(BattleSnapshot(h), recordedWhilePaused);
        }
    }
    EXPECT_EQ(BattleSnapshot(h), recordedEnd);
}

}  // namespace
