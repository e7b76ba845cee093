/*
 * Runs the reward pop-up in a small live engine and checks what it pays, shows and saves. The
 * fixture builds a scene with a game manager, a wallet, the pop-up and its widgets; tests that
 * open the pop-up then advance time in fixed frames and read the outcome. Results pass through the
 * preference store, the recorded analytics events and the game state, so the constructor starts
 * all three afresh. The tuning tests at the end need no engine: they load the asset and feed the
 * parser broken variants of it.
 */
#include "retention/reward_multiplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/platform/analytics.h"
#include "engine/platform/memory_stores.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/currency_save_controller.h"
#include "persistence/player_pref_keys.h"

namespace {

using Game::GameState;

// The battle controller as far as the state machine needs one here: it counts level preparations.
class CountingFlow : public Game::GameplayFlow {
public:
    void StartGameplay() override {}
    void RetryGameplay() override {}
    void NextLevel() override { ++nextLevelCalls; }
    int nextLevelCalls = 0;
};

class RewardMultiplierTest : public ::testing::Test {
protected:
    // The services are set before the engine exists, so components find them from their first
    // frame on. One tick runs before the test body, so the sector labels are already filled when a
    // test reads them.
    RewardMultiplierTest() {
        engine::SetPrefs(std::make_unique<engine::MemoryPreferenceStore>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        // The pointer is taken before the move, which leaves recording null. The service owns the
        // object from then on.
        analytics = recording.get();
        engine::SetAnalyticsService(std::move(recording));
        runtime = std::make_unique<engine::Engine>();
        runtime->world().RegisterScene("Test", [this](engine::Scene& s) { BuildScene(s); });
        runtime->world().LoadScene("Test");
        runtime->Tick(0.02f);
        gm->CurrentGameState = GameState::FinishSuccess;
        // Crediting the negated balance brings the wallet to zero, so a later Gold() equals
        // exactly what the pop-up paid.
        wallet->Credit(Game::CurrencyType::Gold, -wallet->Balance(Game::CurrencyType::Gold));
    }

    // The engine goes first, while its components can still reach the analytics service. Dropping
    // the service afterwards leaves the analytics pointer dangling, so nothing may read it past
    // this point.
    ~RewardMultiplierTest() override {
        runtime.reset();
        engine::SetAnalyticsService(nullptr);
    }

    // Called through the scene loader from the constructor. The scene owns what is created here;
    // the fixture keeps plain pointers that end with the engine.
    void BuildScene(engine::Scene& s) {
        auto& managerObject = s.CreateGameObject("GameManager");
        flow = &managerObject.AddComponent<CountingFlow>();
        gm = &managerObject.AddComponent<Game::GameManager>();
        gm->gameplayController = flow;
        wallet = &s.CreateGameObject("Wallet").AddComponent<Wallet>();
        engine::Canvas& canvas = engine::CreateCanvas("Canvas");
        engine::Transform& c = canvas.transform();
        // A child of the canvas and not of the pop-up, so the count-up stays visible after a claim
        // deactivates the pop-up.
        goldEarned = &engine::CreateText("goldEarned", c, {300.0f, 100.0f}, "");
        engine::RectTransform& root =
            engine::CreateUIObject("RewardMultiplier", c, {900.0f, 900.0f});
        popup = &root.gameObject().AddComponent<RewardMultiplier>();
        engine::Transform& p = root.transform();
        // Five different values, so a multiplier alone tells which sector was hit. Index 0 lies at
        // the far positive angles and index 4 at the far negative ones.
        popup->rewardMultipliers = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
        popup->arrow = &engine::CreateImage("arrow", p, {100.0f, 200.0f});
        popup->rewardedIcon = &engine::CreateImage("rewardedIcon", p, {50.0f, 50.0f});
        popup->freeText = &engine::CreateText("freeText", p, {100.0f, 50.0f}, "FREE");
        popup->multiplierText = &engine::CreateText("multiplierText", p, {200.0f, 80.0f}, "");
        popup->claimButton = &engine::CreateButton("claimButton", p, {400.0f, 150.0f});
        popup->claimButtonText = &engine::CreateText(
            "claimButtonText", popup->claimButton->transform(), {200.0f, 80.0f}, "");
        popup->skipButton = &engine::CreateButton("noThanksButton", p, {400.0f, 90.0f});
        popup->skipButtonText =
            &engine::CreateText("Label", popup->skipButton->transform(), {400.0f, 90.0f}, "No");
        popup->goldEarned = goldEarned;
        popup->wallet = wallet;
        popup->gameManager = gm;
        for (int i = 0; i < 5; ++i) {
            engine::Text& label =
                engine::CreateText("sector" + std::to_string(i), p, {100.0f, 80.0f}, "");
            auto& item = label.gameObject().AddComponent<RewardMultiplierItem>();
            item.multiplierText = &label;
            popup->items.emplace_back(&item);
        }
    }

    // Adding 0.5 rounds to the nearest whole frame, so 0.3 s at 0.02 s gives 15 frames even if the
    // division falls just short.
    void Run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) runtime->Tick(dt);
    }

