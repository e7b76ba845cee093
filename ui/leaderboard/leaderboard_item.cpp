/*
 * Runs one leaderboard row: its rank, score, name, pictures and movement. Setters write straight
 * to whichever widgets are present and skip missing ones. Counting, scaling and moving each have
 * their own tween handle, so starting one kind replaces only its predecessor of the same kind.
 */
#include "ui/leaderboard/leaderboard_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/tween/ease.h"

namespace UI {

namespace {

std::string Pick(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    // Relies on the integer range leaving out its upper bound; otherwise the index could run one
    // past the end.
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// Text that fits comes back unchanged. Otherwise characters are dropped from the end until the
// rest plus an ellipsis fits; if nothing fits, the ellipsis alone is returned, even when it is too
// wide.
std::string CutToWidth(const std::string& text, float width, int fontSize) {
    if (engine::Text::Measure(text, "", fontSize).x <= width) return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string cut = text;
    while (!cut.empty()) {
        // Drop one whole character: continuation bytes are 10xxxxxx.
        size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
        // For "Zoë" the last byte is a continuation byte, so the search steps back to the lead
        // byte at index 2 and both go, leaving "Zo".
        cut.erase(end);
        if (engine::Text::Measure(cut + ellipsis, "", fontSize).x <= width) break;
    }
    return cut + ellipsis;
}

void LeaderboardItem::Awake() {
    if (engine::Image* image = rankImage.Get()) image->preserveAspect = true;
}

void LeaderboardItem::OnDestroy() {
    _count.Kill();
    _scale.Kill();
    _move.Kill();
}

void LeaderboardItem::SetRandomItem(glm::ivec2 scoreRange, int newRank) {
    SetRandomNameIcon();
    rank = newRank;
    ShowRank(newRank);
    // Truncation drops the fraction: a draw of 157.9 becomes 157.
    SetScore(static_cast<int>(std::trunc(engine::Random::Range(static_cast<float>(scoreRange.x),
                                                               static_cast<float>(scoreRange.y)))));
}

void LeaderboardItem::SetRandomNameIcon() {
    if (!leaderboardData) return;
    const int k = engine::Random::Range(0, 11);
    // Draws run from 0 to 10, so 8, 9 and 10 choose playerIcons: 3 rows in 11 on average.
    const std::string icon =
        Pick(k > 7 ? leaderboardData->playerIcons : leaderboardData->playerFakeIcons);
    const std::string flag = Pick(leaderboardData->countryFlags);
    const std::string name = Pick(leaderboardData->names);
    SetIcon(icon);
    SetFlag(flag);
    SetPlayerName(name);
}

void LeaderboardItem::SetScore(int value) {
    // The running count calls this on each tick, so it must not kill the count itself.
    score = value;
    if (engine::Text* text = pointText.Get()) text->SetText(std::to_string(value));
}

void LeaderboardItem::SetScore(int value, float duration) {
    _count.Kill();
    engine::Ref<LeaderboardItem> self = this;
    // Counts from the score held now, even though the start is delayed. Fractions are cut, so 3.7
    // shows as 3, and the captured reference stops updates to a destroyed row.
    _count =
        engine::tween::Value<float>(static_cast<float>(score), static_cast<float>(value), duration,
                                    [self](float v) {
                                        if (self) self->SetScore(static_cast<int>(v));
                                    })
            .SetDelay(kScoreDelay)
            .SetTarget(Id());
}

void LeaderboardItem::SetRank(int newRank) {
    rank = newRank;
    UpdateRankDisplay();
}

void LeaderboardItem::UpdateRank(int change) {
    rank += change;
    UpdateRankDisplay();
}

void LeaderboardItem::UpdateRankDisplay() {
    // The clamped rank is what is stored: rank 2 changed by -5 becomes 1, and a later +1 gives 2.
    rank = std::clamp(rank, 1, Retention::kMaxRank);
    ShowRank(rank);
}

void LeaderboardItem::ShowRank(int shown) {
    const int medals = leaderboardData ? static_cast<int>(leaderboardData->rankIcons.size()) : 0;
    // With three medal sprites, ranks 1 to 3 show a medal and 4 shows its number. Without data the
    // medal count is 0, so the lookup below is never reached with a null pointer.
    const bool number = shown > medals || shown < 1;
    if (engine::Text* text = rankText.Get()) {
        text->SetEnabled(number);
        text->SetText(std::to_string(shown));
    }
    if (engine::Image* image = rankImage.Get()) {
        image->SetEnabled(!number);
        if (!number) image->spriteName = leaderboardData->rankIcons[static_cast<size_t>(shown - 1)];
    }
}

void LeaderboardItem::HighlightItem() {
    _scale.Kill();
    _scale = engine::tween::LocalScale(transform(), kHighlightScale, kHighlightDuration)
                 .SetEase(engine::Ease::OutBack);
}

void LeaderboardItem::StopHighlightItem(engine::Transform* content) {
    _scale.Kill();
    // Eases back to normal size from wherever the highlight had got to.
    _scale = engine::tween::LocalScale(transform(), 1.0f, kReleaseDuration);
    if (content) engine::tween::ShakeScale(*content, 0.3f, 0.05f, 30, 90.0f, true);
}

void LeaderboardItem::SetIcon(const std::string& sprite) {
    if (engine::Image* image = playerIcon.Get()) image->spriteName = sprite;
}

void LeaderboardItem::SetFlag(const std::string& sprite) {
    if (engine::Image* image = countryFlag.Get()) image->spriteName = sprite;
}

void LeaderboardItem::SetPlayerName(const std::string& name) {
    // Measured with the label's own font size. Only the cut name is passed on; the row keeps no
    // full copy.
    if (engine::Text* text = nameText.Get())
        text->SetText(CutToWidth(name, nameWidth, text->fontSize));
}

void LeaderboardItem::MoveTo(glm::vec3 localPosition, float duration) {
    EndMove();
    _move = engine::tween::LocalMove(transform(), localPosition, duration);
}

void LeaderboardItem::PlaceAt(glm::vec3 localPosition) {
    // The running move must end first, or its next tick would overwrite the position set here.
    EndMove();
    transform().SetLocalPosition(localPosition);
}

void LeaderboardItem::SetMove(engine::Tween move, bool completeWhenReplaced) {
    // Must come before the flag is replaced, because the old move ends by its own flag, not the
    // new one's.
    EndMove();
    _move = move;
    _completeMove = completeWhenReplaced;
}

// A plain move gives way where the row stands; a recycling move jumps to its end first, so the
// row never misses its new place and identity at the top when the next step comes early.
void LeaderboardItem::EndMove() {
    _move.Kill(_completeMove);
    // Cleared so that a plain move started next is not completed by mistake.
    _completeMove = false;
}

std::string LeaderboardItem::IconName() const {
    const engine::Image* image = playerIcon.Get();
    return image ? image->spriteName : std::string();
}

std::string LeaderboardItem::FlagName() const {
    const engine::Image* image = countryFlag.Get();
    return image ? image->spriteName : std::string();
}

std::string LeaderboardItem::ShownName() const {
    const engine::Text* text = nameText.Get();
    return text ? text->text() : std::string();
}

}  // namespace UI
