#pragma once
// TimingShot: the timing mini game. The meter's needle swings as soon as the shot's first frame
// runs; a touch on the meter stops it and the grade (1 to 3) pays its gems through the wallet;
// no touch for the tuned real seconds is a miss and pays nothing. It announces its start, its
// completion and its failure as every mini game does; what it shows stays until the screen
// that made it closes it. TimingShotTouch is the area whose press stops the needle.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/text.h"
#include "retention/mini_game.h"
#include "retention/mini_game_data.h"
#include "ui/mini_games/accuracy_widget.h"

namespace UI {

class TimingShot : public Retention::MiniGame {
public:
    engine::Ref<AccuracyWidget> widget;
    // Shown once the shot is over: the verdict and the gems it paid.
    engine::Ref<engine::GameObject> resultRoot;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Text> gemsText;
    engine::Ref<engine::GameObject> gemsRoot;
    // The hint under the meter, shown while the needle swings.
    engine::Ref<engine::GameObject> hint;
    // The seconds left to tap, shown while the needle swings.
    engine::Ref<engine::GameObject> countdownRoot;
    engine::Ref<engine::Text> countdownText;
    // After a miss: what happened and when the next try comes.
    engine::Ref<engine::GameObject> missRoot;
    engine::Ref<engine::Text> nextTryText;
    // Wired by the template: the gems per grade and the wait for a touch.
    const Retention::MiniGameData* data = nullptr;

    void Update() override;
    void OnDestroy() override;

    // A press on the meter; `at` in screen pixels.
    void Touch(glm::vec2 at);
    // The screen closes while the needle swings: that counts as a miss.
    void Abandon();

    bool IsRunning() const { return _started && !_grade; }
    // Whole seconds left to tap (rounded up), while running.
    int SecondsLeft() const;
    // 1 to 3 once stopped by a touch, 0 once missed; none while running.
    std::optional<int> Grade() const { return _grade; }

private:
    void Begin();
    void Stopped(int grade);
    void Missed();
    void ShowResult();

    float WaitSeconds() const;
    void ShowCountdown();

    engine::Tween _timeout;
    double _startedAt = 0.0;
    bool _started = false;
    std::optional<int> _grade;
};

class TimingShotTouch : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<TimingShot> shot;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};

// Builds a fresh shot under `parent`: the meter with its zones, needle, shine and praise, the
// touch area miniGameTouch, the hint and the result. The caller keeps `data` alive; without it
// the meter swings at its defaults and pays nothing.
TimingShot& BuildTimingShot(engine::Transform& parent, const Retention::MiniGameData* data);
// The sprite of the meter, for the button that opens the shot.
const char* TimingShotIcon();

}  // namespace UI