    float Gold() const {
        return CurrencySaveController::GetCurrentAmount(Game::CurrencyType::Gold);
    }
    int DesignEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events)
            n += e.kind == engine::AnalyticsEvent::Kind::Design && e.name == name;
        return n;
    }
    // Maps angles above 180 to negative ones, so that 310 reads as -50 and both sides of the swing
    // can be compared by sign.
    float ArrowAngle() const {
        float z = popup->arrow->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    engine::RecordingAnalytics* analytics = nullptr;
    std::unique_ptr<engine::Engine> runtime;
    Game::GameManager* gm = nullptr;
    CountingFlow* flow = nullptr;
    Wallet* wallet = nullptr;
    RewardMultiplier* popup = nullptr;
    engine::Text* goldEarned = nullptr;
};

// The angles 12, 40 and 50 still count for the inner sector, while half a degree more moves one
// sector outwards. Past 50 there is no sector left and the passed-in value comes back.
TEST_F(RewardMultiplierTest, SectorBoundariesPickTheMultiplierUnderTheArrow) {
    struct Case {
        float angle;
        float expected;
    };
    // Not one of the multipliers, so getting it back proves that no sector was chosen.
    const float previous = -1.0f;
    const Case cases[] = {{0.0f, 30.0f},     {12.0f, 30.0f},    {-12.0f, 30.0f}, {12.5f, 20.0f},
                          {-12.5f, 40.0f},   {40.0f, 20.0f},    {-40.0f, 40.0f}, {40.5f, 10.0f},
                          {45.0f, 10.0f},    {-45.0f, 50.0f},   {50.0f, 10.0f},  {-50.0f, 50.0f},
                          {50.5f, previous}, {-75.0f, previous}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(popup->MultiplierAt(c.angle, previous), c.expected) << c.angle;
}

TEST_F(RewardMultiplierTest, SectorLabelsShowTheirMultipliersInShortestForm) {
    EXPECT_EQ(MultiplierLabel(2.0f), "2X");
    EXPECT_EQ(MultiplierLabel(1.5f), "1.5X");
    EXPECT_EQ(MultiplierLabel(1.25f), "1.25X");
    EXPECT_EQ(popup->items[4]->multiplierText->text(), "50X");
}

// Widens the swing to 70 degrees on both sides, so that the arrow leaves the sectors. The pop-up
// must then keep 10 on the positive side and 50 on the negative one.
TEST_F(RewardMultiplierTest, BeyondFiftyDegreesTheMultiplierHoldsTheOuterSector) {
    popup->rotateAngle = {70.0f, -70.0f};
    popup->AnimateOpen();
    int outside = 0;
    bool seenInside = false;
    for (int i = 0; i < 300; ++i) {
        runtime->Tick(0.02f);
        const float a = ArrowAngle();
        if (std::fabs(a) <= 49.5f) seenInside = true;
        // Until the arrow has been inside once, there is no outer sector to hold. Angles between
        // 49.5 and 50.5 are left out of both checks, so rounding at the edge cannot decide the
        // test.
        if (std::fabs(a) <= 50.5f || !seenInside) continue;
        ++outside;
        EXPECT_FLOAT_EQ(popup->multiplier(), a > 0.0f ? 10.0f : 50.0f) << a;
    }
    // Guards against a loop that passes because the arrow never went outside.
    EXPECT_GT(outside, 10);
}

// After 0.3 s the arrow still rests at its start angle and the claim button is blank. By 0.8 s it
// has moved, and the button shows the same amount as Reward().
TEST_F(RewardMultiplierTest, TheSwingStartsOnlyOnceThePopUpHasScaledIn) {
    popup->AnimateOpen();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ArrowAngle(), 50.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(ArrowAngle(), 50.0f);
    EXPECT_EQ(popup->claimButtonText->text(), "");
    Run(0.5f);
    EXPECT_LT(ArrowAngle(), 50.0f);
    EXPECT_EQ(popup->claimButtonText->text(), std::to_string(popup->Reward()));
}

// Checks at 1.9 s and 2.1 s enclose the two-second delay. By 3.2 s the label's alpha has reached
// 1.
TEST_F(RewardMultiplierTest, TheSkipButtonAppearsAfterTwoSeconds) {
    popup->AnimateOpen();
    Run(1.9f);
    EXPECT_FALSE(popup->skipButton->gameObject().activeSelf());
    Run(0.2f);
    EXPECT_TRUE(popup->skipButton->gameObject().activeSelf());
    Run(1.1f);
    EXPECT_NEAR(popup->skipButtonText->color.w, 1.0f, 1e-4f);
}

// The first claim sets a stored flag, and the second opening reads it to swap the free text for
// the rewarded icon.
TEST_F(RewardMultiplierTest, TheFirstClaimIsFreeAndTheNextOneIsRewarded) {
    popup->AnimateOpen();
    EXPECT_TRUE(popup->freeText->enabled());
    EXPECT_FALSE(popup->rewardedIcon->enabled());
    Run(1.0f);
    const int reward = popup->Reward();
    ASSERT_GT(reward, 0);
    popup->ClaimReward();
    EXPECT_FALSE(popup->gameObject().activeSelf())
        << "hidden at once; the count-up runs on the screen";
    // No frame has run since the claim, so the gold is credited at once and does not wait for the
    // count-up.
    EXPECT_FLOAT_EQ(Gold(), static_cast<float>(reward));
    EXPECT_EQ(DesignEvents("GoldMultiplierRewardedClaimed"), 0);
    EXPECT_TRUE(PlayerPrefKeys::GetDidClaimRewardMultiplier());

    // Count-up over 0.5 s, a 1-s pause, then the menu.
    Run(0.6f);
    EXPECT_EQ(goldEarned->text(), std::to_string(reward));
    EXPECT_EQ(gm->CurrentGameState, GameState::FinishSuccess);
    // 1.6 s have now passed since the claim, just over the 1.5 s of count-up and pause.
    Run(1.0f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu);
    EXPECT_EQ(flow->nextLevelCalls, 1);

    // The claim ended in the menu, so the finish state is restored before the pop-up opens again.
    gm->CurrentGameState = GameState::FinishSuccess;
    popup->AnimateOpen();
    EXPECT_FALSE(popup->freeText->enabled());
    EXPECT_TRUE(popup->rewardedIcon->enabled());
    Run(1.0f);
    popup->ClaimReward();
    EXPECT_EQ(DesignEvents("GoldMultiplierRewardedClaimed"), 1);
}

TEST_F(RewardMultiplierTest, SkippingPaysExactlyTheBaseAndReturnsAtOnce) {
    popup->AnimateOpen();
    Run(2.5f);
    // Makes sure the multiplied reward differs from the base of 100; otherwise the gold check
    // below could not tell them apart.
    ASSERT_GT(popup->Reward(), 100);
    popup->SkipReward();
    EXPECT_FLOAT_EQ(Gold(), 100.0f);
    EXPECT_EQ(gm->CurrentGameState, GameState::Menu);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(DesignEvents("GoldMultiplierRewardedClaimed"), 0);
}

// A float holds slightly less than 1.15, so a truncated product could end at 114 where rounding
// gives 115. Button, count-up and wallet must agree on the rounded value. The first round is the
// free claim, the second a rewarded one.
TEST_F(RewardMultiplierTest, AFractionalMultiplierPaysAndCountsUpToItsWholeReward) {
    for (float m : {1.5f, 1.15f}) {
        SCOPED_TRACE(m);
        wallet->Credit(Game::CurrencyType::Gold, -wallet->Balance(Game::CurrencyType::Gold));
        gm->CurrentGameState = GameState::FinishSuccess;
        // The same value in all five sectors makes the result independent of where the arrow
        // stands.
        popup->rewardMultipliers = {m, m, m, m, m};
        popup->AnimateOpen();
        Run(1.0f);
        const int expected = static_cast<int>(std::lround(m * 100.0f));
        EXPECT_EQ(popup->claimButtonText->text(), std::to_string(expected));
        popup->ClaimReward();
        Run(0.7f);
        EXPECT_EQ(goldEarned->text(), std::to_string(expected));
        EXPECT_FLOAT_EQ(Gold(), static_cast<float>(expected));
        // Lets the pause run out, so the return to the menu cannot fall into the next round.
        Run(1.0f);
    }
}

TEST(RewardMultiplierTuningTest, TheShippedAssetHasFiveSectorsReachingTheOuterOnes) {
    // Names the source root; without it the asset is looked up from the working directory.
    const char* root = std::getenv("MD_SOURCE_DIR");
    auto loaded =
        LoadRewardMultiplierTuning(std::string(root ? root : ".") + "/assets/multipliers.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    ASSERT_EQ(loaded.value().rewardMultipliers.size(), 5u);
    EXPECT_GE(std::fabs(loaded.value().rotateAngle.x), 40.0f);
    EXPECT_GE(std::fabs(loaded.value().rotateAngle.y), 40.0f);
}

// Paths are JSON pointers with indices from 0, so /rewardMultipliers/2 is the third entry. A
// missing field is still named by its path, while text that is not JSON gives an empty path.
TEST(RewardMultiplierTuningTest, BadAssetsNameThePathAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {"[", ""},
        {R"({"rotateAngle":[50,-50]})", "/rewardMultipliers"},
        {R"({"rewardMultipliers":[1,2,3]})", "/rewardMultipliers"},
        {R"({"rewardMultipliers":[1,2,"x",2,1]})", "/rewardMultipliers/2"},
        {R"({"rewardMultipliers":[1,2,0,2,1]})", "/rewardMultipliers/2"},
        {R"({"rewardMultipliers":[1,2,3,2,1],"rotateAngle":[50]})", "/rotateAngle"},
        {R"({"rewardMultipliers":[1,2,3,2,1],"rotateAngle":[50,-400]})", "/rotateAngle/1"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseRewardMultiplierTuning(c.json, "assets/multipliers.json");
        ASSERT_FALSE(parsed.ok()) << c.json;
        EXPECT_EQ(parsed.error().path, c.path) << parsed.error().ToString();
    }
}

}  // namespace
