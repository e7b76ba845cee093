/*
 * Spins the wheel by its buttons and checks the gift, the gem price, the wait for the next free
 * spin and the reminders that go with it. Boot comes first in each test, since it builds the scene
 * and fills the wheel and wallet pointers. Short waits are run frame by frame, while hours are
 * skipped by setting the harness clock, after which the scene has to run or step again before the
 * result is read.
 */
#include "ui/rewards/wheel_of_fortune_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/event_manager.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "persistence/player_pref_keys.h"
#include "retention/notification_manager.h"
#include "retention/wheel_of_fortune.h"
#include "tests/support/scene_harness.h"
#include "ui/screens/screens_builder.h"

namespace {

using Game::CurrencyType;
using Retention::NotificationManager;

class WheelPanelTest : public ::testing::Test {
protected:
    // Both pointers lead into the scene just built, so they must not be used after a Rebuild
    // unless they are fetched again.
    void Boot() {
        harness.Build();
        harness.BootToMenu(0.1f);
        wheel = harness.scene().screens.wheel.Get();
        ASSERT_NE(wheel, nullptr);
        wallet = harness.scene().battlefield.wallet.Get();
        ASSERT_NE(wallet, nullptr);
    }
    // Opens the panel and spins by the spin button, then runs until the face stops.
    void SpinAndWait() {
        harness.Tap("wheelButton");
        harness.Tap("spinButton");
        ASSERT_TRUE(wheel->IsSpinning());
        // The 10 seconds are a limit, so a face that never stops fails the test instead of hanging
        // it.
        ASSERT_TRUE(harness.RunUntil([&] { return !wheel->IsSpinning(); }, 10.0f));
        harness.Step(2);
    }
    // Gives null when no reminder with this id is waiting. The pointer leads into the pending
    // list, so look it up again after anything that may schedule or cancel.
    const engine::Notification* Pending(int id) {
        const auto& pending = harness.notifications().Pending();
        auto it = pending.find(id);
        return it == pending.end() ? nullptr : &it->second;
    }
    std::string FireTime(int id) {
        const engine::Notification* n = Pending(id);
        return n ? engine::FormatIsoDateTime(n->fireTime) : "none";
    }

    test_support::SceneHarness harness;
    UI::WheelOfFortunePanel* wheel = nullptr;
    Wallet* wallet = nullptr;
};

TEST_F(WheelPanelTest, FirstStartIsFreeAndAFreeSpinPaysTheGiftUnderThePointer) {
    Boot();
    EXPECT_TRUE(wheel->IsFreeSpinReady());
    EXPECT_EQ(harness.scene().screens.wheel->wheelButtonText->text(), "FREE");
    const float gold = wallet->Balance(CurrencyType::Gold);
    const float gems = wallet->Balance(CurrencyType::Gem);
    SpinAndWait();
    ASSERT_TRUE(wheel->LastSector().has_value());
    // The sector the wheel reports is the index into the gift list, which ties the payment to the
    // place where the face stopped.
    const auto& gift = harness.wheel.giftData[static_cast<size_t>(*wheel->LastSector())];
    const bool gem = gift.giftType == Retention::GiftType::Gem;
    // Both balances are compared, so a gift paid in the wrong currency fails twice: one is short
    // and the other has grown.
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), gems + (gem ? gift.amount : 0));
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gold), gold + (gem ? 0 : gift.amount));
    // The face stopped at the end angle, which lies the tuned range beyond where it started.
    EXPECT_GE(wheel->ResultAngle(), harness.wheel.rotateRange.x);
    EXPECT_LE(wheel->ResultAngle(), harness.wheel.rotateRange.y);
    // The result angle can include whole turns that the transform does not keep, so both sides are
    // normalised first; 730 and 10 degrees are the same place.
    EXPECT_NEAR(Retention::WheelOfFortune::Normalised(wheel->pin->localEulerAngles().z),
                Retention::WheelOfFortune::Normalised(wheel->ResultAngle()), 0.01f);
    EXPECT_FALSE(wheel->IsFreeSpinReady());
    // The wait is 2 h 30 min, and the seconds since the spin began already bring the label down to
    // 29 minutes.
    EXPECT_EQ(wheel->CountdownText(), "2h 29m");
}

