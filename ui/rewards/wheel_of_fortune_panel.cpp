/*
 * Runs a wheel of fortune whose spin is free once a waiting time has passed and costs gems before
 * that. Awake draws the sectors from data onto the turning face, closes the panel and follows the
 * menu's one-second event. StartWheel settles the payment and the end angle at once, then turns
 * the face with a tween; the tween's end gives the gift that belongs to _resultAngle.
 * UpdateRemainingTime switches the texts and buttons between free and waiting, and
 * _isFreeSpinReady holds a free result until the next spin clears it.
 */
#include "ui/rewards/wheel_of_fortune_panel.h"

#include <cmath>

#include "content/palette.h"
#include "core/event_manager.h"
#include "engine/core/random.h"
#include "engine/platform/clock.h"
#include "engine/platform/localisation.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/ui_factory.h"
#include "persistence/player_pref_keys.h"
#include "retention/wheel_of_fortune.h"
#include "services/extension_method.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using Retention::GiftData;
using Retention::GiftType;
using Retention::WheelOfFortune;
using namespace UI::Widgets;
using Content::Palette;

namespace {

constexpr float kFaceRadius = 330.0f;
// The fill is a fan of thin boards from the centre; this many degrees apart they close up.
constexpr float kFanStep = 3.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// A countdown: digits and the unit letters, the same in every language.
void SetCountdown(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->SetText(text);
        engine::KeepUnlocalised(*t);
    }
}

// The wheel button's label changes between the countdown and this word. The countdown takes it out
// of localisation, so the phrase is attached again here.
void SetFree(const engine::Ref<engine::Text>& label) {
    if (engine::Text* t = label.Get()) engine::Localise(*t, "WheelFree", "FREE");
}

}  // namespace

void WheelOfFortunePanel::Awake() {
    if (engine::Button* b = wheelButton.Get()) {
        b->onClick.Subscribe(this, &WheelOfFortunePanel::Open);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = spinButton.Get()) {
        b->onClick.Subscribe(this, &WheelOfFortunePanel::StartWheel);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = quitButton.Get()) {
        b->onClick.Subscribe(this, &WheelOfFortunePanel::Close);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    SetGifts();
    if (engine::Text* refused = refusedText.Get()) refused->gameObject().SetActive(false);
    gameObject().SetActive(false);
    if (MainMenu* menu = mainMenu.Get()) {
        // The panel is inactive while closed, yet the wheel button outside it shows the countdown,
        // so the ticks come from the menu's event.
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &WheelOfFortunePanel::UpdateTime);
        _subscribed = true;
    }
}

void WheelOfFortunePanel::OnDestroy() {
    if (engine::Button* b = wheelButton.Get())
        b->onClick.Unsubscribe(this, &WheelOfFortunePanel::Open);
    if (engine::Button* b = spinButton.Get())
        b->onClick.Unsubscribe(this, &WheelOfFortunePanel::StartWheel);
    if (engine::Button* b = quitButton.Get())
        b->onClick.Unsubscribe(this, &WheelOfFortunePanel::Close);
    if (_subscribed) {
        if (MainMenu* menu = mainMenu.Get())
            menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &WheelOfFortunePanel::UpdateTime);
        _subscribed = false;
    }
    _spin.Kill();
}

void WheelOfFortunePanel::Open() {
    gameObject().SetActive(true);
    if (engine::Text* refused = refusedText.Get()) refused->gameObject().SetActive(false);
    if (!_isFreeSpinReady) UpdateRemainingTime();
}

// Leaves _spin alone, so closing does not cancel a spin that is under way.
void WheelOfFortunePanel::Close() { gameObject().SetActive(false); }

void WheelOfFortunePanel::SetGifts() {
    if (!data || !pin) return;
    // Angles and gifts are paired by index, so the surplus of the longer list is dropped. A sector
    // ends where the next begins and the last ends at 360: angles 0, 120 and 250 give 0 to 120,
    // 120 to 250 and 250 to 360. The angles have to rise, or a sector gets no fill.
    const size_t count = std::min(data->angles.size(), data->giftData.size());
    engine::Transform& gifts = engine::CreateUIObject("gifts", *pin, {0.0f, 0.0f}).transform();
    for (size_t i = 0; i < count; ++i) {
        const float from = static_cast<float>(data->angles[i]);
        const float to = i + 1 < count ? static_cast<float>(data->angles[i + 1]) : 360.0f;
        BuildSector(i, from, to, gifts);
    }
    // Created before the sectors because BuildSector puts the gifts in it, then moved last so that
    // it is drawn above them.
    gifts.SetAsLastSibling();
}

