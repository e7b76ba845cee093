/*
 * Runs one timing shot and builds its screen. The first Update calls Begin, which starts the
 * meter, the countdown and a real-time timeout. From there either a touch goes through the widget
 * and comes back to Stopped with a grade, or the timeout or Abandon leads to Missed. Both set
 * _grade, which ends the run, then show the result and raise their event. The builders below wire
 * the parts that those methods show and hide, and all of these but the meter and its hub parts
 * start hidden.
 */
#include "ui/mini_games/timing_shot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "content/palette.h"
#include "core/event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/draw/affine.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/sprites.h"
#include "engine/render/animator_controller.h"
#include "engine/ui/localised_text.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/ui_factory.h"
#include "retention/retention_clock.h"
#include "ui/widgets/widget_factory.h"

namespace UI {

using namespace Widgets;
using Content::Palette;
using engine::Transform;

namespace {

// Shared by the shine, the dial, the needle's pivot and the hub; moving only one of them would
// make the needle turn off the dial's middle.
constexpr glm::vec2 kDialCentre{0.0f, -60.0f};
// The radius of the coloured zones in UI units. BuildDial adds 24 for the rim, so the picture is
// (380 + 24) * 2 = 808 wide, and the zones at 0.47 of that reach about 380.
constexpr float kDialRadius = 380.0f;
constexpr const char* kDialSprite = "ui_accuracy_dial";
constexpr const char* kMeterSprite = "ui_accuracy_meter";

// The upper half of a disc centred in the unit square, in its three grading zones, with a dark
// rim, the zone edges and a base line.
void PaintDial(engine::DrawList& dl, bool rim) {
    constexpr float kHalfPi = glm::half_pi<float>();
    const glm::vec2 c{0.5f, 0.5f};
    const float good = glm::radians(AccuracyWidget::kGoodDegrees);
    const float perfect = glm::radians(AccuracyWidget::kPerfectDegrees);
    if (rim) dl.Pie(c, 0.5f, 0.0f, glm::pi<float>(), Palette::TextOutline);
    const float r = rim ? 0.47f : 0.5f;
    // The zones are painted widest first, each covering the middle of the one before. With up at
    // 90 degrees, red fills 0 to 180, gold 50 to 130 and green 75 to 105. The angles come from the
    // widget's grading constants, so changing a limit there moves the picture with it.
    dl.Pie(c, r, 0.0f, glm::pi<float>(), Palette::ButtonRed);
    dl.Pie(c, r, kHalfPi - good, kHalfPi + good, Palette::Gold);
    dl.Pie(c, r, kHalfPi - perfect, kHalfPi + perfect, Palette::ButtonGreen);
    if (rim) {
        // One line for each zone edge, at 40 and 15 degrees to either side of up.
        for (const float edge : {good, perfect, -perfect, -good}) {
            const glm::vec2 towards{std::cos(kHalfPi + edge), std::sin(kHalfPi + edge)};
            dl.Line(c, c + towards * r, 0.008f, Palette::TextOutline);
        }
    }
    dl.Rect({0.0f, 0.47f, 1.0f, 0.035f}, Palette::TextOutline);
}

// Called both for the menu icon and for each dial built; the Has checks make repeated calls
// harmless.
void RegisterDialSprites() {
    if (!engine::Sprites::Has(kDialSprite))
        engine::Sprites::Register(kDialSprite, [](engine::DrawList& dl) { PaintDial(dl, true); });
    // The main menu's icon: the dial small, with the needle near the middle.
    if (!engine::Sprites::Has(kMeterSprite)) {
        engine::Sprites::Register(kMeterSprite, [](engine::DrawList& dl) {
            // The half disc fills only the upper half of the square, 0.5 to 1.0. Moved down by
            // 0.22 it spans 0.28 to 0.78, which sits near the middle of the icon.
            dl.PushTransform(engine::Affine2::Translate({0.0f, -0.22f}));
            PaintDial(dl, true);
            dl.Line({0.5f, 0.5f}, {0.62f, 0.92f}, 0.07f, Palette::TextLight);
            dl.Circle({0.5f, 0.5f}, 0.09f, Palette::TextOutline);
            dl.PopTransform();
        });
    }
}

engine::Image& Board(const std::string& name, Transform& parent, float degrees, float width,
                     float length, engine::Color colour) {
    engine::Image& board = engine::CreateImage(name, parent, {width, length}, C(colour));
    // Pictures let presses through, so that those on the dial reach the touch area lying under the
    // meter.
    board.raycastTarget = false;
    // The pivot is the middle of the bottom edge, so the board grows outwards from its parent's
    // origin and turns about its foot.
    RectOf(board).SetPivot({0.5f, 0.0f});
    At(RectOf(board), {0.0f, 0.0f});
    board.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    return board;
}

// The half dial from left to right with its three zones, the shine behind it, the needle on
// its pivot and the hub.
void BuildDial(Transform& meter, AccuracyWidget& widget) {
    // Made first so that it lies behind the dial, and with zero alpha so that it is not seen until
    // a perfect stop flashes it.
    engine::Image& shine = engine::CreateImage("shine", meter, glm::vec2(kDialRadius * 2.5f),
                                               glm::vec4(1.0f, 0.95f, 0.55f, 0.0f));
    shine.spriteName = kCircleSprite;
    shine.raycastTarget = false;
    At(RectOf(shine), kDialCentre);
    RegisterDialSprites();
    engine::Image& dial = engine::CreateImage(
        "dial", meter, glm::vec2((kDialRadius + 24.0f) * 2.0f), glm::vec4(1.0f));
    dial.spriteName = kDialSprite;
    dial.raycastTarget = false;
    At(RectOf(dial), kDialCentre);

    engine::RectTransform& pivot = engine::CreateUIObject("pivot", meter, {0.0f, 0.0f});
    At(pivot, kDialCentre);
    engine::Image& needle =
        Board("needle", pivot.transform(), 0.0f, 22.0f, kDialRadius + 40.0f, Palette::TextOutline);
    needle.transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // A light strip over the dark needle: 10 wide on 22, it leaves a 6 unit border on each side.
    // Both hang on the pivot, so turning that moves them together.
    engine::Image& tip =
        Board("needleTip", pivot.transform(), 0.0f, 10.0f, kDialRadius + 30.0f, Palette::TextLight);
    tip.transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    engine::Image& hub = engine::CreateImage("hub", meter, {90.0f, 90.0f}, C(Palette::TextOutline));
    hub.spriteName = kCircleSprite;
    hub.raycastTarget = false;
    At(RectOf(hub), kDialCentre);
    Icon("hubStar", meter, "star", 64.0f, kDialCentre, Palette::Gold);

    widget.pivot = &pivot.transform();
    widget.shine = &shine;
}

}  // namespace

void TimingShot::Update() {
    // Starting waits for the first frame because the shot's references are wired and the panel
    // attached only after the component has been added; an earlier start event would find no
    // listener.
    if (!_started) Begin();
    if (IsRunning()) ShowCountdown();
}

float TimingShot::WaitSeconds() const { return data ? data->noTouchSeconds : 5.0f; }

int TimingShot::SecondsLeft() const {
    if (!IsRunning()) return 0;
    // Real time, as the wait itself: the meter runs while everything else is slowed down.
    const double left = WaitSeconds() - (engine::Time::unscaledTime() - _startedAt);
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is up. The small
    // subtraction keeps rounding noise from adding a second: 3.0000004 reads 3, not 4. The lower
    // bound covers a frame that runs past the deadline.
    return std::max(0, static_cast<int>(std::ceil(left - 1e-6)));
}

void TimingShot::ShowCountdown() {
    if (engine::Text* t = countdownText.Get()) {
        t->SetText(std::to_string(SecondsLeft()));
        engine::KeepUnlocalised(*t);
    }
}

void TimingShot::Begin() {
    _started = true;
    AccuracyWidget* meter = widget.Get();
    if (!meter) return;
    // The widget's callback and the timeout hold a checked reference, so neither reaches into a
    // shot that has been destroyed.
    engine::Ref<TimingShot> self = this;
    meter->OnWidgetStop = [self](int grade) {
        if (TimingShot* shot = self.Get()) shot->Stopped(grade);
    };
    meter->StartWidget();
    if (engine::GameObject* h = hint.Get()) h->SetActive(true);
    if (engine::GameObject* c = countdownRoot.Get()) c->SetActive(true);
    _startedAt = engine::Time::unscaledTime();
    ShowCountdown();
    const float wait = WaitSeconds();
    // The last argument makes the delay run in real time. In game time, the widget's default scale
    // of 0.01 would stretch a wait of 5 seconds to 500.
    _timeout = engine::tween::DelayedCall(
                   wait,
                   [self] {
                       if (TimingShot* shot = self.Get()) shot->Missed();
                   },
                   true)
                   .SetTarget(gameObject().Id());
    // Raised last, so listeners meet a shot that is already running with its timeout set. The
    // panel marks the play on this event.
    OnMiniGameStarted.Raise(*this);
}

// Ends the pending timeout along with the shot.
void TimingShot::OnDestroy() { _timeout.Kill(); }

void TimingShot::Touch(glm::vec2 at) {
    // The grade does not come back from this call's result but through the OnWidgetStop callback
    // set in Begin.
    if (AccuracyWidget* meter = widget.Get())
        meter->OnTouch({at.x, at.y, 0.0f}, static_cast<float>(engine::Time::unscaledTime()));
}

void TimingShot::Abandon() {
    // A shot that has not begun or is already graded is left as it is.
    if (IsRunning()) Missed();
}

void TimingShot::Stopped(int grade) {
    // _grade is the latch shared with Missed: whichever comes first decides the shot, so it pays
    // at most once and raises only one ending event.
    if (_grade) return;
    _timeout.Kill();
    // Set before the result is shown and the event raised, since ShowResult and the panel's
    // ShotEnded both read it.
    _grade = grade;
    const int gems = data ? Retention::GemsForGrade(*data, grade) : 0;
    // Without data, or with no gems tuned for this grade, no currency event is sent, but the shot
    // still counts as completed.
    if (gems > 0) {
        Game::EventManager::OnGameCurrencyEarned(Game::CurrencyType::Gem, glm::vec2{0.5f, 0.5f},
                                                 Retention::RewardCoinCount(gems),
                                                 static_cast<float>(gems));
    }
    ShowResult();
    OnMiniGameCompleted.Raise(*this);
}

void TimingShot::Missed() {
    if (_grade) return;
    _timeout.Kill();
    if (AccuracyWidget* meter = widget.Get()) {
        // On a timeout or an early close no touch has stopped the needle, so the meter has to be
        // stopped here.
        if (meter->IsActive()) meter->StopWidget();
    }
    // Zero is a grade of its own: it ends the run just as 1 to 3 do, while an empty value means
    // that no result exists yet.
    _grade = 0;
    ShowResult();
    OnMiniGameFailed.Raise(*this);
}

// Needs _grade to be set already; an empty one would be shown as a miss.
void TimingShot::ShowResult() {
    if (engine::GameObject* h = hint.Get()) h->SetActive(false);
    if (engine::GameObject* c = countdownRoot.Get()) c->SetActive(false);
    if (engine::GameObject* r = resultRoot.Get()) r->SetActive(true);
    const int grade = _grade.value_or(0);
    if (engine::Text* verdict = resultText.Get()) {
        switch (grade) {
            case 3:
                engine::Localise(*verdict, "MiniGamePerfect", "PERFECT!");
                break;
            case 2:
                engine::Localise(*verdict, "MiniGameGreat", "GREAT!");
                break;
            case 1:
                engine::Localise(*verdict, "MiniGameGood", "GOOD");
                break;
            default:
                engine::Localise(*verdict, "MiniGameMissed", "TOO LATE!");
                break;
        }
        verdict->color = C(grade == 0 ? Palette::ButtonRedDark : Palette::ButtonGreenDark);
    }
    // Worked out with the same function and data as the payment in Stopped, so the amount shown
    // matches the amount paid.
    const int gems = data ? Retention::GemsForGrade(*data, grade) : 0;
    if (engine::GameObject* g = gemsRoot.Get()) g->SetActive(gems > 0);
    // The two rows depend on different values: a hit whose grade pays nothing shows neither the
    // gems nor the miss text, only the verdict.
    if (engine::GameObject* m = missRoot.Get()) m->SetActive(grade == 0);
    if (engine::Text* next = nextTryText.Get()) {
        char hours[32];
        // %g drops trailing zeros, so 4.0 reads "4 h" and 1.5 reads "1.5 h". This is the whole
        // tuned wait, not a running countdown.
        std::snprintf(hours, sizeof hours, "%g h",
                      static_cast<double>(data ? data->waitHours : 0.0f));
        next->SetText(hours);
        engine::KeepUnlocalised(*next);
    }
    if (engine::Text* amount = gemsText.Get()) {
        amount->SetText("+" + std::to_string(gems));
        engine::KeepUnlocalised(*amount);
    }
}

void TimingShotTouch::OnPointerDown(engine::PointerEventData& eventData) {
    if (TimingShot* s = shot.Get()) s->Touch(eventData.position);
}

const char* TimingShotIcon() {
    RegisterDialSprites();
    return kMeterSprite;
}

namespace {

// Pops up over the dial when the needle stops on green.
void BuildShotPraise(Transform& t, AccuracyWidget& widget) {
    engine::Text& praise =
        ShrinkToFit(Label("wellDone", t, {760.0f, 120.0f}, {0.0f, 420.0f},
                          {"MiniGameWellDone", "WELL DONE!"}, 96, Palette::GoldLight),
                    48);
    auto praiseStates = std::make_shared<engine::AnimatorController>();
    praiseStates->states.push_back({"Idle", 1.0f, true, 1.0f});
    // Named by the widget's own constant, so that the state it plays is found here. The transition
    // below leads back to Idle.
    praiseStates->states.push_back({AccuracyWidget::Welldone, 0.8f, false, 1.0f});
    praiseStates->transitions.push_back({AccuracyWidget::Welldone, "Idle", "", "", true, true});
    auto& anim = praise.gameObject().AddComponent<engine::Animator>();
    anim.controller = praiseStates;
    praise.gameObject().SetActive(false);
    widget.wellDoneAnim = &anim;
}

void BuildShotHint(Transform& t, TimingShot& shot) {
    engine::Text& hint = ShrinkToFit(
        Label("hint", t, {860.0f, 110.0f}, {0.0f, -330.0f},
              {"MiniGameHint", "TAP TO STOP THE NEEDLE ON GREEN"}, 50, Palette::TextDark),
        26);
    // Hidden until Begin shows it; ShowResult hides it again.
    hint.gameObject().SetActive(false);
    shot.hint = &hint.gameObject();
}

void BuildShotCountdown(Transform& t, TimingShot& shot) {
    engine::RectTransform& countdown = engine::CreateUIObject("countdown", t, {900.0f, 70.0f});
    At(countdown, {0.0f, -430.0f});
    ShrinkToFit(Label("countdownCaption", countdown.transform(), {520.0f, 64.0f}, {-70.0f, 0.0f},
                      {"MiniGameTimeLeft", "SECONDS LEFT"}, 40, Palette::TextDark),
                30)
        .alignment = engine::TextAnchor::MiddleRight;
    engine::Text& seconds =
        engine::KeepUnlocalised(ValueLabel("countdownText", countdown.transform(), {140.0f, 70.0f},
                                           {270.0f, 0.0f}, "", 64, Palette::ButtonRedDark));
    countdown.gameObject().SetActive(false);
    // Begin and ShowResult switch the whole row, caption and digits together, while ShowCountdown
    // rewrites only the digits each frame.
    shot.countdownRoot = &countdown.gameObject();
    shot.countdownText = &seconds;
}

void BuildShotMiss(Transform& parent, TimingShot& shot) {
    // A miss says why and when the next try comes, where a hit shows its gems.
    engine::RectTransform& miss = engine::CreateUIObject("miss", parent, {900.0f, 160.0f});
    At(miss, {0.0f, -90.0f});
    ShrinkToFit(
        Label("missReason", miss.transform(), {860.0f, 60.0f}, {0.0f, 40.0f},
              {"MiniGameMissedReason", "NO TAP BEFORE THE TIME RAN OUT"}, 40, Palette::TextDark),
        30);
    ShrinkToFit(Label("nextTryCaption", miss.transform(), {520.0f, 60.0f}, {-90.0f, -30.0f},
                      {"MiniGameNextTry", "NEXT TRY IN"}, 40, Palette::TextDark),
                30)
        .alignment = engine::TextAnchor::MiddleRight;
    engine::Text& nextTry =
        engine::KeepUnlocalised(ValueLabel("nextTryText", miss.transform(), {200.0f, 60.0f},
                                           {270.0f, -30.0f}, "", 48, Palette::PanelHeader));
    // The row sits inside the result, so it is seen only when ShowResult turns on both this object
    // and the result's root.
    miss.gameObject().SetActive(false);
    shot.missRoot = &miss.gameObject();
    shot.nextTryText = &nextTry;
}

void BuildShotResult(Transform& t, TimingShot& shot) {
    engine::RectTransform& result = engine::CreateUIObject("result", t, {900.0f, 220.0f});
    // Shares its place with the hint and the countdown: it covers about -510 to -290, the hint
    // -385 to -275 and the countdown -465 to -395. That is why ShowResult hides those two before
    // showing this.
    At(result, {0.0f, -400.0f});
    engine::Text& verdict =
        ShrinkToFit(ValueLabel("resultText", result.transform(), {860.0f, 110.0f}, {0.0f, 50.0f},
                               "", 84, Palette::ButtonGreenDark),
                    40);
    // Only a starting text; ShowResult sets the real verdict in the same call that makes the
    // result visible.
    engine::Localise(verdict, "MiniGameGood", "GOOD");
    engine::RectTransform& gems =
        engine::CreateUIObject("gems", result.transform(), {400.0f, 100.0f});
    At(gems, {0.0f, -60.0f});
    Icon("gemIcon", gems.transform(), "gem", 90.0f, {-70.0f, 0.0f});
    engine::Text& amount = engine::KeepUnlocalised(ValueLabel(
        "gemsText", gems.transform(), {200.0f, 90.0f}, {60.0f, 0.0f}, "", 72, Palette::GemDark));
    BuildShotMiss(result.transform(), shot);
    result.gameObject().SetActive(false);
    shot.resultRoot = &result.gameObject();
    shot.resultText = &verdict;
    shot.gemsText = &amount;
    shot.gemsRoot = &gems.gameObject();
}

}  // namespace

TimingShot& BuildTimingShot(Transform& parent, const Retention::MiniGameData* data) {
    RegisterSprites();
    engine::RectTransform& root = engine::CreateUIObject("TimingShot", parent);
    root.Stretch();
    auto& shot = root.gameObject().AddComponent<TimingShot>();
    auto& widget = root.gameObject().AddComponent<AccuracyWidget>();
    // Without data the widget keeps its own defaults for the swing, the angles and the time scale.
    if (data) {
        widget.duration = data->swingSeconds;
        widget.rotationRange = data->rotationRange;
        widget.widgetTimeScale = data->widgetTimeScale;
    }
    shot.widget = &widget;
    shot.data = data;
    Transform& t = root.transform();

    // Under the meter, so the meter's pictures draw over it; it takes the presses on the dial.
    engine::Image& area =
        engine::CreateImage("miniGameTouch", t, {900.0f, 760.0f}, glm::vec4(0.0f));
    // With a height of 760 centred on 60 it reaches from -320 to 440, which takes in the whole
    // half dial: its flat edge is at -60 and its rim tops out at 344. The image is fully
    // transparent and serves only to take presses.
    At(RectOf(area), {0.0f, 60.0f});
    area.gameObject().AddComponent<TimingShotTouch>().shot = &shot;

    engine::RectTransform& meter = engine::CreateUIObject("meter", t, {0.0f, 0.0f});
    meter.Stretch();
    // The widget's root is the meter object, not the shot's. The praise, hint, countdown and
    // result are siblings of it, so switching the meter does not switch them, and the widget
    // component itself stays on the shot's root.
    widget.parent = &meter.gameObject();
    BuildDial(meter.transform(), widget);

    // Built after the meter, so these texts draw over its pictures.
    BuildShotPraise(t, widget);
    BuildShotHint(t, shot);
    BuildShotCountdown(t, shot);
    BuildShotResult(t, shot);
    return shot;
}

}  // namespace UI
