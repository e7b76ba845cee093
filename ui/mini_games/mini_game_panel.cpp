/*
 * Links the menu button, the pop-up and one shot at a time. Awake subscribes to the buttons and to
 * the menu's per-second tick, which runs Refresh to derive the button, badge and caption from the
 * clock and data. Open has the controller make a shot, whose factory calls back into Attach; the
 * shot's events then mark the play and store its grade. Close and OnDestroy both go through
 * Release, which undoes Attach and destroys the shot's objects.
 */
#include "ui/mini_games/mini_game_panel.h"

#include "engine/core/time.h"
#include "engine/platform/clock.h"
#include "engine/ui/localised_text.h"
#include "retention/retention_clock.h"
#include "retention/timing_shot_timer.h"
#include "services/extension_method.h"

namespace UI {

using Retention::TimingShotTimer;

void MiniGamePanel::Awake() {
    if (engine::Button* b = miniGameButton.Get()) {
        b->onClick.Subscribe(this, &MiniGamePanel::Open);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::Button* b = closeButton.Get()) {
        b->onClick.Subscribe(this, &MiniGamePanel::Close);
        ExtensionMethod::PlayButtonClickSound(*b);
    }
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    if (MainMenu* menu = mainMenu.Get()) {
        menu->onMainMenuUpdatePerSecond.Subscribe(this, &MiniGamePanel::Refresh);
        _subscribed = true;
    }
    // Sets the button and caption at once instead of leaving them unset until the first tick.
    Refresh();
}

void MiniGamePanel::OnDestroy() {
    if (engine::Button* b = miniGameButton.Get())
        b->onClick.Unsubscribe(this, &MiniGamePanel::Open);
    if (engine::Button* b = closeButton.Get()) b->onClick.Unsubscribe(this, &MiniGamePanel::Close);
    // Set only if Awake found the menu, so a panel that never subscribed does not try to
    // unsubscribe.
    if (_subscribed) {
        if (MainMenu* menu = mainMenu.Get())
            menu->onMainMenuUpdatePerSecond.Unsubscribe(this, &MiniGamePanel::Refresh);
        _subscribed = false;
    }
    Release();
}

bool MiniGamePanel::IsAvailable() const {
    return data && TimingShotTimer::IsAvailable(*data, engine::ClockService().Now());
}

bool MiniGamePanel::IsOpen() const {
    const engine::GameObject* p = popup.Get();
    return p && p->activeSelf();
}

std::string MiniGamePanel::CountdownText() const {
    if (!data) return "";
    const int left = TimingShotTimer::SecondsLeft(*data, engine::ClockService().Now());
    return left > 0 ? Retention::CountdownText(left) : "";
}

void MiniGamePanel::Refresh() const {
    const bool available = IsAvailable();
    if (engine::Button* b = miniGameButton.Get()) b->interactable = available;
    if (engine::GameObject* mark = badge.Get()) mark->SetActive(available);
    engine::Text* caption = miniGameButtonText.Get();
    if (!caption) return;
    if (!data) {
        caption->SetText({});
        engine::KeepUnlocalised(*caption);
    } else if (available) {
        engine::Localise(*caption, "Ready", "Ready");
    } else {
        // Digits and the unit letters, the same in every language.
        caption->SetText(CountdownText());
        engine::KeepUnlocalised(*caption);
    }
}

void MiniGamePanel::Open() {
    Retention::MiniGameController* games = controller.Get();
    // Availability is checked again here, as the button's state is only as fresh as the last
    // Refresh.
    if (!games || IsOpen() || !IsAvailable()) return;
    // A shot left from an earlier opening goes before the new one is made.
    Release();
    if (engine::GameObject* p = popup.Get()) p->SetActive(true);
    games->CreateMiniGame(0);
}

void MiniGamePanel::Close() {
    if (!IsOpen()) return;
    // Abandon must come before Release: it raises the failure event, and ShotEnded stores grade 0
    // only while still subscribed. A shot that has ended keeps its grade, and one closed before
    // its first frame is neither a miss nor a play.
    if (TimingShot* shot = _shot.Get()) shot->Abandon();
    Release();
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
    Refresh();
}

void MiniGamePanel::Attach(TimingShot& shot) {
    _shot = &shot;
    shot.OnMiniGameStarted.Subscribe(this, &MiniGamePanel::ShotStarted);
    shot.OnMiniGameCompleted.Subscribe(this, &MiniGamePanel::ShotEnded);
    shot.OnMiniGameFailed.Subscribe(this, &MiniGamePanel::ShotEnded);
}

// The controller destroys the shot's component; its objects go with it here.
void MiniGamePanel::Release() {
    TimingShot* shot = _shot.Get();
    if (!shot) return;
    shot->OnMiniGameStarted.Unsubscribe(this, &MiniGamePanel::ShotStarted);
    shot->OnMiniGameCompleted.Unsubscribe(this, &MiniGamePanel::ShotEnded);
    shot->OnMiniGameFailed.Unsubscribe(this, &MiniGamePanel::ShotEnded);
    // Taken before DestroyMiniGame, because the shot's component must not be used after that call,
    // while its game object still has to be destroyed.
    engine::GameObject& object = shot->gameObject();
    if (Retention::MiniGameController* games = controller.Get()) games->DestroyMiniGame();
    engine::Destroy(object);
    _shot = nullptr;
}

void MiniGamePanel::ShotStarted(Retention::MiniGame&) const {
    // The play is marked at the start, not at the grade, so closing the pop-up mid-swing does not
    // give the try back. Refresh then updates the button without waiting for a tick.
    TimingShotTimer::MarkPlayed(engine::ClockService().Now());
    Refresh();
}

void MiniGamePanel::ShotEnded(Retention::MiniGame&) {
    // Runs for hits and misses alike. The shot sets its grade before raising either event, so a
    // miss arrives here as 0 and not as empty.
    if (const TimingShot* shot = _shot.Get()) _lastGrade = shot->Grade();
}

nlohmann::json MiniGameState(const MiniGamePanel* panel) {
    if (!panel) return nullptr;
    const TimingShot* shot = panel->Shot();
    nlohmann::json state{{"open", panel->IsOpen()},
                         {"active", shot && shot->IsRunning()},
                         {"grade", nullptr},
                         {"available", panel->IsAvailable()},
                         {"nextAvailable", nullptr},
                         {"countdown", panel->CountdownText()},
                         {"timeScale", engine::Time::timeScale()}};
    // Stays null until a first shot has ended; while a later shot swings, this is still the
    // previous one's grade.
    if (panel->LastGrade()) state["grade"] = *panel->LastGrade();
    if (panel->data) {
        const auto next =
            Retention::TimingShotTimer::NextAvailable(*panel->data, engine::ClockService().Now());
        if (next) state["nextAvailable"] = engine::FormatIsoDateTime(*next);
    }
    return state;
}

}  // namespace UI