// A sector spans [from, to) of the end angle. The face turns by the end angle, so the sector
// sits at minus its angles: it is under the fixed pointer at the top when the face stops there.
void WheelOfFortunePanel::BuildSector(size_t index, float from, float to,
                                      engine::Transform& gifts) {
    engine::Transform& face = *pin;
    const GiftData& gift = data->giftData[index];
    const engine::Color fill = index % 2 == 0 ? Palette::ButtonOrange : Palette::PanelFill;
    const std::string name = "sector" + std::to_string(index);
    engine::RectTransform& sector = engine::CreateUIObject(name, face, {0.0f, 0.0f});
    // Splits the sector into steps of 3 degrees with a shorter last one where needed: 0 to 10
    // gives boards at 0, 3, 6 and 9, with widths 3, 3, 3 and 1. The angle is computed from the
    // step number and not summed up, so rounding errors do not grow.
    for (int step = 0; from + static_cast<float>(step) * kFanStep < to; ++step) {
        const float a = from + static_cast<float>(step) * kFanStep;
        const float width = std::min(kFanStep, to - a);
        // The board is as wide as its slice at the rim: 2 * 330 * tan(1.5 degrees) is about 17.3
        // for a full step, and the extra 2 units make neighbours overlap and hide the seams.
        engine::Image& board = engine::CreateImage(
            "fill", sector.transform(),
            {kFaceRadius * 2.0f * std::tan(glm::radians(width * 0.5f)) + 2.0f, kFaceRadius},
            C(fill));
        board.raycastTarget = false;
        // Pivoted at the bottom centre, so the rotation below turns the board about the centre of
        // the face.
        RectOf(board).SetPivot({0.5f, 0.0f});
        At(RectOf(board), {0.0f, 0.0f});
        board.transform().SetLocalEulerAngles({0.0f, 0.0f, -(a + width * 0.5f)});
    }
    engine::Image& divider = engine::CreateImage("divider", sector.transform(), {6.0f, kFaceRadius},
                                                 C(Palette::GoldDark));
    divider.raycastTarget = false;
    RectOf(divider).SetPivot({0.5f, 0.0f});
    At(RectOf(divider), {0.0f, 0.0f});
    divider.transform().SetLocalEulerAngles({0.0f, 0.0f, -from});

    // On the face's top layer: a later sector's fill never covers an earlier sector's gift.
    engine::RectTransform& spoke = engine::CreateUIObject(name + "Gift", gifts, {0.0f, 0.0f});
    // Points along the middle of the sector, so 0 to 120 gives -60, and the icon and the amount
    // are placed outwards along it.
    spoke.transform().SetLocalEulerAngles({0.0f, 0.0f, -(from + to) * 0.5f});
    const bool gem = gift.giftType == GiftType::Gem;
    Icon("icon", spoke.transform(), gem ? "gem" : "coin", 84.0f, {0.0f, kFaceRadius * 0.78f});
    // Labels stay upright on the turning face; the star ties a gold tile to the note under the
    // wheel (gold lasts until the next battle starts).
    engine::KeepUnlocalised(
        ValueLabel("amountText", spoke.transform(), {120.0f, 52.0f}, {0.0f, kFaceRadius * 0.47f},
                   std::to_string(gift.amount) + (gem ? "" : "*"), 40, Palette::TextDark));
}

float WheelOfFortunePanel::PinAngle() const {
    return pin ? WheelOfFortune::Normalised(pin->localEulerAngles().z) : 0.0f;
}

void WheelOfFortunePanel::StartWheel() {
    if (!data || !pin || _spin.IsActive()) return;
    const bool paid = !_isFreeSpinReady;
    if (paid) {
        Wallet* purse = wallet.Get();
        const float price = static_cast<float>(data->spinPrice);
        // Refused before any gems are taken or the free-spin wait is restarted. A balance equal to
        // the price is enough.
        if (!purse || purse->Balance(Game::CurrencyType::Gem) < price) {
            if (engine::Text* refused = refusedText.Get()) refused->gameObject().SetActive(true);
            return;
        }
        Game::EventManager::OnGameCurrencySpent(Game::CurrencyType::Gem, price);
    }
    if (engine::Text* refused = refusedText.Get()) refused->gameObject().SetActive(false);
    const float from = PinAngle();
    const float range = engine::Random::Range(data->rotateRange.x, data->rotateRange.y);
    // The end is fixed before the face moves, and the gift is read from it and not from the face.
    // From 90 with a turn of 1000 the end is 1090, which is the same direction as 10 degrees.
    _resultAngle = from + range;
    // References instead of raw pointers, as the face or the panel may be gone when the tween
    // calls back.
    engine::Ref<engine::Transform> face = pin;
    engine::Ref<WheelOfFortunePanel> self = this;
    _spin = engine::tween::Value<float>(from, _resultAngle, data->rotateDuration,
                                        [face](float value) {
                                            if (engine::Transform* f = face.Get())
                                                f->SetLocalEulerAngles({0.0f, 0.0f, value});
                                        })
                .SetEase(engine::Ease::InOutCubic)
                .SetRealTime()
                .OnComplete([self] {
                    WheelOfFortunePanel* panel = self.Get();
                    if (!panel) return;
                    // Shown before UpdateRemainingTime runs, which hides it again when a spin is
                    // free.
                    SetActive(panel->nextSpinTimeParent, true);
                    if (engine::Button* b = panel->spinButton.Get())
                        b->gameObject().SetActive(true);
                    panel->GiveReward();
                    panel->UpdateRemainingTime();
                });
    // Called for paid spins as well, so a spin of either kind restarts the wait for the next free
    // one.
    DisableFreeSpin();
    if (engine::Button* b = spinButton.Get()) b->gameObject().SetActive(false);
}

