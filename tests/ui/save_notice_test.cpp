// The note a player gets when the save could not be used: shown from the start in the player's
// language, gone after its time in real time (also with the game paused) or at a tap, and never
// built when the save opened as it should.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/localisation.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"
#include "ui/save_notice.h"

namespace {

using UI::SaveNotice;

struct Built {
    test_support::SceneHarness harness;
    explicit Built(SaveNotice::Kind kind) : harness(Options(kind)) { harness.Build(); }
    static test_support::SceneHarnessOptions Options(SaveNotice::Kind kind) {
        test_support::SceneHarnessOptions options;
        options.sound = test_support::SceneSound::Off;
        options.debugPanel = false;
        options.saveNotice = kind;
        return options;
    }
    SaveNotice* notice() { return harness.scene().screens.saveNotice.Get(); }
    bool Shown() { return notice() && notice()->gameObject().activeInHierarchy(); }
    std::string Text() {
        const auto* label = notice()->GetComponentInChildren<engine::Text>();
        return label ? label->text() : "";
    }
};

TEST(SaveNoticeTest, EachKindSaysWhatHappenedAndNoneBuildsNothing) {
    EXPECT_EQ(Built(SaveNotice::Kind::None).notice(), nullptr);
    Built restored(SaveNotice::Kind::Restored);
    ASSERT_TRUE(restored.Shown());
    EXPECT_NE(restored.Text().find("backup"), std::string::npos) << restored.Text();
    Built fresh(SaveNotice::Kind::StartedFresh);
    ASSERT_TRUE(fresh.Shown());
    EXPECT_NE(fresh.Text().find("new game"), std::string::npos) << fresh.Text();
}

TEST(SaveNoticeTest, ItStaysForItsTimeInRealTimeEvenPausedThenGoes) {
    Built built(SaveNotice::Kind::Restored);
    engine::Time::SetTimeScale(0.0f);
    built.harness.Run(built.notice()->showSeconds - 0.5f);
    EXPECT_TRUE(built.Shown());
    built.harness.Run(1.0f);
    EXPECT_FALSE(built.Shown());
    engine::Time::SetTimeScale(1.0f);
}

TEST(SaveNoticeTest, ATapTakesItAwaySooner) {
    Built built(SaveNotice::Kind::StartedFresh);
    built.harness.Step();
    built.harness.Tap("saveNotice");
    EXPECT_FALSE(built.Shown());
}

}  // namespace
