// The note a player gets when the save could not be used: shown from the start in the player's
// language, gone after its time in real time (also with the game paused) or at a tap, and never
// built when the save opened as it should.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/localisation.h"
#include "engine/platform/memory_stores.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"
#include "ui/screens/save_notice.h"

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

// A store whose disk refuses writes once told to, as a full disk does.
class RefusingStore : public engine::MemoryPreferenceStore {
public:
    bool WritesRefused() const override { return *refuse; }
    const bool* refuse = nullptr;
};

// Shown notices of the save, whatever their kind.
int ShownNotices(engine::World& world) {
    int shown = 0;
    world.ForEachObject([&shown](engine::GameObject& object) {
        shown += object.name() == "saveNotice" && object.activeInHierarchy();
    });
    return shown;
}

// A disk that refuses the game's writes in play is told once a session, in the player's words,
// and the note goes after its time like the others; a disk that refuses again tells nothing new.
TEST(SaveNoticeTest, AFullDiskInPlayIsToldOnceASession) {
    Built built(SaveNotice::Kind::None);
    bool refuse = false;
    auto store = std::make_unique<RefusingStore>();
    store->refuse = &refuse;
    engine::SetPrefs(std::move(store));
    engine::World& world = built.harness.engine().world();
    built.harness.Step(3);
    EXPECT_EQ(ShownNotices(world), 0);

    refuse = true;
    built.harness.Step(2);
    ASSERT_EQ(ShownNotices(world), 1);
    std::string text;
    world.ForEachObject([&text](engine::GameObject& object) {
        if (object.name() != "saveNotice") return;
        if (const auto* label = object.GetComponentInChildren<engine::Text>()) text = label->text();
    });
    EXPECT_NE(text.find("the disk is full"), std::string::npos) << text;
    built.harness.Run(10.0f);
    EXPECT_EQ(ShownNotices(world), 0);

    refuse = false;
    built.harness.Step(2);
    refuse = true;
    built.harness.Run(1.0f);
    EXPECT_EQ(ShownNotices(world), 0) << "once a session";
}

}  // namespace