void WheelOfFortunePanel::DisableFreeSpin() {
    _isFreeSpinReady = false;
    if (engine::Button* b = spinButton.Get()) b->interactable = false;
    SetActive(wheelButtonBadge, false);
    PlayerPrefKeys::SetLastWheelRewardDate(engine::ClockService().Now());
    Game::EventManager::OnFreeSpinReadyWhen(data->freeSpinTime);
}

void WheelOfFortunePanel::GiveReward() {
    const int sector = WheelOfFortune::SectorAt(data->angles, _resultAngle);
    // No gift is given for an angle without a sector, or for a sector without gift data.
    // _lastSector is set after this check, so WheelState can use it as an index into the same
    // list.
    if (sector < 0 || static_cast<size_t>(sector) >= data->giftData.size()) return;
    _lastSector = sector;
    const GiftData& gift = data->giftData[static_cast<size_t>(sector)];
    const auto type =
        gift.giftType == GiftType::Gem ? Game::CurrencyType::Gem : Game::CurrencyType::Gold;
    Game::EventManager::OnGameCurrencyEarned(type, glm::vec2{0.5f, 0.5f},
                                             WheelOfFortune::CoinCount(gift.amount),
                                             static_cast<float>(gift.amount));
}

bool WheelOfFortunePanel::CheckFreeSpinReady() const {
    if (!data) return false;
    const engine::LocalDateTime now = engine::ClockService().Now();
    // The comparison is strict: with exactly 0 seconds left the spin is not ready yet. The clock
    // is read afresh here, so the answer can run ahead of _isFreeSpinReady, which waits for the
    // next update.
    return WheelOfFortune::SecondsLeft(data->freeSpinTime, WheelOfFortune::LastSpin(now), now) <
           0.0;
}

std::string WheelOfFortunePanel::CountdownText() const {
    if (!data) return "";
    const engine::LocalDateTime now = engine::ClockService().Now();
    return WheelOfFortune::CountdownAt(
               WheelOfFortune::SecondsLeft(data->freeSpinTime, WheelOfFortune::LastSpin(now), now))
        .text;
}

void WheelOfFortunePanel::UpdateTime() {
    // A free spin stays free until it is used, so there is nothing left to count.
    if (!_isFreeSpinReady) UpdateRemainingTime();
}

void WheelOfFortunePanel::UpdateRemainingTime() {
    if (!data) return;
    const engine::LocalDateTime now = engine::ClockService().Now();
    const WheelOfFortune::Countdown countdown = WheelOfFortune::CountdownAt(
        WheelOfFortune::SecondsLeft(data->freeSpinTime, WheelOfFortune::LastSpin(now), now));
    if (countdown.free) {
        SetFree(spinButtonText);
        SetFree(wheelButtonText);
        SetActive(rwIcon, false);
        SetActive(freeText, true);
        SetActive(wheelButtonBadge, true);
        if (engine::Button* b = spinButton.Get()) b->interactable = true;
        _isFreeSpinReady = true;
        SetActive(nextSpinTimeParent, false);
        return;
    }
    SetCountdown(nextSpinTime, countdown.text);
    SetCountdown(wheelButtonText, countdown.text);
    SetActive(rwIcon, true);
    SetActive(freeText, false);
    SetActive(wheelButtonBadge, false);
    if (engine::Text* price = priceText.Get()) price->SetText(std::to_string(data->spinPrice));
    // Pressable for a paid spin even when gems are short, because StartWheel does the refusing; it
    // stays off while the wheel turns.
    if (engine::Button* b = spinButton.Get()) b->interactable = !_spin.IsActive();
}

nlohmann::json WheelState(const WheelOfFortunePanel* panel) {
    if (!panel) return nullptr;
    nlohmann::json state{{"freeReady", panel->IsFreeSpinReady()},
                         {"spinning", panel->IsSpinning()},
                         {"countdown", panel->CountdownText()},
                         {"lastSector", nullptr},
                         {"lastGift", nullptr}};
    // Both entries stay null until a gift has been given.
    if (panel->LastSector() && panel->data) {
        const int i = *panel->LastSector();
        const GiftData& gift = panel->data->giftData[static_cast<size_t>(i)];
        state["lastSector"] = i;
        state["lastGift"] = {{"type", gift.giftType == GiftType::Gem ? "gem" : "gold"},
                             {"amount", gift.amount}};
    }
    return state;
}

}  // namespace UI