TEST_F(WheelPanelTest, SpinsScheduleTheWheelReminderAndASecondReplacesIt) {
    Boot();
    ASSERT_NE(Pending(100), nullptr) << "every start schedules the generic reminder";
    // The first 13 characters reach as far as the hour, so minutes and seconds are left out of the
    // comparison.
    EXPECT_EQ(FireTime(100).substr(0, 13), "2026-06-02T10");
    SpinAndWait();
    const engine::LocalDateTime firstSpin =
        *engine::ParseDateTime(engine::Prefs().GetString(PlayerPrefKeys::LastWheelRewardDate, ""));
    ASSERT_NE(Pending(102), nullptr);
    EXPECT_EQ(Pending(102)->title, "Free Wheel is Ready");
    // The stored date keeps whole seconds; the reminder counts from the spin itself.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(Pending(102)->fireTime - firstSpin),
              std::chrono::minutes(150))
        << "2 h 30 min after the spin";
    // A paid spin a little later replaces it: one reminder, from the new spin.
    wallet->Credit(CurrencyType::Gem, 100.0f);
    // Lets time pass between the spins, so that the new reminder falls later than the first.
    harness.Run(2.0f);
    const size_t sentBefore = harness.notifications().sent.size();
    harness.Tap("spinButton");
    ASSERT_TRUE(harness.RunUntil([&] { return !wheel->IsSpinning(); }, 10.0f));
    // One paid spin sends one notification, no more.
    EXPECT_EQ(harness.notifications().sent.size(), sentBefore + 1);
    EXPECT_GT(Pending(102)->fireTime, firstSpin + std::chrono::minutes(150));
    EXPECT_EQ(harness.notifications().Pending().count(102), 1u);
}

TEST_F(WheelPanelTest, ALoginClaimSchedulesTheLoginReminderADayAhead) {
    Boot();
    // Raises the event directly, so the reminder is tested without a claim on the login panel. The
    // three numbers are hours, minutes and seconds until the next reward.
    Game::EventManager::OnLoginRewardWhen({24.0f, 0.0f, 0.0f});
    ASSERT_NE(Pending(101), nullptr);
    EXPECT_EQ(Pending(101)->title, "Daily Login Reward is Ready");
    EXPECT_EQ(Pending(101)->text, "Come back and get your reward");
    // No frame has run since the event, so the difference can be compared exactly.
    EXPECT_EQ(Pending(101)->fireTime - engine::ClockService().Now(), std::chrono::hours(24));
}

TEST_F(WheelPanelTest, EveryStartLeavesExactlyOneGenericReminder) {
    Boot();
    SpinAndWait();
    Game::EventManager::OnLoginRewardWhen({24.0f, 0.0f, 0.0f});
    // The generic reminder, the login one and the wheel's, with ids 100, 101 and 102.
    EXPECT_EQ(harness.notifications().Pending().size(), 3u);
    // Taken before the restart, because the generic reminder is measured from that start.
    const engine::LocalDateTime started = engine::ClockService().Now();
    harness.Rebuild();
    // A start cancels everything, then schedules the generic reminder; the login track, which
    // announces its next reward at start, brings its own back. The wheel's is gone.
    EXPECT_EQ(Pending(102), nullptr) << "a start cancels everything";
    EXPECT_EQ(harness.notifications().Pending().size(), Pending(101) ? 2u : 1u);
    ASSERT_NE(Pending(100), nullptr);
    EXPECT_EQ(Pending(100)->channelId, NotificationManager::kChannelId);
    EXPECT_EQ(Pending(100)->fireTime - started,
              std::chrono::hours(harness.notificationSettings.hours));
}

