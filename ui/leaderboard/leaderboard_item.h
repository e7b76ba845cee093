#pragma once
// LeaderboardItem: one row of the leaderboard: the rank (a medal for the first ranks, a number
// below them), a picture, a flag, a name and a score. Rows of other players take a random
// identity from the board's tuning; the player's row shows the profile. A row counts its score
// up, pops up while highlighted and shrinks back.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "retention/leaderboard_data.h"

namespace UI {

class LeaderboardItem : public engine::Component {
public:
    static constexpr float kHighlightScale = 1.175f;
    static constexpr float kHighlightDuration = 0.25f;
    static constexpr float kReleaseDuration = 0.4f;
    static constexpr float kScoreDelay = 0.25f;

    const Retention::LeaderboardData* leaderboardData = nullptr;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> pointText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Image> countryFlag;
    engine::Ref<engine::Image> rankImage;
    engine::Ref<engine::Image> background;
    // Width the name may take before it is cut.
    float nameWidth = 420.0f;

    int score = 0;
    int rank = 0;

    void Awake() override;
    void OnDestroy() override;

    // A random identity; the rank is shown as given (picture or number, not clamped); the score
    // is a random value in [x, y] cut to a whole number.
    void SetRandomItem(glm::ivec2 scoreRange, int newRank);
    void SetRandomNameIcon();
    void SetScore(int value);
    // Counts from the shown score to `value` over `duration` seconds after the row's delay.
    void SetScore(int value, float duration);
    void UpdateScore(int increase) { SetScore(score + increase); }
    void SetRank(int newRank);
    void UpdateRank(int change);
    // Clamps the rank to [1, 999999] and shows it.
    void UpdateRankDisplay();
    void HighlightItem();
    // Back to scale 1; with `content`, a short shake of it too.
    void StopHighlightItem(engine::Transform* content);
    void SetIcon(const std::string& sprite);
    void SetFlag(const std::string& sprite);
    void SetPlayerName(const std::string& name);
    // The local move of the board's slot change (one at a time: a new move replaces the last).
    void MoveTo(glm::vec3 localPosition, float duration);
    // A move already running is dropped; the row stands at `localPosition` at once.
    void PlaceAt(glm::vec3 localPosition);
    // A slot change whose move the caller builds; with `completeWhenReplaced` (the recycled
    // bottom row's sequence) a later move first plays it to its end.
    void SetMove(engine::Tween move, bool completeWhenReplaced = false);

    // Which sprites the row shows now (tests and the state dump read them).
    std::string IconName() const;
    std::string FlagName() const;
    std::string ShownName() const;
    bool IsCountingScore() const { return _count.IsActive(); }

private:
    void ShowRank(int shown);
    void EndMove();

    engine::Tween _count;
    engine::Tween _scale;
    engine::Tween _move;
    bool _completeMove = false;
};

// The longest start of `text` (whole UTF-8 characters) that, with an ellipsis, fits `width` at
// the font size; the text itself when it fits.
std::string CutToWidth(const std::string& text, float width, int fontSize);

}  // namespace UI