TEST_F(WheelPanelTest, APaidSpinCostsGemsAndIsRefusedWhenShort) {
    Boot();
    SpinAndWait();
    const int price = harness.wheel.spinPrice;
    // A negative credit brings the balance to one below the price: with 50 gems and a price of 20
    // it adds -50 + 20 - 1 = -31 and leaves 19.
    wallet->Credit(CurrencyType::Gem, -wallet->Balance(CurrencyType::Gem) + price - 1);
    harness.Run(1.5f);
    // Kept to show that a refused spin does not restart the wait.
    const std::string stored = engine::Prefs().GetString(PlayerPrefKeys::LastWheelRewardDate, "");
    harness.Tap("spinButton");
    EXPECT_FALSE(wheel->IsSpinning()) << "one gem short";
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), static_cast<float>(price - 1));
    EXPECT_EQ(engine::Prefs().GetString(PlayerPrefKeys::LastWheelRewardDate, ""), stored);
    EXPECT_TRUE(wheel->refusedText->gameObject().activeInHierarchy());

    // The one missing gem makes the balance equal to the price, which must be enough.
    wallet->Credit(CurrencyType::Gem, 1.0f);
    harness.Run(1.5f);
    harness.Tap("spinButton");
    ASSERT_TRUE(wheel->IsSpinning());
    // Checked while the face is still turning: payment comes at the start, the gift at the end.
    EXPECT_FLOAT_EQ(wallet->Balance(CurrencyType::Gem), 0.0f) << "the price is taken at once";
    ASSERT_TRUE(harness.RunUntil([&] { return !wheel->IsSpinning(); }, 10.0f));
    harness.Step(2);
    EXPECT_EQ(wheel->CountdownText(), "2h 29m") << "a paid spin restarts the wait";
}

TEST_F(WheelPanelTest, TheFreeSpinComesBackWhenTheWaitIsOverAndTheClockSetBackGainsNothing) {
    Boot();
    SpinAndWait();
    // Five hours back on top of the 2 h 30 min wait leave about 7 h 29 min.
    harness.clock().Set(engine::ClockService().Now() - std::chrono::hours(5));
    harness.Run(1.2f);
    EXPECT_FALSE(wheel->IsFreeSpinReady());
    EXPECT_EQ(wheel->CountdownText().substr(0, 3), "7h ") << "set back: a longer wait";
    // Eight hours forward after five back is three hours past the spin, more than the wait of 2 h
    // 30 min.
    harness.clock().Set(engine::ClockService().Now() + std::chrono::hours(8));
    harness.Run(1.2f);
    EXPECT_TRUE(wheel->IsFreeSpinReady());
    EXPECT_EQ(wheel->wheelButtonText->text(), "FREE");
    EXPECT_TRUE(wheel->wheelButtonBadge->activeSelf());
}

TEST_F(WheelPanelTest, ASpinClosedMidwayStillPaysAndTheCloseButtonHidesThePanel) {
    Boot();
    // The gift may be gold or gems, so the two are added up; the spin is free, and no price lowers
    // the sum.
    const float before = wallet->Balance(CurrencyType::Gold) + wallet->Balance(CurrencyType::Gem);
    harness.Tap("wheelButton");
    EXPECT_TRUE(wheel->gameObject().activeSelf());
    harness.Tap("spinButton");
    harness.Run(1.0f);
    harness.Tap("wheelClose");
    EXPECT_FALSE(wheel->gameObject().activeSelf());
    // The panel is hidden by now, and the spin must still run to its end and pay.
    ASSERT_TRUE(harness.RunUntil([&] { return !wheel->IsSpinning(); }, 10.0f));
    harness.Step(2);
    EXPECT_GT(wallet->Balance(CurrencyType::Gold) + wallet->Balance(CurrencyType::Gem), before);
}

TEST_F(WheelPanelTest, ADueReminderShowsInTheGameAndLeavesThePendingList) {
    Boot();
    SpinAndWait();
    // Three hours on, the wheel's reminder is due, as its wait is 2 h 30 min.
    harness.clock().Set(engine::ClockService().Now() + std::chrono::hours(3));
    harness.Step(2);
    EXPECT_EQ(Pending(102), nullptr);
    ASSERT_FALSE(harness.notifications().shown.empty());
    EXPECT_EQ(harness.notifications().shown.back().id, 102);
    EXPECT_NE(Pending(100), nullptr) << "the generic one is not due yet";
}

}  // namespace
